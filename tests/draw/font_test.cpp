// The fonts' set-up, measuring, glyph caches, release and restore.
#include "engine/draw/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/draw/draw.h"
#include "platform/close_request.h"
#include "platform/sjis.h"
#include "tests/support/draw/text_fixture.h"

namespace {

using sjis::SJ;

// The table of common characters, written out here as code points.
const std::u32string kCommonChars =
    U"０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×"
    U"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    U"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
    U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    U"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょ"
    U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
    U"ガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォッャュョ"
    U"□■☆★％＆＜＞：";

// A 32-bit surface's pixels as a picture (the rest of the picture black).
Picture PictureOfImage(const Image& image) {
    Picture p;
    // The loops stop at the smaller of the two sizes, so a larger image is cropped and a smaller
    // one leaves black around it. The mask drops the top byte, so an alpha value cannot make two
    // equal colours differ.
    for (int32_t y = 0; y < std::min(image.Height(), p.height); ++y)
        for (int32_t x = 0; x < std::min(image.Width(), p.width); ++x)
            p.At(x, y) = image.Get(x, y) & 0x00FFFFFFu;
    return p;
}

// Keeps only the rectangle of a picture (the rest black), to compare a
// cache picture with a reference drawn on a whole screen.
Picture Cut(const Picture& in, int32_t w, int32_t h) {
    Picture p;
    // The size is not clamped to the picture, so a caller must pass one that fits inside it, as
    // 512 x 480 and 256 x 256 do below.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p.At(x, y) = in.At(x, y);
    return p;
}

class FontTest : public TextDrawTest {};

TEST(FontTables, TheCommonCharactersAre256DoubleByteCharactersWithToTwice) {
    const std::string& table = CommonFullWidthChars();
    // 256 characters of two bytes each. The decoded comparison below also pins their order, which
    // matters because a character's place in the table is its cell number in the full-width cache.
    ASSERT_EQ(table.size(), 512u);
    std::u32string decoded;
    for (sjis::Walker w(table); !w.Done(); w.Next()) {
        ASSERT_TRUE(w.IsDoubleByte()) << w.Pos();
        decoded += sjis::ToCodePoint(w.Char());
    }
    EXPECT_EQ(decoded, kCommonChars);
    // The second ト follows デ in the katakana row. ド is absent, so it is not among the glyphs a
    // full-width cache starts with.
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), U'ト'), 2);
    EXPECT_EQ(decoded.find(U'ド'), std::u32string::npos);
}

TEST(FontTables, TheBuiltInDescriptors) {
    InitFontDescs();
    struct Row {
        int32_t height, spacing, color, fast;
    };
    // The first two fonts differ only in their colour. The third is larger and has a fast value of
    // 0, which is why it gets no caches under any back end; its spacing of 32 is not its height of
    // 30.
    const Row rows[kFontCount] = {{16, 16, 190, 2}, {16, 16, 191, 2}, {30, 32, 190, 0}};
    for (int32_t i = 0; i < kFontCount; ++i) {
        const FontDesc& d = FontDescs[size_t(i)];
        EXPECT_EQ(d.szFace, "");
        EXPECT_EQ(d.nWidth, 0);
        EXPECT_EQ(d.nHeight, rows[i].height);
        EXPECT_EQ(d.nSpacingX, rows[i].spacing);
        EXPECT_EQ(d.nSpacingY, rows[i].spacing);
        EXPECT_EQ(d.nColor, rows[i].color);
        EXPECT_EQ(d.nFrameImage, 2);
        EXPECT_EQ(d.nBorderWidth, 1);
        EXPECT_EQ(d.nBorderColor, 189);
        EXPECT_EQ(d.nIconSheet, 5);
        EXPECT_EQ(d.nFast, rows[i].fast);
    }
}

