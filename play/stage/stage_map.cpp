// The map side of the stage: the view and the map cursor, who stands where,
// deployment and placement, the ranges of a unit, the unit command menu and
// the enemy's action.

#include <algorithm>

#include "data/globals.h"
#include "engine/input/globals.h"
#include "play/play_sound.h"
#include "play/stage/map_ai.h"
#include "play/stage/map_heal.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_ranges.h"
#include "play/stage/stage_scene.h"

using namespace stage_layout;

// --- view and cursor ---

void StageScene::SetViewFromCursor(const CursorEntry& entry) {
    // The view follows the cursor so that the cursor stays on view cell (9, 7): cell (12, 10)
    // gives the origin (3, 3). Nothing is clamped, so cell (0, 0) gives (-9, -7) and the view
    // reaches past the map.
    m_nViewX = entry.m_nCol - kCursorColumn;
    m_nViewY = entry.m_nRow - kCursorRow;
}

// The inverse of SetViewFromCursor: the view stays and the cursor goes to its cell (9, 7), which
// is pixel (288, 224).
void StageScene::CursorToView() {
    CursorEntry& c = MenuCursor.Current();
    c.m_nCol = m_nViewX + kCursorColumn;
    c.m_nRow = m_nViewY + kCursorRow;
    c.m_nX = kCursorPixel.x;
    c.m_nY = kCursorPixel.y;
}

void StageScene::SetCursor(int32_t x, int32_t y) {
    CursorEntry& c = MenuCursor.Current();
    c.m_nCol = x;
    c.m_nRow = y;
    SetViewFromCursor(c);
    c.m_nX = kCursorPixel.x;
    c.m_nY = kCursorPixel.y;
}

bool StageScene::MoveCursor(const PadState& pad) {
    // The two axes are handled apart, so a diagonal moves both; left wins over right and up over
    // down. With step 3, column 2 goes left to max(-1, 0) = 0, and on a map 20 wide column 18 goes
    // right to min(21, 19) = 19.
    const int32_t step = (pad.m_wButtons & 4) ? 3 : 1;
    CursorEntry& c = MenuCursor.Current();
    const uint16_t dir = pad.m_wDirection;
    // A step of 3 near an edge stops at the edge.
    if (dir & PAD_LEFT) {
        if (c.m_nCol > 0) c.m_nCol = std::max(c.m_nCol - step, 0);
    } else if (dir & PAD_RIGHT) {
        if (c.m_nCol < Stage.m_nWidth - 1) c.m_nCol = std::min(c.m_nCol + step, Stage.m_nWidth - 1);
    }
    if (dir & PAD_UP) {
        if (c.m_nRow > 0) c.m_nRow = std::max(c.m_nRow - step, 0);
    } else if (dir & PAD_DOWN) {
        if (c.m_nRow < Stage.m_nHeight - 1) c.m_nRow = std::min(c.m_nRow + step, Stage.m_nHeight - 1);
    }
    SetViewFromCursor(c);
    c.m_nX = kCursorPixel.x;
    c.m_nY = kCursorPixel.y;
    // Tells whether a direction was held, not whether the cursor moved: pushing against an edge
    // still returns true.
    return (dir & (PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN)) != 0;
}

Unit* StageScene::GetUnitAtCursor() const {
    const CursorEntry& c = MenuCursor.Current();
    return GetUnitAt(c.m_nCol, c.m_nRow);
}

Unit* StageScene::GetUnitAt(int32_t x, int32_t y) const {
    // A negative index turns into a huge size_t, so the one comparison below covers both ends, and
    // an empty occupancy list gives null.
    const size_t c = static_cast<size_t>(CellIndex(x, y));
    return c < m_vecOccupancy.size() ? m_vecOccupancy[c] : nullptr;
}

// --- units ---

bool StageScene::IsUnitPresent(const Unit* u) const { return ::IsUnitPresent(u, m_vecGroupOn); }

bool StageScene::IsGroupOn(const Unit& u) const { return m_vecGroupOn[u.m_nGroup] != 0; }

bool StageScene::CanAct(const Unit* u) const {
    if (!IsUnitPresent(u) || u->m_bActed) return false;
    return m_bPlayerPhase ? u->m_nSide == SIDE_PARTY : u->m_nSide == SIDE_ENEMY;
}

bool StageScene::IsOpponent(const Unit* a, const Unit* b) const {
    // The test is one-sided: a must be present, while b need only be non-null.
    return IsUnitPresent(a) && b && a->m_nSide != b->m_nSide;
}

// --- occupancy ---

