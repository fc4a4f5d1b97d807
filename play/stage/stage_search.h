#pragma once
// The depth-first walk every map search is made of, on an explicit stack.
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

#include <cstdint>
#include <optional>
#include <vector>

#include "play/stage/stage_board.h"

enum class Visit { Stop, Expand, Abort };

template <class Enter, class Step>
void WalkDepthFirst(const StageBoard& board, int32_t x, int32_t y, int32_t r, Enter&& enter,
                    Step&& step) {
    static constexpr int32_t kDx[4] = {0, 0, -1, 1};
    static constexpr int32_t kDy[4] = {-1, 1, 0, 0};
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
        const int32_t nx = from.x + kDx[dir], ny = from.y + kDy[dir];
        if (!board.Inside(nx, ny)) continue;
        const std::optional<int32_t> left = step(from.x, from.y, nx, ny, from.r);
        if (!left) continue;
        const Visit v = enter(nx, ny, *left);
        if (v == Visit::Abort) return;
        if (v == Visit::Expand) stack.push_back({nx, ny, *left, 0});
    }
}
