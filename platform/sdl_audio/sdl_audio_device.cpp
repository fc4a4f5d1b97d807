/*
 * Opens an SDL audio device and lets SDL's audio thread pull sound from a FrameSource. Open leaves
 * the device paused, Start sets the source and lets it run, and Close stops it. The source must
 * outlive the playing, since only its address is kept.
 */
#include "platform/sdl_audio/sdl_audio_device.h"

#include <SDL.h>

#include <cstring>

#include "platform/env.h"

namespace platform::sdl_audio {

// About 23 ms at 44100 Hz.
constexpr Uint16 kDeviceFrames = 1024;

std::unique_ptr<SdlAudioDevice> CreateSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

SdlAudioDevice::~SdlAudioDevice() { Close(); }

int SdlAudioDevice::Open(int wantRate, std::string& error) {
    if (m_device != 0) Close();
    // SDL reads the variable when audio starts, so it is set before that. A driver already chosen
    // is kept.
    if (IsHeadless() && !GetEnv("SDL_AUDIODRIVER")) SetEnv("SDL_AUDIODRIVER", "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = wantRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = [](void* self, Uint8* stream, int length) { Callback(self, stream, length); };
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so Callback can rely on
    // float stereo. The caller gets the real rate, or 0 on failure.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    return have.freq;
}

void SdlAudioDevice::Start(audio::FrameSource& source) {
    // Set before unpausing, so the first callback already finds it.
    m_source = &source;
    if (m_device != 0) SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioDevice::Close() {
    if (m_device == 0) return;
    // Global destructors may run after SDL has shut down, which closed the
    // device already: there is nothing left to touch then.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        m_device = 0;
        m_source = nullptr;
        return;
    }
    SDL_CloseAudioDevice(m_device);  // waits for a running callback
    m_device = 0;
    m_source = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    audio::FrameSource* source = device->m_source.load();
    if (source)
        source->Render(reinterpret_cast<float*>(stream), frames);
    else
        std::memset(stream, 0, static_cast<size_t>(length));
    // Silent frames count as well.
    device->m_pulled += frames;
}

}  // namespace platform::sdl_audio
