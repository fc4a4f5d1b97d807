// Map sprites of party members and enemies.
#include "data/draw_sheets.h"
#include "data/enemy_unit.h"
#include "data/globals.h"

namespace {

// The leader icon of the accessory sheet.
constexpr int32_t kLeaderIconX = 64;
constexpr int32_t kLeaderIconY = 16;

}  // namespace

void Unit::DrawMapSprite(SurfaceData& dst, int32_t x, int32_t y, bool bSecondSheet,
                         int32_t side) const {
    const int64_t g = vecClass[m_nClass].m_nGraphic;
    const int32_t sheet = SURFACE_MAP_CHARA + (bSecondSheet ? 1 : 0);
    BlitCell(dst, x, y, sheet, g / 15 * 64 + (side == SIDE_ENEMY ? 32 : 0), g % 15 * 32, 32, 32);
    if (m_bLeader) BlitCell(dst, x + 16, y, SURFACE_ACCESSORY, kLeaderIconX, kLeaderIconY, 16, 16);
}

// The flags are tested for non-zero rather than added to the sheet number: a
// save file may hold other values than 1 in them.
void FriendUnit::DrawOnMap(SurfaceData& dst, int32_t x, int32_t y, int32_t flag) const {
    if (m_nClass == 0 || m_bFallen) return;
    DrawMapSprite(dst, x, y, (flag ? m_bOnMap : m_bActed) != 0, SIDE_PARTY);
}

void EnemyUnit::DrawOnMap(SurfaceData& dst, int32_t x, int32_t y, int32_t) const {
    if (m_nClass == 0 || m_bFallen) return;
    DrawMapSprite(dst, x, y, m_bActed != 0, SIDE_ENEMY);
}
