#pragma once
// What the map rules see of a stage: the geometry of its cells, what each
// land costs to enter and whether it can be entered at all, and the present
// unit standing on each cell. A board is built for one decision (a range, a
// placement, one enemy's choice) and the rules only read it, so they hold no
// scene state and can be tested on maps written as text.
//
// Cells are indexed as the stage indexes them: x + (y << shift), x and y
// clamped into the map. Every per-cell grid of the stage has GridCells()
// entries: enough for the last cell of the map, whatever the cell list of
// the file holds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/map_geometry.h"
#include "engine/util/checked_vector.h"

struct Unit;
class StageData;

// Entries of a per-cell grid of a map of that geometry: the rows at their
// stride up to the last cell (at least one entry).
size_t GridCells(int32_t width, int32_t height, int32_t shift);

struct StageBoard {
    int32_t width = 0;
    int32_t height = 0;
    int32_t shift = 0;
    std::vector<int32_t> cost;         // per cell: the land's move cost, at least 1
    std::vector<uint8_t> impassable;   // per cell: no unit may enter
    std::vector<const Unit*> unit;     // per cell: the present unit there, or null

    // width x height cells of cost 1, no units.
    void Reset(int32_t w, int32_t h, int32_t s);
    size_t Cells() const { return cost.size(); }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int32_t Index(int32_t x, int32_t y) const { return GridCellIndex(x, y, width, height, shift); }
    int32_t CostAt(int32_t x, int32_t y) const { return cost[static_cast<size_t>(Index(x, y))]; }
    bool BlockedAt(int32_t x, int32_t y) const { return impassable[static_cast<size_t>(Index(x, y))] != 0; }
    const Unit* UnitAt(int32_t x, int32_t y) const { return unit[static_cast<size_t>(Index(x, y))]; }
};

// A unit as the searches see it: its side and its class's movement.
struct Mover {
    const Unit* unit = nullptr;
    int32_t side = 0;
    int32_t move = 0;   // the class's move points
    bool flat = false;  // every step costs 1, whatever the land
};
// From the unit's class (Class.dat).
Mover MoverOf(const Unit& u);

// The presence rule every unit-at-a-cell test of the stage uses: the unit
// exists, is on the map, has not fallen and, for an enemy, the switch of its
// enemy group is on.
bool IsUnitPresent(const Unit* u, const CheckedVector<int32_t>& groupOn);

// The geometry and lands of the stage (Land.dat gives costs and the
// impassable flag), no units yet.
void LoadBoardLands(StageBoard& board, const StageData& stage);
// The present units of an occupancy grid (one entry per cell, as the stage
// keeps it).
void LoadBoardUnits(StageBoard& board, const std::vector<Unit*>& occupancy,
                    const CheckedVector<int32_t>& groupOn);
