// The world map on the sample game, reached from the camp by script: the
// walk from the village to the forest, the stage prompt and the hand-over
// to the stage, the ways back (decline, cancel, retreat), the leader check,
// a stage file that does not load, and a device loss.
//
// The sample's island: the village (a road) at (5, 12), the river in row 10
// crossed by the bridge at (10, 10), the forest stage at (6, 8), entered
// again after its clear, which sets flag 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/draw/device_restore.h"
#include "engine/draw/draw_state.h"
#include "engine/input/globals.h"
#include "platform/env.h"
#include "play/scene_manager.h"
#include "play/world/world_map_scene.h"
#include "tests/support/play/scene_test.h"

namespace {

constexpr int32_t kForestFlag = 1;
constexpr int32_t kForestPlace = 1;
// From the village to the cell east of the forest, then onto it.
constexpr const char* kToBesideTheForest = "tap Up\ntap Right 5\ntap Up 3\ntap Left 3\n";

class WorldMapTest : public SceneTest {
protected:
    // Title, new game, the camp; before (the progress as the test wants
    // it), cancel in the camp's menu, the world map walking.
    void StartOnWorldMap(const std::function<void()>& before = {},
                         const GameOptions& options = {}) {
        ASSERT_TRUE(StartGame(options));
        Script("wait scene 0 state 1\ntap Z\nwait scene 1 state 1");
        ASSERT_TRUE(RunScript());
        if (before) before();
        Script("tap X\nwait scene 2 state 1");
        ASSERT_TRUE(RunScript());
        ClearTrace();
    }
    static WorldMapScene* World() {
        return dynamic_cast<WorldMapScene*>(SceneMgr.Get(SCENE_WORLDMAP));
    }
    static int32_t AvatarX() { return MenuCursor.Current().m_nCol; }
    static int32_t AvatarY() { return MenuCursor.Current().m_nRow; }
    std::vector<std::string> Sounds() const { return TraceLines("se "); }
};

TEST_F(WorldMapTest, StartsOnTheVillageWithEveryMemberRecovered) {
    StartOnWorldMap([] {
        vecParty[0].m_Stat[STAT_HP].m_nValue = 1;
        vecParty[1].m_bFallen = 1;
        vecParty[1].m_bActed = 1;
    });
    ASSERT_NE(World(), nullptr);
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_CAMP);
    EXPECT_EQ(AvatarX(), 5);
    EXPECT_EQ(AvatarY(), 12);
    EXPECT_EQ(MenuCursor.Current().m_nX, 288);
    EXPECT_EQ(MenuCursor.Current().m_nY, 224);
    EXPECT_EQ(World()->ViewX(), 5 - 9);
    EXPECT_EQ(World()->ViewY(), 12 - 7);
    EXPECT_EQ(World()->CurrentLocation().m_nPlace, 0);
    EXPECT_EQ(vecParty[0].m_Stat[STAT_HP].m_nValue, vecParty[0].m_Stat[STAT_HP].m_nBase);
    EXPECT_GT(vecParty[0].m_Stat[STAT_HP].m_nValue, 1);
    EXPECT_EQ(vecParty[1].m_bActed, 0);
    // Without the system's revive option a fallen member stays fallen.
    EXPECT_EQ(SysData.m_bAutoRevive, 0);
    EXPECT_EQ(vecParty[1].m_bFallen, 1);
}

