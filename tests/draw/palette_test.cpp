// The transparent colour and the palettes.
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "engine/util/log.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// Checks what starting a mode leaves in the key colours and in PaletteTable for the back ends and
// depths. A test that needs a special palette writes bmp/Palette.bmp first, because Start reads
// it; the others use the fixture's own. Results are then read from the globals, and failures from
// the report or trace text. A test that starts several modes resets the layer between them. The
// 256 colours sit in a block of 16 x 16 pixels that begins at row 8 of the picture, so entry i is
// at column i % 16, row 8 + i / 16.
class Palettes : public DrawLayerTest {
protected:
    // A palette bitmap whose block differs from its colour table: cell 5
    // shows black (index 200, black in the table) and cell 6 shows entry 7's
    // colour.
    void WriteMixedPalette() {
        BmpFixture s;
        s.width = 16, s.height = 24, s.bitCount = 8;
        s.table = FixtureTable();
        s.table[200] = BmpRgb{0, 0, 0};
        s.indices.resize(16 * 24);
        for (int32_t y = 8; y < 24; ++y)
            for (int32_t x = 0; x < 16; ++x) s.indices[size_t(y * 16 + x)] = uint8_t(16 * (y - 8) + x);
        // Only these two cells differ from their own number, so a loader that reads the picture
        // and one that reads the table give different entries 5 and 6.
        s.indices[8 * 16 + 5] = 200;
        s.indices[8 * 16 + 6] = 7;
        m_game.Write("bmp/Palette.bmp", WriteBmp(s));
    }
    void WriteTrueColourPalette() {
        BmpFixture s;
        s.width = 16, s.height = 24, s.bitCount = 24;
        s.rgb.assign(16 * 24, FixtureRgb(0));
        // The 8 * 16 pixels skipped are the rows above the block; with a width of 16 the entries
        // then follow one another without gaps.
        for (int32_t i = 0; i < 256; ++i) s.rgb[size_t(8 * 16 + i)] = FixtureRgb(i);
        m_game.Write("bmp/Palette.bmp", WriteBmp(s));
    }
};

TEST_F(Palettes, TheTransparentColourOfEachBackEnd) {
    struct Case {
        Mode mode;
        uint32_t ddKey;
        uint32_t transmitColor;
        uint16_t transmit16Back;
        // The default serves the cases that leave it out; only the 16-bit Direct3D case needs
        // other values.
        RGBTRIPLE transmit = {255, 0, 255};
    };
    // Full red and blue without green give 0xFC1F with an alpha bit and 5-bit channels, but 0xF81F
    // where green has 6 bits and there is no alpha. The last three values of the DirectDraw cases
    // are not compared.
    const Case cases[] = {
        {Mode::D3D32Window, 0, 0xFFFF00FF, 0},
        // At 16 bits the texel's own 5-bit channel values stand in the 8-bit places.
        {Mode::D3D16Full, 0xFC1F, 0xFF1F001F, 0xFC1F, {31, 0, 31}},
        {Mode::DD32Window, 0x00FF00FF, 0, 0},
        {Mode::DD16Full, 0xF81F, 0, 0},
        {Mode::DD8Full, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(c.mode)) << ModeName(c.mode);
        EXPECT_EQ(g_dwDDColorKey, c.ddKey) << ModeName(c.mode);
        // lpDTCon is set under Direct3D; otherwise the DirectDraw object holds the key colours.
        if (lpDTCon) {
            EXPECT_EQ(lpDTCon->dwTransmitColor, c.transmitColor) << ModeName(c.mode);
            EXPECT_EQ(lpDTCon->wTransmit_16Back, c.transmit16Back) << ModeName(c.mode);
            EXPECT_EQ(lpDTCon->dwTransmitTex, 0u);
            EXPECT_EQ(lpDTCon->rgbTransmit, c.transmit) << ModeName(c.mode);
            if (InfoOf(c.mode).bpp == 16) {
                EXPECT_EQ(lpDTCon->rgbTransmitFile, (RGBTRIPLE{255, 0, 255}));
            }
        } else {
            EXPECT_EQ(lpDDCon->rgbKeyCompare, (RGBTRIPLE{255, 0, 255}));
            if (InfoOf(c.mode).bpp == 32) {
                EXPECT_EQ(lpDDCon->rgbKey, (RGBTRIPLE{255, 0, 255}));
            }
        }
    }
}

