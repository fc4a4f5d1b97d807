/*
 * Checks the sound effect functions from wave file to mixed samples: a group of buffers is loaded
 * from a file in a temporary game folder, played, and the mixer's output is compared with values
 * worked out by hand. The functions share one output that the fixture opens before each test and
 * closes after it. Other tests cover volumes, the turn-taking of buffers within a group, files
 * that are refused and the messages they leave in the log. The last test runs with no output open.
 */
#include "engine/sound/sound_effects.h"

#include <gtest/gtest.h>

#include "engine/sound/mixer.h"
#include "engine/sound/output.h"
#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wave_builder.h"

namespace {

using namespace wavetest;

// Gives values from -10000 to 9999 that jump from one sample to the next (-10000, -9003, -8006 and
// so on), so playback that is off by a single frame does not match. The first value is far from
// zero, so a start is visible at once.
std::vector<int16_t> Pattern(size_t n) {
    std::vector<int16_t> s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<int16_t>((static_cast<int>(i) * 997) % 20000 - 10000));
    return s;
}

class EffectsTest : public ::testing::Test {
protected:
    TempGameFolder game;
    CheckedVector<SoundBufferGrope> groups;
    CheckedVector<SoundData> list;

    void SetUp() override {
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        // These figures do not describe the mix: the tests below see a 44100 wave come through
        // sample for sample and a 22050 wave stretched to twice its length.
        ASSERT_TRUE(DS_Init(22050, 8, 1));
        FillSoundList(list);
        // Emptied first so that resize builds every group anew.
        groups.clear();
        groups.resize(SE_COUNT);
    }
    // Runs while groups still exists, which matters because closing the output also releases the
    // buffers held there. It also leaves the output inactive, as the test without an output
    // asserts.
    void TearDown() override { DS_UnInit(); }

    // Writes a wave file under the game folder (the name in UTF-8); the
    // resolver forgets its listings, as it does when the program writes.
    void WriteWave(const char* utf8Name, const std::vector<uint8_t>& bytes) {
        game.Write(utf8Name, bytes);
        platform::GameFolder().ForgetAll();
    }

    // Two floats per frame, left then right: the left sample of frame i is at 2 * i. Each call
    // carries on where the previous one ended.
    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        sound::CurrentMixer()->Render(out.data(), frames);
        return out;
    }
    // Returns the raw Shift_JIS bytes, so expected messages have to be converted with SJ before
    // searching.
    std::string Report() { return game.Read("Report_Game.txt"); }
};

TEST_F(EffectsTest, SoundListHoldsTheElevenFiles) {
    ASSERT_EQ(list.Size(), 11);
    EXPECT_EQ(list[0].m_szFile, sjis::SJ("wave\\カーソル移動.wav"));
    EXPECT_EQ(list[7].m_szFile, sjis::SJ("wave\\クリア.wav"));
    EXPECT_EQ(list[10].m_szFile, sjis::SJ("wave\\回復.wav"));
    for (const SoundData& s : list) {
        EXPECT_EQ(s.m_nBufferCount, 1);
        EXPECT_EQ(s.m_nVolume, 0);
        EXPECT_EQ(s.m_nFlag, 1);
    }
}

TEST_F(EffectsTest, EffectPlaysAtTheVolumeGivenAndRestartsOnReplay) {
    auto samples = Pattern(200);
    WriteWave("wave/決定.wav", PcmWave(1, 44100, 16, Samples16(samples)));
    // A volume other than 0 overrides the one in each list entry. One file that loads is enough
    // for the call to return 1, although the other ten are missing.
    EXPECT_EQ(DSCreateBufferGropes(groups, list, -600), 1);
    EXPECT_EQ(groups[1].m_nCount, 1);
    EXPECT_EQ(groups[1].m_szName, sjis::SJ("wave\\決定.wav"));
    EXPECT_EQ(groups[0].m_nCount, 0);  // missing files leave their groups empty
    EXPECT_EQ(DSGetVolume(groups[1], 0), -600);

    DSPlay(groups[0], 0);  // nothing
    DSPlay(groups[1], 0);
    auto out = Render(50);
    // Volumes are in hundredths of a decibel: -2000 is a gain of 0.1, and -600 is about 0.501.
    const float gain = sound::AttenuationToGain(-600);
    for (size_t i = 0; i < 50; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], samples[i] / 32768.0f * gain) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], out[2 * i]) << i;
    }
    DSPlay(groups[1], 0);  // still sounding: starts again
    out = Render(3);
    EXPECT_FLOAT_EQ(out[0], samples[0] / 32768.0f * gain);
    EXPECT_FLOAT_EQ(out[4], samples[2] / 32768.0f * gain);
    // The restarted sound has 197 frames left, so this runs it out and the next render shows
    // whether it loops.
    Render(400);
    out = Render(10);
    for (float v : out) ASSERT_EQ(v, 0.0f);  // once, not looping
}

