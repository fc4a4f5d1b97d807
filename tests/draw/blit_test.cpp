// Clipping, blits, fills and the batches.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/draw/draw.h"
#include "engine/util/log.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// Draws copies, fills and bitmap text onto the back buffer or small targets and compares the
// resulting pixels, return values and batch state. Most tests start a mode, load the sheets they
// need and clear the back buffer to colour 16, so that an untouched pixel can be told from a drawn
// one. Sprite copies and fills have separate global batches: while one is open under Direct3D,
// draws may wait in it until it ends, which changes what overlaps what. The pixel helper drops the
// alpha byte and is meant for the 32-bit modes; the 16-bit tests read raw pixels.
class Blits : public DrawLayerTest {
protected:
    uint32_t BackRgb(int32_t x, int32_t y) { return BackBuffer.Pixels()->Get(x, y) & 0xFFFFFF; }
};

// One call of DDClipBlt: the eight values go in by reference and come back cut. When ok is false,
// out is not compared and may stay empty.
struct ClipCase {
    const char* what;
    bool d3d;
    int32_t in[8];   // dx, dy, dw, dh, sx, sy, sw, sh
    bool ok;
    int32_t out[8];
};

// A cut on one side is carried to the other by the scale. Doubled at x = -20, the target loses 20
// pixels and the source 10, leaving 76 and 38. A mirrored source of x 160, width -48 covers
// columns 112 to 159; the sheet ends at 144, so 16 columns go, giving x 144, width -32 and a
// target of 64 instead of 96. The 700 wide copy is cut by the target first and then by the sheet,
// to 144 - 10 = 134.
TEST_F(Blits, ClippingTable) {
    // Source 144 x 96 (surface 7), destination 640 x 480.
    const ClipCase cases[] = {
        {"cell off the left edge", true, {-10, 5, 48, 48, 0, 0, 48, 48}, true, {0, 5, 38, 48, 10, 0, 38, 48}},
        {"cell off the right edge", true, {620, 0, 48, 48, 0, 0, 48, 48}, true, {620, 0, 20, 48, 0, 0, 20, 48}},
        {"wider than the target on both sides", false, {-10, 0, 700, 10, 0, 0, 700, 10}, true,
         {0, 0, 134, 10, 10, 0, 134, 10}},
        {"source start left of the sheet moves the destination", true, {100, 0, 48, 48, -8, 0, 48, 48}, true,
         {108, 0, 40, 48, 0, 0, 40, 48}},
        {"source beyond the sheet", true, {0, 0, 48, 48, 120, 60, 48, 48}, true, {0, 0, 24, 36, 120, 60, 24, 36}},
        {"wholly outside", true, {640, 0, 48, 48, 0, 0, 48, 48}, false, {}},
        {"empty destination", true, {0, 0, 0, 48, 0, 0, 0, 48}, false, {}},
        {"doubled, source partly outside: the destination keeps its place", true,
         {10, 10, 96, 96, 120, 0, 48, 48}, true, {10, 10, 48, 96, 120, 0, 24, 48}},
        {"mirrored under Direct3D keeps its orientation", true, {0, 0, 48, 48, 48, 0, -48, 48}, true,
         {0, 0, 48, 48, 48, 0, -48, 48}},
        {"mirrored cut by the sheet", true, {0, 0, 96, 96, 160, 0, -48, 48}, true, {0, 0, 64, 96, 144, 0, -32, 48}},
        {"doubled off the left under DirectDraw", false, {-20, 0, 96, 96, 0, 0, 48, 48}, true,
         {0, 0, 76, 96, 10, 0, 38, 48}},
        {"doubled off the right under DirectDraw", false, {600, 0, 96, 96, 0, 0, 48, 48}, true,
         {600, 0, 40, 96, 0, 0, 20, 48}},
        {"doubled wholly outside under DirectDraw", false, {-200, 0, 96, 96, 0, 0, 48, 48}, false, {}},
    };
    for (const ClipCase& c : cases) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(c.d3d ? Mode::D3D32Window : Mode::DD32Window));
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7}));
        int32_t v[8];
        std::memcpy(v, c.in, sizeof v);
        const bool ok = DDClipBlt(BackBuffer, v[0], v[1], v[2], v[3], Surfaces[7], v[4], v[5], v[6], v[7]);
        EXPECT_EQ(ok, c.ok) << c.what;
        // After a refusal the eight values mean nothing, so they are compared only when both sides
        // say the copy is visible.
        if (!ok || !c.ok) continue;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], c.out[i]) << c.what << " value " << i;
    }
}

