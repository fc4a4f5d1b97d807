#pragma once
// Fonts under test: the drawing fixture's game folder plus a window frame
// picture (surface 2) and a symbol sheet (surface 5), the three fonts created
// as start-up creates them, and a reference that computes the expected
// pictures from the glyph masks of its own rasterisers and the cell grid.

#include <memory>

#include "engine/draw/font.h"
#include "platform/font/glyph_raster.h"
#include "tests/support/draw/draw_fixture.h"

const Sheet& WindowSheet();  // surface 2: 640 x 480, unkeyed, no transparent pixels
const Sheet& SymbolSheet();  // surface 5: icons in the first row, keyed

// How a mode shows palette number n: text, fills and sheet pixels of index
// n alike in the 32-bit, 8-bit and 16-bit DirectDraw modes.
uint32_t TextModeRgb(Mode mode, int32_t n);

class TextDrawTest : public DrawLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The layer in the mode with the palette, surfaces 2 and 5 and the
    // three fonts (fast by back end, font 0's icons on).
    bool StartText(Mode mode);
};

// The expected picture, built cell by cell.
class TextReference {
public:
    explicit TextReference(Mode mode);

    void Clear(int32_t pal);
    // The glyph of a code point in the cell at (x, y) of a font whose glyphs
    // are height pixels high, in palette colour pal.
    void Glyph(int32_t x, int32_t y, char32_t codePoint, bool halfWidth, int32_t cell,
               int32_t height, int32_t pal);
    // Icon k of the symbol sheet in the cell (cell x cell) at (x, y).
    void Icon(int32_t x, int32_t y, int32_t k, int32_t cell);
    // The frame picture's top-left w x h at (x, y) with a 1-pixel border of
    // colour 189 around it.
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h);
    // One pixel, when it lies on the screen.
    void Put(int32_t x, int32_t y, uint32_t rgb);

    Picture& Result() { return m_pic; }
    platform::GlyphRaster& Raster(int32_t height);

private:
    Mode m_mode;
    Picture m_pic;
    std::unique_ptr<platform::GlyphRaster> m_raster16, m_raster30;
};
