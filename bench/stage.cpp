// The stage: one frame of the move state (the whole view of map chips, the
// units, the blinking move range over every cell, the cursor, the status
// panel and the land window) on both back ends, and one enemy's map AI (its
// ranges, then its rules with their path searches) on square maps of
// growing size up to the largest one a stage file can hold within the
// reader's size cap.
//
//   ./build.sh bench   (or build/bench/bench_stage)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/null_main_window.h"
#include "app/startup.h"
#include "data/enemy_unit.h"
#include "data/friend_unit.h"
#include "data/globals.h"
#include "platform/random.h"
#include "play/stage/map_ai.h"
#include "play/host.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_ranges.h"
#include "play/stage/stage_scene.h"
#include "play/title/title_scene.h"
#include "engine/util/thread.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tools/gamedata/sample/make_sample.h"

namespace {

// A square map with a land mix (costs 1 to 3, one cell in twelve
// impassable), the enemy in one corner and three party members in the far
// quarter, the enemy's class moving 5.
struct AiMap {
    StageBoard board;
    EnemyUnit enemy;
    std::vector<std::unique_ptr<FriendUnit>> party;
    std::vector<Unit*> allies, enemies;
    CheckedVector<int32_t> groupOn = CheckedVector<int32_t>(101, 1);
    CheckedVector<PosGroup> groups;
    std::vector<int32_t> move, attack, reach;
    PathGrids grids;

    AiMap(int32_t side, int32_t height) {
        int32_t shift = 0;
        while ((1 << shift) < side) ++shift;
        board.Reset(side, height, shift);
        platform::GameRandom().Seed(3);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const size_t i = static_cast<size_t>(board.Index(x, y));
                const int r = platform::Rand() % 12;
                board.cost[i] = r < 8 ? 1 : r < 10 ? 2 : 3;
                board.impassable[i] = r == 11 && (x > 2 || y > 2);
            }
        enemy.m_nClass = 1;
        enemy.m_bOnMap = 1;
        enemy.m_nX = enemy.m_nY = 1;
        MapAIRule fight;
        fight.m_nRange = AI_RANGE_REACH;
        fight.m_nTarget = AI_TARGET_NEAREST_ALLY;
        fight.m_nMode = AI_MODE_FIGHT;
        MapAIRule approach = fight;
        approach.m_nRange = AI_RANGE_MAP;
        approach.m_nTarget = AI_TARGET_WEAKEST_ALLY;
        approach.m_nMode = AI_MODE_MOVE;
        enemy.m_vecAIRule = {fight, approach};
        board.unit[static_cast<size_t>(board.Index(1, 1))] = &enemy;
        enemies.push_back(&enemy);
        for (int k = 0; k < 3; ++k) {
            auto u = std::make_unique<FriendUnit>();
            u->m_nClass = 1;
            u->m_bOnMap = 1;
            u->m_nX = side - 2 - k * (side / 8);
            u->m_nY = height - 2 - (k % 2) * (height / 8);
            u->m_Stat[STAT_HP].m_nValue = 10 + k;
            const size_t i = static_cast<size_t>(board.Index(u->m_nX, u->m_nY));
            board.impassable[i] = 0;
            board.unit[i] = u.get();
            allies.push_back(u.get());
            party.push_back(std::move(u));
        }
        grids.Fit(board.Cells());
    }
};

