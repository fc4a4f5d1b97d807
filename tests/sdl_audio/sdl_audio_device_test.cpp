/*
 * Runs the SDL audio device against a real output thread. The device is handed to the sound
 * output, which opens it when a mixer is acquired; the device then pulls frames from that mixer
 * while the test thread changes a voice. Releasing the output must end the pulling.
 */
#include "platform/sdl_audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/sound/output.h"
#include "engine/sound/pcm_voice.h"

namespace {

using namespace platform;

// Waits until the device has pulled at least frames, or about two seconds.
bool WaitForFrames(const sdl_audio::SdlAudioDevice& device, uint64_t frames) {
    // 400 sleeps of 5 ms make up the two seconds; the final comparison decides, so a late success
    // still counts.
    for (int i = 0; i < 400 && device.FramesPulled() < frames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return device.FramesPulled() >= frames;
}

TEST(SdlAudioThreads, DummyDriverPullsFromTheMixerUntilClosed) {
    auto owned = sdl_audio::CreateSdlAudioDevice();
    // Ownership moves to the output below, so this plain pointer is kept for reading the frame
    // counter.
    sdl_audio::SdlAudioDevice* device = owned.get();
    sound::InstallOutputDevice(std::move(owned));
    std::string error;
    auto mixer = sound::AcquireOutput(&error);
    ASSERT_TRUE(mixer) << error;
    EXPECT_GT(mixer->Rate(), 0);
    // A voice playing while the device pulls: changes under the mixer lock.
    auto samples = std::make_shared<sound::PcmSamples>();
    samples->lr.assign(2 * 4410, 0.25f);
    sound::PcmVoice voice(mixer, samples);
    for (int i = 0; i < 20; ++i) {
        voice.Restart(true);
        voice.SetAttenuation(-100 * i);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(WaitForFrames(*device, 4096));
    EXPECT_GE(mixer->RenderedFrames(), 4096u);
    sound::ReleaseOutput();
    uint64_t after = mixer->RenderedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(mixer->RenderedFrames(), after);  // nothing pulls after the close
    sound::InstallOutputDevice(nullptr);
}

TEST(SdlAudio, OpensAgainAfterClosing) {
    sdl_audio::SdlAudioDevice device;
    std::string error;
    int rate = device.Open(44100, error);
    ASSERT_GT(rate, 0) << error;
    device.Close();
    EXPECT_GT(device.Open(22050, error), 0) << error;
    device.Close();
    // A second Close in a row must do no harm.
    device.Close();
}

}  // namespace
