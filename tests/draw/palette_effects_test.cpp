// The palette effects: blends and rotations of palette ranges, recolouring
// by colour lists, and the weighted copy of the 16/32-bit fades.
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// Runs the palette calls on known input and compares the results with values worked out by hand.
// The blend and rotation tests need no started mode: they use plain palettes, mostly the numbered
// one, whose red equals the index, so that a wrong source entry shows at once. The colour change
// and fade tests first start a mode, then prepare surfaces, make the call and read the pixels
// back. The colour depth, the surfaces and PaletteTable are global state, which is why the
// rotation fixture resets the layer after it has set the depth by hand.
Palette256 Numbered() {
    Palette256 p;
    for (int32_t i = 0; i < 256; ++i)
        p[size_t(i)] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    return p;
}

// The weight is the source's share out of 256: 256 gives the source itself, 0 the plain colour.
// Numbered entries carry flag 0, so the PC_RESERVED expected below must come from the blend.
TEST(BlendPalette, WeighsTheRangeBetweenColourAndSource) {
    const Palette256 src = Numbered();
    Palette256 dst{};
    DDBlendPalette(dst, 10, 20, 256, 255, 255, 255, src);
    for (int32_t i = 10; i <= 20; ++i)
        EXPECT_EQ(dst[size_t(i)], (PALETTEENTRY{src[size_t(i)].peRed, src[size_t(i)].peGreen,
                                                src[size_t(i)].peBlue, PC_RESERVED}));
    // The range includes both ends, 10 and 20; the neighbours 9 and 21 stay zeroed.
    EXPECT_EQ(dst[9], PALETTEENTRY{});
    EXPECT_EQ(dst[21], PALETTEENTRY{});
    DDBlendPalette(dst, 0, 255, 0, 7, 8, 9, src);
    for (const PALETTEENTRY& e : dst) EXPECT_EQ(e, (PALETTEENTRY{7, 8, 9, PC_RESERVED}));
    // (colour x (256 - w) + source x w) >> 8, in place.
    Palette256 p = src;
    // Entry 200 is (200, 55, 100). At weight 64 red gives 61760 >> 8 = 241, green 3520 >> 8 = 13,
    // and blue stays 100 because colour and source agree there.
    DDBlendPalette(p, 200, 200, 64, 255, 0, 100, p);
    EXPECT_EQ(p[200], (PALETTEENTRY{(255 * 192 + 200 * 64) >> 8, (55 * 64) >> 8,
                                    (100 * 192 + 100 * 64) >> 8, PC_RESERVED}));
    // Only the entries that exist.
    p = src;
    DDBlendPalette(p, -5, 300, 0, 1, 2, 3, src);
    EXPECT_EQ(p[0], (PALETTEENTRY{1, 2, 3, PC_RESERVED}));
    EXPECT_EQ(p[255], (PALETTEENTRY{1, 2, 3, PC_RESERVED}));
}

class RotatePalette : public ::testing::Test {
protected:
    // The tests write g_nBpp directly, without starting a mode, so the reset keeps that depth from
    // reaching the next test.
    void TearDown() override { ResetDrawingLayerForTest(); }
};