TEST_F(Palettes, BlackCellsLoadTransparentUnderDirect3DAndKeepTheTableColour) {
    WriteMixedPalette();
    ASSERT_TRUE(Start(Mode::D3D32Window));
    // Cell 5 is black in the picture, so the entry takes the table's colour 5 instead. Cell 6 is
    // not black and takes what the picture shows, colour 7.
    EXPECT_EQ(PaletteTable[5], (PALETTEENTRY{FixtureColor(5).r, FixtureColor(5).g, FixtureColor(5).b, 255}));
    EXPECT_EQ(PaletteTable[6], (PALETTEENTRY{FixtureColor(7).r, FixtureColor(7).g, FixtureColor(7).b, 255}));
    EXPECT_EQ(DisplayPalette, PaletteTable);
    ResetDrawingLayerForTest();
    ASSERT_TRUE(Start(Mode::DD32Window));
    // DirectDraw at 32 bits takes the black of the cell as it is, with flag 0.
    EXPECT_EQ(PaletteTable[5], (PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_EQ(PaletteTable[6].peRed, FixtureColor(7).r);
    ResetDrawingLayerForTest();
    ASSERT_TRUE(Start(Mode::DD8Full));  // the colour table itself
    // At 8 bits the picture's cells do not count: entry 5 has its own table colour although its
    // cell points to 200. The flags differ by entry, PC_EXPLICIT for 5 and PC_RESERVED for 100.
    EXPECT_EQ(PaletteTable[5], (PALETTEENTRY{FixtureColor(5).r, FixtureColor(5).g, FixtureColor(5).b, PC_EXPLICIT}));
    EXPECT_EQ(PaletteTable[100].peFlags, PC_RESERVED);
    EXPECT_EQ(lpDDPalette->entries[100].peRed, FixtureColor(100).r);
}

// DirectDraw keeps the reduced channel values in the entries, green up to 63, and PaletteToRGB8
// widens them. Direct3D reduces to 5 bits, green included, and stores the channels already
// widened, so PaletteToRGB8 returns them unchanged.
TEST_F(Palettes, SixteenBitEntriesByBackEnd) {
    ASSERT_TRUE(Start(Mode::DD16Full));
    const BmpRgb c = FixtureColor(77);
    EXPECT_EQ(PaletteTable[77], (PALETTEENTRY{uint8_t(c.r * 31 / 255), uint8_t(c.g * 63 / 255),
                                              uint8_t(c.b * 31 / 255), 0}));
    EXPECT_EQ(DDPalToRGB16(PaletteTable[77]), uint16_t((c.r * 31 / 255) << 11 | (c.g * 63 / 255) << 5 | c.b * 31 / 255));
    const PALETTEENTRY wide = PaletteToRGB8(PaletteTable[77]);
    EXPECT_EQ(wide.peGreen, (c.g * 63 / 255) * 255 / 63);
    ResetDrawingLayerForTest();
    SetTraceLog(1, "EC_Game.txt");
    ASSERT_TRUE(Start(Mode::D3D16Full));
    EXPECT_EQ(PaletteTable[77].peRed, (c.r * 31 / 255) * 255 / 31);
    EXPECT_EQ(PaletteTable[77].peGreen, (c.g * 31 / 255) * 255 / 31);
    EXPECT_EQ(PaletteToRGB8(PaletteTable[77]), PaletteTable[77]);
    // Under Direct3D the packing is refused: the result is 0 and the trace names the function.
    EXPECT_EQ(DDPalToRGB16(PaletteTable[77]), 0);
    EXPECT_TRUE(Contains(TraceText(), sjis::SJ("DDPalToRGB16はDirect3Dでは未対応")));
}

TEST_F(Palettes, ATrueColourPaletteKeysItsOwnTransparentColourAtSixteenBits) {
    WriteTrueColourPalette();
    ASSERT_TRUE(Start(Mode::D3D16Full));
    EXPECT_EQ(lpDTCon->rgbTransmitFile, (RGBTRIPLE{255, 0, 255}));
    // Sheets loaded afterwards key the transparent colour, not black.
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7}));
    // A 16-bit texel of 0 has its alpha bit clear, so the sheet's first pixel was loaded as
    // transparent.
    EXPECT_EQ(Surfaces[7].Pixels()->Get(0, 0), 0u);
}

