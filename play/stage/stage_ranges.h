#pragma once
// The ranges of a unit on the map and the nearest free cell.
//
// Grids have one int per cell of the board (StageBoard::Cells). A range
// whose start lies outside the map leaves its grid as it was; otherwise the
// grid is zeroed first (and sized to the board when it is not).
//
// - Move grid: 0 unreachable, v >= 1 reachable with v - 1 move points left
//   (the most any path leaves). Cells with a present unit of the other side
//   block; the mover's own side can be crossed.
// - Attack grid: 1 on every cell next to a cell the unit could stop on.
// - Reach grid: 2 on the cell, 1 on its neighbours inside the map.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/stage_parts.h"
#include "play/stage/stage_board.h"

void CalcMoveRange(const StageBoard& board, const Mover& mover, int32_t x, int32_t y,
                   std::vector<int32_t>& grid);
// From the move grid of the same unit and start: every cell within the
// class's move points of the start through the move range (a step costs 1
// here) where the unit could stop (no present unit, or the unit itself)
// marks its four neighbours.
void CalcAttackRange(const StageBoard& board, const Mover& mover, int32_t x, int32_t y,
                     const std::vector<int32_t>& moveGrid, std::vector<int32_t>& grid);
// With keepCentre false the centre is 0 again. Always 1 (0 only when the
// start lies outside the map and nothing was done).
int CalcReach(const StageBoard& board, int32_t x, int32_t y, bool keepCentre,
              std::vector<int32_t>& grid);

// The cell a unit put on (x, y) goes to when a unit pointer is there already:
// the cell nearest in steps that holds no present unit (land and units do not
// block the search), ties going to the first that the depth-first order
// reaches with that distance. The start itself qualifies when what stands
// there is not present. Nothing when (x, y) lies outside the map or every
// cell holds a present unit. freeGrid holds the search's values.
std::optional<GridPoint> FindNearestFreeCell(const StageBoard& board, int32_t x, int32_t y,
                                             std::vector<int32_t>& freeGrid);
