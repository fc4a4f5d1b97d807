#pragma once
// The two walks the map searches are made of.
//
// The depth-first walk, on an explicit stack, for the searches whose
// results depend on the order of visits.
//
// From each cell the neighbours are tried in the order up, down, left,
// right, and a neighbour's whole walk ends before the next neighbour is
// tried: exactly the order of a recursive walk, so the searches whose
// results depend on it (ties, first finds) keep them. Only the machine
// stack is spared: a walk over a large map goes thousands of cells deep.
//
// A walk is given two functions. enter(x, y, r) is the test and the mark
// at a cell reached with r points left; it says whether the walk goes on
// from there, stops there, or ends altogether. step(x, y, nx, ny, r) gives
// the points left on entering the neighbour (nx, ny) from (x, y), or
// nothing when it may not be entered. Neighbours outside the map are never
// tried; the start cell may lie outside (its index is clamped, as the
// stage's cell index is).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

#include "data/stage_parts.h"
#include "play/stage/stage_board.h"

// The neighbours of a cell in the order every search tries them: up, down,
// left, right.
inline constexpr int32_t kNeighbourDx[4] = {0, 0, -1, 1};
inline constexpr int32_t kNeighbourDy[4] = {-1, 1, 0, 0};

// A search's grid with one 0 per cell (its storage kept when it has the size).
inline void ZeroGrid(std::vector<int32_t>& grid, size_t cells) {
    if (grid.size() != cells)
        grid.assign(cells, 0);
    else
        std::fill(grid.begin(), grid.end(), 0);
}

// The entry of (x, y) in a per-cell grid of the board.
inline size_t CellOf(const StageBoard& b, int32_t x, int32_t y) {
    return static_cast<size_t>(b.Index(x, y));
}

enum class Visit { Stop, Expand, Abort };

template <class Enter, class Step>
void WalkDepthFirst(const StageBoard& board, int32_t x, int32_t y, int32_t r, Enter&& enter,
                    Step&& step) {
    struct Frame {
        int32_t x, y, r, next;
    };
    if (enter(x, y, r) != Visit::Expand) return;
    std::vector<Frame> stack;
    stack.push_back({x, y, r, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == 4) {
            stack.pop_back();
            continue;
        }
        const int32_t dir = top.next++;
        const Frame from = top;
        const int32_t nx = from.x + kNeighbourDx[dir], ny = from.y + kNeighbourDy[dir];
        if (!board.Inside(nx, ny)) continue;
        const std::optional<int32_t> left = step(from.x, from.y, nx, ny, from.r);
        if (!left) continue;
        const Visit v = enter(nx, ny, *left);
        if (v == Visit::Abort) return;
        if (v == Visit::Expand) stack.push_back({nx, ny, *left, 0});
    }
}

// The flood every range and path search of the stage is, where the order of
// visits does not change the result: grid (zeroed before) := for each cell
// 1 + the most points any walk from (x, y) with points leaves on reaching
// it, 0 where no walk does. A walk may only stand on cells that admit(x, y)
// lets in (the start too), steps by stepCost(x, y, nx, ny) (nothing: that
// step is not allowed) and never goes below 0 points. That is exactly what
// the depth-first walk with its "only with more points than before" rule
// leaves, computed cheapest first: each cell is settled once, where the
// depth-first walk revisits cells many times over on a large map.
//
// With a goal the flood ends once the goal is settled and does not go on
// from it; the result is the points left there (-1 when it is not reached).
// A start outside the map sets only its clamped cell, as the walk does
// (every neighbour of an outside start either lies outside too or is that
// very cell, reached with fewer points).

template <class Admit, class StepCost>
int32_t FloodMostLeft(const StageBoard& board, int32_t x, int32_t y, int32_t points, Admit&& admit,
                      StepCost&& stepCost, std::vector<int32_t>& grid, const GridPoint* goal = nullptr) {
    struct Entry {
        int64_t cost;
        int32_t x, y;
        bool operator>(const Entry& o) const { return cost > o.cost; }
    };
    const size_t start = static_cast<size_t>(board.Index(x, y));
    if (points < 0 || !admit(x, y)) return -1;
    grid[start] = points + 1;
    if (!board.Inside(x, y)) return -1;
    if (goal && goal->x == x && goal->y == y) return points;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.push({0, x, y});
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        const size_t c = static_cast<size_t>(board.Index(e.x, e.y));
        const int64_t left = int64_t{points} - e.cost;
        if (left + 1 < grid[c]) continue;  // settled already with more
        if (goal && goal->x == e.x && goal->y == e.y) return static_cast<int32_t>(left);
        for (int d = 0; d < 4; ++d) {
            const int32_t nx = e.x + kNeighbourDx[d], ny = e.y + kNeighbourDy[d];
            if (!board.Inside(nx, ny)) continue;
            const std::optional<int32_t> cost = stepCost(e.x, e.y, nx, ny);
            if (!cost) continue;
            const int64_t next = left - *cost;
            const size_t n = static_cast<size_t>(board.Index(nx, ny));
            if (next < 0 || next + 1 <= grid[n] || !admit(nx, ny)) continue;
            grid[n] = static_cast<int32_t>(next + 1);
            open.push({e.cost + *cost, nx, ny});
        }
    }
    return -1;
}
