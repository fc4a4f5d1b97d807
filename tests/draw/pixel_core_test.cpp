// The pixel core: format helpers, the quad rasteriser and the blitter.
#include <gtest/gtest.h>

#include "engine/draw/dd_blit.h"
#include "engine/draw/image.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/soft_raster.h"

namespace {

using platform::Expand5;
using platform::Expand6;
using platform::FetchArgb;
using platform::ReduceRound;
using platform::StoreRounded;

TEST(PixelFormats, WideningAndRoundedNarrowingRecoverEveryChannelValue) {
    for (uint32_t c = 0; c < 32; ++c) {
        EXPECT_EQ(ReduceRound(Expand5(c), 31), c);
        // The palette's widening (c x 255 / 31) comes back too, which plain
        // truncation would not do for most values.
        EXPECT_EQ(ReduceRound(WidenTrunc(c, 31), 31), c);
    }
    for (uint32_t c = 0; c < 64; ++c) EXPECT_EQ(ReduceRound(Expand6(c), 63), c);
    // Truncating both ways keeps just 0 and 31, where c x 255 / 31 is exact. The values between
    // come back one too low: 1 widens to 8, and 8 x 31 / 255 is cut to 0.
    int lost = 0;
    for (uint32_t c = 0; c < 32; ++c) lost += ReduceTrunc(WidenTrunc(c, 31), 31) != c;
    EXPECT_EQ(lost, 30);
}

TEST(PixelFormats, FetchAndStoreOfKnownPixels) {
    struct Case {
        PixelFormat format;
        uint32_t raw;
        uint32_t argb;
    };
    // Each pair must hold in both directions, so the table takes only pixels that survive a round
    // trip. 0x0821 is 1 in each RGB565 channel: red and blue widen to 8, the six-bit green to 4.
    const Case cases[] = {
        {PixelFormat::RGB565, 0xF800, 0xFFFF0000}, {PixelFormat::RGB565, 0x07E0, 0xFF00FF00},
        {PixelFormat::RGB565, 0x0821, 0xFF080408}, {PixelFormat::ARGB1555, 0xFC1F, 0xFFFF00FF},
        {PixelFormat::ARGB1555, 0x7C1F, 0x00FF00FF}, {PixelFormat::ARGB1555, 0x8421, 0xFF080808},
        {PixelFormat::XRGB8888, 0xFF123456, 0xFF123456}, {PixelFormat::ARGB8888, 0x7F123456, 0x7F123456},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FetchArgb(c.format, c.raw), c.argb) << platform::PixelFormatName(c.format);
        EXPECT_EQ(StoreRounded(c.format, c.argb), c.raw) << platform::PixelFormatName(c.format);
    }
    EXPECT_EQ(FetchArgb(PixelFormat::XRGB8888, 0x00123456), 0xFF123456u);  // X is not alpha
    // A single alpha bit splits at the middle: 128 / 255 rounds up to 1 and sets the top bit, 127
    // / 255 rounds down to 0 and leaves it clear.
    EXPECT_EQ(StoreRounded(PixelFormat::ARGB1555, 0x80000000), 0x8000u);
    EXPECT_EQ(StoreRounded(PixelFormat::ARGB1555, 0x7FFFFFFF), 0x7FFFu);
    EXPECT_EQ(ReduceTrunc(254, 31), 30u);
    EXPECT_EQ(WidenTrunc(31, 31), 255u);
    // A channel with maximum 0, such as the alpha of RGB565, widens to 0 instead of dividing by
    // zero.
    EXPECT_EQ(WidenTrunc(5, 0), 0u);
}

// The initialisers hold the shifts of red, green, blue and alpha, then the four channel maxima in
// the same order. RGB565 has an alpha maximum of 0, with its shift just above the sixteen pixel
// bits.
TEST(PixelFormats, ChannelTables) {
    EXPECT_EQ(ChannelsOf(PixelFormat::RGB565), (ChannelTable{11, 5, 0, 16, 31, 63, 31, 0}));
    EXPECT_EQ(ChannelsOf(PixelFormat::ARGB1555), (ChannelTable{10, 5, 0, 15, 31, 31, 31, 1}));
    const ChannelTable t = ChannelsOf(PixelFormat::ARGB1555);
    EXPECT_EQ(t.Pack(31, 0, 31), 0x7C1Fu);
    EXPECT_EQ(t.Red(0xFC1F), 31u);
    EXPECT_EQ(t.Alpha(0xFC1F), 1u);
}