TEST_F(FontTest, MeasuresCharactersOnTheCellGrid) {
    ASSERT_TRUE(StartText(Mode::D3D32Window));
    struct Case {
        std::string text;
        int32_t w, h;
    };
    // A half-width and a full-width character both take one cell of 16. The width is that of the
    // longest line and the height counts lines, with a final line feed opening one more: "AB\nC"
    // is 2 x 16 = 32 wide and 2 x 16 = 32 high, "\n\n" is 0 wide and 3 x 16 = 48 high, and the
    // empty text is still one line high.
    const Case cases[] = {
        {"", 0, 16},
        {"AB\nC", 32, 32},
        {"AB\n", 32, 32},
        {"\n\n", 0, 48},
        {SJ("あいう"), 48, 16},
        {SJ("ソ\\"), 32, 16},                  // 83 5C is one character, then the backslash
        {"A\x82", 32, 16},                     // a lone lead byte at the end is one character
        {"\x82\nA", 16, 32},                   // a lead byte before a line feed is one character
        {"\x82\x7F", 32, 16},                  // 7F is no trail byte
        {std::string(600, 'x'), 9600, 16},     // a line longer than 495 bytes
        {std::string("AB\0CDEF", 7), 32, 16},  // the text ends at its NUL
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a call that leaves its results unset fail, even where the expected
        // width is 0.
        int32_t w = -1, h = -1;
        Fonts[0].MeasureText(c.text, w, h);
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
    int32_t w = 0, h = 0;
    // The longest line has three characters, 3 x 32 = 96, and two lines give 2 x 32 = 64: the
    // measure follows the spacing of 32, not the glyph height of 30.
    Fonts[2].MeasureText("ab\ncde", w, h);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 64);
}

TEST_F(FontTest, CreationTakesIdsColoursAndRegistersTheFonts) {
    ASSERT_TRUE(StartText(Mode::DD32Full));
    ASSERT_EQ(FontList.size(), 3u);
    for (int32_t i = 0; i < kFontCount; ++i) {
        // The list holds pointers to the global fonts themselves, in creation order, so these
        // objects must stay where they are while they are listed.
        EXPECT_EQ(FontList[size_t(i)], &Fonts[size_t(i)]);
        EXPECT_EQ(Fonts[size_t(i)].m_nId, i);
        EXPECT_EQ(Fonts[size_t(i)].m_lpFrameImage, &Surfaces[2]);
        EXPECT_EQ(Fonts[size_t(i)].m_lpIconSheet, &Surfaces[5]);
        EXPECT_EQ(Fonts[size_t(i)].m_bIcons, 1);
    }
    EXPECT_EQ(lpDDCon->nFontCounter, 3);
    // A COLORREF: blue in the high byte.
    const BmpRgb c = FixtureColor(191);
    EXPECT_EQ(Fonts[1].m_dwColor, (uint32_t(c.b) << 16) | (uint32_t(c.g) << 8) | c.r);

    // Fonts own surfaces of the drawing layer, so they are reset first and the layer after them.
    // Each restart in these tests keeps that order.
    ResetFontsForTest();
    ResetDrawingLayerForTest();
    ASSERT_TRUE(StartText(Mode::D3D32Window));
    // Direct3D wants the other byte order: red above green above blue, with a full alpha in the
    // top byte.
    EXPECT_EQ(Fonts[1].m_dwColor, 0xFF000000u | FixtureRgb(191));
    EXPECT_EQ(lpDTCon->nFontCounter, 3);

    ResetFontsForTest();
    ResetDrawingLayerForTest();
    ASSERT_TRUE(StartText(Mode::DD16Full));
    // At 16 bits the palette's raw channels are scaled to 0..255.
    const PALETTEENTRY& raw = PaletteTable[191];
    // Red and blue have 5 bits and green has 6, hence the divisors 31 and 63. The division
    // truncates: a raw red of 15 becomes 15 x 255 / 31 = 123, and a raw 31 becomes exactly 255.
    EXPECT_EQ(Fonts[1].m_dwColor, (uint32_t(raw.peBlue) * 255 / 31) << 16 |
                                      (uint32_t(raw.peGreen) * 255 / 63) << 8 |
                                      (uint32_t(raw.peRed) * 255 / 31));
}

