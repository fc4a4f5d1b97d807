#include "platform/audio/fluidsynth_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/env.h"
#include "platform/machine.h"

namespace {

using namespace platform::audio;

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto path = FindGeneralMidiSoundFont();
        if (!path) GTEST_SKIP() << "no General MIDI SoundFont installed";
        auto made = CreateFluidSynthSink(44100, *path);
        ASSERT_TRUE(made.sink) << made.error;
        synth = std::move(made.sink);
    }

    double Energy(size_t frames) {
        std::vector<float> out(frames * 2);
        synth->Render(out.data(), frames);
        double e = 0;
        for (float v : out) e += v * v;
        return e;
    }

    std::unique_ptr<FluidSynthSink> synth;
};

TEST_F(SynthTest, NoteSoundsAndSilenceReleasesItEvenUnderSustain) {
    EXPECT_LT(Energy(4410), 1e-9);
    synth->ShortMessage(0xB0 | 64 << 8 | 127 << 16);  // sustain pedal down
    synth->ShortMessage(0x90 | 60 << 8 | 100 << 16);
    EXPECT_GT(Energy(4410), 1.0);
    synth->Silence();
    Energy(44100 * 2);  // the release tail
    EXPECT_LT(Energy(4410), 1e-6);
}

TEST_F(SynthTest, MissingBanksFallBack) {
    // Melodic: a variation bank the SoundFont lacks plays bank 0.
    synth->ShortMessage(0xB0 | 0 << 8 | 99 << 16);
    synth->ShortMessage(0xC0 | 1 << 8);
    auto melodic = synth->ChannelProgram(0);
    ASSERT_TRUE(melodic);
    EXPECT_EQ(melodic->bank, 0);
    EXPECT_EQ(melodic->program, 1);
    // Drums: a kit the SoundFont lacks plays the standard kit.
    synth->ShortMessage(0xC9 | 99 << 8);
    auto drums = synth->ChannelProgram(9);
    ASSERT_TRUE(drums);
    EXPECT_EQ(drums->bank, 128);
    EXPECT_EQ(drums->program, 0);
}

TEST_F(SynthTest, GeneralMidiOnSysExResetsTheChannels) {
    synth->ShortMessage(0xB0 | 7 << 8 | 0 << 16);  // channel volume 0
    synth->ShortMessage(0x90 | 64 << 8 | 100 << 16);
    EXPECT_LT(Energy(4410), 1e-6);
    synth->Silence();
    Energy(44100 * 2);
    const uint8_t gmOn[] = {0x7E, 0x7F, 0x09, 0x01};
    synth->SysEx(gmOn);
    synth->ShortMessage(0x90 | 64 << 8 | 100 << 16);
    EXPECT_GT(Energy(4410), 1.0);
}

TEST_F(SynthTest, ResetControllersLetsGoOfTheSustainPedal) {
    synth->ShortMessage(0xB0 | 64 << 8 | 127 << 16);
    synth->ResetControllers();
    synth->ShortMessage(0x90 | 60 << 8 | 100 << 16);
    EXPECT_GT(Energy(4410), 1.0);
    synth->ShortMessage(0x80 | 60 << 8);
    Energy(44100 * 2);
    EXPECT_LT(Energy(4410), 1e-6);
}

// The library's worker threads would stay alive and spin for the rest of the
// program: loading and rendering, on the calling thread or on a loading
// thread of its own as the music manager does it, leave the process with the
// threads it had.
// A joined thread may still be listed for a moment while the kernel takes it
// down: the count is read until it settles.
int32_t SettledThreadCount(int32_t want) {
    int32_t n = platform::CountProcessThreads();
    for (int i = 0; i < 200 && n != want; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        n = platform::CountProcessThreads();
    }
    return n;
}

TEST(SynthThreads, LoadingAndRenderingLeaveNoThreadBehind) {
    auto path = FindGeneralMidiSoundFont();
    if (!path) GTEST_SKIP() << "no General MIDI SoundFont installed";
    // A thread started and ended first, so that helpers a runtime starts
    // with the first thread (ThreadSanitizer's) are counted before.
    std::thread([] {}).join();
    const int32_t before = SettledThreadCount(1);
    ASSERT_GT(before, 0);
    auto render = [](FluidSynthSink& synth) {
        std::vector<float> out(2 * 4410);
        for (int ch = 0; ch < 16; ++ch) synth.ShortMessage(0x90 | ch | (40 + ch) << 8 | 100 << 16);
        for (int i = 0; i < 10; ++i) synth.Render(out.data(), 4410);
    };
    SynthResult here = CreateFluidSynthSink(44100, *path);
    ASSERT_TRUE(here.sink) << here.error;
    render(*here.sink);
    EXPECT_EQ(SettledThreadCount(before), before);

    // Loaded on one new thread and rendered on another, as the music
    // manager's loading thread and the audio device's thread do it.
    SynthResult there;
    std::thread loader([&] { there = CreateFluidSynthSink(44100, *path); });
    loader.join();
    ASSERT_TRUE(there.sink) << there.error;
    std::thread audio([&] { render(*there.sink); });
    audio.join();
    EXPECT_EQ(SettledThreadCount(before), before);
}

TEST(SoundFont, EnvironmentOverrideMustExist) {
    platform::SetEnv("GAME_SOUNDFONT", "/nonexistent/none.sf2");
    auto found = FindGeneralMidiSoundFont();
    EXPECT_NE(found.value_or(""), "/nonexistent/none.sf2");
    platform::UnsetEnv("GAME_SOUNDFONT");
}

TEST(SoundFont, BadFileGivesNoSynth) {
    auto made = CreateFluidSynthSink(44100, "/nonexistent/none.sf2");
    EXPECT_FALSE(made.sink);
    EXPECT_FALSE(made.error.empty());
}

}  // namespace
