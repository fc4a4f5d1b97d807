// The player program itself, run as a user runs it: how it ends (the title's
// end entry, Escape, SIGTERM, at the title and during the fade), a second
// copy, start-up failures, the picture it presents, and the test-play link.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "platform/image/image_file.h"
#include "platform/testplay_link.h"
#include "tests/player/player_run.h"
#include "tests/support/play/golden.h"

namespace {

const char* const kReachTheMenu = "wait scene 0 state 1\n";
// Keeps the player at the title until the test ends it.
const char* const kStayForever = "wait scene 9 within 2000000000\n";

TEST(Player, TheEndEntryEndsWithStatusZero) {
    PlayerRun run;
    ASSERT_TRUE(run.Start(std::string(kReachTheMenu) + "tap Down\ntap Down\ntap Z\n"));
    const platform::ProcessEnd end = run.Wait();
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 0) << run.Output();
    EXPECT_TRUE(run.TraceHas("state 0 1 0"));
    EXPECT_NE(run.Report().find("App : ver 450"), std::string::npos);
    EXPECT_EQ(run.Boxes(), "");
}

TEST(Player, EscapeEndsAtTheTitleAndDuringTheFade) {
    for (const char* script : {"wait scene 0 state 1\ntap Escape\n", "wait scene 0 state 0\ntap Escape\n"}) {
        PlayerRun run;
        ASSERT_TRUE(run.Start(script));
        const platform::ProcessEnd end = run.Wait();
        ASSERT_TRUE(end.ended) << script;
        EXPECT_EQ(end.exitCode, 0) << script << run.Output();
    }
}

TEST(Player, SigtermEndsCleanly) {
    PlayerRun run;
    ASSERT_TRUE(run.Start(kStayForever));
    ASSERT_TRUE(run.WaitForTrace("state 0 1 0"));
    run.Terminate();
    const platform::ProcessEnd end = run.Wait();
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exitCode, 0) << run.Output();
    // The close saved the window's place.
    EXPECT_EQ(run.Read("user_data/Window.dat").size(), 32u);
}

TEST(Player, ASecondCopyAnsweredNoLeavesTheFirstAndItsLogAlone) {
    PlayerRun first;
    ASSERT_TRUE(first.Start(kStayForever));
    ASSERT_TRUE(first.WaitForTrace("state 0 1 0"));
    const std::string log = first.Report();
    PlayerRun second(first);
    second.SetEnv("GAME_BOX_ANSWER", "no");
    ASSERT_TRUE(second.Start(""));
    const platform::ProcessEnd end = second.Wait();
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_NE(second.Boxes().find("二重起動: 既に起動しています。\n実行中のプログラムを閉じて再起動しますか？"),
              std::string::npos)
        << second.Boxes();
    EXPECT_EQ(first.Report(), log);
    first.Terminate();
    EXPECT_EQ(first.Wait().exitCode, 0);
}

TEST(Player, ASecondCopyAnsweredYesEndsTheFirstAndStarts) {
    PlayerRun first;
    ASSERT_TRUE(first.Start(kStayForever));
    ASSERT_TRUE(first.WaitForTrace("state 0 1 0"));
    PlayerRun second(first);
    second.SetEnv("GAME_BOX_ANSWER", "yes");
    ASSERT_TRUE(second.Start(std::string(kReachTheMenu) + "tap Escape\n"));
    const platform::ProcessEnd firstEnd = first.Wait(10000);
    EXPECT_TRUE(firstEnd.ended);
    EXPECT_EQ(firstEnd.signal, SIGKILL);
    const platform::ProcessEnd end = second.Wait();
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 0) << second.Output();
    EXPECT_TRUE(second.TraceHas("state 0 1 0"));
}

struct FailureCase {
    const char* remove;       // a file taken from the game
    const char* iniText;      // System.ini written instead, or null
    int exitCode;
    const char* box;          // a box text that must have been shown, or null
    const char* script;
};

class PlayerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PlayerFailure, EndsOrGoesOnAsItShould) {
    const FailureCase& c = GetParam();
    PlayerRun run;
    if (c.remove) run.Remove(c.remove);
    if (c.iniText) run.Write("System.ini", c.iniText);
    ASSERT_TRUE(run.Start(c.script));
    const platform::ProcessEnd end = run.Wait();
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, c.exitCode) << run.Output();
    if (c.box) {
        EXPECT_NE(run.Boxes().find(c.box), std::string::npos) << run.Boxes();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerFailure,
    ::testing::Values(
        FailureCase{"data/database/System.dat", nullptr, 1, "data\\database\\System.dat のロードに失敗！", ""},
        FailureCase{"data/database/Class.dat", nullptr, 1, "data\\database\\Class.dat のロードに失敗！", ""},
        // Read, but without its last line: reported, and the defaults are used.
        FailureCase{nullptr, "Direct3D=1\r\nBgm=0\r\n", 0, "System.ini の読み込みに失敗しました！",
                    "wait scene 0 state 1\ntap Escape\n"},
        // The depth a window of this desktop cannot have.
        FailureCase{nullptr, "Direct3D=1\r\nBgm=0\r\nWindowMode=1\r\nBpp=16\r\nExit\r\n", 1,
                    "ウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！", ""},
        // The title's picture: the title closes the program.
        FailureCase{"bmp/Title.bmp", nullptr, 0, nullptr, ""}));

TEST(Player, ThePresentedTitleIsTheGoldenOne) {
    PlayerRun run;
    run.Write("System.ini", "Direct3D=1\r\nBgm=0\r\nWindowMode=1\r\nBpp=0\r\nFrameRate=60\r\nVSync=0\r\nTestMode=0\r\nExit\r\n");
    ASSERT_TRUE(run.Start(std::string(kReachTheMenu) + "capture title\nwait polls 2\ntap Escape\n"));
    ASSERT_TRUE(run.Wait().ended);
    std::ifstream in(run.Capture("title"), std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = platform::DecodePng(png);
    ASSERT_TRUE(image) << run.Capture("title");
    platform::Frame frame;
    frame.width = image->width;
    frame.height = image->height;
    frame.format = platform::PixelFormat::XRGB8888;
    frame.pixels.resize(image->argb.size() * 4);
    for (size_t i = 0; i < image->argb.size(); ++i)
        for (int b = 0; b < 4; ++b) frame.pixels[i * 4 + b] = uint8_t(image->argb[i] >> (8 * b));
    EXPECT_TRUE(MatchesGolden(frame, "title-d3d32"));
}

TEST(Player, ATestPlaySaysWhenItStartsAndEnds) {
    PlayerRun run;
    const std::string socket = (run.Game() / "tool.sock").string();
    platform::TestPlayReceiver tool;
    ASSERT_TRUE(tool.Bind(socket));
    run.AddArg("--testplay=" + socket);
    ASSERT_TRUE(run.Start(std::string(kReachTheMenu) + "tap Escape\n"));
    ASSERT_TRUE(run.Wait().ended);
    std::vector<std::pair<uint32_t, int32_t>> notices;
    while (auto n = tool.Receive(1000)) {
        notices.push_back({uint32_t((*n)[0]), int32_t((*n)[8])});
    }
    // Start once the window exists; a normal end says so twice.
    EXPECT_EQ(notices, (std::vector<std::pair<uint32_t, int32_t>>{{1, 1}, {0, 1}, {0, 1}}));
}

}  // namespace