TEST_F(FontTest, TheColourIsTakenOnceAndEightBitTextIsThePaletteNumber) {
    ASSERT_TRUE(StartText(Mode::DD8Full));
    DDClear(BackBuffer, 16);
    Fonts[1].DrawString(BackBuffer, 0, 0, "W");
    // Collecting the distinct values of one 16 x 16 cell shows that glyph edges are not smoothed:
    // there is the background number 16, the font's number 191 and nothing between them.
    std::set<uint32_t> values;
    const Image& back = *BackBuffer.Pixels();
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) values.insert(back.Get(x, y));
    EXPECT_EQ(values, (std::set<uint32_t>{16, 191}));

    ResetFontsForTest();
    ResetDrawingLayerForTest();
    ASSERT_TRUE(StartText(Mode::DD32Full));
    PaletteTable[190] = PALETTEENTRY{1, 2, 3, 0};  // after creation: no effect
    DDClear(BackBuffer, 16);
    Fonts[0].DrawString(BackBuffer, 0, 0, "W");
    TextReference ref(Mode::DD32Full);
    ref.Clear(16);
    // The glyph must appear in the colour that entry 190 had when the font was created, although
    // the table has changed since.
    ref.Glyph(0, 0, U'W', true, 16, 16, 190);
    EXPECT_TRUE(SamePicture(PictureOf(Present()), ref.Result(), "font-colour-once"));
}

TEST_F(FontTest, FastFontsUnderDirectDrawStartWithTheirCachesBuilt) {
    ASSERT_TRUE(StartText(Mode::DD32Full));
    // This font's fast value is 0, so it draws without caches even under DirectDraw.
    EXPECT_FALSE(Fonts[2].m_lpFastFont_Half);
    EXPECT_FALSE(Fonts[2].m_lpFastFont_FullAdd);
    for (int32_t i : {0, 1}) {
        const Font& font = Fonts[size_t(i)];
        ASSERT_TRUE(font.m_lpFastFont_Half);
        ASSERT_TRUE(font.m_lpFastFont_FullAdd);
        const FastFont& half = *font.m_lpFastFont_Half;
        EXPECT_EQ(half.m_nKind, FastFont::kHalf);
        // 16 x 16 cells of 16 pixels, one for each possible byte value, so a byte needs no search
        // to find its cell.
        EXPECT_EQ(half.m_Cache.nWidth, 256);
        EXPECT_EQ(half.m_Cache.nHeight, 256);
        const FastFont& full = *font.m_lpFastFont_FullAdd;
        EXPECT_EQ(full.m_nKind, FastFont::kFull);
        // 32 columns by 30 rows give the 960 cells of the capacity. The 256 common characters fill
        // the first 8 rows, and the rest stay free for characters met later.
        EXPECT_EQ(full.m_nColumns, 32);
        EXPECT_EQ(full.m_nRows, 30);
        EXPECT_EQ(full.m_nCapacity, 960);
        EXPECT_EQ(full.m_nCount, 256);
        ASSERT_EQ(full.m_vecGlyphs.size(), 256u);
        EXPECT_EQ(full.m_vecGlyphs[40].nCell, 40);
        // Cell 40 is column 40 % 32 = 8 and row 40 / 32 = 1, so its corner is at (128, 16).
        EXPECT_EQ(full.m_vecGlyphs[40].nX, 8 * 16);
        EXPECT_EQ(full.m_vecGlyphs[40].nY, 16);
    }
    // Lookups find the first of the two ト.
    const FastFont& full = *Fonts[0].m_lpFastFont_FullAdd;
    const int32_t first = int32_t(kCommonChars.find(U'ト'));
    EXPECT_EQ(full.FindGlyph(SJ("ト")), first);
    // The duplicate keeps its own entry and cell, so the entries stay in step with the table even
    // though a lookup stops at the earlier one.
    EXPECT_EQ(full.m_vecGlyphs[size_t(kCommonChars.rfind(U'ト'))].cbTrail,
              full.m_vecGlyphs[size_t(first)].cbTrail);

    // The pictures: cell k holds the k-th common character; half-width
    // cell n holds byte n, and the cells of bytes that are no character on
    // their own stay empty.
    TextReference fullRef(Mode::DD32Full);
    fullRef.Clear(0);
    for (size_t k = 0; k < kCommonChars.size(); ++k)
        fullRef.Glyph(int32_t(k % 32) * 16, int32_t(k / 32) * 16, kCommonChars[k], false, 16, 16,
                      190);
    // The reference is drawn on a whole screen, so both sides are cut to the cache's 32 x 16 = 512
    // by 30 x 16 = 480 pixels before they are compared.
    EXPECT_TRUE(SamePicture(Cut(PictureOfImage(*full.m_Cache.Pixels()), 512, 480),
                            Cut(fullRef.Result(), 512, 480), "font-full-cache"));
    TextReference halfRef(Mode::DD32Full);
    halfRef.Clear(0);
    // The high four bits of the byte select the row and the low four the column: 'A' is 41 hex, so
    // its cell is column 1, row 4, at (16, 64).
    for (int32_t b = 0x21; b <= 0x7E; ++b)
        halfRef.Glyph((b % 16) * 16, (b / 16) * 16, char32_t(b), true, 16, 16, 190);
    // Half-width katakana run in the same order in both encodings, so one offset converts them:
    // byte B1 becomes FF61 + 10 hex = FF71, which is ｱ.
    for (int32_t b = 0xA1; b <= 0xDF; ++b)
        halfRef.Glyph((b % 16) * 16, (b / 16) * 16, char32_t(0xFF61 + b - 0xA1), true, 16, 16, 190);
    EXPECT_TRUE(
        SamePicture(Cut(PictureOfImage(*Fonts[0].m_lpFastFont_Half->m_Cache.Pixels()), 256, 256),
                    Cut(halfRef.Result(), 256, 256), "font-half-cache"));
}

