#pragma once
// The battle on the sample game, run through the program's own start-up and
// frame loop: a stand-in for the stage holds the battle pair, the scripts
// press keys by the battle's own states, and the trace shows the sounds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/stage_enemies.h"
#include "engine/draw/draw.h"
#include "platform/random.h"
#include "play/battle/battle_anim.h"
#include "play/battle/battle_scene.h"
#include "play/scene_manager.h"
#include "play/title/title_scene.h"
#include "tests/support/play/play_fixture.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace battle_scene_test {

using S = BattleScene::State;

// What the battle needs of the stage: the pair, and a record of the units
// that left the map. It stays alive under the battle, as the stage does,
// and counts the frames it runs after the battle has handed back.
class StandInStage final : public Scene, public StageLink {
public:
    explicit StandInStage(BattlePair pair) : m_pair(pair) { m_nState = 0; }
    StageLink* AsStage() override { return this; }
    BattlePair GetBattlePair() const override { return m_pair; }
    void DrawMap() override {}
    void DrawUnits() override {}
    void RemoveUnitFromMap(Unit& unit) override { removed.push_back(&unit); }
    void RequestStageClear() override {}

    std::vector<Unit*> removed;
    int framesRun = 0;

private:
    int RunState(int32_t) override {
        ++framesRun;
        return 0;
    }
    BattlePair m_pair;
};

struct FightSetup {
    Backend backend = Backend::Direct3D;
    bool playerPhase = true;
    int32_t enemy = sample::kEnemyGoblin;
    int32_t land = 0;
};

class BattleSceneTest : public PlayTest {
protected:
    using Adjust = std::function<void(FriendUnit& ally, EnemyUnit& enemy)>;

    // The game started, a new game set up, and the battle between the first
    // party member and a generated enemy handed over as the stage does it;
    // true once the battle's fade-in has finished.
    bool StartBattle(const FightSetup& setup, const Adjust& adjust = {}, GameOptions options = {}) {
        options.backend = setup.backend;
        if (!StartGame(options)) return false;
        NewGame();
        ScaleBattleAnimations(SceneMgr.m_dFpsScale);
        BattleCycleCounters() = BattleCycles{};
        // The stage's own sheets: the window frame, symbols, accessories and
        // characters.
        if (!DDLoadSurfaces(Surfaces, {2, 5, 6, 7})) return false;
        CheckedVector<EnemyUnit> table;
        if (!LoadEnemyTable(table)) return false;
        m_enemy = table[setup.enemy];
        m_enemy.m_nLevel = 2;
        m_enemy.Generate();
        if (adjust) adjust(Ally(), m_enemy);
        platform::GameRandom().Seed(1234);

        BattlePair pair;
        pair.m_lpBattleAlly = &Ally();
        pair.m_lpBattleEnemy = &m_enemy;
        pair.m_nBattleLand = setup.land;
        pair.m_bPlayerPhase = setup.playerPhase ? 1 : 0;
        auto stage = std::make_unique<StandInStage>(pair);
        m_stage = stage.get();
        SceneMgr.m_lpStage = std::move(stage);
        SceneMgr.m_bKeepScenes = 1;
        SceneMgr.m_nPrevScene = SCENE_STAGE;
        SceneMgr.m_nScene = SCENE_BATTLE;
        return RunUntilState(SCENE_BATTLE, S::STATE_TIMELINE);
    }

    FriendUnit& Ally() { return vecParty[0]; }
    BattleScene* Battle() { return dynamic_cast<BattleScene*>(SceneMgr.m_lpBattle.get()); }
    const ::Battle& Rules() { return Battle()->Rules(); }

    // Confirms every result message; true once the stage runs again.
    bool ConfirmResults() {
        Script("wait scene 4 state 13\n");
        for (int i = 0; i < 6; ++i) Script("tap Z\n");
        return RunUntil([&] { return SceneMgr.m_nScene == SCENE_STAGE && m_stage->framesRun > 0; });
    }
    // The party member's turn: attack from the command menu.
    void ScriptAttack() {
        Script("wait scene 4 state 2\ntap Z\nwait scene 4 state 3 step 2\ntap Z\n");
    }

    EnemyUnit m_enemy;
    StandInStage* m_stage = nullptr;
};

}  // namespace battle_scene_test
