// The sample game played through by the player program itself, driven by
// the scripts of tests/e2e/scripts on each drawing back end: a new game, the
// forest with every one of its pages but the lost leader's, fights won and
// one lost, its clear, the camp (equip, hire, revive, a save) and the camp's
// end of the program; then a second run that
// continues from the save, walks the remaining places, clears the fort and
// ends with the game; and a run whose leader falls, ending in a game over.
// The milestone pictures match their goldens, the logs hold no error line
// and the saved game goes through the gamedata tool unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/e2e/e2e_run.h"

namespace {

constexpr int32_t kRunTimeoutMs = 600000;  // a sanitizer build on a busy machine

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each message of a page sounds when it is confirmed.
int64_t Messages(const std::vector<std::string>& trace) { return std::count(trace.begin(), trace.end(), "se 5"); }

// The close sequence began after the game showed state (and the scripts
// send no close of their own): the game asked for it there. The game
// thread may run a frame or two more before the window thread starts it.
bool ClosedAfter(const std::vector<std::string>& trace, const std::string& state) {
    return Contains(TraceFrom(trace, state), "close");
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PlayThrough : public ::testing::TestWithParam<BackendCase> {
protected:
    std::string Golden(const std::string& what) const { return what + "-" + GetParam().name; }
};

TEST_P(PlayThrough, FromTheTitleThroughASaveToTheEnding) {
    PlayerRun first;
    first.Write("System.ini", GetParam().systemIni);
    ASSERT_TRUE(first.Start(ReadScript("forest")));
    ASSERT_TRUE(EndedCleanly(first, first.Wait(kRunTimeoutMs)));
    const std::vector<std::string> trace = first.Trace();
    // The wolves' page changed the music; the camp's flag cleared the stage,
    // whose clear was confirmed; the camp saved, then ended the program.
    EXPECT_TRUE(Contains(trace, "bgm file 2 bgm\\Battle.ogg"));
    // The introduction's 2, the villager's 3 and then 1, the signpost's and
    // the spring's 2 each, the wolves' 1, the chest's 1 and then 2, the
    // flag's 1.
    EXPECT_EQ(Messages(trace), 15);
    EXPECT_TRUE(Contains(trace, "state 3 27 2"));
    EXPECT_TRUE(Contains(TraceFrom(trace, "state 1 10 2"), "se 7"));
    EXPECT_TRUE(ClosedAfter(trace, "state 1 13 1"));  // the camp's しゅうりょう
    const struct {
        const char* capture;
        const char* golden;
    } milestones[] = {
        {"title", "title"},           {"worldmap", "worldmap"},
        {"message", "play-message"},  {"prep", "play-prep"},
        {"move-range", "play-move-range"}, {"shop", "play-shop"},
        {"battle-hit", "play-battle-hit"}, {"stage-clear", "play-stage-clear"},
        {"camp-status", "play-camp-status"},
    };
    for (const auto& m : milestones) EXPECT_TRUE(CaptureMatches(first, m.capture, Golden(m.golden)));

    // The save loads with the tool, as the player wrote it: 180 S after
    // hiring ソラ and reviving ミラ, the forest's clear flag; it is written
    // back byte for byte.
    const std::filesystem::path save = first.Game() / "user_data" / "SaveData01.dat";
    const ToolResult dump = RunGamedata({"dump", save.string()}, first.Game());
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_NE(dump.output.find("\"m_nMoney\": 180,"), std::string::npos) << dump.output.substr(0, 400);
    EXPECT_NE(dump.output.find("\"m_nClearFlag\": 1,"), std::string::npos);
    const std::filesystem::path copy = first.Game() / "roundtrip.dat";
    EXPECT_EQ(RunGamedata({"roundtrip", save.string(), copy.string()}, first.Game()).exitCode, 0);
    const std::vector<uint8_t> saved = ReadBytes(save);
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(ReadBytes(copy), saved);

    // Started again on the same folder, as a test play: the continue, the
    // fort and the end of the game, whose clear closes the program.
    PlayerRun second(first);
    second.AddArg("--testplay");
    ASSERT_TRUE(second.Start(ReadScript("fort")));
    ASSERT_TRUE(EndedCleanly(second, second.Wait(kRunTimeoutMs)));
    const std::vector<std::string> fort = second.Trace();
    EXPECT_TRUE(Contains(fort, "bgm file 2 bgm\\Stage.mid"));  // the fort's own music
    // The introduction's 3, the signpost's, the crystal's, the graves' 1 and
    // then 1 each, the prison's 2 and then 1, the crown's 1, the flag's 2.
    EXPECT_EQ(Messages(fort), 14);
    EXPECT_TRUE(Contains(fort, "turn 11"));
    EXPECT_FALSE(Contains(fort, "turn 12"));
    EXPECT_TRUE(Contains(fort, "state 3 27 2"));
    EXPECT_TRUE(ClosedAfter(fort, "state 3 29 0"));  // the clear confirmed
    EXPECT_TRUE(std::filesystem::exists(second.Capture("fort-clear")));
    // Nothing saved the second time.
    EXPECT_EQ(ReadBytes(save), saved);
}

TEST_P(PlayThrough, ALostLeaderEndsTheGame) {
    PlayerRun run;
    run.Write("System.ini", GetParam().systemIni);
    ASSERT_TRUE(run.Start(ReadScript("game_over")));
    ASSERT_TRUE(EndedCleanly(run, run.Wait(kRunTimeoutMs)));
    EXPECT_TRUE(ClosedAfter(run.Trace(), "state 3 28 2"));
    // The introduction's 2, the wolves' 1, the fallen leader's 1.
    EXPECT_EQ(Messages(run.Trace()), 4);
    EXPECT_TRUE(CaptureMatches(run, "game-over", Golden("play-game-over")));
    EXPECT_FALSE(std::filesystem::exists(run.Game() / "user_data" / "SaveData01.dat"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayThrough, ::testing::ValuesIn(Backends()), BackendName);

TEST(ReportErrorLines, TheStartUpReportIsNoErrorAndEverythingElseIs) {
    const std::string report =
        "App : ver 450\nOS : Debian GNU/Linux 12 (bookworm) 6.1 PID 2 Build 0\nCPU : Vendor Brand 8\n"
        "Mem Total : 24102.242MB\nMem Free : 16809MB\nVir Total : 1.000MB\nVir Free :  12MB\n"
        "HD Free : 63152MB\nDevice HAL-HARD\nX8R8G8B8\nMode : Window\nBpp : 32\nSDL 2.26.5\n"
        "TextureMem : 0MB\n---デバイス0\nDescription : software\nDriver : dummy 0\n"
        "TextureMaxSize : (16384,16384)\nTextureMaxBlend : (1,1)\nD3DCAPS2_DYNAMICTEXTURES\n"
        "AU-SU？ AU-TE× \nRE-SU○ RE-TE○ \nMode : Fullscreen\nVRAM Total : 0.000MB\nRR : 60\n"
        "Font16 : 344\r\n\n";
    EXPECT_EQ(ErrorLines(report), std::vector<std::string>{});
    const std::vector<std::string> errors = {
        "System.ini の読み込みに失敗しました！",
        "data\\database\\Item.dat : damaged file (short)",
        "Scene : state 40 outside the table of 30",
        "解放漏れがあります",
        "MIDI : SoundFontが見つかりません。MIDIの曲は鳴りません",
        "Bpp : 32 and more",
    };
    std::string text = report;
    for (const std::string& e : errors) text += e + "\r\n";
    EXPECT_EQ(ErrorLines(text), errors);
}

}  // namespace