TEST_F(FontTest, DirectDrawBlitsCachedCharactersFromTheCachePictures) {
    ASSERT_TRUE(StartText(Mode::DD32Full));
    Font& font = Fonts[0];
    // Marks in the cells of 'A', of half-width katakana ｱ (B1) and of あ show
    // that those characters come from the caches.
    const uint32_t mark = FixtureRgb(77);
    FastFont& half = *font.m_lpFastFont_Half;
    FastFont& full = *font.m_lpFastFont_FullAdd;
    const int32_t cellA = full.FindGlyph(SJ("あ"));
    // A missing character gives a negative index, which would put the mark outside the cell grid,
    // so the test stops here in that case.
    ASSERT_GE(cellA, 0);
    DDFillRectColor(half.m_Cache, half.CellX('A'), half.CellY('A'), 16, 16, mark);
    DDFillRectColor(half.m_Cache, half.CellX(0xB1), half.CellY(0xB1), 16, 16, mark);
    DDFillRectColor(full.m_Cache, full.CellX(cellA), full.CellY(cellA), 16, 16, mark);
    DDClear(BackBuffer, 16);
    font.DrawString(BackBuffer, 100, 100, SJ("Aｱあ"));
    const Picture shown = PictureOf(Present());
    // Three cells of 16 pixels start at x = 100, 116 and 132. Each must be a solid block of the
    // mark; a glyph rasterised afresh would let the background through.
    for (int32_t cell = 0; cell < 3; ++cell)
        for (int32_t y = 100; y < 116; ++y)
            for (int32_t x = 100 + 16 * cell; x < 116 + 16 * cell; ++x)
                ASSERT_EQ(shown.At(x, y), mark) << x << "," << y;
}

