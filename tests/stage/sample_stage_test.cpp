// The sample game's two stages: they load from their numbered files, the
// party deploys on their deployment squares, a turn passes with the
// enemies' moves (a fight hands over to the battle and comes back), and the
// stage ends with a clear or a game over.

#include <gtest/gtest.h>

#include "play/scene_manager.h"
#include "tests/stage/stage_fixture.h"

namespace {

struct SampleStage {
    const char* name;
    const char* link;
    const char* allenSquare;  // keys from the representative point
    const char* linaSquare;   // keys from Allen's square
    bool clear;
};

class SampleStages : public StageTest, public ::testing::WithParamInterface<SampleStage> {
protected:
    // Until the player phase of the next turn; a fight is answered as the
    // battle would answer one in which nobody fell.
    bool PassTheEnemyPhase(int32_t turn) {
        for (int fights = 0; fights < 20; ++fights) {
            const bool done = RunUntil(
                [&] {
                    return SceneMgr.m_nScene == SCENE_BATTLE ||
                           (State() == 9 && Scene().m_nTurn == turn + 1);
                },
                20000);
            if (!done) return false;
            if (SceneMgr.m_nScene != SCENE_BATTLE) return true;
            SceneMgr.m_bKeepScenes = 0;
            SceneMgr.m_nPrevScene = SCENE_BATTLE;
            SceneMgr.m_nScene = SCENE_STAGE;
        }
        return false;
    }
};

TEST_P(SampleStages, DeployPlayATurnAndEnd) {
    const SampleStage& c = GetParam();
    ASSERT_TRUE(StartGame());
    // As a replay: the stage's introduction (a page not shown on replays)
    // would wait for its messages to be answered.
    ASSERT_TRUE(EnterStage(c.link, true));
    EXPECT_FALSE(Scene().m_vecEnemies.empty());
    Script(std::string("tap Z\nwait scene 3 state 2 step 1\ntap Z\nwait scene 3 state 2 step 2\n") +
           c.allenSquare + "tap Z\ntap X\nwait scene 3 state 2 step 1\ntap Right\ntap Z\n" +
           "wait scene 3 state 2 step 2\n" + c.linaSquare + "tap Z\ntap X\nwait scene 3 state 2 step 1\n" +
           "tap X\nwait scene 3 state 1\n" + Taps("Down", 5) +
           "tap Z\nwait scene 3 state 7 step 2\ntap Up\ntap Z\nwait scene 3 state 9 step 1\n");
    ASSERT_TRUE(RunScript());
    ASSERT_TRUE(vecParty[0].m_bOnMap) << c.name;
    ASSERT_TRUE(vecParty[1].m_bOnMap) << c.name;
    // Both wait where they stand; the turn then ends by itself.
    const char* wait = "tap Z\nwait scene 3 state 10 step 1\ntap Z\nwait scene 3 state 10 step 2\ntap Z\n";
    Script(std::string(wait) + "wait scene 3 state 9 step 1\ntap Left\n" + wait);
    ASSERT_TRUE(RunScript());
    ASSERT_TRUE(PassTheEnemyPhase(1)) << c.name;
    for (const Unit* e : Scene().m_vecEnemies) EXPECT_FALSE(e->m_bActed);

    StageScene& s = Scene();
    if (c.clear) {
        const int32_t money = Play.m_nMoney;
        s.RequestStageClear();
        Script("wait scene 3 state 27 step 2\ntap Z\n");
        ASSERT_TRUE(RunUntil([] { return SceneMgr.m_nScene == SCENE_WORLDMAP; }));
        // The repeat reward: its percentage of the reward, halves away from zero.
        EXPECT_EQ(Play.m_nMoney, money + (Stage.m_nRewardRepeat * Stage.m_nReward + 50) / 100);
        EXPECT_EQ(Play.m_vecFlag[20], 1);
    } else {
        s.m_nResult = 2;
        s.m_nState = 28;
        s.m_nStep = 0;
        Script("wait scene 3 state 28 step 2\ntap Z\n");
        ASSERT_TRUE(RunScript());
        RunFrames(1);
        EXPECT_EQ(CloseRequests(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SampleStages,
                         ::testing::Values(SampleStage{"forest", "data\\stg\\Stage01.dat", "", "tap Right\n", true},
                                           SampleStage{"fort", "data\\stg\\Stage02.dat", "tap Down\n",
                                                       "tap Right\n", false}),
                         [](const ::testing::TestParamInfo<SampleStage>& info) { return info.param.name; });

}  // namespace
