// Scripted runs of the stage scene: deployment, the start of the battle
// phase, a move and a wait, the end of the turn, the enemy phase, and the
// two ends of a stage, on both back ends.

#include <gtest/gtest.h>

#include "engine/input/globals.h"
#include "play/scene_manager.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/play/golden.h"

namespace {

class StageRun : public StageTest, public ::testing::WithParamInterface<Backend> {
protected:
    bool Start() {
        GameOptions options;
        options.backend = GetParam();
        if (!StartGame(options)) return false;
        WriteStage("Test", SmallStage({{15, 3}, {16, 12}}));
        return EnterStage("data\\stg\\Test.dat");
    }
    std::string Suffix() const { return GetParam() == Backend::Direct3D ? "-d3d32" : "-dd32"; }
};

TEST_P(StageRun, DeployStartMoveWaitAndEndTheTurn) {
    ASSERT_TRUE(Start());
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), "stage-prep" + Suffix()));
    Script(kDeployBoth);
    ASSERT_TRUE(RunScript());
    Unit& allen = vecParty[0];
    Unit& lina = vecParty[1];
    EXPECT_TRUE(allen.m_bOnMap);
    EXPECT_EQ((GridPoint{allen.m_nX, allen.m_nY}), (GridPoint{5, 7}));
    EXPECT_EQ((GridPoint{lina.m_nX, lina.m_nY}), (GridPoint{6, 7}));

    // こうりゃくかいし, then confirm.
    Script(Taps("Down", 5) + "tap Z\nwait scene 3 state 7 step 2\ntap Up\ntap Z\nwait scene 3 state 9 step 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Scene().m_vecAllies, (std::vector<Unit*>{&allen, &lina}));

    // Lina two cells down, and her move range shown on the way.
    Script("tap Z\nwait scene 3 state 10 step 1\ntap Down\ntap Down\n");
    ASSERT_TRUE(RunScript());
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), "stage-move-range" + Suffix()));
    Script("tap Z\nwait scene 3 state 10 step 2\ntap Z\nwait scene 3 state 9 step 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ((GridPoint{lina.m_nX, lina.m_nY}), (GridPoint{6, 9}));
    EXPECT_TRUE(lina.m_bActed);
    EXPECT_FALSE(allen.m_bActed);

    // The map menu on an empty cell, its last entry, the turn end confirmed.
    Script("tap Right\ntap Z\nwait scene 3 state 16 step 1\n" + Taps("Down", 3) +
           "tap Z\nwait scene 3 state 20 step 1\ntap Up\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 22));
    EXPECT_EQ(Scene().m_bPlayerPhase, 0);
    EXPECT_FALSE(lina.m_bActed);  // the turn end clears the party's acted flags

    // Two enemies without rules: each shows four steps of 12 frames and the
    // phase picks the next in one frame: 49 x 2 + 1 frames.
    int frames = 0;
    bool pictured = false;
    while (State() != 9 && frames < 1000) {
        Frame();
        ++frames;
        if (!pictured && State() == 23 && Step() == 1 && Scene().m_nEnemyStepCount == 6) {
            EXPECT_TRUE(MatchesGolden(LastFrame(), "stage-enemy-phase" + Suffix()));
            pictured = true;
        }
    }
    EXPECT_EQ(frames, 49 * 2 + 1);
    EXPECT_EQ(Scene().m_nTurn, 2);
    EXPECT_EQ(Scene().m_bPlayerPhase, 1);
    for (Unit* e : Scene().m_vecEnemies) EXPECT_FALSE(e->m_bActed);
}

INSTANTIATE_TEST_SUITE_P(Backends, StageRun, ::testing::Values(Backend::Direct3D, Backend::DirectDraw),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Direct3D ? "Direct3D" : "DirectDraw";
                         });

}  // namespace

namespace {

class StageEnd : public StageRun {
protected:
    // The party deployed, the battle phase started, the map cursor in state 9.
    bool StartBattlePhase() {
        return Start() && DeployAndStart();
    }
};

TEST_P(StageEnd, TheTestPlayClearPaysTheRewardAndLeavesForTheWorldMap) {
    ASSERT_TRUE(StartBattlePhase());
    const int32_t money = Play.m_nMoney;
    ClearTrace();
    SceneMgr.RunningStage()->RequestStageClear();
    EXPECT_EQ(State(), 9);  // applied at the start of the stage's next frame
    Frame();
    EXPECT_EQ(State(), 27);
    EXPECT_EQ(Scene().m_nResult, 0);
    EXPECT_EQ(Play.m_nMoney, money + 120);  // a first play: the whole reward
    EXPECT_TRUE(TraceHas("se 7"));
    // The stripes close in 2 pixels a frame from 240.
    int frames = 0;
    while (Step() != 2 && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 121);
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), "stage-clear" + Suffix()));
    Script("tap Z\n");
    ASSERT_TRUE(RunUntil([] { return SceneMgr.m_nScene == SCENE_WORLDMAP; }));
    EXPECT_EQ(Play.m_vecFlag[20], 1);
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_STAGE);
    EXPECT_EQ(Scene().m_nState, -1);
}

TEST_P(StageEnd, AReplayPaysTheRepeatShareAndDecideCutsTheEffectShort) {
    ASSERT_TRUE(StartGame(GameOptions{GetParam()}));
    WriteStage("Test", SmallStage({}));
    ASSERT_TRUE(EnterStage("data\\stg\\Test.dat", true));
    const int32_t money = Play.m_nMoney;
    SceneMgr.RunningStage()->RequestStageClear();
    Script("wait scene 3 state 27 step 1\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 27, 2, 20));
    EXPECT_EQ(Play.m_nMoney, money + 60);  // 50 percent of 120
}

TEST_P(StageEnd, GameOverWavesThenClosesTheProgram) {
    ASSERT_TRUE(StartBattlePhase());
    // As a page ending in a game over leaves the stage.
    Scene().m_nResult = 2;
    Scene().m_nState = 28;
    Scene().m_nStep = 0;
    ASSERT_TRUE(RunUntilState(SCENE_STAGE, 28, 2, 200));
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), "stage-game-over" + Suffix()));
    EXPECT_EQ(CloseRequests(), 0u);
    Script("tap Z\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CloseRequests(), 1u);
    EXPECT_EQ(State(), 28);
}

TEST_P(StageEnd, GoingBackRetreatsToTheWorldMap) {
    ASSERT_TRUE(Start());
    Script(Taps("Down", 6) + "tap Z\nwait scene 3 state 8 step 2\ntap Up\ntap Z\n");
    ASSERT_TRUE(RunUntil([] { return SceneMgr.m_nScene == SCENE_WORLDMAP; }));
    EXPECT_EQ(Play.m_bRetreated, 1);
    EXPECT_EQ(Play.m_vecFlag[20], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StageEnd, ::testing::Values(Backend::Direct3D, Backend::DirectDraw),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Direct3D ? "Direct3D" : "DirectDraw";
                         });

}  // namespace