TEST_F(FontTest, TheFullWidthCacheFillsOnDemandUpToItsCapacity) {
    ASSERT_TRUE(StartText(Mode::DD32Full));
    Font& font = Fonts[0];
    FastFont& full = *font.m_lpFastFont_FullAdd;
    // The rasteriser keeps glyphs of its own, so its count is taken beforehand and the checks
    // below look at the growth alone.
    const size_t rasterised = font.Raster()->CachedGlyphs();
    font.DrawString(BackBuffer, 0, 0, SJ("剣"));
    ASSERT_EQ(full.m_nCount, 257);
    EXPECT_EQ(full.m_vecGlyphs.back().cbLead, uint8_t(SJ("剣")[0]));
    // The new glyph has index 256: column 256 % 32 = 0 and row 256 / 32 = 8, directly below the
    // common characters.
    EXPECT_EQ(full.m_vecGlyphs.back().nX, 0);
    EXPECT_EQ(full.m_vecGlyphs.back().nY, 8 * 16);
    EXPECT_EQ(font.Raster()->CachedGlyphs(), rasterised + 1);
    // Two more uses of the same character must find the existing entry, with neither a second cell
    // nor a second rasterising.
    font.DrawString(BackBuffer, 0, 0, SJ("剣剣"));
    EXPECT_EQ(full.m_nCount, 257);
    EXPECT_EQ(font.Raster()->CachedGlyphs(), rasterised + 1);

    // Distinct kanji from 889F on fill the remaining 703 cells.
    std::string many;
    int32_t added = 0;
    for (uint32_t code = 0x889F; added < 703; ++code) {
        const char bytes[2] = {char(code >> 8), char(code & 255)};
        const std::string_view ch(bytes, 2);
        // Codes that are no double-byte character, have no code point or are cached already are
        // passed over. Each character appended therefore needs a new cell, and 257 + 703 = 960
        // fills the cache exactly.
        if (sjis::CharLength(ch, 0) != 2 || sjis::ToCodePoint(ch) == 0xFFFD ||
            full.FindGlyph(ch) >= 0)
            continue;
        many.append(ch);
        ++added;
    }
    font.DrawString(BackBuffer, 0, 0, many);
    EXPECT_EQ(full.m_nCount, 960);
    // A full cache draws new characters without it, every time they come.
    for (int32_t round = 0; round < 2; ++round) {
        // 龍 is 97B4 in Shift JIS, well beyond the codes added above, which end under lead byte 8C,
        // so it cannot be in the cache. The second round shows that drawing it once did not store
        // it or disturb the entries.
        DDClear(BackBuffer, 16);
        font.DrawString(BackBuffer, 40, 40, SJ("龍"));
        EXPECT_EQ(full.m_nCount, 960);
        EXPECT_EQ(full.m_vecGlyphs.size(), 960u);
        TextReference ref(Mode::DD32Full);
        ref.Clear(16);
        ref.Glyph(40, 40, U'龍', false, 16, 16, 190);
        EXPECT_TRUE(SamePicture(PictureOf(Present()), ref.Result(), "font-cache-full"));
    }
}

TEST_F(FontTest, Direct3DHasNoCachesAndRasterisesOnDemand) {
    ASSERT_TRUE(StartText(Mode::D3D32Window));
    // The first two fonts ask for fast drawing here as well, yet the caches exist only under
    // DirectDraw.
    for (const Font& font : Fonts) {
        EXPECT_FALSE(font.m_lpFastFont_Half);
        EXPECT_FALSE(font.m_lpFastFont_FullAdd);
    }
    const size_t before = Fonts[0].Raster()->CachedGlyphs();
    Fonts[0].DrawString(BackBuffer, 0, 0, SJ("魔法"));
    // Two new characters add two glyphs. The same two in the other order add none, since glyphs
    // are kept by character and not by string.
    EXPECT_EQ(Fonts[0].Raster()->CachedGlyphs(), before + 2);
    Fonts[0].DrawString(BackBuffer, 0, 20, SJ("法魔"));
    EXPECT_EQ(Fonts[0].Raster()->CachedGlyphs(), before + 2);
}

