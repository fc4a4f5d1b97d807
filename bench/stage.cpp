// The stage: one frame of the move state (the whole view of map chips, the
// units, the blinking move range over every cell, the cursor, the status
// panel and the land window) on both back ends, and one enemy's map AI (its
// ranges, then its rules with their path searches) on square maps of
// growing size up to the largest one a stage file can hold within the
// reader's size cap.
//
//   ./build.sh bench   (or build/bench/bench_stage)
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/enemy_unit.h"
#include "data/friend_unit.h"
#include "data/globals.h"
#include "platform/random.h"
#include "play/stage/map_ai.h"
#include "play/stage/stage_ranges.h"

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

    explicit AiMap(int32_t side) {
        int32_t shift = 0;
        while ((1 << shift) < side) ++shift;
        board.Reset(side, side, shift);
        platform::GameRandom().Seed(3);
        for (int32_t y = 0; y < side; ++y)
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
            u->m_nY = side - 2 - (k % 2) * (side / 8);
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
    AiMap map(static_cast<int32_t>(state.range(0)));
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

BENCHMARK(EnemyAi)->Arg(20)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