void EnemyAi(benchmark::State& state) {
    vecClass.assign(2, ClassData{});
    vecClass[1].m_nMove = 5;
    AiMap map(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const Mover mover = MoverOf(map.enemy);
    for (auto _ : state) {
        CalcMoveRange(map.board, mover, 1, 1, map.move);
        CalcAttackRange(map.board, mover, 1, 1, map.move, map.attack);
        CalcReach(map.board, 1, 1, true, map.reach);
        MapAiContext ctx{map.board, map.groupOn, map.allies, map.enemies, map.groups,
                         map.move,  map.attack,  map.reach,  map.grids};
        int32_t skillRow = 0;
        benchmark::DoNotOptimize(ChooseAiAction(ctx, map.enemy, skillRow));
    }
    state.counters["cells"] = static_cast<double>(map.board.Cells());
}

// 4096 x 4095 cells at a stride of 4096: the most cells a stage file's cell
// list holds within the reader's 64 MiB (4 bytes a cell, the rest header).
BENCHMARK(EnemyAi)
    ->Args({20, 15})
    ->Args({64, 64})
    ->Args({256, 256})
    ->Args({1024, 1024})
    ->Args({4096, 4095})
    ->Unit(benchmark::kMillisecond);

// The host of a game run by the benchmark: music requests are answered on
// the spot.
class BenchHost final : public PlayHost {
public:
    void SendMusicRequest(int32_t channel, int32_t number) override { HandleMusicRequest(channel, number); }
    void SendDeviceRestore() override {}
    bool IsActive() const override { return true; }
    Thread& EventThread() override { return m_thread; }

private:
    Thread m_thread;
};

// The sample game started on a null window with the back end, and a stage
// of 40 x 30 cells of every land with 150 goblins; the stage entered and
// its preparation shown.
struct StageGame {
    std::filesystem::path folder;
    NullMainWindow window;
    BenchHost host;
    bool ready = false;

    explicit StageGame(bool direct3D) {
        folder = std::filesystem::temp_directory_path() / ("bench_stage_" + std::to_string(direct3D));
        std::filesystem::remove_all(folder);
        std::string error;
        if (!sample::MakeSample(folder, error)) return;
        {
            std::ofstream ini(folder / "System.ini", std::ios::binary);
            ini << "Direct3D=" << (direct3D ? 1 : 0)
                << "\r\nBgm=0\r\nSeVolume=0\r\nWindowMode=1\r\nBpp=32\r\nFrameRate=60\r\nVSync=0\r\n"
                   "TestMode=0\r\nExit\r\n";
        }
        platform::SetGameRoot(folder);
        platform::UseVirtualClock(true, 1'000'000);
        SceneMgr.SetHost(&host);
        StartupContext context;
        context.window = &window;
        if (InitGame(context) != StartupResult::Ready) return;
        NewGame();
        StageData stage;
        stage.SetMapSize(40, 30);
        stage.m_vecPosGroup.clear();
        stage.m_vecPosGroup.push_back(PosGroup{});
        stage.m_vecPosGroup[0].m_nX = 20;
        stage.m_vecPosGroup[0].m_nY = 15;
        stage.m_vecPlacement.clear();
        stage.m_vecMapEvent.clear();
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) stage.m_vecCell[stage.CellIndex(x, y)] = (x * 7 + y * 3) % vecLand.Size();
        for (int32_t i = 0; i < 150; ++i) {
            EnemyPlacement e;
            e.m_nEnemy = 1;
            e.m_nX = (i * 11) % 40;
            e.m_nY = (i * 7) % 30;
            stage.m_vecPlacement.push_back(e);
        }
        Stage = stage;
        SceneMgr.m_nPrevScene = SCENE_WORLDMAP;
        SceneMgr.m_nScene = SCENE_STAGE;
        for (int i = 0; i < 100 && !(SceneMgr.m_lpStage && SceneMgr.m_lpStage->m_nState == 1); ++i) SceneMgr.Frame();
        ready = SceneMgr.m_lpStage && SceneMgr.m_lpStage->m_nState == 1;
    }
    ~StageGame() {
        UnInitGame();
        SceneMgr.DeleteAllScenes();
        SceneMgr.SetHost(nullptr);
        platform::UseVirtualClock(false);
        std::filesystem::remove_all(folder);
    }
};

// One frame of the move state: the map under a move range over the whole
// view, every unit, the cursor, the land window.
void StageFrame(benchmark::State& state) {
    StageGame game(state.range(0) == 1);
    if (!game.ready) {
        state.SkipWithError("the game did not start");
        return;
    }
    StageScene& stage = static_cast<StageScene&>(*SceneMgr.m_lpStage);
    Unit& allen = vecParty[0];
    allen.m_bOnMap = 1;
    stage.PlaceUnit(allen, 20, 15);
    stage.SetCursor(20, 15);
    stage.m_lpUnit = &allen;
    std::fill(stage.m_vecMoveGrid.begin(), stage.m_vecMoveGrid.end(), 1);
    Play.m_bLandInfo = 1;
    stage.m_nState = 10;
    stage.m_nStep = 1;
    for (auto _ : state) stage.Run();
    state.SetLabel(state.range(0) == 1 ? "Direct3D" : "DirectDraw");
}

BENCHMARK(StageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
