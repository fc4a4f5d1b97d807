#pragma once
// The path searches of the enemy map AI: what a path between the mover and a
// target costs, the field of path costs from a goal, and the destination the
// mover picks in its move range.
//
// A step costs the land's move cost of the cell entered (1 everywhere for a
// flat-move class). Impassable land stops every search but the approach
// walk. Unless the system's no-step-limit option is set, a mover that is not
// flat may not enter a cell whose land costs more than its move points (the
// goal of a path-cost search excepted). Units block none of these searches;
// the destination walk keeps to the move range.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/stage_parts.h"
#include "play/stage/stage_board.h"

// The per-cell grids the searches work in, each sized to the board.
struct PathGrids {
    std::vector<int32_t> path;      // path-cost searches, then the path field
    std::vector<int32_t> approach;  // the mover's region under the per-step limit
    std::vector<int32_t> seen;      // the approach walk's visited flags

    void Fit(size_t cells);
};

struct PathCost {
    // The cost of the path plus 1; 100000 more when it needs an approach
    // cell; -1 when there is no path; 0 when the mover's cell lies outside
    // the map.
    int32_t cost = 0;
    GridPoint approach{-1, -1};  // (-1, -1) unless an approach cell was needed
};

// The cost of a path for the mover between its cell (gx, gy) and (sx, sy),
// searched from (sx, sy) toward the mover: the mover's own cell is paid for,
// (sx, sy) is not. When the per-step limit leaves no path, the path leads
// through the cell of the mover's region nearest to (sx, sy), which comes
// back as the approach cell. A mover standing on impassable land has no
// region: it gets cost 999998 and no approach cell (a trace line says so).
PathCost CalcPathCost(const StageBoard& board, const Mover& mover, bool noStepLimit, int32_t gx,
                      int32_t gy, int32_t sx, int32_t sy, PathGrids& grids);

// path := for every cell the cost of the cheapest path from the goal
// (gx, gy) to it (land costs of the cells entered, the goal's not counted):
// 0 at the goal, 1000000 where no path leads. Nothing happens when the
// mover's cell (ux, uy) lies outside the map.
void CalcPathField(const StageBoard& board, const Mover& mover, bool noStepLimit, int32_t ux,
                   int32_t uy, int32_t gx, int32_t gy, std::vector<int32_t>& path);

// The stopping cell of the move range with the smallest path-field value
// toward the goal (the goal and its four neighbours count as 1), ties going
// to the cell whose offsets from the goal are closest to a diagonal, then to
// the first found by the walk from (ux, uy). Cells with a present unit other
// than the mover are crossed, never chosen, and the walk does not step from
// one into the goal. Nothing when no cell is better than 999999 or (ux, uy)
// lies outside the map.
std::optional<GridPoint> FindDestination(const StageBoard& board, const Mover& mover,
                                         const std::vector<int32_t>& moveGrid,
                                         const std::vector<int32_t>& pathField, int32_t ux,
                                         int32_t uy, int32_t gx, int32_t gy);
