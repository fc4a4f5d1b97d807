/*
 * Recolours a sheet in place, in one pass under a single lock: a pixel's palette index is read,
 * tested and raised, then the new colour and the new index are written back together. The index
 * map is taken from the record the lock resolved to, so map and pixels belong to the same surface.
 */
#include "engine/draw/sprite_recolour.h"

#include <algorithm>
#include <vector>

#include "engine/draw/draw_state.h"
#include "engine/draw/palette.h"
#include "engine/draw/surface_lock.h"
#include "engine/util/log.h"

namespace {

constexpr uint32_t kShift = 3;

// Index 6 stays, 7 becomes 10 and 181 becomes 184. Index 40 becomes 43 while 43 itself stays, so
// both then share that entry.
bool IsShifted(uint32_t i) { return i >= 7 && i <= 181 && i != 43; }

}  // namespace

void ShiftSpritePaletteIndices(SurfaceData& sd) {
    SurfaceLock lock;
    if (!lock.Lock(sd)) {
        OutOfMemoryExit();
        return;
    }
    Image& image = lock.Pixels();
    SurfaceData& locked = *lock.m_lpSD;
    const bool d3d = lpDTCon != nullptr;
    const bool byPixel = !d3d && g_nBpp == 8;
    std::vector<uint8_t>* map = locked.lpDT    ? &locked.lpDT->lpIndexMap
                                : locked.lpDDS ? &locked.lpDDS->lpIndexMap
                                               : nullptr;
    const int32_t width = std::min(locked.nWidth, image.Width());
    const int32_t height = std::min(locked.nHeight, image.Height());
    const size_t pitch = size_t(lock.m_nPitch);
    const ChannelTable& t = TextureChannels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The map is addressed by the image's pitch, not the clipped width: with pitch 256, x
            // = 5 and y = 2 give 517.
            const size_t at = size_t(x) + size_t(y) * pitch;
            uint32_t i;
            if (byPixel) {
                i = image.Get(x, y);
            } else {
                if (!map || at >= map->size()) continue;
                i = (*map)[at];
            }
            if (!IsShifted(i)) continue;
            const uint32_t j = i + kShift;
            const PALETTEENTRY& e = PaletteTable[j];
            if (byPixel) {
                image.Set(x, y, j);
                continue;
            }
            if (g_nBpp == 32) {
                // The palette entry supplies no alpha, so the pixel's top byte is kept.
                image.Set(x, y,
                          (image.Get(x, y) & 0xFF000000u) | (uint32_t{e.peRed} << 16) |
                              (uint32_t{e.peGreen} << 8) | e.peBlue);
            } else if (g_nBpp == 16 && d3d) {
                // Unlike the 32-bit branch, this sets the bit at nAlphaShift whatever the pixel
                // held before.
                image.Set(x, y,
                          t.Pack(ReduceTrunc(e.peRed, uint32_t(t.nRedMask)),
                                 ReduceTrunc(e.peGreen, uint32_t(t.nGreenMask)),
                                 ReduceTrunc(e.peBlue, uint32_t(t.nBlueMask))) |
                              (1u << t.nAlphaShift));
            } else if (g_nBpp == 16) {
                image.Set(x, y, DDPalToRGB16(e));
            }
            (*map)[at] = uint8_t(j);
        }
    }
}