TEST_F(Blits, ACellStretchedDownAcrossTheBottomEdgeKeepsItsRows) {
    // Doubled downwards from y = 460: both back ends show rows 0 to 9 of the
    // cell twice each in the twenty rows left on the screen.
    for (Mode mode : {Mode::D3D32Window, Mode::DD32Window}) {
        for (bool batched : {false, true}) {
            ResetDrawingLayerForTest();
            ASSERT_TRUE(Start(mode));
            ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12}));
            DDClear(BackBuffer, 16);
            if (batched) DDBeginBatch(0);
            // The target of 32 rows ends at 492, so 12 rows are cut and the source must shrink
            // from 16 rows to 10. Keeping the full 16 source rows would squeeze the cell into the
            // twenty rows that are left.
            EXPECT_EQ(DDStretchBlt(BackBuffer, 0, 460, 16, 32, Surfaces[12], 16, 0, 16, 16, 0), 0);
            if (batched) DDEndBatch();
            // Row 479 expects source row (479 - 460) / 2 = 9. The ten rows above and the four
            // columns to the right must still show the clear colour.
            for (int32_t y = 450; y < 480; ++y)
                for (int32_t x = 0; x < 20; ++x)
                    ASSERT_EQ(BackRgb(x, y), y < 460 || x >= 16 ? FixtureRgb(16)
                                                                : FixtureRgb(MapChipSheet().index(
                                                                      16 + x, (y - 460) / 2)))
                        << ModeName(mode) << (batched ? " batched" : "") << " at " << x << "," << y;
        }
    }
}

TEST_F(Blits, AMirroredBlitIsRefusedUnderDirectDraw) {
    ASSERT_TRUE(Start(Mode::DD32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7}));
    DDClear(BackBuffer, 16);
    // The negative source width that Direct3D accepts as mirroring is an invalid rectangle here,
    // and the call must return before touching a pixel.
    EXPECT_EQ(DDStretchBlt(BackBuffer, 0, 0, 48, 48, Surfaces[7], 48, 0, -48, 48, 0), kResultInvalidRect);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x) ASSERT_EQ(BackRgb(x, y), FixtureRgb(16));
}

TEST_F(Blits, PaletteZeroClearsAKeyedTargetAndHighNumbersFillWithColourZero) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    SurfaceData target;
    ASSERT_TRUE(DDCreateSurface(target, 16, 16, 1, 0));  // keyed render target, cleared opaque
    DDFillRect(target, 0, 0, 16, 16, 5);
    DDFillRect(target, 4, 4, 4, 4, 0);
    // The whole pixel becomes 0, alpha included, so the area is transparent when the target is
    // copied later. Other palette numbers are written with full alpha.
    EXPECT_EQ(target.Pixels()->Get(5, 5), 0u);
    EXPECT_EQ(target.Pixels()->Get(1, 1), 0xFF000000u | FixtureRgb(5));
    DDClear(BackBuffer, 16);
    DDFillRect(BackBuffer, 0, 0, 8, 8, 0);  // transparent black: the back buffer keeps its colour
    EXPECT_EQ(BackRgb(1, 1), FixtureRgb(16));
    DDFillRect(BackBuffer, 0, 0, 8, 8, 300);  // colour 0 is transparent black too
    EXPECT_EQ(BackRgb(1, 1), FixtureRgb(16));
    EXPECT_TRUE(Contains(TraceText(), "PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 300\n"));
    DDReleaseSurface(target);

    ResetDrawingLayerForTest();
    SetTraceLog(1, "EC_Game.txt");
    ASSERT_TRUE(Start(Mode::DD32Window));
    DDClear(BackBuffer, 16);
    // The same number 300 gives a different result here: under Direct3D the back buffer kept its
    // colour, while DirectDraw writes a black pixel.
    DDFillRect(BackBuffer, 0, 0, 8, 8, 300);  // no read beyond the palette: pixel value 0
    EXPECT_EQ(BackRgb(1, 1), 0u);
    DDFillRect(BackBuffer, 0, 0, 8, 8, 0);  // DirectDraw fills palette 0 itself
    EXPECT_EQ(BackRgb(1, 1), FixtureRgb(0));
}

