/*
 * Encodes a sine tone to Ogg Vorbis in memory, plays it through OggVoice and compares the mixer's
 * output with the tone or with an earlier render of the same file. Load has to succeed before Play
 * has any effect, and time moves only when the mixer renders. Comparison with the source allows
 * for lossy coding, while two renders of the same data have to give equal samples. A voice that is
 * still playing adds to the shared mixer, so it is dropped before another one is measured.
 */
#include "platform/ogg_encode/ogg_encode.h"
#include "engine/sound/ogg_voice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sound;

constexpr double kPi = 3.14159265358979323846;

// Interleaved, at half of full scale; channels after the first are negated, so mixed-up sides
// would show.
std::vector<float> Tone(int rate, double seconds, double hz, int channels) {
    std::vector<float> out;
    int frames = static_cast<int>(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        float v = static_cast<float>(0.5 * std::sin(2 * kPi * hz * i / rate));
        for (int c = 0; c < channels; ++c) out.push_back(c == 0 ? v : -v);
    }
    return out;
}

class OggTest : public ::testing::Test {
protected:
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>(44100);

    // Encoded once and shared by the tests; those that damage it work on a copy.
    static const std::vector<uint8_t>& StereoTone() {
        static const std::vector<uint8_t> file = platform::EncodeOggVorbis(Tone(44100, 1.0, 440, 2), 2, 44100);
        return file;
    }

    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        mixer->Render(out.data(), frames);
        return out;
    }
};

TEST_F(OggTest, PlaysTheEncodedToneAndStopsAtItsEnd) {
    ASSERT_FALSE(StereoTone().empty());
    OggVoice voice(mixer);
    ASSERT_TRUE(voice.Load(StereoTone()));
    EXPECT_EQ(voice.FileRate(), 44100);
    voice.Play();
    auto out = Render(50000);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.PositionFrames(), 44100);
    // Close to the source (lossy), with the right channel inverted.
    auto tone = Tone(44100, 1.0, 440, 2);
    double error = 0, energy = 0;
    // The indexes count single samples, so this covers frames 1000 to 39999 and leaves out both
    // ends of the tone. The limit allows an error energy of 1% of the signal's.
    for (size_t i = 2000; i < 80000; ++i) {
        error += (out[i] - tone[i]) * (out[i] - tone[i]);
        energy += tone[i] * tone[i];
    }
    EXPECT_LT(error / energy, 0.01);
    for (size_t i = 2 * 44100; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
}

TEST_F(OggTest, StopKeepsThePositionAndPlayContinuesFromIt) {
    OggVoice reference(mixer);
    ASSERT_TRUE(reference.Load(StereoTone()));
    reference.Play();
    auto whole = Render(30000);
    reference.Drop();

    OggVoice voice(mixer);
    ASSERT_TRUE(voice.Load(StereoTone()));
    voice.Play();
    auto first = Render(12345);
    voice.Stop();
    EXPECT_EQ(voice.PositionFrames(), 12345);
    auto paused = Render(7000);
    for (float v : paused) ASSERT_EQ(v, 0.0f);
    voice.Play();
    // 12345 + 17655 frames make up the same 30000 as the reference, and the 7000 silent ones in
    // between must not move the position.
    auto rest = Render(30000 - 12345);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, whole);

    // Rewind does not stop the voice: at frame 30000 of 44100 it is still playing and goes on from
    // frame 0.
    voice.Rewind();
    auto again = Render(100);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin()));
}

TEST_F(OggTest, LoopsStartOverWithoutAGap) {
    OggVoice voice(mixer);
    ASSERT_TRUE(voice.Load(StereoTone()));
    // The count is of repeats, so 1 means two passes, 88200 frames in all.
    voice.SetLoopCount(1);
    voice.Play();
    auto out = Render(44100 * 2 + 1000);
    EXPECT_FALSE(voice.IsPlaying());
    // The second pass repeats the first exactly, right after it.
    for (size_t i = 0; i < 2 * 44100; ++i) ASSERT_EQ(out[2 * 44100 + i], out[i]) << i;
    for (size_t i = 4 * 44100; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);

    OggVoice endless(mixer);
    voice.Drop();
    ASSERT_TRUE(endless.Load(StereoTone()));
    endless.SetLoopCount(kEndlessLoops);
    endless.Play();
    Render(44100 * 5);
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(OggTest, VolumeIsALinearLevel) {
    OggVoice voice(mixer);
    ASSERT_TRUE(voice.Load(StereoTone()));
    voice.Play();
    auto full = Render(2000);
    voice.Rewind();
    voice.SetVolume(0.5f);
    auto half = Render(2000);
    for (size_t i = 0; i < full.size(); ++i) ASSERT_FLOAT_EQ(half[i], full[i] * 0.5f);
    voice.SetVolume(7.0f);  // limited to full level
    voice.Rewind();
    auto limited = Render(2000);
    EXPECT_EQ(limited, full);
}

TEST_F(OggTest, OtherRatesAreResampled) {
    auto file = platform::EncodeOggVorbis(Tone(22050, 0.5, 300, 1), 1, 22050);
    OggVoice voice(mixer);
    ASSERT_TRUE(voice.Load(file));
    EXPECT_EQ(voice.FileRate(), 22050);
    voice.Play();
    auto out = Render(30000);
    EXPECT_FALSE(voice.IsPlaying());
    size_t last = 0;
    for (size_t i = 0; i < 30000; ++i)
        if (out[2 * i] != 0.0f) last = i;
    // Half a second at 22050 is 11025 source frames, which become 22050 at the mixer's 44100; the
    // margin leaves room at the end for the resampler.
    EXPECT_NEAR(static_cast<double>(last), 22050.0, 20.0);
    EXPECT_EQ(out[2 * 5000], out[2 * 5000 + 1]);  // mono on both sides
}

TEST_F(OggTest, RefusesWhatIsNotVorbis) {
    OggVoice voice(mixer);
    EXPECT_FALSE(voice.Load({}));
    EXPECT_FALSE(voice.Load(std::vector<uint8_t>(1000, 0x4F)));
    auto cut = StereoTone();
    cut.resize(60);
    EXPECT_FALSE(voice.Load(cut));
    EXPECT_FALSE(voice.IsLoaded());
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(OggTest, DamagedTailEndsTheTune) {
    auto file = StereoTone();
    file.resize(file.size() * 2 / 3);
    // Changes every 97th byte in the second half of what is left. With endless looping, an end
    // that is not recognised could keep the render busy for good; the test passes once Render
    // returns.
    for (size_t i = file.size() / 2; i < file.size(); i += 97) file[i] ^= 0x5A;
    OggVoice voice(mixer);
    if (!voice.Load(file)) return;  // refused outright is fine too
    voice.SetLoopCount(kEndlessLoops);
    voice.Play();
    Render(44100 * 3);
    SUCCEED();
}

}  // namespace
