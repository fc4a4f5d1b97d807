/*
 * Translates between the grid's cells and the flat party pool, and draws the grid and the money
 * window. A slot of class 0 counts as free in the lookup, the leader search and the drawing alike,
 * so the pool may have gaps and members keep their cells.
 */
#include "play/party_grid.h"

#include "data/globals.h"
#include "engine/draw/batch.h"
#include "engine/draw/font.h"
#include "engine/util/format.h"
#include "engine/util/text.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kCell = 32;

}  // namespace

// Column 3 of row 2 is slot 19.
int32_t PartyGridIndex(const CursorEntry& cursor) {
    return cursor.m_nCol + cursor.m_nRow * PARTY_GRID_COLUMNS;
}

FriendUnit* GetPartyUnitAtCursor(const CursorEntry& cursor) {
    // The index is not tested here, so the cursor must stand on a cell that has a slot.
    FriendUnit& unit = vecParty[PartyGridIndex(cursor)];
    return unit.m_nClass != 0 ? &unit : nullptr;
}

// A free slot may still carry the leader flag of a member that fell: the
// class is tested first.
int32_t FindLeaderIndex() {
    for (int32_t i = 0; i < vecParty.Size(); ++i)
        if (vecParty[i].m_nClass != 0 && vecParty[i].m_bLeader) return i;
    return -1;
}

void DrawPartyGrid(SurfaceData& dst, int32_t x, int32_t y, int32_t flag) {
    Fonts[0].DrawFrame(dst, x, y, PARTY_GRID_COLUMNS * kCell, PARTY_GRID_COLUMNS * kCell);
    SpriteBatchScope batch(0);
    for (int32_t i = 0; i < PARTY_SLOTS && i < vecParty.Size(); ++i) {
        const FriendUnit& unit = vecParty[i];
        if (unit.m_nClass == 0) continue;
        // Slot 19 is drawn at x + 96, y + 64.
        unit.DrawOnMap(dst, x + kCell * (i % PARTY_GRID_COLUMNS),
                       y + kCell * (i / PARTY_GRID_COLUMNS), flag);
    }
}

void DrawMoney(SurfaceData& dst, int32_t x, int32_t y) {
    std::string text;
    Format(text, sjis::SJ("おかね %dS").c_str(), Play.m_nMoney);
    if (SysData.m_bScout) {
        std::string scout;
        Format(scout, sjis::SJ("  スカウト %dP").c_str(), Play.m_nScout);
        text += scout;
    }
    Font& font = Fonts[0];
    // The text is completed first, because the frame's width depends on its length, scout part
    // included.
    font.DrawFrame(dst, x, y, CountTextChars(text) * 16, 16);
    font.DrawString(dst, x, y, text);
}
