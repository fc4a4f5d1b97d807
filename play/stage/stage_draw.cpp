// The pictures of the stage: the map with its chips, event graphics and
// units, the blinking overlays, the menus, the conditions window, the
// cursors, the status panel and the land window. Everything goes to the
// back buffer; a surface that did not load draws nothing.

#include <algorithm>

#include "data/globals.h"
#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_frame.h"
#include "engine/draw/font.h"
#include "engine/input/globals.h"
#include "engine/util/game_math.h"
#include "platform/sjis.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_scene.h"
#include "play/stage/stage_texts.h"

using namespace stage_layout;

namespace {

SurfaceData& Sheet(int32_t n) { return Surfaces.At(n); }

// A blink counter counts calls: the second picture shows above on frames'
// worth of calls, and the counter restarts once it reaches period (both
// counted at 60 frames per second).
int32_t Blink(int32_t& counter, int32_t on, int32_t period) {
    // With scale 1, on 30 and period 60, calls 1 to 30 show the first picture and calls 31 to 60
    // the second; with scale 0.5 the halves are 15 calls each. Each overlay needs its own counter,
    // since two calls a frame on one counter would double its speed.
    ++counter;
    const double scale = SceneMgr.m_dFpsScale;
    const int32_t offset = counter > scale * on ? kCell : 0;
    if (counter >= scale * period) counter = 0;
    return offset;
}

bool InsideStage(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight;
}

void Frame(int32_t x, int32_t y, int32_t w, int32_t h) {
    DDDrawFrame(BackBuffer, x, y, w, h, Sheet(SURF_WINDOW), kFrameBorder, kFrameColour);
}

}  // namespace

void StageScene::DrawMap() {
    // The fill wipes the last frame and stays visible where the view reaches past the map, since
    // DrawTiles skips those cells. Chips come before event graphics because later pictures cover
    // earlier ones.
    DDFillRect(BackBuffer, 0, 0, 640, 480, kFillColour);
    DrawTiles();
    DrawEventGraphics();
}

void StageScene::DrawTiles() {
    SpriteBatchScope batch(0);
    for (int32_t r = 0; r < kViewRows; ++r) {
        for (int32_t c = 0; c < kViewColumns; ++c) {
            const int32_t x = m_nViewX + c, y = m_nViewY + r;
            if (!InsideStage(x, y)) continue;
            const int32_t chip = vecLand[GetCellLand(x, y)].m_nChip;
            // The sheet has eight chips to a row: chip 19 is at column 3, row 2.
            DDBlt(BackBuffer, c * kCell, r * kCell, kCell, kCell, Sheet(SURF_MAPCHIP),
                  wrap::Mul(wrap::Mod(chip, 8), kCell), wrap::Mul(wrap::Div(chip, 8), kCell), 0);
        }
    }
}

void StageScene::DrawUnits() {
    SpriteBatchScope batch(0);
    for (int32_t r = 0; r < kViewRows; ++r) {
        for (int32_t c = 0; c < kViewColumns; ++c) {
            const int32_t x = m_nViewX + c, y = m_nViewY + r;
            if (!InsideStage(x, y)) continue;
            const Unit* u = GetUnitAt(x, y);
            if (IsUnitPresent(u)) u->DrawOnMap(BackBuffer, c * kCell, r * kCell, 0);
        }
    }
}