TEST_F(Palettes, EightBitDirectDrawNeedsAnIndexedPalette) {
    WriteTrueColourPalette();
    // DDInit is called directly so that the palette load is a step of its own, whose failure can
    // be checked.
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 8, 0, 0, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_FALSE(DDLoadPaletteFromFile(PaletteTable, "bmp\\Palette.bmp", 0));
    EXPECT_TRUE(Contains(ReportText(), sjis::SJ("bmp\\Palette.bmp は256色のビットマップではありません！")));
}

TEST_F(Palettes, AShortColourTableGivesBlackEntries) {
    BmpFixture s;
    s.width = 16, s.height = 24, s.bitCount = 8;
    s.table = FirstEntries(16);
    s.indices.resize(16 * 24);
    // The indices run through 0 to 255 although the table ends at 15, so entries from 16 on have
    // no colour to read.
    for (size_t i = 8 * 16; i < s.indices.size(); ++i) s.indices[i] = uint8_t(i - 8 * 16);
    m_game.Write("bmp/Palette.bmp", WriteBmp(s));
    ASSERT_TRUE(Start(Mode::D3D32Window));
    EXPECT_EQ(PaletteTable[3].peRed, FixtureColor(3).r);
    // This cell has no table colour to fall back on and stays black, with the flag 255 of the
    // Direct3D entries.
    EXPECT_EQ(PaletteTable[200], (PALETTEENTRY{0, 0, 0, 255}));
    ResetDrawingLayerForTest();
    ASSERT_TRUE(Start(Mode::DD8Full));
    EXPECT_EQ(PaletteTable[200], (PALETTEENTRY{0, 0, 0, PC_RESERVED}));
}

// Of the block, a picture of 4 x 10 holds rows 8 and 9 and columns 0 to 3, that is entries 0 to 3
// and 16 to 19. The load still succeeds, and the report names the picture's size.
TEST_F(Palettes, ASmallPictureFillsOnlyTheCellsItHas) {
    BmpFixture s;
    s.width = 4, s.height = 10, s.bitCount = 24;
    s.rgb.assign(40, 0x102030);
    m_game.Write("bmp/Small.bmp", WriteBmp(s));
    ASSERT_TRUE(Start(Mode::DD32Window));
    std::array<PALETTEENTRY, 256> palette{};
    // Entry 40 would be at row 10, column 8, outside the picture. Its nonzero start value shows
    // that such entries are left alone, not cleared.
    palette[40] = PALETTEENTRY{9, 9, 9, 9};
    ASSERT_TRUE(DDLoadPaletteFromFile(palette, "bmp\\Small.bmp", 1));
    EXPECT_EQ(palette[3], (PALETTEENTRY{0x10, 0x20, 0x30, 0}));   // row 8, column 3
    EXPECT_EQ(palette[19], (PALETTEENTRY{0x10, 0x20, 0x30, 0}));  // row 9, column 3
    EXPECT_EQ(palette[4], (PALETTEENTRY{}));                       // column 4 is not in the picture
    EXPECT_EQ(palette[40], (PALETTEENTRY{9, 9, 9, 9}));
    EXPECT_TRUE(Contains(ReportText(), "DDSetPalette_UnPal Err the colour block lies outside the picture (4,10)"));
}

TEST_F(Palettes, TheColourOverloadIsForDirect3DOnly) {
    ASSERT_TRUE(Start(Mode::DD32Window));
    const uint32_t key = g_dwDDColorKey;
    // Under DirectDraw setting the colour by channels leaves the key as Start made it.
    DDSetTransmit(1, 2, 3);
    EXPECT_EQ(g_dwDDColorKey, key);
    // The overload that takes a file name returns 0 here, as this test writes no such file.
    EXPECT_EQ(DDSetTransmit(std::string("bmp\\Missing.bmp")), 0);
}

}  // namespace
