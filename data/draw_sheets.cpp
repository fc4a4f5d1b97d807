/*
 * Copies picture cells from the numbered sheets, skipping a cell whose top left corner lies off
 * its sheet.
 */
#include "data/draw_sheets.h"

#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"

void BlitCell(SurfaceData& dst, int32_t x, int32_t y, int32_t sheet, int64_t sx, int64_t sy,
              int32_t w, int32_t h) {
    SurfaceData& src = Surfaces[sheet];
    if (sx < 0 || sy < 0 || sx >= src.nWidth || sy >= src.nHeight) return;
    DDBlt(dst, x, y, w, h, src, static_cast<int32_t>(sx), static_cast<int32_t>(sy), 1);
}

void DrawSymbolIcon(SurfaceData& dst, int32_t x, int32_t y, int32_t icon) {
    // Widened before multiplying: icon 200000000 gives 3200000000, which int32_t cannot hold.
    BlitCell(dst, x, y, SURFACE_SYMBOL, int64_t{icon} * 16, 0, 16, 16);
}
