// Bitmap copying, mirrored cells and palette-index maps.
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "engine/util/log.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// Loads small bitmaps written by the test into surfaces and compares single pixels, palette
// indices and error codes with values worked out by hand. A test first writes its bitmap files,
// then starts a drawing mode, creates or loads surfaces and reads their pixels. Tests that cover
// several modes reset the drawing layer at the top of the loop, because the pixel format and the
// surfaces belong to the mode started last. The fixture adds one shared sheet whose columns can be
// told apart by index.
class BitmapCopy : public DrawLayerTest {
protected:
    // Pixel x has index 1 + x in all four rows, so a pixel read back names the column it came
    // from. With cells 48 wide, 120 columns give two whole cells (0 to 47 and 48 to 95) and a
    // partial one of 24.
    void WriteWideSheet() {
        BmpFixture s;
        s.width = 120, s.height = 4, s.bitCount = 8;
        s.table = FixtureTable();
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 120; ++x) s.indices.push_back(uint8_t(1 + x));
        m_game.Write("bmp/Wide.bmp", WriteBmp(s));
    }
};

TEST_F(BitmapCopy, OnlyWholeCellsAreMirrored) {
    WriteWideSheet();
    for (Mode mode : {Mode::DD8Full, Mode::DD16Full, Mode::DD32Window}) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(mode));
        SurfaceData sd;
        ASSERT_EQ(DDCreateSurfaceFromFile(sd, "bmp\\Wide.bmp", 1, g_nBpp, 0, 0, 0, 0, 48, 0), 0) << ModeName(mode);
        const Image& img = *sd.Pixels();
        // At 8 bits a pixel is the palette index itself; at 16 and 32 bits it is the colour
        // converted to the mode's format.
        auto colourOf = [&](int32_t index) {
            return g_nBpp == 8 ? uint32_t(index) : PalNumToPixel(uint32_t(index));
        };
        // Within a cell, x reads column 47 - x: pixel 0 shows column 47, index 48, and pixel 47
        // shows column 0, index 1. The second cell turns about its own middle, so pixel 48 shows
        // column 95, index 96.
        EXPECT_EQ(img.Get(0, 0), colourOf(48)) << ModeName(mode);
        EXPECT_EQ(img.Get(47, 2), colourOf(1));
        EXPECT_EQ(img.Get(48, 0), colourOf(96));
        EXPECT_EQ(img.Get(100, 3), PalNumToPixel(0)) << ModeName(mode);  // the partial cell keeps palette 0
        EXPECT_EQ(sd.nMirrorW, 48);
        DDReleaseSurface(sd);
    }
}

TEST_F(BitmapCopy, MirrorOffsetTable) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7, 8}));
    struct Case {
        int32_t x, w, mx, mw;
    };
    // The new x is the mirrored right edge and the negative width means reading leftwards from it.
    // For x = 100 the cell starts at 96, so the edge is 96 + 48 - (100 - 96) = 140. A width of 96
    // spans two cells and is left as it is.
    const Case cases[] = {{96, 48, 144, -48}, {100, 20, 140, -20}, {0, 48, 48, -48}, {0, 96, 0, 96}, {47, 1, 1, -1}};
    for (const Case& c : cases) {
        int32_t x = c.x, y = 7, w = c.w, h = 48;
        DDMirrorOffset(Surfaces[8], x, y, w, h);
        EXPECT_EQ(x, c.mx) << c.x << "," << c.w;
        EXPECT_EQ(w, c.mw) << c.x << "," << c.w;
        EXPECT_EQ(y, 7);
        EXPECT_EQ(h, 48);
    }
    int32_t x = 96, y = 0, w = 48, h = 48;
    DDMirrorOffset(Surfaces[7], x, y, w, h);  // not an alias: unchanged
    EXPECT_EQ(x, 96);
}

TEST_F(BitmapCopy, SixteenBitCopiesOfTrueColourSheetsNeverTurnOpaquePixelsTransparent) {
    BmpFixture s;
    s.width = 4, s.height = 1, s.bitCount = 24;
    // The expected pixels show green reduced to 0 for both 3 and 4, which fits scaling by 4 * 63 /
    // 255; a shift by two bits would leave 1 for the 4. Both colours would thus equal the key
    // 0xF81F and vanish in keyed copies unless blue gave way by one step.
    s.rgb = {0xFF00FF, 0xFF03FF, 0xFF04FF, 0x000000};  // the key, two that reduce to it, black
    m_game.Write("bmp/True.bmp", WriteBmp(s));
    ASSERT_TRUE(Start(Mode::DD16Full));
    ASSERT_EQ(g_dwDDColorKey, 0xF81Fu);
    SurfaceData sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(sd, "bmp\\True.bmp", 1, 16, 0), 0);
    const Image& img = *sd.Pixels();
    EXPECT_EQ(img.Get(0, 0), 0xF81Fu);  // the transparent colour stays transparent
    EXPECT_EQ(img.Get(1, 0), 0xF81Eu);  // blue at its maximum moves down
    EXPECT_EQ(img.Get(2, 0), 0xF81Eu);
    EXPECT_EQ(img.Get(3, 0), 0u);       // black stays black and opaque
    DDReleaseSurface(sd);
}