// A volume of 0 in the call means that none is given, so the entry's own -2000 is used. An effect
// therefore cannot be forced to full volume this way when its entry says otherwise.
TEST_F(EffectsTest, OwnVolumeWhenNoneIsGivenAndLoopingFlag) {
    WriteWave("wave/回復.wav", PcmWave(1, 44100, 8, std::vector<uint8_t>(10, 192)));
    list[10].m_nVolume = -2000;
    DSCreateBufferGropes(groups, list, 0);
    EXPECT_EQ(DSGetVolume(groups[10], 0), -2000);
    DSPlay(groups[10], 1);
    auto out = Render(25);
    EXPECT_FLOAT_EQ(out[2 * 24], 0.5f * 0.1f);  // 192 is +0.5; still sounding after 2.5 rounds
}

TEST_F(EffectsTest, EightBitLowRateEffectIsConvertedToTheOutput) {
    WriteWave("wave/攻撃.wav", PcmWave(1, 22050, 8, {128, 255, 0}));
    DSCreateBufferGropes(groups, list, 0);
    DSPlay(groups[8], 0);
    auto out = Render(8);
    std::vector<float> left;
    for (size_t i = 0; i < 8; ++i) left.push_back(out[2 * i]);
    const float hi = 127 / 128.0f;
    // At twice the rate every second frame is the midpoint of its neighbours. The last sample has
    // no successor and is held, which gives -1 twice; after these six frames the buffer is silent.
    EXPECT_EQ(left, (std::vector<float>{0, hi / 2, hi, (hi - 1) / 2, -1, -1, 0, 0}));
}

TEST_F(EffectsTest, RefusedWaveFilesAreReported) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // A null message covers two kinds of refusal, a file without data and a format no buffer
        // accepts. Both fail without a word in the log.
        const char* message;  // expected in the report log, null: nothing reported
    } cases[] = {
        {"wave/a.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "a.wav の読み込みに失敗しました…\n不正なファイルです。"},
        {"wave/b.wav", Riff({{"fmt ", FormatBody(0xFFFE, 2, 44100, 16, 40)}, {"data", {0, 0}}}),
         "b.wav の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。"},
        {"wave/c.wav", Riff({{"fmt ", FormatBody(2, 1, 22050, 4, 18)}, {"data", {0, 0}}}),
         "c.wav の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。"},
        {"wave/d.wav", Riff({{"fmt ", FormatBody(1, 1, 8000, 8)}}), nullptr},
        // Formats a buffer cannot be made of: refused as a failed creation.
        {"wave/e.wav", Riff({{"fmt ", FormatBody(1, 0, 8000, 8)}, {"data", {1, 2}}}), nullptr},
        {"wave/f.wav", Riff({{"fmt ", FormatBody(1, 2, 8000, 16, 16, 2)}, {"data", {1, 2, 3, 4}}}), nullptr},
        {"wave/g.wav", PcmWave(1, 0, 8, {1, 2}), nullptr},
    };
    for (const Case& c : cases) {
        WriteWave(c.name, c.file);
        SoundBufferGrope group;
        // Skips the five characters of "wave/" and puts the folder back with a backslash, the form
        // the game's own names use.
        std::string path = std::string("wave\\") + (c.name + 5);
        EXPECT_FALSE(DSCreateBufferGropeFromFile(group, path, 1, 0)) << c.name;
        EXPECT_TRUE(group.m_lpBuffers.empty()) << c.name;
        if (c.message) {
            EXPECT_NE(Report().find(sjis::SJ(c.message)), std::string::npos) << c.name;
        }
    }
    // Only the three reader messages were written, one line each.
    std::string report = Report();
    // The messages contain one, two and two line breaks, and each entry ends with one more: 2 + 3
    // + 3 = 8. A line from any of the silent cases would raise the count.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2 + 3 + 3);
}