void StageScene::PutUnit(Unit& u, int32_t x, int32_t y) {
    // Writes the new cell without clearing the old one or looking at who stands there; MoveUnit
    // does both before it calls this. The coordinates are set before SyncHeldEvent runs.
    u.m_nX = x;
    u.m_nY = y;
    u.SyncHeldEvent();
    const size_t c = static_cast<size_t>(CellIndex(x, y));
    if (c < m_vecOccupancy.size()) m_vecOccupancy[c] = &u;
}

int StageScene::MoveUnit(Unit& u, int32_t x, int32_t y, const std::vector<int32_t>* grid) {
    // All refusals come before the first change, so a return of 0 leaves the unit and the map as
    // they were. A null grid lifts the range limit; otherwise the target's value must be at least
    // 1.
    const size_t to = static_cast<size_t>(CellIndex(x, y));
    if (to >= m_vecOccupancy.size()) return 0;
    if (grid && (to >= grid->size() || (*grid)[to] < 1)) return 0;
    if (m_vecOccupancy[to] && m_vecOccupancy[to] != &u) return 0;
    // Only the cell that holds u is cleared: another unit standing on u's
    // recorded cell stays on the map.
    const size_t from = static_cast<size_t>(CellIndex(u.m_nX, u.m_nY));
    if (from < m_vecOccupancy.size() && m_vecOccupancy[from] == &u) m_vecOccupancy[from] = nullptr;
    // Comes last because it overwrites the coordinates that the old cell was computed from. When u
    // moves to its own cell, this also restores the entry just cleared.
    PutUnit(u, x, y);
    return 1;
}

void StageScene::RemoveUnitFromMap(Unit& unit) {
    // Clears by pointer rather than by coordinates, so it works even if the unit's recorded cell
    // is out of step. Position and m_bOnMap stay untouched. The cast gives std::replace two values
    // of the same type.
    std::replace(m_vecOccupancy.begin(), m_vecOccupancy.end(), &unit, static_cast<Unit*>(nullptr));
}

int StageScene::UndeployUnit(Unit* u) {
    if (!u) return 0;
    // Unlike RemoveUnitFromMap, this also drops m_bOnMap, but not for a unit that is found on no
    // cell: that returns 0 and changes nothing.
    auto it = std::find(m_vecOccupancy.begin(), m_vecOccupancy.end(), u);
    if (it == m_vecOccupancy.end()) return 0;
    *it = nullptr;
    u->m_bOnMap = 0;
    return 1;
}

const PosGroup* StageScene::DeployGroup() const {
    const int32_t g = Stage.m_nDeployGroupLink;
    // With a link that names no group the result is null, IsDeploySquare then refuses every cell,
    // and so does DeployUnit.
    return Stage.m_vecPosGroup.InRange(g) ? &Stage.m_vecPosGroup[g] : nullptr;
}

bool StageScene::IsDeploySquare(int32_t x, int32_t y) const {
    const PosGroup* group = DeployGroup();
    return group && PointListHas(x, y, group->m_vecPoint);
}

int StageScene::DeployUnit(Unit* u, const GridPoint& point) {
    if (!IsDeploySquare(point.x, point.y)) return 0;
    const size_t c = static_cast<size_t>(CellIndexOfPoint(point));
    if (c >= m_vecOccupancy.size()) return 0;
    Unit* there = m_vecOccupancy[c];
    if (there && there->m_nSide == SIDE_ENEMY) return 0;
    // The unit on the square is taken off the map, not swapped to u's old square. If it is u
    // itself, this clears m_bOnMap, the second removal below is skipped, and u is put back on the
    // same cell.
    if (there) UndeployUnit(there);
    // A null u is a valid request to empty the square.
    if (!u) return 1;
    if (u->m_bOnMap) UndeployUnit(u);
    u->m_bOnMap = 1;
    u->m_nX = point.x;
    u->m_nY = point.y;
    m_vecOccupancy[c] = u;
    return 1;
}

int StageScene::DeployUnitAtCursor(Unit* u) {
    const CursorEntry& c = MenuCursor.Current();
    return DeployUnit(u, GridPoint{c.m_nCol, c.m_nRow});
}

int32_t StageScene::FindDeployedLeader() const {
    for (size_t i = 0; i < m_vecOccupancy.size(); ++i) {
        const Unit* u = m_vecOccupancy[i];
        // The result is a cell index in the occupancy list, not a unit index.
        if (u && u->m_nSide == SIDE_PARTY && u->m_bLeader) return static_cast<int32_t>(i);
    }
    return -1;
}

int StageScene::PlaceUnit(Unit& u, int32_t x, int32_t y) {
    // Checked here because PutUnit stores the coordinates before it tests the cell, so a point off
    // the map would end up in the unit.
    if (x < 0 || y < 0 || x >= Stage.m_nWidth || y >= Stage.m_nHeight) return 0;
    Unit* there = GetUnitAt(x, y);
    if (there == &u) return 1;
    if (there) {
        // An occupied cell sends u to the nearest free one; if there is none, u keeps its old
        // position and 0 comes back.
        const std::optional<GridPoint> free = FindNearestFreeCell(Board(), x, y, m_vecFreeGrid);
        if (!free) return 0;
        x = free->x;
        y = free->y;
    }
    PutUnit(u, x, y);
    return 1;
}

