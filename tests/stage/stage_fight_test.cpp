// The hand-over to the battle and back: the battle pair a fight leaves for
// the battle scene, the stage kept alive under it, and the events and turns
// that follow when the stage resumes.

#include <gtest/gtest.h>

#include "engine/input/globals.h"
#include "play/scene_manager.h"
#include "tests/stage/stage_fixture.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace {

MapAIRule NearestFight() {
    MapAIRule r;
    r.m_nRange = AI_RANGE_MAP;
    r.m_nTarget = AI_TARGET_NEAREST_ALLY;
    r.m_nMode = AI_MODE_FIGHT;
    return r;
}

class StageFight : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(StartGame());
    }
    // Until the stage has faded out toward the battle (which does not exist
    // here): the scene manager asks for scene 4 and keeps the stage.
    bool RunUntilBattle() {
        return RunUntil([] { return SceneMgr.m_nScene == SCENE_BATTLE; }, 2000);
    }
    // What the battle's Leave does: back to the stage, the battle deleted.
    void ReturnFromBattle() {
        SceneMgr.m_bKeepScenes = 0;
        SceneMgr.m_nPrevScene = SCENE_BATTLE;
        SceneMgr.m_nScene = SCENE_STAGE;
    }
};

TEST_F(StageFight, ThePlayersFightFillsTheBattlePairAndKeepsTheStage) {
    WriteStage("Test", SmallStage({{6, 10}}));
    ASSERT_TRUE(EnterStage("data\\stg\\Test.dat"));
    ASSERT_TRUE(DeployAndStart());
    // Lina two cells down, beside the goblin: the menu offers たたかう first.
    Script("tap Z\nwait scene 3 state 10 step 1\ntap Down\ntap Down\ntap Z\nwait scene 3 state 10 step 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Scene().m_vecUnitCmds, (std::vector<int32_t>{1, 2, 3, 4}));
    Script("tap Z\nwait scene 3 state 12 step 3\ntap Z\n");  // on herself: refused
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(State(), 12);
    Script("tap Down\ntap Z\n");
    ASSERT_TRUE(RunUntilBattle());
    StageScene& stage = Scene();
    const BattlePair pair = stage.GetBattlePair();
    EXPECT_EQ(pair.m_lpBattleAlly, &vecParty[1]);
    EXPECT_EQ(pair.m_lpBattleEnemy, stage.m_vecEnemies[0]);
    EXPECT_EQ(pair.m_nBattleLand, sample::kLandGrass);
    EXPECT_EQ(pair.m_bPlayerPhase, 1);
    EXPECT_EQ(pair.m_bReplay, 0);
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 1);
    EXPECT_EQ(stage.m_nState, 0);

    // The goblin fell: the stage resumes, Lina's action ends.
    stage.m_vecEnemies[0]->m_bFallen = 1;
    stage.RemoveUnitFromMap(*stage.m_vecEnemies[0]);
    ReturnFromBattle();
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 9, 1));
    EXPECT_TRUE(TraceHas("bgm play 0 2"));
    EXPECT_TRUE(vecParty[1].m_bActed);
    EXPECT_EQ(MenuCursor.Current().m_nCol, 6);  // on the fighter's cell
    EXPECT_EQ(MenuCursor.Current().m_nRow, 9);
}

TEST_F(StageFight, AWonFightWithTheActAgainOptionLetsTheFighterActAgain) {
    SysData.m_bActAgainOnWin = 1;
    WriteStage("Test", SmallStage({{6, 10}}));
    ASSERT_TRUE(EnterStage("data\\stg\\Test.dat"));
    ASSERT_TRUE(DeployAndStart());
    Script("tap Z\nwait scene 3 state 10 step 1\ntap Down\ntap Down\ntap Z\nwait scene 3 state 10 step 2\n"
           "tap Z\nwait scene 3 state 12 step 3\ntap Down\ntap Z\n");
    ASSERT_TRUE(RunUntilBattle());
    Scene().m_vecEnemies[0]->m_bFallen = 1;
    Scene().RemoveUnitFromMap(*Scene().m_vecEnemies[0]);
    ReturnFromBattle();
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 9, 1));
    EXPECT_FALSE(vecParty[1].m_bActed);
    EXPECT_EQ(Scene().m_bActAgain, 0);
}

