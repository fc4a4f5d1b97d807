// One frame of the battle while an action's effect plays with its colours
// cycling: the whole screen drawn (background, status windows, sprites, the
// time line, the land, the action's name) and the effect's cell recoloured
// and stretched, on the sample game, on both back ends at 32 bits. The
// present is left out: it is the frame loop's, not the battle's.
//
//   ./build.sh bench   (or build-bench/bench/bench_battle_frame)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/null_main_window.h"
#include "app/startup.h"
#include "data/globals.h"
#include "data/stage_enemies.h"
#include "engine/draw/draw.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "play/battle/battle_anim.h"
#include "play/battle/battle_scene.h"
#include "play/scene_manager.h"
#include "play/title/title_scene.h"
#include "tools/gamedata/sample/make_sample.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace {

enum Backend { kDirect3D = 1, kDirectDraw = 0 };

// The stage as far as the battle sees it.
class BenchStage final : public Scene, public StageLink {
public:
    explicit BenchStage(BattlePair pair) : m_pair(pair) {}
    StageLink* AsStage() override { return this; }
    BattlePair GetBattlePair() const override { return m_pair; }
    void DrawMap() override {}
    void DrawUnits() override {}
    void RemoveUnitFromMap(Unit&) override {}
    void RequestStageClear() override {}

private:
    int RunState(int32_t) override { return 0; }
    BattlePair m_pair;
};

class BattleGame {
public:
    explicit BattleGame(int backend) {
        platform::SetEnv("GAME_HEADLESS", "1");
        platform::SetEnv("SDL_VIDEODRIVER", "dummy");
        platform::SetEnv("SDL_AUDIODRIVER", "dummy");
        m_dir = std::filesystem::temp_directory_path() / "battle-frame-bench";
        std::filesystem::remove_all(m_dir);
        std::string error;
        m_ok = sample::MakeSample(m_dir, error);
        std::ofstream(m_dir / "System.ini", std::ios::binary)
            << "Direct3D=" << backend << "\r\nBgm=0\r\nSeVolume=0\r\nWindowMode=1\r\nBpp=32\r\n"
            << "FrameRate=60\r\nVSync=0\r\nTestMode=0\r\nExit\r\n";
        platform::SetGameRoot(m_dir);
        platform::UseVirtualClock(true, 5'000'000);
        StartupContext context;
        context.window = &m_window;
        m_ok = m_ok && InitGame(context) == StartupResult::Ready;
        if (!m_ok) return;
        NewGame();
        ScaleBattleAnimations(SceneMgr.m_dFpsScale);
        m_ok = DDLoadSurfaces(Surfaces, {2, 5, 6, 7});
        CheckedVector<EnemyUnit> table;
        m_ok = m_ok && LoadEnemyTable(table);
        if (!m_ok) return;
        // An enemy that casts fire, whose colours cycle, at a target that
        // does not fall.
        vecSkill[sample::kSkillFire].m_nEffectColour = 3;
        m_enemy = table[sample::kEnemyGoblin];
        m_enemy.m_nLevel = 2;
        m_enemy.Generate();
        ActionEntry fire;
        fire.Reset();
        fire.m_nKind = ACTION_SKILL;
        fire.m_nSkill = sample::kSkillFire;
        m_enemy.m_vecAction.assign(1, fire);
        m_enemy.m_Stat[STAT_SP].m_nBase = m_enemy.m_Stat[STAT_SP].m_nValue = 999;
        vecParty[0].m_Stat[STAT_HP].m_nBase = vecParty[0].m_Stat[STAT_HP].m_nValue = 999;
        vecParty[0].m_Stat[STAT_DEFENCE].m_nValue = 999;
    }
    ~BattleGame() {
        UnInitGame();
        SceneMgr.DeleteAllScenes();
        platform::UseVirtualClock(false);
        std::filesystem::remove_all(m_dir);
    }
    bool Ok() const { return m_ok; }

    // A new battle that the enemy starts, run until its effect is on screen.
    BattleScene* StartEffect() {
        SceneMgr.DeleteAllScenes();
        BattlePair pair;
        pair.m_lpBattleAlly = &vecParty[0];
        pair.m_lpBattleEnemy = &m_enemy;
        pair.m_bPlayerPhase = 0;
        SceneMgr.m_lpStage = std::make_unique<BenchStage>(pair);
        SceneMgr.m_bKeepScenes = 1;
        SceneMgr.m_nScene = SCENE_BATTLE;
        SceneMgr.SwitchTo(SCENE_BATTLE);
        Scene* scene = SceneMgr.Current();
        for (int i = 0; i < 2000 && scene->m_nState != BattleScene::STATE_EFFECT; ++i) scene->Run();
        // The effect appears after its first 14 frames.
        for (int i = 0; i < 15; ++i) scene->Run();
        return dynamic_cast<BattleScene*>(scene);
    }

private:
    std::filesystem::path m_dir;
    NullMainWindow m_window;
    EnemyUnit m_enemy;
    bool m_ok = false;
};

void BattleFrame(benchmark::State& state) {
    BattleGame game(int(state.range(0)));
    if (!game.Ok()) {
        state.SkipWithError("the sample game did not start");
        return;
    }
    BattleScene* scene = game.StartEffect();
    if (!scene || scene->m_nState != BattleScene::STATE_EFFECT) {
        state.SkipWithError("the battle did not reach its effect");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        scene->Run();
        ++frames;
        if (scene->m_nState != BattleScene::STATE_EFFECT) {
            state.PauseTiming();
            scene = game.StartEffect();
            state.ResumeTiming();
        }
        benchmark::ClobberMemory();
    }
    state.counters["frames"] = double(frames);
    state.SetLabel(state.range(0) == kDirect3D ? "Direct3D-32" : "DirectDraw-32");
}

BENCHMARK(BattleFrame)->Arg(kDirect3D)->Arg(kDirectDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