TEST_F(BitmapCopy, EightBitModesTakeIndicesFromIndexedBitmapsOnly) {
    BmpFixture four;
    four.width = 4, four.height = 2, four.bitCount = 4;
    four.table = FirstEntries(16);
    four.indices = {1, 2, 3, 4, 5, 6, 7, 15};
    m_game.Write("bmp/Four.bmp", WriteBmp(four));
    BmpFixture rgb;
    rgb.width = 2, rgb.height = 2, rgb.bitCount = 24;
    rgb.rgb.assign(4, 0x123456);
    m_game.Write("bmp/Rgb.bmp", WriteBmp(rgb));
    ASSERT_TRUE(Start(Mode::DD8Full));
    SurfaceData sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(sd, "bmp\\Four.bmp", 0, 8, 0), 0);
    EXPECT_EQ(sd.Pixels()->Get(3, 1), 15u);
    // A 24-bit file has no indices to copy, and no nearest palette entry is searched for: creation
    // returns 8, which DDCheckSurfaceError answers with false.
    EXPECT_EQ(DDCreateSurfaceFromFile(sd, "bmp\\Rgb.bmp", 0, 8, 0), 8);
    EXPECT_FALSE(DDCheckSurfaceError(8));
    DDReleaseSurface(sd);
}

TEST_F(BitmapCopy, ASheetThatChangedSizeIsNotCopiedAtEightBits) {
    ASSERT_TRUE(Start(Mode::DD8Full));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12}));
    // The file behind surface 12 is replaced by a sheet of 144 x 96 while the surface stays 64 x
    // 64. Restoring still returns true; the mismatch shows only in the trace, and the old pixels
    // remain.
    m_game.Write("bmp/MapChip.bmp", SheetFile(CharacterSheet()));
    EXPECT_TRUE(DDRestoreBitmap(Surfaces[12], 8));
    EXPECT_TRUE(Contains(TraceText(), "CopyBitmap Err bmp\\MapChip.bmp Surface(64,64) Bmp(144,96)\n"));
    EXPECT_EQ(Surfaces[12].Pixels()->Get(0, 0), MapChipSheet().index(0, 0));
}

TEST_F(BitmapCopy, IndexMapsNameTheFirstMatchingEntry) {
    // Entries 30 and 31 both black: black pixels and, under Direct3D at 32
    // bits, the transparent ones (0 compares as black) get 30.
    BmpFixture pal;
    pal.width = 16, pal.height = 24, pal.bitCount = 8;
    pal.table = FixtureTable();
    pal.table[30] = pal.table[31] = BmpRgb{0, 0, 0};
    // Rows 0 to 7 are index 0; below them row 8 + n holds entries 16n to 16n + 15. Entry 77 lies
    // at x 13, y 12, since 16 * 4 + 13 = 77.
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 16; ++x) pal.indices.push_back(y < 8 ? 0 : uint8_t(16 * (y - 8) + x));
    m_game.Write("bmp/Palette.bmp", WriteBmp(pal));
    BmpFixture sheet;
    sheet.width = 4, sheet.height = 1, sheet.bitCount = 24;
    sheet.rgb = {0xFF00FF, 0x000000, FixtureRgb(77), 0x00FF00};  // transparent, black, entry 77, none
    m_game.Write("bmp/MapChara.bmp", WriteBmp(sheet));
    for (Mode mode : {Mode::D3D32Window, Mode::D3D16Full, Mode::DD32Window}) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(mode));
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {14}));
        // The index map belongs to the texture under Direct3D and to the DirectDraw surface
        // otherwise; lpDT tells which one the mode created.
        const std::vector<uint8_t>& map =
            Surfaces[14].lpDT ? Surfaces[14].lpDT->lpIndexMap : Surfaces[14].lpDDS->lpIndexMap;
        ASSERT_GE(map.size(), 4u) << ModeName(mode);
        const uint8_t transparent = mode == Mode::D3D32Window ? 30 : 0;
        EXPECT_EQ(map[0], transparent) << ModeName(mode);
        EXPECT_EQ(map[1], 30) << ModeName(mode);
        // The map has no mark of its own for a missing colour, so 0 can mean entry 0 or no match.
        EXPECT_EQ(map[3], 0) << ModeName(mode);  // no entry has that colour
        // At 16 bits several entries can reduce to one colour and the first of them is named, so
        // 77 is not certain there.
        if (mode != Mode::D3D16Full) {
            EXPECT_EQ(map[2], 77) << ModeName(mode);
        }
    }
}

TEST_F(BitmapCopy, AMirroredTextureOfItsOwnKeepsThePartialCellUnmirrored) {
    WriteWideSheet();
    ASSERT_TRUE(Start(Mode::D3D32Window));
    SurfaceData sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(sd, "bmp\\Wide.bmp", 1, 32, 0, 0, 0, 0, 48, 0), 0);
    const Image& img = *sd.Pixels();
    EXPECT_EQ(img.Get(0, 0) & 0xFFFFFF, FixtureRgb(48));
    EXPECT_EQ(img.Get(95, 1) & 0xFFFFFF, FixtureRgb(49));
    // Column 100 keeps its own index 101, unlike under DirectDraw, where the partial cell shows
    // palette 0.
    EXPECT_EQ(img.Get(100, 0) & 0xFFFFFF, FixtureRgb(101));  // left as loaded
    DDReleaseSurface(sd);
    // The list holds pointers to surfaces, so a local one must be gone from it before it leaves
    // scope.
    EXPECT_TRUE(std::find(SurfaceList.begin(), SurfaceList.end(), &sd) == SurfaceList.end());
}

}  // namespace
