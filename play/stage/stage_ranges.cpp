#include "play/stage/stage_ranges.h"

#include <algorithm>
#include <deque>

#include "data/unit.h"
#include "engine/util/game_math.h"
#include "play/stage/stage_search.h"

void CalcMoveRange(const StageBoard& board, const Mover& mover, int32_t x, int32_t y,
                   std::vector<int32_t>& grid) {
    if (!board.Inside(x, y)) return;
    ZeroGrid(grid, board.Cells());
    // Impassable land and a present unit of the other side stop the walk.
    auto admit = [&](int32_t cx, int32_t cy) {
        const size_t c = CellOf(board, cx, cy);
        const Unit* there = board.unit[c];
        return !board.impassable[c] && !(there && there->m_nSide != mover.side);
    };
    auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny) -> std::optional<int32_t> {
        return mover.flat ? 1 : board.CostAt(nx, ny);
    };
    FloodMostLeft(board, x, y, mover.move, admit, step, grid);
}

void CalcAttackRange(const StageBoard& board, const Mover& mover, int32_t x, int32_t y,
                     const std::vector<int32_t>& moveGrid, std::vector<int32_t>& grid) {
    if (!board.Inside(x, y)) return;
    ZeroGrid(grid, board.Cells());
    if (moveGrid.size() < board.Cells()) return;
    // The best budget each cell was reached with, plus one: a cell is walked
    // from again only with more left (the marks do not depend on the order).
    std::vector<int32_t> best(board.Cells(), 0);
    auto mark = [&](int32_t nx, int32_t ny) {
        if (board.Inside(nx, ny)) grid[CellOf(board, nx, ny)] = 1;
    };
    auto enter = [&](int32_t cx, int32_t cy, int32_t r) {
        const size_t c = CellOf(board, cx, cy);
        if (r < 0 || moveGrid[c] < 1 || wrap::Add(r, 1) <= best[c]) return Visit::Stop;
        best[c] = wrap::Add(r, 1);
        const Unit* there = board.unit[c];
        if (!there || there == mover.unit) {
            mark(cx, cy - 1);
            mark(cx, cy + 1);
            mark(cx - 1, cy);
            mark(cx + 1, cy);
        }
        return Visit::Expand;
    };
    auto step = [](int32_t, int32_t, int32_t, int32_t, int32_t r) -> std::optional<int32_t> {
        return wrap::Sub(r, 1);
    };
    WalkDepthFirst(board, x, y, mover.move, enter, step);
}

int CalcReach(const StageBoard& board, int32_t x, int32_t y, bool keepCentre,
              std::vector<int32_t>& grid) {
    if (!board.Inside(x, y)) return 0;
    ZeroGrid(grid, board.Cells());
    grid[CellOf(board, x, y)] = 2;
    for (int d = 0; d < 4; ++d) {
        if (board.Inside(x + kNeighbourDx[d], y + kNeighbourDy[d])) grid[CellOf(board, x + kNeighbourDx[d], y + kNeighbourDy[d])] = 1;
    }
    if (!keepCentre) grid[CellOf(board, x, y)] = 0;
    return 1;
}

namespace {

constexpr int32_t kFreeSearchStart = 999999;

// Steps from (x, y) to the nearest cell without a present unit, or -1.
int64_t FreeCellDistance(const StageBoard& board, int32_t x, int32_t y) {
    std::vector<int64_t> dist(board.Cells(), -1);
    std::deque<std::pair<int32_t, int32_t>> queue;
    dist[CellOf(board, x, y)] = 0;
    queue.emplace_back(x, y);
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        const int64_t d = dist[CellOf(board, cx, cy)];
        if (!board.UnitAt(cx, cy)) return d;
        for (int k = 0; k < 4; ++k) {
            const int32_t nx = cx + kNeighbourDx[k], ny = cy + kNeighbourDy[k];
            if (!board.Inside(nx, ny) || dist[CellOf(board, nx, ny)] >= 0) continue;
            dist[CellOf(board, nx, ny)] = d + 1;
            queue.emplace_back(nx, ny);
        }
    }
    return -1;
}

}  // namespace

std::optional<GridPoint> FindNearestFreeCell(const StageBoard& board, int32_t x, int32_t y,
                                             std::vector<int32_t>& freeGrid) {
    if (!board.Inside(x, y)) return std::nullopt;
    ZeroGrid(freeGrid, board.Cells());
    // The value the nearest free cell gets when a shortest path reaches it:
    // once the walk has found a cell with it, nothing can replace that cell
    // (a replacement needs a greater value), so the walk ends there.
    const int64_t nearest = FreeCellDistance(board, x, y);
    if (nearest < 0 || nearest > kFreeSearchStart) return std::nullopt;
    const int32_t bestPossible = static_cast<int32_t>(kFreeSearchStart + 1 - nearest);
    int32_t bestValue = -1;
    GridPoint best{-1, -1};
    auto enter = [&](int32_t cx, int32_t cy, int32_t r) {
        const size_t c = CellOf(board, cx, cy);
        if (r < freeGrid[c]) return Visit::Stop;
        freeGrid[c] = r + 1;
        if (!board.unit[c] && freeGrid[c] > bestValue) {
            bestValue = freeGrid[c];
            best = {cx, cy};
            if (bestValue == bestPossible) return Visit::Abort;
        }
        return Visit::Expand;
    };
    auto step = [](int32_t, int32_t, int32_t, int32_t, int32_t r) -> std::optional<int32_t> {
        return r - 1;
    };
    WalkDepthFirst(board, x, y, kFreeSearchStart, enter, step);
    if (bestValue < 0) return std::nullopt;
    return best;
}