// --- ranges ---

StageBoard StageScene::Board() const {
    StageBoard board;
    // The board is a snapshot, loaded anew at each call, so a board kept across a MoveUnit would
    // still show the old positions.
    LoadBoardLands(board, Stage);
    LoadBoardUnits(board, m_vecOccupancy, m_vecGroupOn);
    return board;
}

void StageScene::CalcMoveRange(const Unit& u, int32_t x, int32_t y) {
    ::CalcMoveRange(Board(), MoverOf(u), x, y, m_vecMoveGrid);
}

void StageScene::CalcAttackRange(const Unit& u, int32_t x, int32_t y) {
    ::CalcAttackRange(Board(), MoverOf(u), x, y, m_vecMoveGrid, m_vecAttackGrid);
}

int StageScene::CalcReach(const Unit&, int32_t x, int32_t y, bool keepCentre) {
    return ::CalcReach(Board(), x, y, keepCentre, m_vecReachGrid);
}

bool StageScene::IsInGrid(const std::vector<int32_t>& grid, int32_t x, int32_t y) const {
    const size_t c = static_cast<size_t>(CellIndex(x, y));
    // A nonzero value counts as inside, while a cell past the grid's end counts as outside.
    return c < grid.size() && grid[c] != 0;
}

// --- actions ---

void StageScene::BuildUnitCommands(Unit& u) {
    // Starts from the first m_nUnitMenuCount ids and removes those that don't apply, which keeps
    // the menu's order.
    m_vecUnitCmds.assign(m_anUnitMenuIds.begin(), m_anUnitMenuIds.begin() + m_nUnitMenuCount);
    auto drop = [&](int32_t id) {
        m_vecUnitCmds.erase(std::remove(m_vecUnitCmds.begin(), m_vecUnitCmds.end(), id), m_vecUnitCmds.end());
    };
    // Also fills m_strSpecialCommand, or empties it when there is no offer, in which case id 0 is
    // dropped.
    if (!FindSpecialCommand(&u, m_strSpecialCommand)) drop(0);
    // A neighbour beyond the edge is clamped to u's own cell.
    bool enemyNext = false;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        // For u at column 0 the left neighbour is u itself, which is no enemy as long as u belongs
        // to the party, so the edge can't offer id 1 by mistake.
        const Unit* n = GetUnitAt(u.m_nX + dx, u.m_nY + dy);
        if (IsUnitPresent(n) && n->m_nSide == SIDE_ENEMY) enemyNext = true;
    }
    if (!enemyNext) drop(1);
}

Unit* StageScene::ChooseAiAction(EnemyUnit& enemy) {
    const StageBoard board = Board();
    // The grids are sized to this board before the search gets them. The context also takes the
    // stage's own move, attack and reach grids, so don't count on ranges computed earlier
    // surviving this call.
    m_AiGrids.Fit(board.Cells());
    MapAiContext ctx{board,         m_vecGroupOn,    m_vecAllies,     m_vecEnemies,
                     Stage.m_vecPosGroup, m_vecMoveGrid, m_vecAttackGrid, m_vecReachGrid,
                     m_AiGrids};
    ctx.noStepLimit = SysData.m_bPathNoStepLimit != 0;
    ctx.actionEstimate = SysData.m_adActionEstimate[0];
    const AiAction action = ::ChooseAiAction(ctx, enemy, m_nSkillRow);
    // The kind is kept for ExecuteAction, which must therefore run after this and before another
    // choice is made.
    m_nAiKind = action.kind;
    return action.target;
}

int StageScene::ExecuteAction(Unit& enemy, Unit* target) {
    switch (m_nAiKind) {
        case 1:
            // Nothing is fought here: the battle's members are filled and 1 is returned. This case
            // reads m_lpTarget and m_lpActingEnemy, not the parameters, so both must be set
            // beforehand. The land is that of the target's cell, or 0 without a target.
            m_lpBattleAlly = m_lpTarget;
            m_lpBattleEnemy = m_lpActingEnemy;
            m_nBattleLand = m_lpTarget ? GetCellLand(m_lpTarget->m_nX, m_lpTarget->m_nY) : 0;
            return 1;
        case 2:
            PlaySe(SE_HEAL);
            // A heal is carried out at once from the parameters and m_nSkillRow, and returns 0
            // since no battle follows.
            UseHealSkill(target, enemy, m_nSkillRow, m_vecGroupOn);
            return 0;
        default: return 0;
    }
}