Image Texture8888(int32_t w, int32_t h, uint32_t (*color)(int32_t, int32_t)) {
    Image img(w, h, PixelFormat::ARGB8888);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) img.Set(x, y, color(x, y));
    return img;
}

// Puts a texel's position into its colour, x in the green byte and y in the blue, so a target
// pixel tells which texel it came from: Coded(2, 1) is 0xFF000201. Alpha is full so that blending
// copies the value unchanged.
uint32_t Coded(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x << 8) | uint32_t(y); }

const TextureStage kBlit{};  // MODULATE(texture, white), alpha from the texture

TEST(SoftRaster, BlendsAllFourChannelsWithTheSourceAlpha) {
    // White at alpha 128 over transparent black: the alpha channel is blended
    // with the same factors, 128 x 128 / 255.
    Image target(1, 1, PixelFormat::ARGB8888);
    Image tex = Texture8888(1, 1, [](int32_t, int32_t) { return 0x80FFFFFFu; });
    DrawQuad(target, Quad{0, 0, 1, 1, 0, 0, 1, 1}, &tex, kBlit, 0);
    EXPECT_EQ(target.Get(0, 0), 0x40808080u);

    Image back(1, 1, PixelFormat::XRGB8888);
    back.Set(0, 0, 0xFF0000FF);
    Image red = Texture8888(1, 1, [](int32_t, int32_t) { return 0x40FF0000u; });
    DrawQuad(back, Quad{0, 0, 1, 1, 0, 0, 1, 1}, &red, kBlit, 0);
    // Alpha 0x40 is 64, so the red source weighs 64 and the blue target 255 - 64 = 191, giving
    // 0x4000BF.
    EXPECT_EQ(back.Get(0, 0) & 0xFFFFFF, uint32_t((255 * 64 + 127) / 255 << 16 | (255 * 191 + 127) / 255));
}

TEST(SoftRaster, TransparentTexelsLeaveTheTargetAndOpaqueOnesReplaceIt) {
    Image target(2, 1, PixelFormat::RGB565);
    target.Fill(0x1234);
    Image tex(2, 1, PixelFormat::ARGB1555);
    tex.Set(0, 0, 0x7FFF);  // alpha bit clear
    tex.Set(1, 0, 0x8000 | (31 << 10));
    DrawQuad(target, Quad{0, 0, 2, 1, 0, 0, 2, 1}, &tex, kBlit, 0);
    EXPECT_EQ(target.Get(0, 0), 0x1234u);
    EXPECT_EQ(target.Get(1, 0), 0xF800u);
}

// The expected columns follow from reading at sx + (j + 0.5) x sw / dw, rounded down and wrapped
// at the texture's width. Halving reads at 0.5 x 2 = 1 and 1.5 x 2 = 3; mirroring starts at 4 -
// 0.5 = 3.5, column 3; in the wrapping case 3 + 1.5 = 4.5 becomes column 0.
TEST(SoftRaster, SamplesAtPixelCentres) {
    Image tex = Texture8888(4, 2, Coded);
    struct Case {
        const char* what;
        Quad quad;
        std::vector<int32_t> columns;  // texel column read by each target column
    };
    const Case cases[] = {
        {"same size", Quad{0, 0, 4, 1, 0, 0, 4, 1}, {0, 1, 2, 3}},
        {"doubled", Quad{0, 0, 8, 1, 0, 0, 4, 1}, {0, 0, 1, 1, 2, 2, 3, 3}},
        {"mirrored", Quad{0, 0, 4, 1, 4, 0, -4, 1}, {3, 2, 1, 0}},
        {"mirrored and doubled", Quad{0, 0, 8, 1, 4, 0, -4, 1}, {3, 3, 2, 2, 1, 1, 0, 0}},
        {"halved", Quad{0, 0, 2, 1, 0, 0, 4, 1}, {1, 3}},
        {"wraps", Quad{0, 0, 2, 1, 3, 0, 2, 1}, {3, 0}},
    };
    for (const Case& c : cases) {
        Image target(8, 1, PixelFormat::ARGB8888);
        DrawQuad(target, c.quad, &tex, kBlit, 0);
        for (size_t j = 0; j < c.columns.size(); ++j)
            EXPECT_EQ(target.Get(int32_t(j), 0), Coded(c.columns[j], 0)) << c.what << " column " << j;
    }
}