TEST_F(WorldMapTest, WalksToTheForestEntersTheStageAndHandsOverToIt) {
    StartOnWorldMap();
    Play(std::string(kToBesideTheForest) + "tap Left");
    ASSERT_EQ(State(), WorldMapScene::STATE_PROMPT);
    EXPECT_EQ(Step(), WorldMapScene::PROMPT_ASK);
    EXPECT_EQ(::Play.m_nWorldX, 6);
    EXPECT_EQ(::Play.m_nWorldY, 8);
    EXPECT_EQ(World()->CurrentLocation().m_nPlace, kForestPlace);
    EXPECT_TRUE(World()->IsStageLoaded());
    EXPECT_FALSE(Stage.m_strName.empty());
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);    // "やっぱりやめる" first
    std::vector<std::string> walked(13, "se 0");  // a step a key, then the prompt
    walked.push_back("se 1");
    EXPECT_EQ(Sounds(), walked);

    // Declining a prompt that opened by itself steps back off the place.
    Play("tap Z");
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_EQ(AvatarX(), 7);
    EXPECT_EQ(AvatarY(), 8);
    EXPECT_EQ(World()->ViewX(), 7 - 9);

    ClearTrace();
    Play("tap Left\nwait scene 2 state 2 step 1\ntap Up\ntap Z");
    EXPECT_EQ(State(), WorldMapScene::STATE_LEAVE);
    ASSERT_TRUE(RunUntil([] { return SceneMgr.m_nScene != SCENE_WORLDMAP; }));
    EXPECT_EQ(SceneMgr.m_nScene, SCENE_STAGE);
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_WORLDMAP);
    EXPECT_EQ(::Play.m_nLinkPlace, kForestPlace);
    EXPECT_EQ(::Play.m_nLinkIndex, 0);
    EXPECT_EQ(::Play.m_nClearFlag, kForestFlag);
    EXPECT_EQ(::Play.m_nDirection, FACING_LEFT);
    EXPECT_EQ(::Play.m_nWorldX, 6);
    EXPECT_EQ(::Play.m_nWorldY, 8);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"se 0", "se 1", "se 0", "se 1"}));
}

TEST_F(WorldMapTest, BlockedCellsTurnTheAvatarWithoutMovingIt) {
    StartOnWorldMap();
    // Along the road to (5, 11), whose north is the river.
    Play("tap Left\ntap Up\ntap Right");
    ASSERT_EQ(AvatarX(), 5);
    ASSERT_EQ(AvatarY(), 11);
    EXPECT_EQ(::Play.m_nDirection, FACING_RIGHT);
    Play("tap Up");
    EXPECT_EQ(AvatarX(), 5);
    EXPECT_EQ(AvatarY(), 11);
    EXPECT_EQ(World()->GetFacing(), FACING_UP);
    // The stored facing follows once the avatar stands on an open cell.
    EXPECT_EQ(::Play.m_nDirection, FACING_UP);
    EXPECT_EQ(::Play.m_nPrevX, 5);
    EXPECT_EQ(::Play.m_nPrevY, 11);
    EXPECT_EQ(Sounds(), std::vector<std::string>(4, "se 0"));
}

TEST_F(WorldMapTest, CancelOnThePromptStepsBackAndCancelWalkingGoesToTheCamp) {
    StartOnWorldMap();
    Play(std::string(kToBesideTheForest) + "tap Left\nwait scene 2 state 2 step 1\ntap X");
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_EQ(AvatarX(), 7);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    Play("tap X");
    ASSERT_TRUE(RunUntilState(SCENE_CAMP, 1));
    EXPECT_EQ(::Play.m_nWorldX, 7);
    EXPECT_EQ(::Play.m_nWorldY, 8);
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_WORLDMAP);
}