TEST_F(Blits, FillsOnRenderTargetsAreCutOnEverySide) {
    for (Mode mode : {Mode::D3D32Window, Mode::DD32Window}) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(mode));
        DDClear(BackBuffer, 16);
        // Ten pixels from x = -1 cover 0 to 8 on the screen. Moving the start to 0 without
        // shortening the width would colour x = 9 as well.
        DDFillRect(BackBuffer, -1, 10, 10, 1, 40);  // a border one pixel left of the edge
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_EQ(BackRgb(x, 10), FixtureRgb(x < 9 ? 40 : 16)) << ModeName(mode) << " x " << x;
    }
}

TEST_F(Blits, FillsIntoBitmapTexturesAreWrittenPixelByPixel) {
    ASSERT_TRUE(Start(Mode::D3D16Full));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12}));
    // The texture is 64 x 64, so of the ten by ten pixels only 60 to 63 in each direction exist.
    DDFillRectColor(Surfaces[12], 60, 60, 10, 10, 0xFFFF8000);  // partly outside: the rest is skipped
    // The texture stores one alpha bit and five bits per colour. 0xFFFF8000 gives alpha 1, red 31,
    // green 128 * 31 / 255 = 15 and blue 0, together 0xFDE0.
    EXPECT_EQ(Surfaces[12].Pixels()->Get(63, 63), 0x8000u | (31u << 10) | ((128u * 31 / 255) << 5));
    EXPECT_EQ(Surfaces[12].Pixels()->Get(59, 59) & 0x8000u, 0x8000u);
}

TEST_F(Blits, SoftwareCopyFromSystemMemoryConvertsToTheFullScreenBackBuffer) {
    ASSERT_TRUE(Start(Mode::D3D16Full));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18}));
    Image& work = *Surfaces[18].Pixels();
    // The source has five bits of green and the back buffer six, so green 7 becomes 14 while red
    // moves up one bit and blue stays.
    work.Set(0, 0, 0x8000u | (3u << 10) | (7u << 5) | 9u);  // alpha bit set
    // The bit numbers in these remarks count within the pixel's high byte: bit 7 is bit 15 of the
    // word, the alpha, and bit 5 is bit 13, worth 8 in the red field. A pixel with either bit set
    // passes the key test, even with alpha 0.
    work.Set(1, 0, (1u << 13) | 1u);                         // red bit 3 only: still drawn
    work.Set(2, 0, (1u << 12) | 5u);                         // neither bit 7 nor bit 5: skipped
    DDClear(BackBuffer, 16);
    const uint32_t before = BackBuffer.Pixels()->Get(2, 0);
    DDBlt(BackBuffer, 0, 0, 3, 1, Surfaces[18], 0, 0, 1);
    EXPECT_EQ(BackBuffer.Pixels()->Get(0, 0), (3u << 11) | (14u << 5) | 9u);  // green doubled
    EXPECT_EQ(BackBuffer.Pixels()->Get(1, 0), (8u << 11) | 1u);
    EXPECT_EQ(BackBuffer.Pixels()->Get(2, 0), before);
    // Doubled: each texel covers two by two pixels.
    DDStretchBlt(BackBuffer, 10, 10, 6, 2, Surfaces[18], 0, 0, 3, 1, 0);
    EXPECT_EQ(BackBuffer.Pixels()->Get(11, 11), (3u << 11) | (14u << 5) | 9u);
    // Texel 0 covers x 10 and 11, so x = 12 is the first pixel of texel 1.
    EXPECT_EQ(BackBuffer.Pixels()->Get(12, 10), (8u << 11) | 1u);
}

TEST_F(Blits, SoftwareCopyAtThirtyTwoBitsSkipsAlphaZeroWithTheKey) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18}));
    Image& work = *Surfaces[18].Pixels();
    work.Set(0, 0, 0x00123456);
    // The alpha of 1 is the smallest that passes: the key skips alpha 0 only, and the pixel
    // arrives unblended with its alpha byte intact.
    work.Set(1, 0, 0x01654321);
    DDClear(BackBuffer, 16);
    DDBlt(BackBuffer, 0, 0, 2, 1, Surfaces[18], 0, 0, 1);
    EXPECT_EQ(BackRgb(0, 0), FixtureRgb(16));
    EXPECT_EQ(BackBuffer.Pixels()->Get(1, 0), 0x01654321u);
    // Without the key the same alpha 0 pixel is copied like the others.
    DDBlt(BackBuffer, 0, 0, 2, 1, Surfaces[18], 0, 0, 0);
    EXPECT_EQ(BackBuffer.Pixels()->Get(0, 0), 0x00123456u);
    // Mirrored software copies read right to left.
    DDStretchBlt(BackBuffer, 5, 0, 2, 1, Surfaces[18], 2, 0, -2, 1, 0);
    EXPECT_EQ(BackBuffer.Pixels()->Get(5, 0), 0x01654321u);
    EXPECT_EQ(BackBuffer.Pixels()->Get(6, 0), 0x00123456u);
}