void StageScene::DrawEventGraphics() {
    // Taken once before the loop, so that all events blink together; the counter advances with
    // each DrawMap call, whether or not an event is in view.
    const int32_t offset = Blink(m_nEventBlink, 30, 60);
    SpriteBatchScope batch(0);
    for (const MapEvent& ev : Stage.m_vecMapEvent) {
        const int32_t c = ev.m_nX - m_nViewX, r = ev.m_nY - m_nViewY;
        if (!InsideStage(ev.m_nX, ev.m_nY) || c < 0 || r < 0 || c >= kViewColumns || r >= kViewRows)
            continue;
        const EventPage* page = GetActivePage(ev);
        if (!page) continue;
        const int32_t g = page->m_nGraphic;
        // Graphics run down the sheet, 15 to a column, with columns 64 pixels apart: graphic 17 is
        // at x 64, row 2. The blink offset shifts x to the second picture.
        DDBlt(BackBuffer, c * kCell, r * kCell, kCell, kCell, Sheet(SURF_EVENT),
              wrap::Add(offset, wrap::Mul(wrap::Div(g, 15), 64)), wrap::Mul(wrap::Mod(g, 15), kCell), 1);
    }
}

// Handles input as well as drawing: the button flips a setting in Play, which outlasts the current
// state. Two calls in one frame with the same pad would flip it twice and cancel out.
void StageScene::DrawLandInfo(const PadState& pad) {
    if (pad.m_wButtons & 8) {
        PlaySe(SE_DECIDE);
        Play.m_bLandInfo = Play.m_bLandInfo ? 0 : 1;
    }
    if (!Play.m_bLandInfo) return;
    vecLand[GetCellLandAtCursor(MenuCursor)].DrawInfo(BackBuffer, kLandInfo.x, kLandInfo.y, true);
}

void StageScene::DrawRangeGrid(const std::vector<int32_t>& grid) {
    // Range and position overlays share their picture and timing but not their counter, so each
    // keeps its own rhythm.
    const int32_t offset = Blink(m_nRangeBlink, 20, 40);
    SpriteBatchScope batch(0);
    for (int32_t r = 0; r < kViewRows; ++r) {
        for (int32_t c = 0; c < kViewColumns; ++c) {
            const int32_t x = m_nViewX + c, y = m_nViewY + r;
            // InsideStage goes first so that only cells of the map are looked up in the grid.
            if (!InsideStage(x, y) || !IsInGrid(grid, x, y)) continue;
            DDBlt(BackBuffer, c * kCell, r * kCell, kCell, kCell, Sheet(SURF_ACCESSORY),
                  kOverlay.x + offset, kOverlay.y, 1);
        }
    }
}

void StageScene::DrawPositionOverlay(const CheckedVector<GridPoint>& points) {
    const int32_t offset = Blink(m_nPositionBlink, 20, 40);
    SpriteBatchScope batch(0);
    for (const GridPoint& p : points) {
        // Works from the points, not from the view's cells: with the view starting at column 10, a
        // point at x 13 lands in column 3.
        DDBlt(BackBuffer, wrap::Mul(wrap::Sub(p.x, m_nViewX), kCell),
              wrap::Mul(wrap::Sub(p.y, m_nViewY), kCell), kCell, kCell, Sheet(SURF_ACCESSORY),
              kOverlay.x + offset, kOverlay.y, 1);
    }
}

void StageScene::DrawMapWithSquares(const PosGroup* squares) {
    DrawMap();
    // Squares go under the units, whereas the enemy phase calls DrawRangeGrid after DrawUnits and
    // so lays its overlay over them.
    if (squares) DrawPositionOverlay(squares->m_vecPoint);
    DrawUnits();
}

void StageScene::DrawDeployMenu() {
    Frame(kPrepMenu.x, kPrepMenu.y, 144, m_nPrepCount * 16);
    for (int32_t i = 0; i < m_nPrepCount; ++i)
        Fonts[0].DrawString(BackBuffer, kPrepMenu.x + 16, kPrepMenu.y + i * 16, PrepMenuName(m_anPrepIds[i]));
}

void StageScene::DrawUnitCommandMenu() {
    const int32_t n = static_cast<int32_t>(m_vecUnitCmds.size());
    Frame(kUnitMenu.x, kUnitMenu.y, 80, n * 16);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = m_vecUnitCmds[static_cast<size_t>(i)];
        // Command 0 takes its text from the scene instead of the menu's name table.
        const std::string& name = id == 0 ? m_strSpecialCommand : UnitMenuName(id);
        Fonts[0].DrawString(BackBuffer, kUnitMenu.x + 16, kUnitMenu.y + i * 16, name);
    }
}

