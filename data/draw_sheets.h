#pragma once
// The pictures and colours that the game data draws with: numbers of the
// game's surface table and of the palette, and the blits of whole cells.

#include <cstdint>

struct SurfaceData;

enum DrawSurface {
    SURFACE_SYMBOL = 5,      // 16 x 16 icons in one row
    SURFACE_ACCESSORY = 6,   // cursors, the leader and empty-equipment icons
    SURFACE_CHARACTER = 7,   // faces and battle sprites, 48 x 48 cells
    SURFACE_MAP_CHARA = 13,  // map sprites, 32 x 32 cells; 14 the second sheet
};

// The line under a window's title row.
constexpr uint32_t PAL_TITLE_LINE = 189;

// The cell of w x h at (sx, sy) of surface sheet, colour-keyed, at (x, y).
// Cell positions come from data (picture and icon numbers of any size): they
// are taken wide and a cell that lies off the sheet draws nothing.
void BlitCell(SurfaceData& dst, int32_t x, int32_t y, int32_t sheet, int64_t sx, int64_t sy,
              int32_t w, int32_t h);
// Icon n of the symbol sheet.
void DrawSymbolIcon(SurfaceData& dst, int32_t x, int32_t y, int32_t icon);