// With n entries in the range, direction 0 makes entry e read the one count places before it,
// direction 1 the one count places after it, both wrapping inside the range. For 0..7 by 3, entry
// 0 reads (0 - 3) mod 8 = 5.
TEST_F(RotatePalette, RotatesWithinTheRange) {
    struct Case {
        int32_t first, last, count, direction;
        std::vector<std::pair<int32_t, int32_t>> moved;  // (entry, source entry) after the call
    };
    // Counts work modulo the length of the range: 8 is a full turn, 15 equals 7, and -1 is one
    // step the other way. The range 250..300 ends at 255 and so has six entries. A range whose
    // first lies above its last is copied unrotated.
    const Case cases[] = {
        {192, 199, 1, 0, {{192, 199}, {193, 192}, {199, 198}}},
        {192, 199, 1, 1, {{192, 193}, {198, 199}, {199, 192}}},
        {192, 199, 8, 0, {{192, 192}, {199, 199}}},
        {192, 199, 15, 0, {{192, 193}, {199, 192}}},  // the battle's 8 x 1.875 steps at 120 fps
        {192, 199, -1, 0, {{192, 193}, {199, 192}}},
        {232, 239, 17, 1, {{232, 233}, {239, 232}}},
        {0, 7, 3, 0, {{0, 5}, {2, 7}, {3, 0}, {7, 4}}},  // no entry before the range is read
        {192, 199, 1, 2, {{192, 192}, {193, 193}}},      // other directions only copy
        {250, 300, 1, 0, {{250, 255}, {255, 254}}},
        {100, 100, 5, 0, {{100, 100}}},
        {20, 10, 1, 0, {{10, 10}, {20, 20}}},
    };
    const Palette256 src = Numbered();
    for (int32_t bpp : {8, 16, 32}) {
        g_nBpp = bpp;
        for (const Case& c : cases) {
            Palette256 dst{};
            DDRotatePalette(dst, c.first, c.last, c.count, c.direction, src);
            for (auto [entry, from] : c.moved)
                EXPECT_EQ(dst[size_t(entry)], src[size_t(from)])
                    << c.first << ".." << c.last << " by " << c.count;
            // No case's range contains 191 or 240. As dst starts zeroed, these two show that
            // entries outside the range are copied from the source too.
            EXPECT_EQ(dst[191], src[191]);
            EXPECT_EQ(dst[240], src[240]);
        }
    }
    // In place, as the battle rotates DisplayPalette.
    Palette256 p = src;
    // Source and destination are the same palette here. Entry 193 needs the old value of 192,
    // which has itself been given the old 199, so the rotation must not read entries it has
    // already overwritten.
    DDRotatePalette(p, 192, 199, 1, 0, p);
    EXPECT_EQ(p[192], src[199]);
    EXPECT_EQ(p[193], src[192]);
}

// At 24 bits not even the plain copy is made: dst stays zeroed.
TEST_F(RotatePalette, OtherDepthsChangeNothing) {
    g_nBpp = 24;
    Palette256 dst{};
    DDRotatePalette(dst, 192, 199, 1, 0, Numbered());
    EXPECT_EQ(dst, Palette256{});
}

class ChangeColor : public DrawLayerTest, public ::testing::WithParamInterface<Mode> {
protected:
    // Bands of palette colours on a blank system-memory surface like the
    // battle's work surface 18.
    static void Bands(SurfaceData& sd, const std::vector<std::pair<int32_t, uint32_t>>& bands) {
        // y is the running top of the next band, so the heights decide where each one starts;
        // lists that add up to 96 cover the surface.
        int32_t y = 0;
        for (auto [height, pal] : bands) {
            DDFillRect(sd, 0, y, 128, height, pal);
            y += height;
        }
    }
    // Reads the raw pixel values, not colours, so two surfaces compare equal only if they store
    // the same bits. The size is fixed at 128 x 96, that of the surfaces compared here.
    static std::vector<uint32_t> Raw(SurfaceData& sd) {
        SurfaceLock lock;
        EXPECT_TRUE(lock.Lock(sd));
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < 96; ++y)
            for (int32_t x = 0; x < 128; ++x) out.push_back(lock.Pixels().Get(x, y));
        return out;
    }
};