TEST_F(FontTest, LettersStayLettersWithoutIconsOrWithoutTheirPicture) {
    for (Mode mode : {Mode::D3D32Window, Mode::DD32Full}) {
        ResetFontsForTest();
        ResetDrawingLayerForTest();
        ASSERT_TRUE(StartText(mode));
        DDReleaseSurface(Surfaces[5]);  // the symbol sheet holds no picture yet
        DDClear(BackBuffer, 16);
        Fonts[0].DrawString(BackBuffer, 10, 10, "az");
        // Each font lacks one of the two things a symbol needs. The first had icons switched on
        // but no sheet picture; this one has them off, and the sheet is loaded again before it
        // draws, so the switch alone keeps its letters.
        Fonts[1].m_bIcons = 0;
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {5}));
        Fonts[1].DrawString(BackBuffer, 10, 30, "bc");
        TextReference ref(mode);
        ref.Clear(16);
        ref.Glyph(10, 10, U'a', true, 16, 16, 190);
        ref.Glyph(26, 10, U'z', true, 16, 16, 190);
        ref.Glyph(10, 30, U'b', true, 16, 16, 191);
        ref.Glyph(26, 30, U'c', true, 16, 16, 191);
        EXPECT_TRUE(
            SamePicture(PictureOf(Present()), ref.Result(), "font-letters-" + ModeName(mode)));
    }
}

TEST_F(FontTest, FormattedTextIsCutAtACharacterBoundary) {
    ASSERT_TRUE(StartText(Mode::D3D32Window));
    DDClear(BackBuffer, 16);
    // Printf keeps 255 bytes: 254 line feeds and "A"; "B" is cut.
    Fonts[0].Printf(BackBuffer, 10, 100 - 254 * 16, "%s", (std::string(254, '\n') + "AB").c_str());
    // PrintfInFrame keeps at most 1023 bytes: the cut would fall inside あ,
    // so the last line is "A" and the frame is one cell wide, not two.
    Fonts[0].PrintfInFrame(BackBuffer, 100, 200 - 1021 * 16, 0, 0, "%s",
                           (std::string(1021, '\n') + "A" + SJ("あ")).c_str());
    // Both texts start far above the screen so that their last line lands on it: after 254 line
    // feeds of 16 pixels "A" stands at y = 100, and after 1021 of them the framed "A" stands at y
    // = 200. What the cut removes would show beside them.
    TextReference ref(Mode::D3D32Window);
    ref.Clear(16);
    ref.Glyph(10, 100, U'A', true, 16, 16, 190);
    // 1021 line feeds make 1022 lines, so the frame is 1022 x 16 pixels high and starts 1021 x 16
    // above the visible letter. Its text takes 1022 bytes; the two bytes of あ would make 1024,
    // over the limit of 1023.
    ref.Frame(100, 200 - 1021 * 16, 16, 1022 * 16);
    ref.Glyph(100, 200, U'A', true, 16, 16, 190);
    EXPECT_TRUE(SamePicture(PictureOf(Present()), ref.Result(), "font-printf-cut"));
}