void StageScene::DrawMapMenu() {
    Frame(kMapMenu.x, kMapMenu.y, 144, m_nMapMenuCount * 16);
    for (int32_t i = 0; i < m_nMapMenuCount; ++i)
        Fonts[0].DrawString(BackBuffer, kMapMenu.x + 16, kMapMenu.y + i * 16, MapMenuName(m_anMapMenuIds[i]));
}

void StageScene::DrawConditions() {
    const int32_t x0 = kConditions.x, y0 = kConditions.y;
    Frame(x0, y0, 496, 336);
    Font& font = Fonts[0];
    font.Printf(BackBuffer, x0, y0, sjis::SJ("げんざい　%dターンめ").c_str(), m_nTurn);
    const CheckedVector<StageCondition>* lists[3] = {&Stage.m_vecWinCond, &Stage.m_vecLoseCond,
                                                     &Stage.m_vecOtherCond};
    const char* headings[3] = {"＜しょうりじょうけん＞", "＜はいぼくじょうけん＞", "＜そのた＞"};
    // Each heading, four rows of 16 pixels under it, the next heading 32
    // pixels below the last row.
    int32_t y = y0 + 32;
    for (int k = 0; k < 3; ++k) {
        font.Printf(BackBuffer, x0 + 16, y, "%s", sjis::SJ(headings[k]).c_str());
        for (int32_t i = 0; i < 4; ++i) {
            // Must match the rows of BuildConditionRows, as the hand's y is worked out from those:
            // list 1, entry 2 is row 9, and y0 + 32 + 9 * 16 equals y0 + 128 + 16 + 32.
            const int32_t row = y + 16 + i * 16;
            // The text is passed as an argument, so a percent sign in it is printed and not read
            // as a format.
            if (i < lists[k]->Size() && !(*lists[k])[i].m_strText.empty())
                font.Printf(BackBuffer, x0 + 16, row, "%s", (*lists[k])[i].m_strText.c_str());
        }
        y += 4 * 16 + 32;
    }
    // Three blocks of 96 pixels put this line at y0 + 320, the last 16 pixels of the 336-pixel
    // frame.
    font.Printf(BackBuffer, x0, y, "%s", sjis::SJ("※Ｚキーでターゲットやもくてきちをひょうじ").c_str());
}

void StageScene::DrawHand(int32_t x, int32_t y, bool active) {
    const Point from = active ? kHand : kInactiveHand;
    DDBlt(BackBuffer, x, y, 16, 16, Sheet(SURF_ACCESSORY), from.x, from.y, 1);
}

void StageScene::DrawHandAtCursor() {
    const CursorEntry& c = MenuCursor.Current();
    DrawHand(c.m_nX, c.m_nY);
}

void StageScene::DrawMapCursor() {
    const CursorEntry& c = MenuCursor.Current();
    // The entry holds pixels of the back buffer, not map cells, so neither the view nor kCell
    // enters its position.
    DDBlt(BackBuffer, c.m_nX, c.m_nY, kCell, kCell, Sheet(SURF_ACCESSORY), kMapCursorFrame.x,
          kMapCursorFrame.y, 1);
}

void StageScene::DrawStatusOf(const Unit* u) {
    if (u) u->DrawStatus(BackBuffer, kStatus.x, kStatus.y, false);
}

void StageScene::DrawCentredChoice(const char* utf8Text) {
    Fonts[0].DrawStringInFrame(BackBuffer, kCentred, kChoiceY, 0, 0, sjis::SJ(utf8Text), 16);
}

void StageScene::DrawCursorAndPanels(const Unit* u, const PadState& pad) {
    DrawMapCursor();
    DrawStatusOf(u);
    DrawLandInfo(pad);
}