TEST_F(StageFight, AnEnemysFightNamesThePartyMemberAndTheDefendersLand) {
    // The goblin walks up to Lina and attacks; Lina stands on a hill.
    StageData stage = SmallStage({{6, 13}}, {NearestFight()});
    stage.m_vecCell[stage.CellIndex(6, 7)] = sample::kLandHill;
    WriteStage("Test", stage);
    ASSERT_TRUE(EnterStage("data\\stg\\Test.dat"));
    ASSERT_TRUE(DeployAndStart());
    Script("tap Right\ntap Right\ntap Z\nwait scene 3 state 16 step 1\n" + Taps("Down", 3) +
           "tap Z\nwait scene 3 state 20 step 1\ntap Up\ntap Z\n");
    ASSERT_TRUE(RunUntilBattle());
    StageScene& s = Scene();
    Unit* goblin = s.m_vecEnemies[0];
    const BattlePair pair = s.GetBattlePair();
    EXPECT_EQ(pair.m_lpBattleAlly, &vecParty[1]);
    EXPECT_EQ(pair.m_lpBattleEnemy, goblin);
    EXPECT_EQ(pair.m_nBattleLand, sample::kLandHill);
    EXPECT_EQ(pair.m_bPlayerPhase, 0);
    EXPECT_EQ((GridPoint{goblin->m_nX, goblin->m_nY}), (GridPoint{6, 8}));
    // Its action ends only after the fight.
    EXPECT_FALSE(goblin->m_bActed);
    ReturnFromBattle();
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 9, 1));
    EXPECT_EQ(s.m_nTurn, 2);
    EXPECT_FALSE(goblin->m_bActed);  // cleared by the enemy turn's end
}

TEST_F(StageFight, WhenBothSidesHaveActedTheTurnEndsByItself) {
    WriteStage("Test", SmallStage({{15, 3}}));
    ASSERT_TRUE(EnterStage("data\\stg\\Test.dat"));
    ASSERT_TRUE(DeployAndStart());
    // Lina waits where she stands (her cell is in her move range).
    Script("tap Z\nwait scene 3 state 10 step 1\ntap Z\nwait scene 3 state 10 step 2\n"
           "tap Z\nwait scene 3 state 9 step 1\n");
    ASSERT_TRUE(RunScript());
    const uint64_t presents = Presents();
    Script("tap Left\ntap Z\nwait scene 3 state 10 step 1\ntap Z\nwait scene 3 state 10 step 2\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 22));
    // The map shown twice around the second's pause, on top of the frames.
    EXPECT_GE(Presents() - presents, 2u);
    EXPECT_EQ(Scene().m_bPlayerPhase, 0);
}

}  // namespace

namespace {

class StageWithBattle : public StageTest {};

TEST_F(StageWithBattle, AFightGoesThroughTheBattleAndBackToTheStage) {
    ASSERT_TRUE(StartGame());
    WriteStage("Test", SmallStage({{6, 10}}));
    ASSERT_TRUE(EnterStage("data\\stg\\Test.dat"));
    ASSERT_TRUE(DeployAndStart());
    Script("tap Z\nwait scene 3 state 10 step 1\ntap Down\ntap Down\ntap Z\nwait scene 3 state 10 step 2\n"
           "tap Z\nwait scene 3 state 12 step 3\ntap Down\ntap Z\nwait scene 4\n");
    ASSERT_TRUE(RunScript());
    // Decide through the battle's menus until the stage has the picture again.
    for (int i = 0; i < 400 && !(SceneMgr.m_nScene == SCENE_STAGE && State() == 9); ++i) {
        Script("tap Z\n");
        RunScript();
        RunFrames(5);
    }
    ASSERT_EQ(SceneMgr.m_nScene, SCENE_STAGE);
    EXPECT_EQ(State(), 9);
    EXPECT_EQ(SceneMgr.m_lpBattle, nullptr);
    EXPECT_TRUE(TraceHas("state 4 1 0") || TraceHas("state 4 0 0"));
    // The battle's write-back is what the stage reads: a fallen fighter is
    // off the map, a standing one has acted.
    Unit* goblin = Scene().m_vecEnemies[0];
    EXPECT_EQ(Scene().GetUnitAt(6, 10) == goblin, !goblin->m_bFallen);
    EXPECT_EQ(Scene().GetUnitAt(6, 9) == &vecParty[1], !vecParty[1].m_bFallen);
    if (!vecParty[1].m_bFallen) {
        EXPECT_TRUE(vecParty[1].m_bActed);
    }
}

}  // namespace