TEST_F(EffectsTest, TruncatedDataPlaysOnlyTheSamplesInTheFile) {
    // The chunk claims 0xFFFFFFFF bytes while the file holds six, and a seventh is added below.
    // The length must come from the file, rounded down to whole frames of two bytes.
    auto file = Riff({{"fmt ", FormatBody(1, 1, 44100, 16)}, {"data", Samples16({1000, 2000, 3000}), 0xFFFFFFFF}});
    file.push_back(0x55);  // half a frame
    WriteWave("wave/t.wav", file);
    SoundBufferGrope group;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(group, "wave\\t.wav", 1, 0));
    DSPlay(group, 0);
    auto out = Render(5);
    EXPECT_FLOAT_EQ(out[4], 3000 / 32768.0f);
    EXPECT_EQ(out[6], 0.0f);
    EXPECT_EQ(out[8], 0.0f);
}

TEST_F(EffectsTest, PathsLeavingTheGameFolderAreRefused) {
    SoundBufferGrope group;
    EXPECT_FALSE(DSCreateBufferGropeFromFile(group, "..\\wave\\x.wav", 1, 0));
    EXPECT_FALSE(DSCreateBufferGropeFromFile(group, "/etc/passwd", 1, 0));
    EXPECT_TRUE(group.m_lpBuffers.empty());
}

// The last argument chooses between a relative change (1) and an absolute value (0). Either way
// the result is held between -10000 and 0: -3000 - 8000 gives -10000, and an absolute 400 gives 0.
TEST_F(EffectsTest, SetVolumeClampsRelativeChanges) {
    WriteWave("wave/v.wav", PcmWave(1, 44100, 8, {200, 200}));
    SoundBufferGrope group;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(group, "wave\\v.wav", 1, -3000));
    EXPECT_EQ(DSSetVolume(group, 0, -8000, 1), -10000);
    EXPECT_EQ(DSGetVolume(group, 0), -10000);
    EXPECT_EQ(DSSetVolume(group, 0, 2500, 1), -7500);
    EXPECT_EQ(DSSetVolume(group, 0, 400, 0), 0);
    EXPECT_EQ(DSSetVolume(group, 0, -2147483647, 1), -10000);
    // An index outside the group returns 0, the same number as full volume, so the result does not
    // tell a caller that the buffer is missing.
    EXPECT_EQ(DSSetVolume(group, 1, -100, 0), 0);  // no such buffer
    EXPECT_EQ(DSGetVolume(group, 5), 0);
}

TEST_F(EffectsTest, BuffersOfAGroupPlayInTurn) {
    WriteWave("wave/k.wav", PcmWave(1, 44100, 16, Samples16(Pattern(100))));
    SoundBufferGrope group;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(group, "wave\\k.wav", 3, -100));
    ASSERT_EQ(group.m_nCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DSGetVolume(group, i), -100);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        // Read before the play, because DSPlay moves m_nNext on to the following buffer and wraps
        // it after the last.
        order.push_back(group.m_nNext);
        DSPlay(group, 0);
        Render(10);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    // Buffer 0 was restarted by the fourth play; 1 and 2 went on.
    EXPECT_EQ(group.m_lpBuffers[0]->PositionFrames(), 10u);
    // Buffer 1 has run since the second play, three renders of 10 frames, and buffer 2 since the
    // third, two renders. At 100 frames long, none has reached its end.
    EXPECT_EQ(group.m_lpBuffers[1]->PositionFrames(), 30u);
    EXPECT_EQ(group.m_lpBuffers[2]->PositionFrames(), 20u);
    DSPlayBuffer(group, 2, 0);
    EXPECT_EQ(group.m_lpBuffers[2]->PositionFrames(), 0u);
    // Playing a buffer by its number restarts it but does not touch the turn, which stays where
    // the fourth DSPlay left it.
    EXPECT_EQ(group.m_nNext, 1);
}

