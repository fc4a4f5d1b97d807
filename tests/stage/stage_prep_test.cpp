// The preparation menu's entries and the player phase's cursor, by script:
// swapping and removing, the conditions window, a stage without a
// deployment group, the skill list and an enemy's move range, and taking a
// move back.

#include <gtest/gtest.h>

#include "engine/input/globals.h"
#include "play/scene_manager.h"
#include "platform/sjis.h"
#include "tests/stage/stage_fixture.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace {

class StagePrep : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(StartGame());
    }
    bool Enter(const StageData& stage) {
        WriteStage("Test", stage);
        return EnterStage("data\\stg\\Test.dat");
    }
    static GridPoint At(const Unit& u) { return {u.m_nX, u.m_nY}; }
    static GridPoint CursorCell() { return {MenuCursor.Current().m_nCol, MenuCursor.Current().m_nRow}; }
};

TEST_F(StagePrep, SwapAndRemove) {
    ASSERT_TRUE(Enter(SmallStage({})));
    Script(std::string(kDeployBoth) + "tap Down\ntap Z\nwait scene 3 state 3 step 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CursorCell(), (GridPoint{6, 7}));  // where the cursor was left
    Script("tap Z\nwait scene 3 state 3 step 2\ntap Left\ntap Z\nwait scene 3 state 3 step 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(At(vecParty[0]), (GridPoint{6, 7}));
    EXPECT_EQ(At(vecParty[1]), (GridPoint{5, 7}));
    // A square off the group is refused.
    ClearTrace();
    Script("tap Up\ntap Z\ntap Down\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 0", "se 3", "se 0"}));
    // Remove: back to the menu, the third entry, decide on Lina.
    Script("tap X\nwait scene 3 state 1\ntap Down\ntap Z\nwait scene 3 state 4 step 1\ntap Z\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CursorCell(), (GridPoint{5, 7}));
    EXPECT_FALSE(vecParty[1].m_bOnMap);
    EXPECT_EQ(Scene().GetUnitAt(5, 7), nullptr);
    EXPECT_TRUE(vecParty[0].m_bOnMap);
}

TEST_F(StagePrep, StartingWithoutTheLeaderShowsTheMessageUntilDecide) {
    StageData stage = SmallStage({});
    stage.m_vecPosGroup.clear();  // no deployment group at all
    ASSERT_TRUE(Enter(stage));
    EXPECT_EQ(CursorCell(), (GridPoint{0, 0}));
    Script(Taps("Down", 5) + "tap Z\nwait scene 3 state 7 step 1\ntap X\ntap Up\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(State(), 7);  // cancel is not handled here
    Script("tap Z\nwait scene 3 state 1\n");
    ASSERT_TRUE(RunScript());
    // Deploying finds no square.
    Script(Taps("Up", 5) + "tap Z\nwait scene 3 state 2 step 1\ntap Z\nwait scene 3 state 2 step 2\ntap Z\n");
    ASSERT_TRUE(RunScript());
    EXPECT_FALSE(vecParty[0].m_bOnMap);
    EXPECT_EQ(TraceLines("se ").back(), "se 3");
}

TEST_F(StagePrep, AConditionOnAnEnemyFindsItByItsPlacement) {
    StageData stage = SmallStage({{2, 2}, {12, 4}, {14, 9}});
    stage.m_vecPlacement[0].m_nEnemy = 0;  // places nothing
    StageCondition win;
    win.m_nKind = COND_TARGET_ENEMY;
    win.m_nPlacement = 2;
    win.m_strText = sjis::SJ("てきをたおす");
    stage.m_vecWinCond = {win};
    StageCondition lose;
    lose.m_nKind = COND_TARGET_CELL;
    lose.m_nX = 3;
    lose.m_nY = 11;
    stage.m_vecLoseCond = {lose};
    ASSERT_TRUE(Enter(stage));
    ASSERT_EQ(Scene().m_vecEnemies.size(), 2u);
    // じょうけんをみる: the cursor skips the empty first row to the condition.
    Script(Taps("Down", 4) + "tap Z\nwait scene 3 state 6 step 1\nwait polls 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);
    Script("tap Z\nwait scene 3 state 6 step 3\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CursorCell(), (GridPoint{14, 9}));
    // Back, down to the defeat condition (the empty rows between skipped).
    Script("tap X\nwait scene 3 state 6 step 1\ntap Down\nwait polls 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(MenuCursor.Current().m_nRow, 7);
    Script("tap Z\nwait scene 3 state 6 step 3\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CursorCell(), (GridPoint{3, 11}));
    // Cancel twice: back to the preparation menu where it was left.
    Script("tap X\nwait scene 3 state 6 step 1\ntap X\nwait scene 3 state 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(MenuCursor.Current().m_nRow, 4);
}

TEST_F(StagePrep, WithoutConditionsNothingIsChosen) {
    ASSERT_TRUE(Enter(SmallStage({})));
    Script(Taps("Down", 4) + "tap Z\nwait scene 3 state 6 step 1\ntap Down\ntap Z\nwait polls 3\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(State(), 6);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);  // it rests on an empty row
}

TEST_F(StagePrep, TheMapCursorOfThePlayerPhase) {
    ASSERT_TRUE(Enter(SmallStage({{9, 7}})));
    ASSERT_TRUE(DeployAndStart());
    ClearTrace();
    // Cancel on an empty cell: the decide sound, nothing else.
    Script("tap Down\ntap X\nwait polls 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 0", "se 1"}));
    EXPECT_EQ(Step(), 1);
    // Cancel on Lina: her skill list, and back.
    Script("tap Up\ntap X\nwait scene 3 state 9 step 2\ntap X\nwait scene 3 state 9 step 1\n");
    ASSERT_TRUE(RunScript());
    // Decide on the goblin: its move range until cancel.
    Script(Taps("Right", 3) + "tap Z\nwait scene 3 state 9 step 3\n");
    ASSERT_TRUE(RunScript());
    Unit* goblin = Scene().m_vecEnemies[0];
    EXPECT_TRUE(Scene().IsInGrid(Scene().m_vecMoveGrid, goblin->m_nX - 2, goblin->m_nY));
    Script("tap X\nwait scene 3 state 9 step 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CursorCell(), (GridPoint{9, 7}));
}

TEST_F(StagePrep, CancellingTheCommandMenuTakesTheMoveBack) {
    ASSERT_TRUE(Enter(SmallStage({})));
    ASSERT_TRUE(DeployAndStart());
    Script("tap Z\nwait scene 3 state 10 step 1\ntap Down\ntap Down\ntap Right\ntap Z\n"
           "wait scene 3 state 10 step 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(At(vecParty[1]), (GridPoint{7, 9}));
    Script("tap X\nwait scene 3 state 10 step 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(At(vecParty[1]), (GridPoint{6, 7}));
    EXPECT_EQ(Scene().GetUnitAt(7, 9), nullptr);
    EXPECT_EQ(CursorCell(), (GridPoint{6, 7}));
    // The move grid is kept: another cell can be chosen at once.
    Script("tap Left\ntap Up\ntap Z\nwait scene 3 state 10 step 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(At(vecParty[1]), (GridPoint{5, 6}));
}

TEST_F(StagePrep, AFightWhoseFighterLeftDuringTheBattleStartEventsEndsTheAction) {
    ASSERT_TRUE(Enter(SmallStage({{6, 10}})));
    ASSERT_TRUE(DeployAndStart());
    StageScene& s = Scene();
    // As a battle-start page that took the goblin's group off the map.
    s.m_lpUnit = &vecParty[1];
    s.m_lpBattleAlly = &vecParty[1];
    s.m_lpBattleEnemy = s.m_vecEnemies[0];
    s.m_vecEnemies[0]->m_bOnMap = 0;
    s.m_nState = 21;
    s.m_nStep = 0;
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 9, -1, 5));
    EXPECT_EQ(SceneMgr.m_nScene, SCENE_STAGE);
    EXPECT_TRUE(vecParty[1].m_bActed);
}

}  // namespace