TEST(SoftRaster, ClipsQuadsToTheTarget) {
    Image tex = Texture8888(4, 4, Coded);
    Image target(3, 3, PixelFormat::ARGB8888);
    // The quad covers columns -2 to 1 and rows -1 to 2. Clipping must move the texel origin along
    // with the edge, so the first visible pixel shows texel (2, 1); column 2 lies past the quad
    // and stays 0.
    DrawQuad(target, Quad{-2, -1, 4, 4, 0, 0, 4, 4}, &tex, kBlit, 0);
    EXPECT_EQ(target.Get(0, 0), Coded(2, 1));
    EXPECT_EQ(target.Get(1, 2), Coded(3, 3));
    EXPECT_EQ(target.Get(2, 0), 0u);
    DrawQuad(target, Quad{5, 5, 4, 4, 0, 0, 4, 4}, &tex, kBlit, 0);  // wholly outside: nothing
}

TEST(SoftRaster, StageOperationsOfTheFillsAndFades) {
    Image target(1, 1, PixelFormat::XRGB8888);
    target.Set(0, 0, 0xFF204060);
    // Colour and alpha both come from the factor, so the quad needs no texture. The factor's alpha
    // still drives the blend: 0 leaves the target, 0xFF replaces it.
    TextureStage fill;
    fill.colorOp = TextureOp::SelectArg2;
    fill.colorArg2 = TextureArg::TFactor;
    fill.alphaOp = TextureOp::SelectArg2;
    fill.alphaArg2 = TextureArg::TFactor;
    DrawQuad(target, Quad{0, 0, 1, 1}, nullptr, fill, 0x00FFFFFF);  // alpha 0: nothing
    EXPECT_EQ(target.Get(0, 0), 0xFF204060u);
    DrawQuad(target, Quad{0, 0, 1, 1}, nullptr, fill, 0xFF0A0B0C);
    EXPECT_EQ(target.Get(0, 0) & 0xFFFFFF, 0x0A0B0Cu);

    // A disabled alpha operation passes the diffuse alpha on.
    TextureStage batch;
    batch.colorOp = TextureOp::SelectArg2;
    batch.colorArg2 = TextureArg::Diffuse;
    batch.alphaOp = TextureOp::Disable;
    DrawQuad(target, Quad{0, 0, 1, 1, 0, 0, 0, 0, 0x80000000}, nullptr, batch, 0);
    // Black at alpha 128 leaves 127 / 255 of what the fill above stored, so 0x0A0B0C becomes
    // 0x050506. The draws on this target depend on their order.
    EXPECT_EQ(target.Get(0, 0) & 0xFFFFFF, uint32_t((0x0A * 127 + 127) / 255 << 16 |
                                                      (0x0B * 127 + 127) / 255 << 8 | (0x0C * 127 + 127) / 255));

    // Modulate with a non-white diffuse halves the texel.
    Image tex = Texture8888(1, 1, [](int32_t, int32_t) { return 0xFFFF8000u; });
    Image out(1, 1, PixelFormat::ARGB8888);
    DrawQuad(out, Quad{0, 0, 1, 1, 0, 0, 1, 1, 0xFF808080}, &tex, kBlit, 0);
    EXPECT_EQ(out.Get(0, 0), 0xFF804000u);
}

TEST(SoftRaster, ClearWritesWithoutBlending) {
    Image target(4, 4, PixelFormat::ARGB1555);
    target.Fill(0xFFFF);
    // Blending a colour of alpha 0 would leave 0xFFFF in place, so 0x7C1F shows that the colour
    // was converted and stored directly. Both rectangles also reach past the 4 x 4 target and must
    // be cut to it.
    ClearRect(target, 2, 2, 5, 5, 0x00FF00FF);
    EXPECT_EQ(target.Get(1, 1), 0xFFFFu);
    EXPECT_EQ(target.Get(3, 3), 0x7C1Fu);  // alpha 0 clears the alpha bit
    ClearRect(target, -1, -1, 2, 2, 0x80000000);
    EXPECT_EQ(target.Get(0, 0), 0x8000u);
}

