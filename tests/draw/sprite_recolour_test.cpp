// The recoloured map-character sheet (surface 14) on every back end.
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "tests/support/draw/draw_fixture.h"
#include "tests/draw/reference_canvas.h"

namespace {

using platform::FetchArgb;
using platform::StoreRounded;

uint8_t Shifted(uint8_t i) { return i >= 7 && i <= 181 && i != 43 ? uint8_t(i + 3) : i; }

// The colour a pixel moved to entry j shows: the entry in the back end's
// pixel form. Under 16-bit "Direct3D" the entry holds the palette block's
// texel widened to 8 bits, which is reduced again for the pixel.
uint32_t ShiftedColour(Mode mode, int32_t j) {
    const ModeInfo info = InfoOf(mode);
    if (!(info.d3d && info.bpp == 16)) return ModelOf(mode).sheet(j);
    auto again = [](uint32_t c) { return (c * 31 / 255) * 255 / 31 * 31 / 255; };
    const BmpRgb c = FixtureColor(j);
    const uint32_t texel = 0x8000u | (again(c.r) << 10) | (again(c.g) << 5) | again(c.b);
    const PixelFormat back = info.windowed ? PixelFormat::ARGB1555 : PixelFormat::RGB565;
    return FetchArgb(back, StoreRounded(back, FetchArgb(PixelFormat::ARGB1555, texel))) & 0xFFFFFFu;
}

// The index a map holds for a pixel of sheet index i: the first entry with
// the same colour in the back end's pixel form. At 16 bits several fixture
// colours share one pixel value.
uint8_t MapIndex(Mode mode, uint8_t i) {
    const ModeInfo info = InfoOf(mode);
    if (info.bpp != 16) return i;
    auto form = [&](int32_t n) {
        const BmpRgb c = FixtureColor(n);
        const uint32_t gMask = info.d3d ? 31 : 63;
        return (uint32_t(c.r) * 31 / 255 << 16) | (uint32_t(c.g) * gMask / 255 << 8) |
               (uint32_t(c.b) * 31 / 255);
    };
    for (int32_t k = 0; k < 256; ++k)
        if (form(k) == form(i)) return uint8_t(k);
    return i;
}

class SpriteRecolour : public DrawLayerTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(SpriteRecolour, IndicesSevenTo181ButFortyThreeMoveUpByThree) {
    ASSERT_TRUE(Start(GetParam()));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {14}));
    ShiftSpritePaletteIndices(Surfaces[14]);
    DDClear(BackBuffer, 16);
    DDBlt(BackBuffer, 10, 10, 32, 32, Surfaces[14], 0, 0, 1);
    DDBlt(BackBuffer, 60, 10, 32, 32, Surfaces[14], 0, 0, 0);

    RefCanvas canvas(GetParam());
    canvas.Fill(0, 0, 640, 480, 16);
    canvas.Blit(MapCharaSheet(), 60, 10, 32, 32, 0, 0, 0);  // index 0 stays the transparent colour
    Picture expected = canvas.Pic();
    const Sheet& sheet = MapCharaSheet();
    bool sawUnshifted = false, sawShifted = false;
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const uint8_t i = sheet.index(x, y);
            if (i == 0) continue;
            const uint8_t m = MapIndex(GetParam(), i);
            const uint8_t j = Shifted(m);
            const uint32_t colour =
                j == m ? ModelOf(GetParam()).sheet(i) : ShiftedColour(GetParam(), j);
            (j == m ? sawUnshifted : sawShifted) = true;
            expected.At(10 + x, 10 + y) = colour;
            expected.At(60 + x, 10 + y) = colour;
        }
    }
    EXPECT_TRUE(sawShifted && sawUnshifted);
    EXPECT_TRUE(SamePicture(PictureOf(Present()), expected, "recolour-" + ModeName(GetParam())));

    // The index map follows (at 8-bit "DirectDraw" the pixel is the index).
    SurfaceData& sd = Surfaces[14];
    if (InfoOf(GetParam()).bpp == 8) return;
    const std::vector<uint8_t>& map = sd.lpDT ? sd.lpDT->lpIndexMap : sd.lpDDS->lpIndexMap;
    const int32_t pitch = sd.Pixels()->Pitch();
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(map[size_t(y * pitch + x)],
                      sheet.index(x, y) ? Shifted(MapIndex(GetParam(), sheet.index(x, y))) : 0)
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AllModes, SpriteRecolour,
                         ::testing::Values(Mode::D3D32Window, Mode::D3D32Full, Mode::D3D16Window,
                                           Mode::D3D16Full, Mode::DD32Window, Mode::DD32Full,
                                           Mode::DD16Full, Mode::DD8Full),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
