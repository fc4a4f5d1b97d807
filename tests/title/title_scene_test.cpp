// The title on the sample game: it fades in with its music, its menu moves,
// the load list refuses an empty slot and goes back to the menu, a new game
// sets the progress up from the start event, and the end entry closes the
// program.

#include <gtest/gtest.h>

#include "data/globals.h"
#include "engine/input/globals.h"
#include "play/scene_manager.h"
#include "tests/support/play/golden.h"
#include "tests/support/play/play_fixture.h"

namespace {

class TitleTest : public PlayTest {};

TEST_F(TitleTest, FadesInWithItsMusicAndWaitsInTheMenu) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(RunUntilState(SCENE_TITLE, 1));
    EXPECT_TRUE(TraceHas("bgm play 0 0"));
    // The fade-in takes ten frames at 60 frames per second.
    EXPECT_EQ(Presents(), 10u);
}

struct BackendCase {
    GameOptions options;
    const char* golden;
};

class TitlePicture : public PlayTest, public ::testing::WithParamInterface<BackendCase> {};

// The picture once the fade has finished: the title, its words, the menu and
// the cursor on the first entry.
TEST_P(TitlePicture, MatchesItsGolden) {
    ASSERT_TRUE(StartGame(GetParam().options));
    ASSERT_TRUE(RunUntilState(SCENE_TITLE, 1));
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), GetParam().golden));
}

GameOptions DirectDraw8() {
    GameOptions o;
    o.backend = Backend::DirectDraw;
    o.windowed = false;
    o.bpp = 8;
    return o;
}

INSTANTIATE_TEST_SUITE_P(Backends, TitlePicture,
                         ::testing::Values(BackendCase{GameOptions{}, "title-d3d32"},
                                           BackendCase{GameOptions{Backend::DirectDraw}, "title-dd32"},
                                           BackendCase{DirectDraw8(), "title-dd8"}));

TEST_F(TitleTest, EndEntryClosesWithoutFading) {
    ASSERT_TRUE(StartGame());
    Script("wait scene 0 state 1\ntap Down\ntap Down\ntap Z");
    ASSERT_TRUE(RunScript());
    RunFrames(2);
    EXPECT_EQ(CloseRequests(), 1u);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 0", "se 0", "se 1"}));
}

TEST_F(TitleTest, LoadOnAnEmptySlotRefusesAndCancelReturnsToTheLoadEntry) {
    ASSERT_TRUE(StartGame());
    Script("wait scene 0 state 1\ntap Down\ntap Z\nwait scene 0 state 2 step 1\ntap Z\ntap X");
    ASSERT_TRUE(RunScript());
    RunFrames(2);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 0", "se 1", "se 3", "se 2"}));
}

TEST_F(TitleTest, NewGameSetsTheProgressUpAndLeavesForTheCamp) {
    ASSERT_TRUE(StartGame());
    Script("wait scene 0 state 1\ntap Z");
    ASSERT_TRUE(RunUntil([] { return SceneMgr.m_nScene != SCENE_TITLE; }));
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_TITLE);
    EXPECT_EQ(SceneMgr.m_nScene, SCENE_CAMP);
    EXPECT_EQ(Play.m_nScout, 1);
    EXPECT_EQ(Play.m_vecItemBag.Size(), vecItem.Size());
    EXPECT_GT(CountUnitsInUse(vecParty), 0);
    EXPECT_EQ(vecParty[0].m_bLeader, 1);
}

}  // namespace