// Gives each pixel its own value, never 0, while the width is at most 16, so a 0 in a destination
// means nothing was written there. Pixel (7, 7) holds 7 x 16 + 7 + 1 = 120.
Image Coded16(int32_t w, int32_t h) {
    Image img(w, h, PixelFormat::RGB565);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) img.Set(x, y, uint32_t(y * 16 + x + 1));
    return img;
}

TEST(DirectDrawBlitter, RefusesRectanglesOutsideOrInverted) {
    Image src = Coded16(8, 8);
    Image dst(8, 8, PixelFormat::RGB565);
    const Rect whole(0, 0, 8, 8);
    struct Case {
        const char* what;
        Rect d, s;
    };
    const Case refused[] = {
        {"source beyond the right", Rect(0, 0, 4, 4), Rect(5, 0, 9, 4)},
        {"destination beyond the bottom", Rect(0, 6, 4, 10), Rect(0, 0, 4, 4)},
        {"negative destination", Rect(-1, 0, 3, 4), Rect(0, 0, 4, 4)},
        {"inverted source", Rect(0, 0, 4, 4), Rect(4, 0, 0, 4)},
        {"empty", Rect(0, 0, 0, 4), Rect(0, 0, 0, 4)},
    };
    // Quads are clipped, but a rectangle that does not fit is refused as a whole. The scan below
    // checks that no refused call copied even a part.
    for (const Case& c : refused) EXPECT_FALSE(DdBlt(dst, c.d, src, c.s, std::nullopt)) << c.what;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(dst.Get(x, y), 0u);
    EXPECT_FALSE(DdBltFast(dst, 6, 0, src, Rect(0, 0, 4, 4), std::nullopt));
    EXPECT_FALSE(DdColorFill(dst, Rect(0, 0, 9, 1), 1));
    EXPECT_TRUE(DdBlt(dst, whole, src, whole, std::nullopt));
    EXPECT_EQ(dst.Get(7, 7), src.Get(7, 7));
}

TEST(DirectDrawBlitter, ColourKeyComparesTheColourBitsOnly) {
    Image src(3, 1, PixelFormat::XRGB8888);
    src.Set(0, 0, 0xAAFF00FF);  // the key colour with a stray top byte
    src.Set(1, 0, 0x00FF00FE);
    src.Set(2, 0, 0x00FF00FF);
    Image dst(3, 1, PixelFormat::XRGB8888);
    dst.Fill(0x11111111);
    ASSERT_TRUE(DdBltFast(dst, 0, 0, src, Rect(0, 0, 3, 1), 0x00FF00FFu));
    EXPECT_EQ(dst.Get(0, 0), 0x11111111u);
    EXPECT_EQ(dst.Get(1, 0), 0x00FF00FEu);
    EXPECT_EQ(dst.Get(2, 0), 0x11111111u);
}

TEST(DirectDrawBlitter, StretchesByNearestAndCopiesWithinOneSurface) {
    Image src = Coded16(4, 2);
    Image dst(8, 4, PixelFormat::RGB565);
    ASSERT_TRUE(DdBlt(dst, Rect(0, 0, 8, 4), src, Rect(0, 0, 4, 2), std::nullopt));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(dst.Get(x, y), src.Get(x / 2, y / 2));
    Image self = Coded16(6, 1);
    // Source and destination share four pixels. A plain left-to-right copy would spread pixel 0
    // along the row and give 1 everywhere, so each pixel has to be read before it is overwritten.
    ASSERT_TRUE(DdBlt(self, Rect(1, 0, 6, 1), self, Rect(0, 0, 5, 1), std::nullopt));
    for (int32_t x = 1; x < 6; ++x) EXPECT_EQ(self.Get(x, 0), uint32_t(x));  // old x - 1 shifted up by one
}

}  // namespace