TEST_F(FontTest, ReleaseTwiceIsHarmlessAndARestoreAfterItDoesNothing) {
    ASSERT_TRUE(StartText(Mode::DD32Full));
    const int32_t liveBefore = LiveDirectDrawImages();
    Font& font = Fonts[0];
    font.Release();
    EXPECT_FALSE(font.Raster());
    EXPECT_FALSE(font.m_lpFastFont_Half);
    EXPECT_FALSE(font.m_lpFastFont_FullAdd);
    EXPECT_FALSE(font.Work.Pixels());
    EXPECT_EQ(LiveDirectDrawImages(), liveBefore - 3);  // Work and the two caches
    // The second release must not lower the count again, and the restore must not make surfaces
    // for a font that was given up.
    font.Release();
    font.Restore();
    EXPECT_FALSE(font.Work.Pixels());
    EXPECT_FALSE(font.m_lpFastFont_Half);
    EXPECT_EQ(LiveDirectDrawImages(), liveBefore - 3);
    EXPECT_EQ(FontList.size(), 3u);  // never pruned
    DDClear(BackBuffer, 16);
    // Drawing with a released font must do no harm. It returns 0 here, whereas the font whose
    // creation failed under Direct3D, in the last test, returns 1.
    EXPECT_EQ(font.DrawString(BackBuffer, 0, 0, SJ("あa")), 0);
    // Releasing everything leaves no surface behind for the layer's leak check.
    ResetFontsForTest();
    DDReleaseAll();
    EXPECT_EQ(LiveDirectDrawImages(), 0);
    EXPECT_EQ(ReportText().find(sjis::SJ("解放漏れがあります")), std::string::npos);

    ResetDrawingLayerForTest();
    ASSERT_TRUE(StartText(Mode::D3D32Window));
    // Under Direct3D a font accounts for one entry in the surface list, and two releases together
    // must take out just that one.
    const size_t textures = SurfaceList.size();
    Fonts[1].Release();
    Fonts[1].Release();
    EXPECT_EQ(SurfaceList.size(), textures - 1);
}

TEST_F(FontTest, RestoreDrawsTheCachesAgainAndBringsBackLostPictures) {
    ASSERT_TRUE(StartText(Mode::DD32Full));
    Font& font = Fonts[0];
    // This adds a glyph beyond the common table, so the restore has to redraw what the cache had
    // collected, 257 entries, and not merely the 256 it began with.
    font.DrawString(BackBuffer, 0, 0, SJ("剣"));
    FastFont& half = *font.m_lpFastFont_Half;
    FastFont& full = *font.m_lpFastFont_FullAdd;
    // These pictures are copies of the pixels, so they still hold the old state after the surfaces
    // are spoilt or dropped.
    const Picture halfBefore = PictureOfImage(*half.m_Cache.Pixels());
    const Picture fullBefore = PictureOfImage(*full.m_Cache.Pixels());
    // A spoilt picture is drawn again; a lost one is made again.
    DDFillRectColor(half.m_Cache, 0, 0, 256, 256, FixtureRgb(3));
    // Only the pixels go; the surface record around them stays, which is how a restore can tell a
    // lost picture from a released one.
    full.m_Cache.lpDDS->lpSurface.reset();
    font.Work.lpDDS->lpSurface.reset();
    for (Font* f : FontList) f->Restore();
    // The pixels are dereferenced below, so the test must stop here if a surface did not come
    // back.
    ASSERT_TRUE(full.m_Cache.Pixels());
    ASSERT_TRUE(font.Work.Pixels());
    EXPECT_EQ(full.m_nCount, 257);
    EXPECT_TRUE(
        SamePicture(PictureOfImage(*half.m_Cache.Pixels()), halfBefore, "font-restore-half"));
    EXPECT_TRUE(
        SamePicture(PictureOfImage(*full.m_Cache.Pixels()), fullBefore, "font-restore-full"));
    DDClear(BackBuffer, 16);
    font.DrawString(BackBuffer, 8, 8, SJ("剣A"));
    TextReference ref(Mode::DD32Full);
    ref.Clear(16);
    ref.Glyph(8, 8, U'剣', false, 16, 16, 190);
    ref.Glyph(24, 8, U'A', true, 16, 16, 190);
    EXPECT_TRUE(SamePicture(PictureOf(Present()), ref.Result(), "font-after-restore"));
}

