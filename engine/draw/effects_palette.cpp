/*
 * Computes palette entries and surface pixels on the CPU. Blending and rotation cut their range to
 * the palette first and then write dst; they touch no surface, so showing the result is left to
 * the caller. Recolouring instead locks a surface and rewrites its matching pixels one by one,
 * with the matching rule chosen by g_nBpp and by whether lpDTCon is set.
 */
#include "engine/draw/effects_palette.h"

#include <algorithm>

#include "engine/draw/draw_state.h"
#include "engine/draw/surface_lock.h"
#include "engine/util/log.h"

namespace {

// For w from 0 to 256 the result fits a byte: colour 200, source 100 and w = 64 give (200 x 192 +
// 100 x 64) >> 8 = 175. Outside that range the cast keeps just the low 8 bits.
uint8_t BlendChannel(int64_t color, int64_t source, int64_t w) {
    return uint8_t((color * (256 - w) + source * w) >> 8);
}

// The entries of first..last that exist.
bool ClipRange(int32_t& first, int32_t& last) {
    first = std::max(first, 0);
    last = std::min(last, 255);
    return first <= last;
}

}  // namespace

void DDBlendPalette(Palette256& dst, int32_t first, int32_t last, int32_t w, uint8_t red,
                    uint8_t green, uint8_t blue, const Palette256& src) {
    if (!ClipRange(first, last)) return;
    for (int32_t i = first; i <= last; ++i) {
        // The entry is copied before dst is written, and entry i depends on entry i alone, so
        // blending a palette into itself works.
        const PALETTEENTRY s = src[size_t(i)];
        dst[size_t(i)] =
            PALETTEENTRY{BlendChannel(red, s.peRed, w), BlendChannel(green, s.peGreen, w),
                         BlendChannel(blue, s.peBlue, w), PC_RESERVED};
    }
}

void DDRotatePalette(Palette256& dst, int32_t first, int32_t last, int32_t n, int32_t direction,
                     const Palette256& src) {
    if (g_nBpp != 8 && g_nBpp != 16 && g_nBpp != 32) return;
    // The copy comes before the direction and range checks, so an unknown direction or an empty
    // range still leaves dst equal to src.
    dst = src;
    if (direction != 0 && direction != 1) return;
    if (!ClipRange(first, last)) return;
    const int64_t len = int64_t(last) - first + 1;
    int64_t shift = int64_t(n) % len;
    if (shift < 0) shift += len;
    // Down by shift is up by the rest of the range: for entries 10..14 and n = 2 the shift becomes
    // 3, and the entry at 12 lands at 10.
    if (direction == 1) shift = (len - shift) % len;
    // Moving every entry up by shift is a right rotation of the range.
    std::rotate(dst.begin() + first, dst.begin() + last + 1 - shift, dst.begin() + last + 1);
}

int DDChangeColor(SurfaceData& sd, int32_t x, int32_t y, int32_t w, int32_t h,
                  std::span<const PALETTEENTRY> newColors, std::span<const PALETTEENTRY> oldColors,
                  int32_t count) {
    SurfaceLock lock;
    if (!lock.Lock(sd)) return 0;
    Image& image = lock.Pixels();
    // A negative count becomes 0, and the shorter list limits the rest, so index j exists in both
    // lists.
    const size_t n = std::min({size_t(std::max(count, 0)), newColors.size(), oldColors.size()});
    // Only the part of the rectangle that lies on the surface is changed.
    const int32_t width = std::min(lock.m_lpSD->nWidth, image.Width());
    const int32_t height = std::min(lock.m_lpSD->nHeight, image.Height());
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    // The sums are made in 64 bits, so x + w cannot overflow; a negative or fully outside
    // rectangle leaves the loops empty.
    const int64_t right = std::min<int64_t>(int64_t(x) + w, width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + h, height);
    const ChannelTable& t = TextureChannels;
    const bool d3d = lpDTCon != nullptr;
    if (g_nBpp == 16) {
        const uint32_t rm = uint32_t(t.nRedMask), gm = uint32_t(t.nGreenMask),
                       bm = uint32_t(t.nBlueMask);
        if (d3d) TraceLog("DDChangeColor 16bit");
        for (int64_t yy = top; yy < bottom; ++yy) {
            for (int64_t xx = left; xx < right; ++xx) {
                const uint32_t p = image.Get(int32_t(xx), int32_t(yy));
                if (d3d && p == 0) continue;
                for (size_t j = 0; j < n; ++j) {
                    const PALETTEENTRY& o = oldColors[j];
                    const PALETTEENTRY& c = newColors[j];
                    if (d3d) {
                        // Both tests are needed because truncation loses values: with a mask of
                        // 31, channel 12 widens to 98, but 98 reduces to 11. An old colour read
                        // back from a widened pixel would fail the first test and passes the
                        // second.
                        const bool reducedMatch = ReduceTrunc(o.peRed, rm) == t.Red(p) &&
                                                  ReduceTrunc(o.peGreen, gm) == t.Green(p) &&
                                                  ReduceTrunc(o.peBlue, bm) == t.Blue(p);
                        const bool widenedMatch = WidenTrunc(t.Red(p), rm) == o.peRed &&
                                                  WidenTrunc(t.Green(p), gm) == o.peGreen &&
                                                  WidenTrunc(t.Blue(p), bm) == o.peBlue;
                        if (!reducedMatch && !widenedMatch) continue;
                        // The alpha bit also keeps a new colour of black from being stored as 0,
                        // which counts as transparent.
                        image.Set(int32_t(xx), int32_t(yy),
                                  t.Pack(ReduceTrunc(c.peRed, rm), ReduceTrunc(c.peGreen, gm),
                                         ReduceTrunc(c.peBlue, bm)) |
                                      (1u << t.nAlphaShift));
                    } else {
                        if (t.Pack(o.peRed, o.peGreen, o.peBlue) != p) continue;
                        image.Set(int32_t(xx), int32_t(yy), t.Pack(c.peRed, c.peGreen, c.peBlue));
                    }
                    // One replacement per pixel: a new colour that equals a later old colour is
                    // not changed again, so two colours can be swapped in one call.
                    break;
                }
            }
        }
    } else if (g_nBpp == 32) {
        // Limits the trace to the first recoloured pixel of the call.
        bool traced = false;
        for (int64_t yy = top; yy < bottom; ++yy) {
            for (int64_t xx = left; xx < right; ++xx) {
                const uint32_t p = image.Get(int32_t(xx), int32_t(yy));
                for (size_t j = 0; j < n; ++j) {
                    const PALETTEENTRY& o = oldColors[j];
                    const PALETTEENTRY& c = newColors[j];
                    const uint32_t oldRgb =
                        (uint32_t{o.peRed} << 16) | (uint32_t{o.peGreen} << 8) | o.peBlue;
                    if ((p & 0x00FFFFFFu) != oldRgb) continue;
                    image.Set(int32_t(xx), int32_t(yy),
                              (p & 0xFF000000u) | (uint32_t{c.peRed} << 16) |
                                  (uint32_t{c.peGreen} << 8) | c.peBlue);
                    if (d3d && !traced) {
                        TraceLogF("chg (%d,%d,%d) -> (%d,%d,%d)", o.peRed, o.peGreen, o.peBlue,
                                  c.peRed, c.peGreen, c.peBlue);
                        traced = true;
                    }
                    break;
                }
            }
        }
    }
    // Depths other than 16 and 32 also end here, with no pixel changed.
    return 1;
}
