/*
 * Writes through the report log, the trace log and the message boxes, then reads back the files
 * they leave in a temporary game folder. The report log is started anew for each test, while
 * tracing is off until a test turns it on. Errors that should end the game are seen as a rise in
 * the count of posted close requests, so the test program itself keeps running. The last tests use
 * the same means to check what a CheckedVector does with a bad index.
 */
#include "engine/util/log.h"

#include <gtest/gtest.h>

#include "engine/util/checked_vector.h"
#include "platform/close_request.h"
#include "platform/env.h"
#include "platform/sjis.h"
#include "tests/support/temp_folder.h"

namespace {

// Every test runs in its own game folder with a fresh report log and the
// headless boxes written to a box log there.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        SetTraceLog(0, "EC_Game.txt");
        platform::SetEnv("GAME_BOX_LOG", (game.Path() / "boxes.txt").string());
    }
    // Environment, trace mode and router belong to the whole process and would reach the next
    // test. The router matters most, as one test installs a function that refers to its own local
    // string.
    void TearDown() override {
        platform::UnsetEnv("GAME_BOX_LOG");
        SetTraceLog(0, "EC_Game.txt");
        SetFullScreenBoxRouter(nullptr);
    }
    std::string Report() { return game.Read("Report_Game.txt"); }
    std::string Boxes() { return game.Read("boxes.txt"); }
    TempGameFolder game;
};

TEST_F(LogTest, ReportLogStartsEmptyOnEveryRun) {
    ReportLog("App : ver %s", "450");
    EXPECT_EQ(Report(), "App : ver 450\n");
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    EXPECT_EQ(Report(), "");
    ReportLog("second");
    EXPECT_EQ(Report(), "second\n");
}

// The first character's second byte is 0x5C, a backslash in ASCII; it must come through neither
// doubled nor converted.
TEST_F(LogTest, ReportLogKeepsCp932Bytes) {
    ReportLog("%s", sjis::SJ("表示").c_str());
    EXPECT_EQ(Report(), "\x95\x5C\x8E\xA6\n");
}

TEST_F(LogTest, LongTextsAreCutAtACharacterBoundary) {
    std::string text(1021, 'a');
    text += "\x83\x4A\x83\x4A";  // the first カ would end at byte 1023, the second cannot fit
    ReportLog("%s", text.c_str());
    std::string line = Report();
    ASSERT_FALSE(line.empty());
    // The line feed comes on top of the 1023 bytes of text, so it is taken off before measuring.
    line.pop_back();
    EXPECT_EQ(line.size(), 1023u);
    EXPECT_EQ(line.substr(1021), "\x83\x4A");
}

// Turned off, TraceLog returns 0 and creates no file, but the fatal variant must still post its
// one close request.
TEST_F(LogTest, TraceLogIsSilentWhenDisabledButFatalStillCloses) {
    uint64_t before = platform::CloseRequestsPosted();
    EXPECT_EQ(TraceLog("x"), 0);
    TraceLogFatal("scene failed: %s", "x");
    EXPECT_EQ(platform::CloseRequestsPosted(), before + 1);
    EXPECT_FALSE(std::filesystem::exists(game.Path() / "EC_Game.txt"));
}

TEST_F(LogTest, TraceLogFirstLineTruncatesThenAppends) {
    game.Write("EC_Game.txt", "stale from last run\n");
    // This starts a new run of the log: the next line replaces the stale text, and later ones are
    // added after it.
    SetTraceLog(1, "EC_Game.txt");
    TraceLog("A");
    TraceLogF("%d", 2);
    EXPECT_EQ(game.Read("EC_Game.txt"), "A\n2\n");
}

// A game folder from someone else may hold its logs as links to files of the
// user's: each log becomes a file of its own, the user's file stays as it
// was, and the report log says so once.
TEST_F(LogTest, ALogThatIsALinkBecomesAFileOfItsOwn) {
    TempFolder user;
    user.Write("mine.txt", "the user's own");
    // The fixture has already created this log, and a link cannot be made over an existing file.
    // The trace log needs no removal, as nothing was traced yet.
    std::filesystem::remove(game.Path() / "Report_Game.txt");
    std::filesystem::create_symlink(user.Path() / "mine.txt", game.Path() / "Report_Game.txt");
    std::filesystem::create_symlink(user.Path() / "mine.txt", game.Path() / "EC_Game.txt");
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    SetTraceLog(1, "EC_Game.txt");
    // The first traced line finds the link and puts the notice into the report log; the second
    // adds no further notice.
    TraceLog("A");
    TraceLog("B");
    ReportLog("after");
    EXPECT_EQ(user.Read("mine.txt"), "the user's own");
    for (const char* log : {"Report_Game.txt", "EC_Game.txt"})
        EXPECT_FALSE(std::filesystem::is_symlink(game.Path() / log)) << log;
    EXPECT_EQ(game.Read("EC_Game.txt"), "A\nB\n");
    EXPECT_EQ(Report(),
              "Report_Game.txt : was a link; a new file replaces the link\n"
              "EC_Game.txt : was a link; a new file replaces the link\n"
              "after\n");
}

