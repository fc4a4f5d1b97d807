#include "play/stage/stage_paths.h"

#include <algorithm>
#include <cstdlib>

#include "data/unit.h"
#include "engine/util/game_math.h"
#include "engine/util/log.h"
#include "platform/sjis.h"
#include "play/stage/stage_search.h"

namespace {

constexpr int32_t kSearchStart = 999999;

int32_t StepCost(const StageBoard& b, const Mover& m, int32_t x, int32_t y) {
    return m.flat ? 1 : b.CostAt(x, y);
}

// The per-step limit applies to this search.
bool Limited(const Mover& m, bool noStepLimit) { return !m.flat && !noStepLimit; }

// The most points a walk from (sx, sy) still has on reaching the goal
// (gx, gy), or -1. path holds the walk's values.
int32_t SearchGoal(const StageBoard& b, const Mover& m, bool limited, int32_t sx, int32_t sy,
                   int32_t gx, int32_t gy, std::vector<int32_t>& path) {
    ZeroGrid(path, b.Cells());
    auto admit = [&](int32_t x, int32_t y) { return !b.BlockedAt(x, y); };
    auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny) -> std::optional<int32_t> {
        const int32_t cost = StepCost(b, m, nx, ny);
        if (limited && cost > m.move && !(nx == gx && ny == gy)) return std::nullopt;
        return cost;
    };
    const GridPoint goal{gx, gy};
    return FloodMostLeft(b, sx, sy, kSearchStart, admit, step, path, &goal);
}

// approach := the cells the mover reaches from (gx, gy) under the per-step
// limit, each holding the most points left plus 1.
void FloodRegion(const StageBoard& b, const Mover& m, int32_t gx, int32_t gy,
                 std::vector<int32_t>& approach) {
    ZeroGrid(approach, b.Cells());
    auto admit = [&](int32_t x, int32_t y) { return !b.BlockedAt(x, y); };
    auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny) -> std::optional<int32_t> {
        const int32_t cost = b.CostAt(nx, ny);
        if (cost > m.move) return std::nullopt;
        return cost;
    };
    FloodMostLeft(b, gx, gy, kSearchStart, admit, step, approach);
}

// The cell of the region nearest to (sx, sy) by its offsets, ties going to
// the one the mover reaches more cheaply, then to the first found.
std::optional<GridPoint> FindApproachCell(const StageBoard& b, int32_t sx, int32_t sy,
                                          const std::vector<int32_t>& approach,
                                          std::vector<int32_t>& seen) {
    ZeroGrid(seen, b.Cells());
    int32_t bestDistance = kSearchStart, bestValue = kSearchStart;
    std::optional<GridPoint> best;
    auto enter = [&](int32_t x, int32_t y, int32_t r) {
        const size_t c = CellOf(b, x, y);
        if (seen[c]) return Visit::Stop;
        seen[c] = 1;
        if (r < 0) return Visit::Stop;
        if (approach[c] > 0) {
            const int32_t distance = std::abs(x - sx) + std::abs(y - sy);
            const int32_t value = 1000000 - approach[c];
            if (distance < bestDistance || (distance == bestDistance && value < bestValue)) {
                bestDistance = distance;
                bestValue = value;
                best = GridPoint{x, y};
            }
            return Visit::Stop;
        }
        return Visit::Expand;
    };
    auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny, int32_t r) -> std::optional<int32_t> {
        return wrap::Sub(r, b.CostAt(nx, ny));
    };
    WalkDepthFirst(b, sx, sy, kSearchStart, enter, step);
    return best;
}

}  // namespace

void PathGrids::Fit(size_t cells) {
    path.resize(cells, 0);
    approach.resize(cells, 0);
    seen.resize(cells, 0);
}