TEST_F(EffectsTest, CursorMovePlaysOncePerAxis) {
    WriteWave("wave/カーソル移動.wav", PcmWave(1, 44100, 8, std::vector<uint8_t>(100, 200)));
    list[0].m_nBufferCount = 2;  // two buffers show how many plays there were
    DSCreateBufferGropes(groups, list, 0);
    ASSERT_EQ(groups[0].m_nCount, 2);
    DSPlayOnCursorMove(2 | 8, 3, 0);  // right and down, both axes
    // Two plays wrap a group of two back to 0, which looks the same as no play at all; the two
    // IsPlaying checks tell them apart.
    EXPECT_EQ(groups[0].m_nNext, 0);
    EXPECT_TRUE(groups[0].m_lpBuffers[0]->IsPlaying());
    EXPECT_TRUE(groups[0].m_lpBuffers[1]->IsPlaying());
    DSPlayOnCursorMove(4, 1, 0);  // vertical move, horizontal axis only
    DSPlayOnCursorMove(1, 2, 0);  // horizontal move, vertical axis only
    DSPlayOnCursorMove(0, 3, 0);
    // A single play among these three calls would have moved the index to 1.
    EXPECT_EQ(groups[0].m_nNext, 0);
    DSPlayOnCursorMove(1, 1, 0);
    EXPECT_EQ(groups[0].m_nNext, 1);
}

TEST_F(EffectsTest, PlayFromFileReloadsTheGroup) {
    WriteWave("wave/SkillAndItem/fire.wav", PcmWave(1, 44100, 16, Samples16({4000, 4000})));
    WriteWave("wave/SkillAndItem/ice.wav", PcmWave(1, 44100, 16, Samples16({-8000})));
    SoundBufferGrope battle;
    EXPECT_EQ(DSPlayFromFile(battle, "wave\\SkillAndItem\\fire.wav", -2000), 1);
    EXPECT_EQ(DSPlayFromFile(battle, "wave\\SkillAndItem\\ice.wav", 0), 1);
    EXPECT_EQ(battle.m_szName, "wave\\SkillAndItem\\ice.wav");
    // The first sound was still pending when the group was reloaded. Had its buffer survived, its
    // 4000 samples would be mixed into this frame.
    auto out = Render(2);
    EXPECT_FLOAT_EQ(out[0], -8000 / 32768.0f);  // only the new sound, at full volume
    EXPECT_EQ(out[2], 0.0f);
    // Loading fails, but the group's earlier buffers are already released by then, so a failed
    // call leaves the group empty rather than unchanged.
    EXPECT_EQ(DSPlayFromFile(battle, "", 0), 0);
    EXPECT_TRUE(battle.m_lpBuffers.empty());
}

TEST_F(EffectsTest, UnInitReleasesTheCurrentGroups) {
    WriteWave("wave/決定.wav", PcmWave(1, 44100, 8, {1, 2}));
    DSCreateBufferGropes(groups, list, 0);
    ASSERT_EQ(groups[1].m_nCount, 1);
    // Takes no argument, yet it empties the groups passed to DSCreateBufferGropes, so that list
    // has to stay alive until the output is closed.
    DS_UnInit();
    EXPECT_TRUE(groups[1].m_lpBuffers.empty());
    EXPECT_FALSE(DS_IsActive());
    EXPECT_EQ(sound::CurrentMixer(), nullptr);
    DS_UnInit();  // twice is harmless
}

// With no output the game runs silently: loading reports success even for a file that does not
// exist. A true result therefore does not promise that the group holds a buffer.
TEST(EffectsWithoutOutput, EveryFunctionDoesNothingAndSucceeds) {
    ASSERT_FALSE(DS_IsActive());
    SoundBufferGrope group;
    EXPECT_TRUE(DSCreateBufferGropeFromFile(group, "wave\\none.wav", 1, -100));
    EXPECT_TRUE(group.m_lpBuffers.empty());
    DSPlay(group, 0);
    EXPECT_EQ(DSSetVolume(group, 0, -100, 0), 0);
    EXPECT_EQ(DSGetVolume(group, 0), 0);
    std::unique_ptr<sound::PcmVoice> a, b;
    EXPECT_TRUE(DSDuplicateBuffer(a, b));
    EXPECT_EQ(DSPlayFromFile(group, "wave\\none.wav", 0), 1);
}

}  // namespace
