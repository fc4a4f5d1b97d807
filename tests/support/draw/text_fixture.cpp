/*
 * Adds a window picture, a symbol sheet and fonts to the drawing fixture and builds the expected
 * picture of text in software. StartText starts the layer, loads surfaces 2 and 5 and creates the
 * fonts. TextReference draws into its own Picture, where Glyph, Icon and Frame turn palette
 * numbers into RGB with TextModeRgb and write through Put.
 */
#include "tests/support/draw/text_fixture.h"

namespace {

uint8_t WindowPattern(int32_t x, int32_t y) {
    return uint8_t(1 + (x * 5 + y * 3 + (x / 7) * 11) % 255);
}

// Every icon differs from its neighbours and has transparent pixels.
uint8_t SymbolPattern(int32_t x, int32_t y) {
    if ((x + 2 * y) % 5 == 0) return 0;
    return uint8_t(1 + (x * 13 + y * 7 + (x / 16) * 17) % 255);
}

uint32_t Trunc(uint32_t c, uint32_t mask) { return c * mask / 255; }

}  // namespace

const Sheet& WindowSheet() {
    static const Sheet s{"bmp\\Window.bmp", 640, 480, WindowPattern};
    return s;
}

const Sheet& SymbolSheet() {
    // Room for 26 icons, one for each letter a to z, in cells of up to 32 pixels; at a cell size
    // of 16 they take only the left half.
    static const Sheet s{"bmp\\Symbol.bmp", 26 * 32, 32, SymbolPattern};
    return s;
}

uint32_t TextModeRgb(Mode mode, int32_t n) {
    // One result for text, sheets and fills does not fit 16-bit Direct3D, where ModelOf computes
    // sheets and fills differently.
    if (InfoOf(mode).bpp != 16) return FixtureRgb(n);
    // 16-bit "DirectDraw": the palette and the sheets hold c x mask / 255.
    const BmpRgb c = FixtureColor(n);
    const uint32_t raw = (Trunc(c.r, 31) << 11) | (Trunc(c.g, 63) << 5) | Trunc(c.b, 31);
    return platform::FetchArgb(PixelFormat::RGB565, raw) & 0x00FFFFFFu;
}

void TextDrawTest::SetUp() {
    DrawLayerTest::SetUp();
    m_game.Write("bmp/Window.bmp", SheetFile(WindowSheet()));
    m_game.Write("bmp/Symbol.bmp", SheetFile(SymbolSheet()));
}

void TextDrawTest::TearDown() {
    ResetFontsForTest();
    DrawLayerTest::TearDown();
}

bool TextDrawTest::StartText(Mode mode) {
    if (!Start(mode)) return false;
    if (!DDLoadSurfaces(Surfaces, {2, 5})) return false;
    // Has to be set before CreateFonts is given the descriptions; the icon flag below goes on the
    // created font, so it comes after.
    FontDescs[0].nFast = FontDescs[1].nFast = InfoOf(mode).d3d ? 0 : 1;
    CreateFonts(Fonts, FontDescs, kFontCount);
    Fonts[0].m_bIcons = 1;
    return true;
}

TextReference::TextReference(Mode mode)
    : m_mode(mode),
      m_raster16(platform::GlyphRaster::Open(platform::DefaultJapaneseFacePath(), 16)),
      m_raster30(platform::GlyphRaster::Open(platform::DefaultJapaneseFacePath(), 30)) {}

platform::GlyphRaster& TextReference::Raster(int32_t height) {
    // Any height other than 30 gets the 16-pixel rasteriser.
    return height == 30 ? *m_raster30 : *m_raster16;
}

void TextReference::Put(int32_t x, int32_t y, uint32_t rgb) {
    // Callers may pass coordinates off the screen, such as Frame's border at -1 when x is 0.
    if (x >= 0 && y >= 0 && x < m_pic.width && y < m_pic.height) m_pic.At(x, y) = rgb;
}

void TextReference::Clear(int32_t pal) {
    for (uint32_t& p : m_pic.rgb) p = TextModeRgb(m_mode, pal);
}

void TextReference::Glyph(int32_t x, int32_t y, char32_t codePoint, bool halfWidth, int32_t cell,
                          int32_t height, int32_t pal) {
    const platform::GlyphBitmap& g = Raster(height).Glyph(codePoint);
    // A failed ASSERT_TRUE returns from this method only, so the caller goes on with the rest of
    // the picture.
    ASSERT_TRUE(g.inFace) << uint32_t(codePoint);
    // A half-width glyph starts an eighth of the cell in and a sixteenth
    // less one pixel down; a full-width one at the cell's corner.
    const int32_t ox = x + (halfWidth ? cell / 8 : 0);
    // A half-width glyph in a cell of 16 moves right by 2 and down by 16 / 16 - 1 = 0; in a cell
    // of 32, by 4 and 1.
    const int32_t oy = y + (halfWidth ? cell / 16 - 1 : 0);
    const int32_t baseline = oy + Raster(height).Ascent();
    for (int32_t j = 0; j < g.height; ++j) {
        for (int32_t i = 0; i < g.width; ++i) {
            const int32_t px = ox + g.left + i, py = baseline - g.top + j;
            // Ink outside the cell is cut off, so a glyph never spills into its neighbours.
            if (!g.Ink(i, j) || px < x || py < y || px >= x + cell || py >= y + cell) continue;
            Put(px, py, TextModeRgb(m_mode, pal));
        }
    }
}

void TextReference::Icon(int32_t x, int32_t y, int32_t k, int32_t cell) {
    const Sheet& s = SymbolSheet();
    for (int32_t v = 0; v < cell; ++v)
        for (int32_t u = 0; u < cell; ++u)
            if (const uint8_t index = s.index(k * cell + u, v))
                Put(x + u, y + v, TextModeRgb(m_mode, index));
}

void TextReference::Frame(int32_t x, int32_t y, int32_t w, int32_t h) {
    const Sheet& s = WindowSheet();
    for (int32_t v = 0; v < std::min(h, s.height); ++v)
        for (int32_t u = 0; u < std::min(w, s.width); ++u)
            Put(x + u, y + v, TextModeRgb(m_mode, s.index(u, v)));
    // Both ends are included so that the corners are drawn: x = 10 and w = 100 give columns 9 to
    // 110.
    for (int32_t u = x - 1; u <= x + w; ++u) {
        Put(u, y - 1, TextModeRgb(m_mode, 189));
        Put(u, y + h, TextModeRgb(m_mode, 189));
    }
    for (int32_t v = y - 1; v <= y + h; ++v) {
        Put(x - 1, v, TextModeRgb(m_mode, 189));
        Put(x + w, v, TextModeRgb(m_mode, 189));
    }
}