TEST_F(Blits, AnOpaqueCopyOnTheSixteenBitBackBufferShowsTheTransparentColour) {
    ASSERT_TRUE(Start(Mode::D3D16Full));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7}));
    // 0xFC1F is magenta with the alpha bit in the one-five-five-five layout; 0xF81F below is the
    // same colour in the five-six-five layout of the back buffer.
    EXPECT_EQ(lpDTCon->wTransmit_16Back, 0xFC1Fu);
    DDClear(BackBuffer, 16);
    DDBlt(BackBuffer, 0, 0, 48, 48, Surfaces[7], 0, 0, 0);
    // Makes sure the pixel compared next is a transparent one of the sheet; with another index
    // there the test would prove nothing.
    EXPECT_EQ(CharacterSheet().index(0, 0), 0);
    EXPECT_EQ(BackBuffer.Pixels()->Get(0, 0), 0xF81Fu);
}

TEST_F(Blits, BatchesClearEveryRectangleOfAnOpaqueRunFirst) {
    // Two overlapping opaque copies from a keyed sheet: in a batch the second
    // one's clear comes before the first one's pixels, so the first shows
    // through the second's transparent pixels; done one by one it does not.
    auto draw = [&](bool batched) {
        // Both runs start from a fresh layer, so the pictures can differ only through the batch.
        ResetDrawingLayerForTest();
        EXPECT_TRUE(Start(Mode::D3D32Window));
        EXPECT_TRUE(DDLoadSurfaces(Surfaces, {7}));
        DDClear(BackBuffer, 16);
        if (batched) DDBeginBatch(0);
        DDBlt(BackBuffer, 0, 0, 48, 48, Surfaces[7], 0, 0, 0);
        DDBlt(BackBuffer, 10, 0, 48, 48, Surfaces[7], 48, 0, 0);
        if (batched) DDEndBatch();
        return PictureOf(Present());
    };
    const Picture immediate = draw(false);
    const Picture batched = draw(true);
    // A transparent pixel of the second copy inside the overlap.
    int32_t x = -1;
    // Finds the first column where the second copy is transparent and the first is not. The second
    // copy starts at x = 10 from sheet column 48, so screen column i shows sheet column 48 + i -
    // 10.
    for (int32_t i = 10; i < 48 && x < 0; ++i)
        if (CharacterSheet().index(48 + i - 10, 0) == 0 && CharacterSheet().index(i, 0) != 0) x = i;
    ASSERT_GE(x, 0);
    // An opaque copy fills its rectangle with colour 0 before its pixels. Done at once, that fill
    // wipes the first copy; in the batch both fills come first and the first copy's pixel
    // survives.
    EXPECT_EQ(immediate.At(x, 0), FixtureRgb(0));
    EXPECT_EQ(batched.At(x, 0), FixtureRgb(CharacterSheet().index(x, 0)));
}

TEST_F(Blits, ABatchBeginWhileOpenEmptiesItAndSoftwareCopiesLandAtOnce) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7, 18}));
    DDClear(BackBuffer, 16);
    DDBeginBatch(0);
    DDBlt(BackBuffer, 0, 0, 48, 48, Surfaces[7], 0, 0, 0);
    DDBeginBatch(0);  // the queued copy is dropped
    EXPECT_TRUE(g_SpriteBatch.vecEntries.empty());
    // Surface 18 is in system memory and is copied by software, which bypasses the queue. Blue
    // marks its pixels.
    Surfaces[18].Pixels()->Fill(0xFF0000FF);
    DDBlt(BackBuffer, 100, 0, 4, 4, Surfaces[18], 0, 0, 0);  // software copy: at once
    EXPECT_EQ(BackRgb(100, 0), 0x0000FFu);
    DDBlt(BackBuffer, 100, 0, 48, 48, Surfaces[7], 0, 0, 0);  // queued, drawn over it at the end
    // Still blue, since the later copy only waits in the batch. When the batch ends it covers the
    // blue, whatever was copied directly in between.
    EXPECT_EQ(BackRgb(100, 0), 0x0000FFu);
    DDEndBatch();
    EXPECT_EQ(BackRgb(100, 0), FixtureRgb(0));
    // The copy queued before the second begin never arrives, so the clear colour is still there.
    EXPECT_EQ(BackRgb(0, 0), FixtureRgb(16));
    EXPECT_FALSE(g_SpriteBatch.bOpen);
}