PathCost CalcPathCost(const StageBoard& board, const Mover& mover, bool noStepLimit, int32_t gx,
                      int32_t gy, int32_t sx, int32_t sy, PathGrids& grids) {
    PathCost result;
    if (!board.Inside(gx, gy)) return result;
    const bool limited = Limited(mover, noStepLimit);
    const int32_t found = SearchGoal(board, mover, limited, sx, sy, gx, gy, grids.path);
    if (found >= 0) {
        result.cost = 1000000 - found;
        return result;
    }
    if (!limited) {
        result.cost = -1;
        return result;
    }
    FloodRegion(board, mover, gx, gy, grids.approach);
    const std::optional<GridPoint> cell = FindApproachCell(board, sx, sy, grids.approach, grids.seen);
    if (!cell) {
        // Only a mover on impassable land has no region: the target stays a
        // candidate, ranked behind every other.
        TraceLogF("%s", sjis::SJ("ここには来ないはず…").c_str());
        result.cost = 999998;
        return result;
    }
    result.approach = *cell;
    const int32_t rest = SearchGoal(board, mover, true, cell->x, cell->y, gx, gy, grids.path);
    result.cost = rest < 0 ? 99999 : 1100000 - rest;
    return result;
}

void CalcPathField(const StageBoard& board, const Mover& mover, bool noStepLimit, int32_t ux,
                   int32_t uy, int32_t gx, int32_t gy, std::vector<int32_t>& path) {
    if (!board.Inside(ux, uy)) return;
    ZeroGrid(path, board.Cells());
    const bool limited = Limited(mover, noStepLimit);
    auto admit = [&](int32_t x, int32_t y) { return !board.BlockedAt(x, y); };
    auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny) -> std::optional<int32_t> {
        const int32_t cost = StepCost(board, mover, nx, ny);
        if (limited && cost > mover.move) return std::nullopt;
        return cost;
    };
    FloodMostLeft(board, gx, gy, kSearchStart, admit, step, path);
    for (int32_t& v : path) v = 1000000 - v;
}

std::optional<GridPoint> FindDestination(const StageBoard& board, const Mover& mover,
                                         const std::vector<int32_t>& moveGrid,
                                         const std::vector<int32_t>& pathField, int32_t ux,
                                         int32_t uy, int32_t gx, int32_t gy) {
    if (!board.Inside(ux, uy)) return std::nullopt;
    if (moveGrid.size() < board.Cells() || pathField.size() < board.Cells()) return std::nullopt;
    int32_t bestValue = kSearchStart, bestTie = kSearchStart;
    std::optional<GridPoint> best;
    // A cell met again with the points it was met with before leads to the
    // same cells again, none of which can win a second time (a win needs a
    // strictly better value): the walk goes on from each (cell, points) once.
    std::vector<int32_t> walked(board.Cells(), 0);
    auto crossed = [&](size_t c) { return board.unit[c] && board.unit[c] != mover.unit; };
    auto enter = [&](int32_t x, int32_t y, int32_t r) {
        const size_t c = CellOf(board, x, y);
        if (moveGrid[c] <= 0 || int64_t{r} + 1 < moveGrid[c]) return Visit::Stop;
        if (walked[c] == r + 1) return Visit::Stop;
        walked[c] = r + 1;
        if (crossed(c)) return Visit::Expand;
        const int32_t dx = std::abs(gx - x), dy = std::abs(gy - y);
        const int32_t value = dx + dy <= 1 ? 1 : pathField[c];
        const int32_t tie = std::abs(dx - dy);
        if (value < bestValue || (value == bestValue && tie < bestTie)) {
            bestValue = value;
            bestTie = tie;
            best = GridPoint{x, y};
        }
        return Visit::Expand;
    };
    auto step = [&](int32_t x, int32_t y, int32_t nx, int32_t ny, int32_t r) -> std::optional<int32_t> {
        const int32_t cost = StepCost(board, mover, nx, ny);
        if (!mover.flat && cost > mover.move) return std::nullopt;
        if (nx == gx && ny == gy && crossed(CellOf(board, x, y))) return std::nullopt;
        return wrap::Sub(r, cost);
    };
    WalkDepthFirst(board, ux, uy, mover.move, enter, step);
    return best;
}