// Colour 41 stands twice in the old list, first paired with 100 and later with 102; the result
// must show 100. Band 42 is in no list and stays. The colours come from PaletteTable after Start,
// so they are in the form the running mode uses.
TEST_P(ChangeColor, TheFirstMatchingOldColourDecidesInsideTheRectangle) {
    ASSERT_TRUE(Start(GetParam()));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18}));
    Bands(Surfaces[18], {{32, 40}, {32, 41}, {32, 42}});
    const PALETTEENTRY oldColors[] = {PaletteTable[41], PaletteTable[40], PaletteTable[41]};
    const PALETTEENTRY newColors[] = {PaletteTable[100], PaletteTable[101], PaletteTable[102]};
    // The rectangle reaches past the surface on three sides: only its part
    // on the surface changes.
    EXPECT_EQ(DDChangeColor(Surfaces[18], -10, -10, 1000, 60, newColors, oldColors, 3), 1);
    TemporarySurface expected;
    ASSERT_TRUE(DDCreateSurface(expected.Get(), 128, 96, 1, 1, DTMEMORYTYPE_SYSTEM));
    // The rectangle covers rows -10 to 49. Rows 0 to 31 turn from 40 to 101, rows 32 to 49 from 41
    // to 100, and the other 14 rows of the second band keep 41.
    Bands(expected.Get(), {{32, 101}, {18, 100}, {14, 41}, {32, 42}});
    EXPECT_EQ(Raw(Surfaces[18]), Raw(expected.Get()));
    // A count beyond the lists stops at their end; a count of 0 changes nothing.
    EXPECT_EQ(DDChangeColor(Surfaces[18], 0, 0, 128, 96, newColors, oldColors, 0), 1);
    // Rows 60 to 63 are still 41 and become 100. Rows 50 to 59 keep 41, which also shows that the
    // call with count 0 over the whole surface changed nothing.
    EXPECT_EQ(DDChangeColor(Surfaces[18], 0, 60, 128, 4, newColors, oldColors, 50), 1);
    Bands(expected.Get(), {{32, 101}, {18, 100}, {10, 41}, {4, 100}, {32, 42}});
    EXPECT_EQ(Raw(Surfaces[18]), Raw(expected.Get()));
    if (InfoOf(GetParam()).d3d) {
        EXPECT_TRUE(
            Contains(TraceText(), InfoOf(GetParam()).bpp == 16 ? "DDChangeColor 16bit" : "chg ("));
    }
}

// One 16-bit and one 32-bit mode for each of the two back ends.
INSTANTIATE_TEST_SUITE_P(Modes, ChangeColor,
                         ::testing::Values(Mode::D3D16Full, Mode::D3D32Window, Mode::DD16Full,
                                           Mode::DD32Window),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

// Pixels here are one alpha bit and three 5-bit channels, while the colour lists hold 8-bit
// channels, so matching has to convert between them.
TEST_F(DrawLayerTest, ChangeColorUnderDirect3D16MatchesBothWaysAndSkipsTransparentPixels) {
    ASSERT_TRUE(Start(Mode::D3D16Full));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18}));
    SurfaceData& sd = Surfaces[18];
    {
        // The braces end this lock before DDChangeColor works on the same surface.
        SurfaceLock lock;
        ASSERT_TRUE(lock.Lock(sd));
        lock.Pixels().Set(0, 0, 0x8000u | (1u << 10) | (1u << 5) | 1u);  // channels 1: widened 8
        lock.Pixels().Set(1, 0,
                          0x8000u | (2u << 10) | (2u << 5) | 2u);  // channels 2: 8 reduces to 0
        // Its channels equal the second old colour, black, yet it must stay 0 and not turn green.
        lock.Pixels().Set(2, 0, 0);                                // transparent
    }
    const PALETTEENTRY oldColors[] = {{8, 8, 8, 0}, {0, 0, 0, 0}};
    const PALETTEENTRY newColors[] = {{255, 0, 0, 0}, {0, 255, 0, 0}};
    EXPECT_EQ(DDChangeColor(sd, 0, 0, 3, 1, newColors, oldColors, 2), 1);
    SurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd));
    EXPECT_EQ(lock.Pixels().Get(0, 0), 0x8000u | (31u << 10));
    EXPECT_EQ(lock.Pixels().Get(1, 0), 0x8000u | (2u << 10) | (2u << 5) | 2u);
    EXPECT_EQ(lock.Pixels().Get(2, 0), 0u);
}

// Surface 18 is not loaded in this test, so there are no pixels to change and the call returns 0
// where the other tests get 1.
TEST_F(DrawLayerTest, ChangeColorOnASurfaceWithoutPixelsDoesNothing) {
    ASSERT_TRUE(Start(Mode::DD32Window));
    const PALETTEENTRY colors[] = {{1, 2, 3, 0}};
    EXPECT_EQ(DDChangeColor(Surfaces[18], 0, 0, 10, 10, colors, colors, 1), 0);
}

