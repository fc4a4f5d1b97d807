/*
 * Keeps rendered characters in a grid picture and draws them by keyed blits. Create must succeed
 * before anything is drawn; half-width cells are found by byte value, full-width ones through the
 * glyph list. DrawFull looks a character up and, on a miss, reserves a cell and has the font
 * render into it before the blit.
 */
#include "engine/draw/fast_font.h"

#include "engine/draw/blit.h"
#include "engine/draw/font.h"
#include "engine/draw/font_internal.h"
#include "engine/draw/surface_table.h"

bool FastFont::Create(int32_t kind, int32_t cellWidth, int32_t cellHeight, int32_t columns,
                      int32_t rows) {
    // Emptying the list and the count first keeps list position and cell number equal in the new
    // cache.
    Release();
    m_nKind = kind;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_nColumns = columns;
    m_nRows = rows;
    m_nCapacity = columns > 0 && rows > 0 ? columns * rows : 0;
    if (cellWidth <= 0 || cellHeight <= 0 || m_nCapacity == 0) return false;
    if (!DDCreateSurface(m_Cache, columns * cellWidth, rows * cellHeight, 1, 0)) return false;
    ClearPicture();
    return true;
}

void FastFont::Release() {
    DDReleaseSurfaceData(m_Cache);
    m_vecGlyphs.clear();
    m_nCount = 0;
}

// Reserves a cell without rendering it or looking for duplicates; callers search first and draw
// the glyph themselves. In a grid of 32 columns with 16 x 16 cells, cell 35 lies at (48, 16).
int32_t FastFont::AddGlyph(std::string_view twoBytes) {
    if (twoBytes.size() != 2 || m_nCount >= m_nCapacity) return -1;
    const int32_t cell = m_nCount;
    m_vecGlyphs.push_back(
        FontGlyph{uint8_t(twoBytes[0]), uint8_t(twoBytes[1]), cell, CellX(cell), CellY(cell)});
    ++m_nCount;
    return cell;
}

int32_t FastFont::FindGlyph(std::string_view twoBytes) const {
    if (twoBytes.size() != 2) return -1;
    const uint8_t lead = uint8_t(twoBytes[0]), trail = uint8_t(twoBytes[1]);
    for (const FontGlyph& g : m_vecGlyphs)
        if (g.cbLead == lead && g.cbTrail == trail) return g.nCell;
    return -1;
}

void FastFont::DrawHalf(SurfaceData& dst, int32_t x, int32_t y, uint8_t byte) {
    BlitCell(dst, x, y, CellX(byte), CellY(byte));
}

bool FastFont::DrawFull(SurfaceData& dst, int32_t x, int32_t y, std::string_view twoBytes,
                        Font& font) {
    int32_t cell = FindGlyph(twoBytes);
    if (cell < 0) {
        cell = AddGlyph(twoBytes);
        // Leaves the drawing to the caller, which still has the font at hand.
        if (cell < 0) return false;
        font.DrawGlyph(m_Cache, CellX(cell), CellY(cell), twoBytes);
    }
    BlitCell(dst, x, y, CellX(cell), CellY(cell));
    return true;
}

void FastFont::ClearPicture() {
    ClearToTransparent(m_Cache, 0, 0, m_Cache.nWidth, m_Cache.nHeight);
}

void FastFont::BlitCell(SurfaceData& dst, int32_t x, int32_t y, int32_t cellX, int32_t cellY) {
    DDBlt(dst, x, y, m_nCellWidth, m_nCellHeight, m_Cache, cellX, cellY, 1);
}
