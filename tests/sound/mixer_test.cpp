/*
 * Renders the mixer by hand and checks the samples that PCM voices add to it, then checks how the
 * shared output device is opened and closed. Voices play into the mixer given to them and are
 * summed into interleaved stereo, limited to full scale. The output tests install a fake device
 * and count its calls while holders acquire and release the output. The installed device and the
 * holders outlive a test, so each test has to release what it took and remove the device it
 * installed.
 */
#include "engine/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/output.h"
#include "engine/sound/pcm_voice.h"

namespace {

using namespace sound;
using platform::audio::FrameSource;
using platform::audio::OutputDevice;

// The first frame is 0.01 and not zero, so the start of a voice can be told from silence, and the
// right channel is the negated left, so swapped sides would show.
std::shared_ptr<const PcmSamples> Ramp(size_t frames) {
    auto s = std::make_shared<PcmSamples>();
    for (size_t i = 0; i < frames; ++i) {
        s->lr.push_back(static_cast<float>(i + 1) / 100.0f);
        s->lr.push_back(-static_cast<float>(i + 1) / 100.0f);
    }
    return s;
}

std::vector<float> Render(Mixer& mixer, size_t frames) {
    // Filled with 99 so that a frame the mixer did not write stands out.
    std::vector<float> out(frames * 2, 99.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// The gain is 10^(cdb / 2000), so -600 gives 10^-0.3 = 0.501. Above 0 it stays at 1, and from
// -10000 down it is exactly 0, where the formula alone would give 0.00001.
TEST(Attenuation, GainIsTenToTheHundredthsOfDecibelOverTwoThousand) {
    struct Case {
        int32_t cdb;
        float gain;
    } cases[] = {{0, 1.0f}, {100, 1.0f}, {-600, 0.501187f}, {-2000, 0.1f}, {-5000, 0.0031623f},
                 {-9999, 1.0011e-5f}, {-10000, 0.0f}, {-20000, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(AttenuationToGain(c.cdb), c.gain, c.gain * 1e-4f + 1e-9f) << c.cdb;
}

TEST(Mixer, SilentWithoutSources) {
    Mixer mixer(44100);
    auto out = Render(mixer, 3000);  // more than one block
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.RenderedFrames(), 3000u);
}

class VoiceTest : public ::testing::Test {
protected:
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>(44100);
};

TEST_F(VoiceTest, PlaysItsSamplesOnceAtItsAttenuation) {
    PcmVoice voice(mixer, Ramp(4));
    voice.SetAttenuation(-600);
    voice.Restart(false);
    // Two frames more than the voice has, so its end falls inside the render.
    auto out = Render(*mixer, 6);
    const float g = AttenuationToGain(-600);
    std::vector<float> expected = {0.01f * g, -0.01f * g, 0.02f * g, -0.02f * g, 0.03f * g, -0.03f * g,
                                   0.04f * g, -0.04f * g, 0, 0, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(VoiceTest, ReplayRestartsFromTheFirstFrame) {
    PcmVoice voice(mixer, Ramp(10));
    voice.Restart(false);
    Render(*mixer, 3);
    EXPECT_EQ(voice.PositionFrames(), 3u);
    voice.Restart(false);
    auto out = Render(*mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.01f);
}

TEST_F(VoiceTest, LoopingWrapsAndStopHolds) {
    PcmVoice voice(mixer, Ramp(3));
    voice.Restart(true);
    auto out = Render(*mixer, 7);
    std::vector<float> left;
    for (size_t i = 0; i < 7; ++i) left.push_back(out[2 * i]);
    EXPECT_EQ(left, (std::vector<float>{0.01f, 0.02f, 0.03f, 0.01f, 0.02f, 0.03f, 0.01f}));
    voice.Stop();
    out = Render(*mixer, 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(VoiceTest, AttenuationIsClampedAndMinusTenThousandIsSilent) {
    PcmVoice voice(mixer, Ramp(2));
    voice.SetAttenuation(-12000);
    EXPECT_EQ(voice.Attenuation(), -10000);
    voice.SetAttenuation(300);
    EXPECT_EQ(voice.Attenuation(), 0);
    voice.SetAttenuation(-10000);
    voice.Restart(false);
    auto out = Render(*mixer, 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
}

TEST_F(VoiceTest, DuplicatesShareSamplesAndKeepTheirOwnPositionAndVolume) {
    PcmVoice voice(mixer, Ramp(4));
    voice.SetAttenuation(-2000);
    auto copy = voice.Duplicate();
    EXPECT_EQ(copy->Attenuation(), -2000);
    EXPECT_FALSE(copy->IsPlaying());
    copy->SetAttenuation(0);
    voice.Restart(false);
    // Puts the original at frame 2 before the copy starts, so a shared position would give a
    // different sum.
    Render(*mixer, 2);
    copy->Restart(false);
    auto out = Render(*mixer, 1);
    // voice at frame 2 (0.03 * 0.1) plus the copy at frame 0 (0.01 * 1).
    EXPECT_NEAR(out[0], 0.003f + 0.01f, 1e-6f);
    EXPECT_EQ(voice.Attenuation(), -2000);
}

TEST_F(VoiceTest, SumIsLimitedAtTheOutput) {
    auto loud = std::make_shared<PcmSamples>();
    loud->lr = {0.8f, -0.8f};
    PcmVoice a(mixer, loud), b(mixer, loud);
    a.Restart(false);
    b.Restart(false);
    // The two voices add up to 1.6 before the limit.
    auto out = Render(*mixer, 1);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

// A device that only records what the output does with it.
struct FakeDevice : OutputDevice {
    int rate = 48000;
    int opens = 0, starts = 0, closes = 0;
    FrameSource* started = nullptr;
    int Open(int wantRate, std::string& error) override {
        ++opens;
        EXPECT_EQ(wantRate, kPreferredRate);
        // A rate of 0 is how a device reports that it did not open.
        if (rate == 0) error = "no device here";
        return rate;
    }
    void Start(FrameSource& source) override {
        ++starts;
        started = &source;
    }
    void Close() override { ++closes; }
};

TEST(Output, OpensForTheFirstHolderAndClosesAfterTheLast) {
    auto device = std::make_unique<FakeDevice>();
    // The device is owned elsewhere after the move, so this pointer may be used only until another
    // device is installed. The fake is therefore replaced after the last check.
    FakeDevice* fake = device.get();
    InstallOutputDevice(std::move(device));
    auto first = AcquireOutput();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Rate(), 48000);
    EXPECT_EQ(fake->started, first.get());
    auto second = AcquireOutput();
    EXPECT_EQ(second, first);
    EXPECT_EQ(fake->opens, 1);
    ReleaseOutput();
    EXPECT_EQ(fake->closes, 0);
    EXPECT_EQ(CurrentMixer(), first);
    ReleaseOutput();
    EXPECT_EQ(fake->closes, 1);
    // The output gives up its mixer at the last release, even though first and second still hold
    // it.
    EXPECT_EQ(CurrentMixer(), nullptr);
    ReleaseOutput();  // one release too many changes nothing
    EXPECT_EQ(fake->closes, 1);
    InstallOutputDevice(nullptr);
}

TEST(Output, DeviceThatDoesNotOpenGivesNoMixerAndItsReason) {
    auto device = std::make_unique<FakeDevice>();
    device->rate = 0;
    InstallOutputDevice(std::move(device));
    std::string error;
    EXPECT_EQ(AcquireOutput(&error), nullptr);
    EXPECT_EQ(error, "no device here");
    EXPECT_EQ(CurrentMixer(), nullptr);
    InstallOutputDevice(nullptr);
}

// No device is installed here, because the tests above removed theirs; the mixer then takes the
// preferred rate.
TEST(Output, WithoutDeviceTheMixerIsRenderedByHand) {
    auto mixer = AcquireOutput();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->Rate(), kPreferredRate);
    ReleaseOutput();
}

}  // namespace