class FadeUnPal : public DrawLayerTest {};

TEST_F(FadeUnPal, WeighsOnlyWhereBothSurfacesHavePixels) {
    ASSERT_TRUE(Start(Mode::DD32Window));
    TemporarySurface small;
    ASSERT_TRUE(DDCreateSurface(small.Get(), 64, 32, 0, 1));
    DDFillRectColor(small.Get(), 0, 0, 64, 32, 0x00C08040u);
    DDFillRectColor(BackBuffer, 0, 0, 640, 480, 0xAB112233u);
    // Weight 64 gives the source a quarter and the blue colour three quarters. The result at the
    // corner is 0xAB3020CF: the old 0x112233 of the back buffer does not enter into it.
    EXPECT_EQ(DDFade_UnPal(BackBuffer, 64, 0, 0, 255, small.Get()), 1);
    Image& back = *BackBuffer.Pixels();
    // (colour x 192 + source x 64) >> 8 per byte; the fourth byte stays.
    EXPECT_EQ(back.Get(0, 0), 0xAB000000u | (((0xC0 * 64) >> 8) << 16) | (((0x80 * 64) >> 8) << 8) |
                                  ((255 * 192 + 0x40 * 64) >> 8));
    // (63,31) is the last pixel both surfaces have; the next column and the next row keep their
    // fill.
    EXPECT_EQ(back.Get(63, 31), back.Get(0, 0));
    EXPECT_EQ(back.Get(64, 0), 0xAB112233u);
    EXPECT_EQ(back.Get(0, 32), 0xAB112233u);
    // The other way round the source's size ends the walk as well.
    EXPECT_EQ(DDFade_UnPal(small.Get(), 256, 0, 0, 0, BackBuffer), 1);
    // Weight 256 copies the three colour bytes. The small surface keeps its own fourth byte, 0,
    // hence the mask.
    EXPECT_EQ(small.Get().Pixels()->Get(0, 0), back.Get(0, 0) & 0x00FFFFFFu);
}

// At weight 256 the blend itself changes nothing, so what differs from the source comes from
// widening the channels to 8 bits and cutting them back, with fractions dropped both ways.
TEST_F(FadeUnPal, SixteenBitChannelsAreWidenedAndReducedAgain) {
    ASSERT_TRUE(Start(Mode::DD16Full));
    TemporarySurface src;
    ASSERT_TRUE(DDCreateSurface(src.Get(), 4, 1, 0, 1));
    src.Get().Pixels()->Set(0, 0, (1u << 11) | (1u << 5) | 1u);
    src.Get().Pixels()->Set(1, 0, (31u << 11) | (63u << 5) | 31u);
    src.Get().Pixels()->Set(2, 0, (16u << 11) | (32u << 5) | 16u);
    EXPECT_EQ(DDFade_UnPal(BackBuffer, 256, 0, 0, 0, src.Get()), 1);
    Image& back = *BackBuffer.Pixels();
    // 1 widens to 8 (8, 4 for green) and reduces to 0; the full channel stays.
    EXPECT_EQ(back.Get(0, 0), 0u);
    EXPECT_EQ(back.Get(1, 0), 0xFFFFu);
    // 16 -> 131 -> 15; green 32 -> 129 -> 31.
    EXPECT_EQ(back.Get(2, 0), (15u << 11) | (31u << 5) | 15u);
}

TEST_F(FadeUnPal, IsNotOfferedUnderDirect3D) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    // The call still returns 1 under Direct3D; the message in the trace is what tells that the
    // fade is not supported there.
    EXPECT_EQ(DDFade_UnPal(BackBuffer, 128, 0, 0, 0, FadeSD), 1);
    EXPECT_TRUE(Contains(TraceText(), sjis::SJ("D3DではDDFade_UnPalは未対応")));
}

}  // namespace