TEST_F(Blits, TheKeyColourClearOfAFillIsNotQueued) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    SurfaceData work;
    ASSERT_TRUE(DDCreateSurface(work, 8, 8, 1, 0));
    {
        // The queued fills are drawn when this object leaves the inner block, so the checks inside
        // see the target before them and the one after the block sees the result.
        FillBatchScope batch;
        DDFillRect(work, 0, 0, 8, 8, 7);   // queued
        DDFillRect(work, 0, 0, 4, 4, 0);   // cleared at once
        EXPECT_EQ(work.Pixels()->Get(0, 0), 0u);
        EXPECT_EQ(g_FillBatch.vecEntries.size(), 1u);
    }
    // Mixing palette 0 with other numbers in one fill batch reverses their order: the clear was
    // called second but happened first, so the corner ends up in colour 7.
    EXPECT_EQ(work.Pixels()->Get(0, 0), 0xFF000000u | FixtureRgb(7));  // the queued fill came later
    EXPECT_FALSE(g_FillBatch.bOpen);
    DDReleaseSurface(work);
}

TEST_F(Blits, BatchesAreOnlyClosedWithoutDirect3D) {
    ASSERT_TRUE(Start(Mode::DD32Window));
    // Under DirectDraw both begin calls leave their batch closed and DDEndBatch still returns 0,
    // so callers can bracket their drawing without asking for the mode.
    DDBeginBatch(1);
    DDBeginFillBatch();
    EXPECT_FALSE(g_SpriteBatch.bOpen);
    EXPECT_FALSE(g_FillBatch.bOpen);
    EXPECT_EQ(DDEndBatch(), 0);
}

TEST_F(Blits, BitmapTextWrapsAtTheScreenWidth) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {1}));
    DDClear(BackBuffer, 16);
    // The offset reaches 640 after 80 cells (those from x = 640 on are off
    // the screen); the text goes on at x = 100 one line down.
    std::string text(80, 'A');
    text += std::string(8, 'B');
    // The line breaks by the width already written, 80 * 8 = 640, and not by the screen position,
    // which has passed the right edge by then because the text starts at x = 100.
    DDBmpTextOut(BackBuffer, 100, 0, 8, 16, Surfaces[1], text.c_str());
    // The 81st character starts the next line at x = 100.
    const Sheet& sheet = DebugSheet();
    // The sheet has 16 characters to a row, each 8 x 16: 'B' is 0x42, so its cell starts at column
    // 2 * 8 = 16, row 4 * 16 = 64.
    auto cellPixel = [&](uint8_t ch, int32_t px, int32_t py) { return sheet.index((ch & 15) * 8 + px, (ch >> 4) * 16 + py); };
    // The search for a drawn pixel stays in the top row of the cell, so it relies on the sheet's B
    // having one there. A transparent pixel would compare the background instead of the letter.
    int32_t px = 0, py = 0;
    while (cellPixel('B', px, py) == 0) ++px;
    EXPECT_EQ(BackRgb(100 + px, 16 + py), FixtureRgb(cellPixel('B', px, py)));
    EXPECT_EQ(BackRgb(100 + 7 * 8 + px, 16 + py), FixtureRgb(cellPixel('B', px, py)));
    // The cell after the eighth B must be untouched, which shows that the second line holds just
    // the eight characters left over.
    for (int32_t y = 16; y < 32; ++y)
        for (int32_t x = 100 + 8 * 8; x < 100 + 9 * 8; ++x) ASSERT_EQ(BackRgb(x, y), FixtureRgb(16));
}

TEST_F(Blits, BitmapPrintfIsBounded) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {1}));
    const std::string longText(400, 'x');
    // The formatted text is over 400 characters long; the call must cope with that length and
    // still return 0.
    EXPECT_EQ(DDBmpPrintf(BackBuffer, 0, 0, 8, 16, Surfaces[1], "FPS %2d %s", 60, longText.c_str()), 0);
    // No queued characters may be left behind for a later batch to draw.
    EXPECT_TRUE(g_SpriteBatch.vecEntries.empty());
}

}  // namespace
