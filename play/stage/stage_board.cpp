/*
 * Builds the board the map rules search: Reset sizes all three grids alike, LoadBoardLands fills
 * in costs and barriers, and LoadBoardUnits adds the units. The lands must come first, because the
 * Reset inside that call also empties the unit grid. IsUnitPresent filters what LoadBoardUnits
 * copies, so absent units leave their cell null.
 */
#include "play/stage/stage_board.h"

#include <algorithm>

#include "data/globals.h"

size_t GridCells(int32_t width, int32_t height, int32_t shift) {
    if (width < 1 || height < 1) return 1;
    const int32_t s = std::clamp(shift, 0, 31);
    // The last row counts only its width: 20 by 15 with shift 5 gives 14 * 32 + 20 = 468.
    return (static_cast<size_t>(height - 1) << s) + static_cast<size_t>(width);
}

void StageBoard::Reset(int32_t w, int32_t h, int32_t s) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    shift = std::clamp(s, 0, 31);
    const size_t cells = GridCells(width, height, shift);
    cost.assign(cells, 1);
    impassable.assign(cells, 0);
    unit.assign(cells, nullptr);
}

Mover MoverOf(const Unit& u) {
    const ClassData& cls = vecClass[u.m_nClass];
    Mover m;
    m.unit = &u;
    m.side = u.m_nSide;
    m.move = cls.m_nMove;
    m.flat = cls.m_bFlatMove != 0;
    return m;
}

bool IsUnitPresent(const Unit* u, const CheckedVector<int32_t>& groupOn) {
    if (!u || !u->m_bOnMap || u->m_bFallen) return false;
    // The group is looked up for enemies alone, so a party member's m_nGroup is not used as an
    // index.
    return u->m_nSide != SIDE_ENEMY || groupOn[u->m_nGroup] != 0;
}

void LoadBoardLands(StageBoard& board, const StageData& stage) {
    board.Reset(stage.m_nWidth, stage.m_nHeight, stage.m_nShift);
    for (int32_t y = 0; y < board.height; ++y) {
        for (int32_t x = 0; x < board.width; ++x) {
            const size_t i = static_cast<size_t>(board.Index(x, y));
            // A cell beyond the stage's cell list counts as land 0.
            const int32_t land = i < stage.m_vecCell.size() ? stage.m_vecCell[static_cast<long long>(i)] : 0;
            const LandData& data = vecLand[land];
            board.cost[i] = std::max(data.m_nMoveCost, 1);
            board.impassable[i] = data.m_bImpassable ? 1 : 0;
        }
    }
}

void LoadBoardUnits(StageBoard& board, const std::vector<Unit*>& occupancy,
                    const CheckedVector<int32_t>& groupOn) {
    const size_t n = std::min(board.unit.size(), occupancy.size());
    std::fill(board.unit.begin(), board.unit.end(), nullptr);
    for (size_t i = 0; i < n; ++i) {
        if (IsUnitPresent(occupancy[i], groupOn)) board.unit[i] = occupancy[i];
    }
}