TEST_F(FontTest, AWorkSurfaceThatCannotBeMadeClosesTheProgram) {
    ASSERT_TRUE(Start(Mode::DD32Full));
    // The faults are set after the layer has started, so its own surfaces exist. Both kinds of
    // memory must fail, or the surface could still be made in the other one.
    DrawFaultsForTest().failVideoSurface = true;
    DrawFaultsForTest().failSystemSurface = true;
    // The counter keeps running across requests, so the test compares it with its value from
    // before the creation.
    const uint64_t closes = platform::CloseRequestsPosted();
    Font font;
    font.Create("", 0, 16, 16, 16, 190, &Surfaces[2], 1, 189, &Surfaces[5], 1);
    EXPECT_GT(platform::CloseRequestsPosted(), closes);
    EXPECT_NE(TraceText().find("DDCreateSurface Font::Work"), std::string::npos);
    // A font without its work surface is neither listed nor counted, and it gets no caches. The
    // drawing layer was started without the built-in fonts, so the list would hold nothing else.
    EXPECT_TRUE(FontList.empty());
    EXPECT_EQ(lpDDCon->nFontCounter, 0);
    EXPECT_FALSE(font.m_lpFastFont_Half);
}

TEST_F(FontTest, ACacheThatCannotBeMadeClosesTheProgram) {
    ASSERT_TRUE(Start(Mode::DD32Full));
    Font font;
    // Creating the font without caches first gives it a working surface while memory is still
    // available. The second creation, with the faults on, then gets as far as the caches and fails
    // there.
    font.Create("", 0, 16, 16, 16, 190, &Surfaces[2], 1, 189, &Surfaces[5], 0);
    ASSERT_TRUE(font.Work.Pixels());
    DrawFaultsForTest().failVideoSurface = true;
    DrawFaultsForTest().failSystemSurface = true;
    const uint64_t closes = platform::CloseRequestsPosted();
    font.Create("", 0, 16, 16, 16, 190, &Surfaces[2], 1, 189, &Surfaces[5], 1);
    EXPECT_GT(platform::CloseRequestsPosted(), closes);
    EXPECT_NE(TraceText().find("m_lpFastFont_Half Err"), std::string::npos);
    EXPECT_FALSE(font.m_lpFastFont_Half);
    EXPECT_FALSE(font.m_lpFastFont_FullAdd);
    // Unlike a missing work surface, a missing cache does not keep the font out of the list, so
    // the same font is now entered twice.
    EXPECT_EQ(FontList.size(), 2u);  // each creation enters the list
}

TEST_F(FontTest, AFastFontWithoutSpacingWorksWithoutCaches) {
    ASSERT_TRUE(Start(Mode::DD32Full));
    Font font;
    // The fourth argument, the horizontal spacing, is 0, so there is no cell width to lay a cache
    // out with. The font is still created and keeps its rasteriser, without the fast path.
    font.Create("", 0, 16, 0, 16, 190, &Surfaces[2], 1, 189, &Surfaces[5], 1);
    EXPECT_NE(TraceText().find(SJ("※フォントクラスで文字間が未設定！")), std::string::npos);
    EXPECT_FALSE(font.m_lpFastFont_Half);
    EXPECT_TRUE(font.Raster());
}

TEST_F(FontTest, AFaceThatCannotBeSizedIsReportedAndClosesTheProgram) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    const uint64_t closes = platform::CloseRequestsPosted();
    Font font;
    // The third argument, the height, is 0, so no face can be sized. The creation ends before the
    // font gets a rasteriser or a place in the list.
    font.Create("", 0, 0, 16, 16, 190, &Surfaces[2], 1, 189, &Surfaces[5], 0);
    EXPECT_GT(platform::CloseRequestsPosted(), closes);
    EXPECT_NE(ReportText().find("Font face Err"), std::string::npos);
    EXPECT_FALSE(font.Raster());
    EXPECT_TRUE(FontList.empty());
    EXPECT_EQ(font.DrawString(BackBuffer, 0, 0, "A"), 1);  // draws nothing, harmlessly
}

}  // namespace
