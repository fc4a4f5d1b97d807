#pragma once
// The SDL audio device: float stereo at 44100 Hz (or the rate the device
// prefers), pulling frames from the mixer in SDL's callback. The callback
// only renders: it never calls game code and never waits on anything but the
// mixer lock.
//
// Headless runs never open a real device: without a driver chosen in
// SDL_AUDIODRIVER they get SDL's dummy driver.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/output_device.h"

namespace platform::sdl_audio {

class SdlAudioDevice final : public audio::OutputDevice {
public:
    ~SdlAudioDevice() override;
    int Open(int wantRate, std::string& error) override;
    void Start(audio::FrameSource& source) override;
    void Close() override;

    // Frames the callback has asked for.
    uint64_t FramesPulled() const { return m_pulled.load(); }

private:
    static void Callback(void* self, uint8_t* stream, int length);
    uint32_t m_device = 0;
    std::atomic<audio::FrameSource*> m_source{nullptr};
    std::atomic<uint64_t> m_pulled{0};
};

// The device the application installs with sound::InstallOutputDevice
// (engine/sound/output.h).
std::unique_ptr<SdlAudioDevice> CreateSdlAudioDevice();

}  // namespace platform::sdl_audio