TEST_F(LogTest, DebugErrorBoxShowsNothingWhileTracingIsOff) {
    EXPECT_EQ(DebugErrorBoxF("internal %d", 1), 0);
    EXPECT_EQ(Boxes(), "");
    SetTraceLog(1, "EC_Game.txt");
    DebugErrorBoxF("internal %d", 1);
    EXPECT_EQ(Boxes(), "エラー: internal 1\n");
}

TEST_F(LogTest, ReportLogAndBoxWritesBothAndPassesTextAsIs) {
    // A '%' inside a file name must never be read as a format.
    ReportLogAndBox("%s", "bad%sname");
    EXPECT_EQ(Report(), "bad%sname\n");
    EXPECT_EQ(Boxes(), "エラー: bad%sname\n");
}

// With a router set, the box goes to it instead of the box log, its return value becomes the box's
// answer, and the caption arrives in Shift-JIS.
TEST_F(LogTest, FullScreenBoxesGoThroughTheRouter) {
    std::string seen;
    SetFullScreenBoxRouter([&](const char* text, const char* caption, int type) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(type);
        return IDOK;
    });
    EXPECT_EQ(ErrorBox("x"), IDOK);
    EXPECT_EQ(seen, sjis::SJ("エラー") + "|x|0");
    EXPECT_EQ(Boxes(), "");
}

TEST_F(LogTest, HeadlessYesNoBoxTakesTheConfiguredAnswer) {
    EXPECT_EQ(ShowMessageBox("q", "t", MB_YESNO), IDNO);
    platform::SetEnv("GAME_BOX_ANSWER", "yes");
    EXPECT_EQ(ShowMessageBox("q", "t", MB_YESNO), IDYES);
    // TearDown does not reset this variable, so it is removed here; a later yes/no box would
    // otherwise answer yes.
    platform::UnsetEnv("GAME_BOX_ANSWER");
}

TEST_F(LogTest, OutOfMemoryExitBoxesAndCloses) {
    uint64_t before = platform::CloseRequestsPosted();
    OutOfMemoryExit();
    EXPECT_EQ(platform::CloseRequestsPosted(), before + 1);
    EXPECT_EQ(Boxes(), "エラー: メモリが不足しています！\n");
}

TEST_F(LogTest, IndexTestReportsAndYieldsElementZero) {
    struct Case {
        long long index;
        const char* line;
    } cases[] = {
        {-1, "err Vector外参照 [-1] ( 3 , 16 )\n"},
        {3, "err Vector外参照 [3] ( 3 , 16 )\n"},
    };
    for (const auto& c : cases) {
        // A fresh log for each case, so that the report holds just the line of this index.
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        CheckedVector<int> v = {10, 20, 30};
        uint64_t before = platform::CloseRequestsPosted();
        // Both -1 and 3 lie outside a list of three: the access yields element 0, writes one line
        // with index and size, and posts one close request.
        EXPECT_EQ(v.At(c.index), 10);
        EXPECT_EQ(platform::CloseRequestsPosted(), before + 1);
        EXPECT_EQ(Report(), sjis::SJ(c.line));
    }
    CheckedVector<int> ok = {10, 20, 30};
    uint64_t before = platform::CloseRequestsPosted();
    EXPECT_EQ(ok[2], 30);
    EXPECT_EQ(platform::CloseRequestsPosted(), before);
}

TEST_F(LogTest, IndexTestOnEmptyListYieldsAFreshDefault) {
    CheckedVector<std::string> empty;
    empty.At(0) = "scribbled";
    EXPECT_EQ(empty.At(5), "");  // each call starts from a default element
    CheckedVector<int*> pointers;
    EXPECT_EQ(pointers.At(0), nullptr);
    EXPECT_EQ(Report(), sjis::SJ("err Vector外参照 [0] ( 0 , 16 )\nerr Vector外参照 [5] ( 0 , 16 )\n"
                                 "err Vector外参照 [0] ( 0 , 16 )\n"));
}

}  // namespace