TEST_F(WorldMapTest, AClearedStageAsksOnlyOnDecideAndDecliningKeepsTheAvatarOnIt) {
    StartOnWorldMap([] { ::Play.m_vecFlag[kForestFlag] = 1; });
    Play(std::string(kToBesideTheForest) + "tap Left");
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_EQ(AvatarX(), 6);
    Play("tap Z\nwait scene 2 state 2 step 1\ntap Z");
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_EQ(AvatarX(), 6);
    EXPECT_EQ(AvatarY(), 8);

    // Closed to a second visit: decide does nothing.
    WorldMap.m_vecPlace[kForestPlace].m_vecLink[0].m_bReenter = 0;
    ClearTrace();
    Play("tap Z");
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(WorldMapTest, WithoutALeaderTheStageIsNotEntered) {
    StartOnWorldMap([] {
        for (FriendUnit& unit : vecParty) unit.m_bLeader = 0;
    });
    Play(std::string(kToBesideTheForest) + "tap Left\nwait scene 2 state 2 step 1\ntap Up\ntap Z");
    EXPECT_EQ(Step(), WorldMapScene::PROMPT_NO_LEADER);
    EXPECT_EQ(TraceLines("se ").back(), "se 3");
    Play("tap Z");
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_EQ(AvatarX(), 7);
    EXPECT_EQ(SceneMgr.m_nNextScene, SCENE_WORLDMAP);
}

TEST_F(WorldMapTest, AStageFileThatDoesNotLoadIsReportedAndOnlyDeclines) {
    for (const auto& entry : std::filesystem::directory_iterator(GameFolder() / "data" / "stg"))
        if (entry.path().filename().string().rfind("Stage01", 0) == 0)
            std::filesystem::remove(entry.path());
    TempFolder boxes;
    platform::SetEnv("GAME_BOX_LOG", (boxes.Path() / "boxes.txt").string());
    StartOnWorldMap();
    Play(std::string(kToBesideTheForest) + "tap Left\nwait scene 2 state 2 step 1\ntap Up\ntap Z");
    platform::UnsetEnv("GAME_BOX_LOG");
    EXPECT_FALSE(World()->IsStageLoaded());
    EXPECT_NE(
        boxes.Read("boxes.txt").find("ステージファイル data\\stg\\Stage01.dat が読み込めません！"),
        std::string::npos);
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
    EXPECT_EQ(AvatarX(), 7);
}

struct RetreatCase {
    const char* name;
    int32_t x, y;
    int32_t forestCleared;
    int32_t toX, toY;
};

class WorldMapRetreat : public WorldMapTest, public ::testing::WithParamInterface<RetreatCase> {};

// The stage sets the retreat flag; the world map consumes it on the stage's
// place, and drops it anywhere else.
TEST_P(WorldMapRetreat, StepsBackOnlyFromAnUnclearedStage) {
    const RetreatCase& c = GetParam();
    StartOnWorldMap([&] {
        ::Play.m_nWorldX = c.x;
        ::Play.m_nWorldY = c.y;
        ::Play.m_nPrevX = 7;
        ::Play.m_nPrevY = 8;
        ::Play.m_vecFlag[kForestFlag] = c.forestCleared;
        ::Play.m_bRetreated = 1;
    });
    EXPECT_EQ(AvatarX(), c.toX);
    EXPECT_EQ(AvatarY(), c.toY);
    EXPECT_EQ(World()->ViewX(), c.toX - 9);
    EXPECT_EQ(::Play.m_bRetreated, 0);
    EXPECT_EQ(State(), WorldMapScene::STATE_WALK);
}

INSTANTIATE_TEST_SUITE_P(Places, WorldMapRetreat,
                         ::testing::Values(RetreatCase{"NotCleared", 6, 8, 0, 7, 8},
                                           RetreatCase{"Cleared", 6, 8, 1, 6, 8},
                                           RetreatCase{"NotAStage", 5, 12, 0, 5, 12}),
                         [](const ::testing::TestParamInfo<RetreatCase>& info) {
                             return info.param.name;
                         });

TEST_F(WorldMapTest, ADeviceLossRendersTheMapAgain) {
    GameOptions options;
    options.backend = Backend::DirectDraw;
    StartOnWorldMap({}, options);
    Frame();
    const platform::Frame before = LastFrame();
    DDSimulateDeviceLoss();
    Frame();
    EXPECT_EQ(Surfaces.At(22).bLost, 0);
    EXPECT_EQ(LastFrame().pixels, before.pixels);
}

}  // namespace
