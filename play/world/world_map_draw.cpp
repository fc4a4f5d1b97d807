// The world map's pictures: the map rendered into surface 22 (clear colour,
// back image, terrain chips, place icons) and, each frame, that surface, the
// avatar and the prompt windows.
#include <algorithm>

#include "data/globals.h"
#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"
#include "engine/input/globals.h"
#include "platform/sjis.h"
#include "play/world/world_map_scene.h"
#include "play/world/world_surfaces.h"

namespace {

constexpr int32_t kCell = 32;
constexpr int32_t kViewColumns = 20, kViewRows = 15;
constexpr int32_t kChipsPerRow = 5;
constexpr int32_t kCentred = 10000;
constexpr int32_t kPromptX = 80, kPromptY = 272;

// The avatar's first picture on the accessory sheet by facing (down, up,
// left, right); the second walk picture lies 32 pixels to the right.
struct SheetPoint {
    int32_t x, y;
};
// Indexed by m_nFacing, so the order must stay down, up, left, right.
constexpr SheetPoint kAvatarPictures[] = {{0, 128}, {64, 128}, {64, 160}, {0, 160}};
constexpr int32_t kWalkCycle = 80, kSecondPictureAfter = 40;

}  // namespace

// Copies the ready-made map surface and puts the avatar over it; the map is rendered again here
// only after a loss.
void WorldMapScene::Draw() {
    SurfaceData& map = Surfaces.At(SURF_WORLD_MAP);
    // A device loss leaves the surface blank.
    if (map.bLost) {
        map.bLost = 0;
        RenderMap(map);
    }
    DDBlt(BackBuffer, 0, 0, 640, 480, map, 0, 0, 0);
    DrawAvatar();
}

// Draws back to front: each layer covers the one before, so the order matters. The view position
// is then kept as the one this surface shows.
void WorldMapScene::RenderMap(SurfaceData& dst) {
    RenderBackground(dst);
    RenderTerrain(dst);
    RenderPlaces(dst);
    m_nRenderedViewX = m_nViewX;
    m_nRenderedViewY = m_nViewY;
}

// The view may start left of or above the map. A view x of -2 puts the image 64 pixels to the
// right and reads it from 0; a view x of 3 puts it at 0 and reads from 96. The colour filled in
// first shows wherever the image does not reach.
void WorldMapScene::RenderBackground(SurfaceData& dst) const {
    DDFillRect(dst, 0, 0, 640, 480, static_cast<uint32_t>(WorldMap.m_nBackColor));
    if (!WorldMap.m_bBackImage) return;
    DDBlt(dst, std::max(-m_nViewX, 0) * kCell, std::max(-m_nViewY, 0) * kCell, 640, 480,
          Surfaces.At(SURF_WORLD_BACK), std::max(m_nViewX, 0) * kCell,
          std::max(m_nViewY, 0) * kCell, 0);
}

void WorldMapScene::RenderTerrain(SurfaceData& dst) const {
    SpriteBatchScope batch(0);
    SurfaceData& chips = Surfaces.At(SURF_WORLD_CHIP);
    for (int32_t row = 0; row < kViewRows; ++row) {
        const int32_t y = m_nViewY + row;
        // The view can reach beyond the map's edges; cells out there are skipped before the cell
        // array is indexed, and keep the background.
        if (y < 0 || y >= WorldMap.m_nHeight) continue;
        for (int32_t col = 0; col < kViewColumns; ++col) {
            const int32_t x = m_nViewX + col;
            if (x < 0 || x >= WorldMap.m_nWidth) continue;
            const int32_t terrain = WorldMap.m_vecCell[WorldCellIndex(WorldMap, x, y)];
            // The cell gives a terrain, the terrain its chip, and the chip its square on a sheet
            // of five columns: chip 7 lies in column 2, row 1, at (64, 32).
            const int32_t chip = WorldMap.m_vecTerrain[terrain].m_nChip;
            DDBlt(dst, col * kCell, row * kCell, kCell, kCell, chips, (chip % kChipsPerRow) * kCell,
                  (chip / kChipsPerRow) * kCell, 1);
        }
    }
}

void WorldMapScene::RenderPlaces(SurfaceData& dst) const {
    SpriteBatchScope batch(0);
    SurfaceData& icons = Surfaces.At(SURF_WORLD_EVENT);
    for (int32_t i = 0; i < WorldMap.m_vecPlace.Size(); ++i) {
        const WorldPlace& place = WorldMap.m_vecPlace[i];
        const int32_t link = FindActiveLocation(WorldMap, Play, i);
        // A place without an active link gets no icon, and the negative index must not reach
        // m_vecLink.
        if (link < 0) continue;
        const WorldLink& active = place.m_vecLink[link];
        // The icon number picks the row of the sheet and the cleared state the column: icon 3 is
        // read from (0, 96), or from (32, 96) once cleared.
        DDBlt(dst, (place.m_nX - m_nViewX) * kCell, (place.m_nY - m_nViewY) * kCell, kCell, kCell,
              icons, IsLocationCleared(Play, &active) ? kCell : 0, active.m_nIcon * kCell, 1);
    }
}

void WorldMapScene::DrawAvatar() {
    // Counted in frames whatever the frame rate, as the original walks.
    ++m_nWalkCounter;
    // Chosen before the counter wraps, so frame 80 still shows the second picture: counts 1 to 40
    // show the first, 41 to 80 the second, 40 frames each.
    const bool second = m_nWalkCounter > kSecondPictureAfter;
    if (m_nWalkCounter >= kWalkCycle) m_nWalkCounter = 0;
    // A facing outside 0 to 3 falls back to the first entry, down.
    const SheetPoint& p = kAvatarPictures[m_nFacing >= 0 && m_nFacing < 4 ? m_nFacing : 0];
    DDBlt(BackBuffer, kAvatarX, kAvatarY, kCell, kCell, Surfaces.At(SURF_ACCESSORY),
          p.x + (second ? kCell : 0), p.y, 1);
}

// The stage name is read from the global Stage, which must already hold the stage being offered.
// The cursor is drawn where MenuCursor stands; moving it is left to the caller.
void WorldMapScene::DrawPrompt() const {
    Fonts[0].PrintfInFrame(BackBuffer, kPromptX, kPromptY, 480, 48,
                           sjis::SJ("%s\n このステージにいどむ\n やっぱりやめる\n").c_str(),
                           Stage.m_strName.c_str());
    const CursorEntry& c = MenuCursor.Current();
    DDBlt(BackBuffer, c.m_nX, c.m_nY, 16, 16, Surfaces.At(SURF_ACCESSORY), 64, 0, 1);
}

void WorldMapScene::DrawNoLeader() const {
    Fonts[0].DrawStringInFrame(BackBuffer, kCentred, kCentred, 0, 0,
                               sjis::SJ("リーダーがいません！"), 0);
}
