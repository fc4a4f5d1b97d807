/*
 * Builds small stages, writes them as files and plays the game up to the point where a stage test
 * begins. SmallStage makes the data, WriteStage saves it, EnterStage starts a new game and loads
 * the file, and DeployAndStart plays on from the stage's state 1 to the first player phase. Tests
 * that use all four call them in that order. They work on the game's globals.
 */
#include "tests/stage/stage_fixture.h"

#include "play/scene_manager.h"
#include "play/title/title_scene.h"
#include "tools/gamedata/sample/record_numbers.h"

void StageTest::WriteStage(const std::string& name, const StageData& stage) {
    // SaveFile works on the global Stage, so it is borrowed for the write and then put back.
    const StageData keep = Stage;
    Stage = stage;
    ASSERT_TRUE(Stage.SaveFile("data\\stg\\" + name + ".stg_000"));
    Stage = keep;
}

bool StageTest::EnterStage(const std::string& link, bool replay) {
    NewGame();
    Play.m_vecFlag[20] = replay ? 1 : 0;
    if (!LoadStageFile(link)) {
        ADD_FAILURE() << link << " does not load";
        return false;
    }
    Play.m_nClearFlag = 20;  // a flag not set yet: a first play
    SceneMgr.m_nPrevScene = SCENE_WORLDMAP;
    SceneMgr.m_nScene = SCENE_STAGE;
    return RunUntilState(SCENE_STAGE, 1);
}

// Dereferences the manager's stage pointer, so the stage must have been entered first.
StageScene& StageTest::Scene() const { return static_cast<StageScene&>(*SceneMgr.m_lpStage); }

StageData StageTest::SmallStage(std::initializer_list<GridPoint> enemies,
                                std::initializer_list<MapAIRule> rules) {
    StageData s;
    s.SetMapSize(20, 15);
    s.m_strName = "test";
    s.m_vecPosGroup.clear();
    PosGroup deploy;
    deploy.m_nX = 5;
    deploy.m_nY = 7;
    // The key script below moves the cursor between exactly these two squares.
    deploy.m_vecPoint = {{5, 7}, {6, 7}};
    s.m_vecPosGroup.push_back(deploy);
    s.m_nDeployGroup = 0;
    s.m_nReward = 120;
    s.m_vecPlacement.clear();
    for (const GridPoint& p : enemies) {
        EnemyPlacement e;
        e.m_nEnemy = sample::kEnemyGoblin;
        e.m_nX = p.x;
        e.m_nY = p.y;
        e.m_vecAIRule.assign(rules.begin(), rules.end());
        s.m_vecPlacement.push_back(e);
    }
    s.m_vecMapEvent.clear();
    return s;
}

std::string Taps(const char* key, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string("tap ") + key + "\n";
    return out;
}

// The waits hold back each key until the stage is in the state meant to read it.
const char* const kDeployBoth =
    "wait scene 3 state 1\n"
    "tap Z\n"  // はいち
    "wait scene 3 state 2 step 1\n"
    "tap Z\n"  // Allen (slot 0)
    "wait scene 3 state 2 step 2\n"
    "tap Z\n"  // onto (5, 7)
    "tap X\n"
    "wait scene 3 state 2 step 1\n"
    "tap Right\n"
    "tap Z\n"  // Lina (slot 1)
    "wait scene 3 state 2 step 2\n"
    "tap Right\n"
    "tap Z\n"  // onto (6, 7)
    "tap X\n"
    "wait scene 3 state 2 step 1\n"
    "tap X\n"
    "wait scene 3 state 1\n";

bool StageTest::DeployAndStart() {
    Script(std::string(kDeployBoth) + Taps("Down", 5) +
           "tap Z\nwait scene 3 state 7 step 2\ntap Up\ntap Z\nwait scene 3 state 9 step 1\n");
    return RunScript();
}
