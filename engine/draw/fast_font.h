#pragma once
// FastFont: a glyph cache of one font under "DirectDraw". Rendering a glyph
// is slow next to a keyed blit, so the two small fonts keep pictures of their
// glyphs, one cell of spacing X by spacing Y each, and blit characters from
// them instead of rendering them every frame.
//
// - The half-width cache (kind 0) is a 16 x 16 grid in which cell n holds
//   the glyph of byte n alone; cells of bytes that are no character on their
//   own (lead bytes, undefined bytes, control codes) stay transparent.
// - The full-width cache (kind 1) fills its cells in order of first use;
//   glyph k sits in cell k. Once every cell is taken, further characters are
//   drawn by their font without the cache.
// - The font renders the cells (it owns the rasteriser and the colour); the
//   cache only keeps the picture and the list of what it holds.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/draw/surface.h"

class Font;

// One cached double-byte character.
struct FontGlyph {
    uint8_t cbLead = 0;
    uint8_t cbTrail = 0;
    int32_t nCell = 0;
    int32_t nX = 0;  // its cell in the cache picture
    int32_t nY = 0;
};

class FastFont {
public:
    static constexpr int32_t kHalf = 0;
    static constexpr int32_t kFull = 1;

    // Creates the cache picture (columns x cell width by rows x cell height,
    // with colour key). False when the surface cannot be made.
    bool Create(int32_t kind, int32_t cellWidth, int32_t cellHeight, int32_t columns, int32_t rows);
    void Release();

    // Takes the next free cell for the two bytes: its index, or -1 when the
    // cache is full.
    int32_t AddGlyph(std::string_view twoBytes);
    // The first cell holding the two bytes, or -1.
    int32_t FindGlyph(std::string_view twoBytes) const;

    // Blits cell byte of the half-width cache to (x, y) of dst.
    void DrawHalf(SurfaceData& dst, int32_t x, int32_t y, uint8_t byte);
    // Blits the cell of the character to (x, y) of dst, rendering it through
    // font into a new cell first when it is not cached yet. False (nothing
    // drawn) when it is not cached and the cache is full.
    bool DrawFull(SurfaceData& dst, int32_t x, int32_t y, std::string_view twoBytes, Font& font);

    // Empties the picture to its transparent colour.
    void ClearPicture();
    // The cell's top-left in the picture.
    int32_t CellX(int32_t cell) const {
        return m_nColumns > 0 ? (cell % m_nColumns) * m_nCellWidth : 0;
    }
    int32_t CellY(int32_t cell) const {
        return m_nColumns > 0 ? (cell / m_nColumns) * m_nCellHeight : 0;
    }

    int32_t m_nKind = kHalf;
    int32_t m_nCellWidth = 0;
    int32_t m_nCellHeight = 0;
    int32_t m_nColumns = 0;
    int32_t m_nRows = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nCount = 0;
    SurfaceData m_Cache;
    std::vector<FontGlyph> m_vecGlyphs;

private:
    void BlitCell(SurfaceData& dst, int32_t x, int32_t y, int32_t cellX, int32_t cellY);
};
