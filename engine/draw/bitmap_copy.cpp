/*
 * Fills "DirectDraw" surfaces from bitmap files, mirrors pictures and builds palette-index maps.
 * CopyBitmap chooses a copy loop by depth, then stores the size, mirror cells and file name in the
 * surface record; DDRestoreBitmap feeds those stored values back to repeat the copy. Under
 * "Direct3D" both return at once, and mirroring is done by blits whose source width is negative:
 * CreateMirror draws a mirrored texture, while DDMirrorOffset only rewrites a source rectangle.
 * DDMakeIndexMap serves both paths, reading the pixels under a lock and looking their colours up
 * in PaletteTable.
 */
#include "engine/draw/bitmap_copy.h"

#include <algorithm>
#include <unordered_map>

#include "engine/draw/bitmap_file.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/palette.h"
#include "engine/draw/render_target.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface_lock.h"
#include "engine/util/log.h"

namespace {

// With a cell of 32, index 0 gives 31, 31 gives 0 and 33 gives 62: each index stays within its own
// cell. A cell of 0 returns the index unchanged and also avoids the division.
int32_t Mirrored(int32_t i, int32_t cell) { return cell ? (i / cell + 1) * cell - (i % cell) - 1 : i; }

// Turns 0x00RRGGBB into a pixel of the TextureChannels layout. With a mask of 31, a channel value
// of 255 becomes 31 and 128 becomes 15.
uint32_t ReducedPixel(uint32_t rgb) {
    const ChannelTable& t = TextureChannels;
    return t.Pack(ReduceTrunc((rgb >> 16) & 255, uint32_t(t.nRedMask)),
                  ReduceTrunc((rgb >> 8) & 255, uint32_t(t.nGreenMask)),
                  ReduceTrunc(rgb & 255, uint32_t(t.nBlueMask)));
}

// Visits the bitmap's pixels in the placement of the index and 16-bit
// copies: pixel (i, j) lands on (m(i), m(j)); a mirrored index beyond the
// surface ends the row (or the copy), so an incomplete last cell is skipped.
template <class Put>
void PlaceMirrored(const platform::BmpImage& bmp, const Image& surface, int32_t mirrorW,
                   int32_t mirrorH, Put put) {
    for (int32_t j = 0; j < bmp.height; ++j) {
        const int32_t mj = Mirrored(j, mirrorH);
        if (mj >= surface.Height()) break;
        for (int32_t i = 0; i < bmp.width; ++i) {
            // The first pixel of a cell maps to the cell's far end, so the test fails before any
            // of a cut cell is written: on a surface 70 wide with cells of 32, index 64 maps to 95
            // and ends the row.
            const int32_t mi = Mirrored(i, mirrorW);
            if (mi >= surface.Width()) break;
            put(i, j, mi, mj);
        }
    }
}

// The device-context copy: one copy of the whole bitmap, or whole cells
// mirrored; the colour conversion is c x mask / 255. Each bitmap pixel lands
// on a pixel of its own, so the copy goes row by row.
void ConvertedCopy(const platform::BmpImage& bmp, Image& surface, int32_t depth, int32_t mirrorW,
                   int32_t mirrorH) {
    auto convert = [depth](uint32_t rgb) { return depth == 16 ? ReducedPixel(rgb) : rgb; };
    const int32_t cellW = mirrorW ? mirrorW : bmp.width;
    const int32_t cellH = mirrorH ? mirrorH : bmp.height;
    // The division drops an incomplete last cell: a width of 70 with cells of 32 gives 2 columns,
    // so 64 pixels are copied. A bitmap narrower than one cell gives 0 columns, and nothing is
    // copied.
    const int32_t columns = mirrorW ? bmp.width / mirrorW : 1;
    const int32_t rows = mirrorH ? bmp.height / mirrorH : 1;
    if (columns <= 0 || rows <= 0 || cellW <= 0 || cellH <= 0) return;
    platform::BmpRgbRows bitmapRows(bmp);
    for (int32_t sy = 0; sy < rows * cellH && sy < bmp.height; ++sy) {
        const int32_t r = sy / cellH, y = sy % cellH;
        const int32_t dy = mirrorH ? r * cellH + cellH - 1 - y : sy;
        const uint32_t* from = bitmapRows.Row(sy);
        for (int32_t sx = 0; sx < columns * cellW && sx < bmp.width; ++sx) {
            const int32_t c = sx / cellW, x = sx % cellW;
            const int32_t dx = mirrorW ? c * cellW + cellW - 1 - x : sx;
            // This path does not compare the sizes of bitmap and surface, so each target pixel is
            // checked.
            if (!surface.Contains(dx, dy)) continue;
            surface.Set(dx, dy, convert(from[sx]));
        }
    }
}

}  // namespace

bool CopyBitmap(SurfaceData& sd, const std::string& file, int32_t depth, int32_t indexMap,
                int32_t mirrorW, int32_t mirrorH) {
    if (lpDTCon || file.empty()) return true;
    auto bmp = ReadBitmapFile(file);
    if (!bmp) return false;
    Image* surface = nullptr;
    if (depth == 8) {
        // Palette indices come only from an indexed bitmap.
        if (!bmp->IsIndexed()) return false;
        if (DDLock(sd, surface, depth) && surface) {
            if (surface->Width() != bmp->width || surface->Height() != bmp->height) {
                TraceLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", file.c_str(), surface->Width(),
                          surface->Height(), bmp->width, bmp->height);
            } else {
                const platform::BmpRgbRows rows(*bmp);
                PlaceMirrored(*bmp, *surface, mirrorW, mirrorH, [&](int32_t i, int32_t j, int32_t mi, int32_t mj) {
                    surface->Set(mi, mj, rows.Indices(j)[i]);
                });
            }
        }
    } else if (depth == 16 && (bmp->bitCount == 24 || bmp->bitCount == 32)) {
        if (DDLock(sd, surface, depth) && surface) {
            const RGBTRIPLE compare = lpDDCon ? lpDDCon->rgbKeyCompare : RGBTRIPLE{};
            const uint32_t compareRgb =
                (uint32_t{compare.rgbtRed} << 16) | (uint32_t{compare.rgbtGreen} << 8) | compare.rgbtBlue;
            const ChannelTable& t = TextureChannels;
            platform::BmpRgbRows rows(*bmp);
            int32_t rowAt = -1;
            const uint32_t* row = nullptr;
            PlaceMirrored(*bmp, *surface, mirrorW, mirrorH, [&](int32_t i, int32_t j, int32_t mi, int32_t mj) {
                // PlaceMirrored finishes one row before the next, so remembering the last row
                // number fetches each bitmap row just once.
                if (j != rowAt) row = rows.Row(rowAt = j);
                const uint32_t rgb = row[i];
                uint32_t pixel;
                // The test uses the full 24-bit colour, before reduction. Otherwise nearby shades
                // that reduce to the same 16-bit value would become transparent as well.
                if (rgb == compareRgb) {
                    pixel = g_dwDDColorKey;
                } else {
                    pixel = ReducedPixel(rgb);
                    if (pixel == g_dwDDColorKey) {
                        // One step of blue, so that no opaque pixel turns transparent.
                        const uint32_t blue = t.Blue(pixel);
                        // With a blue mask of 31, blue 31 steps down to 30 and any other value
                        // steps up, 0 to 1 for instance. Adding one at the maximum would carry out
                        // of the blue field.
                        const uint32_t moved = blue == uint32_t(t.nBlueMask) ? blue - 1 : blue + 1;
                        pixel = (pixel & ~(uint32_t(t.nBlueMask) << t.nBlueShift)) | (moved << t.nBlueShift);
                    }
                }
                surface->Set(mi, mj, pixel);
            });
        }
    } else if (DDLock(sd, surface, depth) && surface && (depth == 16 || depth == 32)) {
        // Takes 32-bit surfaces, and 16-bit ones whose bitmap has neither 24 nor 32 bits. Colours
        // are only converted here; none is replaced by the colour key.
        ConvertedCopy(*bmp, *surface, depth, mirrorW, mirrorH);
    }
    // These fields must be set before DDMakeIndexMap runs, because it sizes the map from sd.nWidth
    // and sd.nHeight.
    sd.nWidth = bmp->width;
    sd.nHeight = bmp->height;
    sd.nMirrorW = mirrorW;
    sd.nMirrorH = mirrorH;
    sd.szFileName = file;
    if (!sd.lpDDS) return true;
    if (indexMap && depth != 8) {
        if (!DDMakeIndexMap(sd.lpDDS->lpIndexMap, sd)) return false;
    } else {
        // Drops the map of an earlier picture. An empty map also tells DDRestoreBitmap not to
        // build one.
        sd.lpDDS->lpIndexMap.clear();
    }
    return true;
}

bool DDRestoreBitmap(SurfaceData& sd, int32_t depth) {
    if (lpDTCon) return true;
    // Whether a map was wanted is not stored separately: a non-empty one stands for yes. It is
    // read before the copy, which may rebuild or clear the map.
    const int32_t hadMap = sd.lpDDS && !sd.lpDDS->lpIndexMap.empty();
    return CopyBitmap(sd, sd.szFileName, depth, hadMap, sd.nMirrorW, sd.nMirrorH);
}

bool CreateMirror(SurfaceData& dst, SurfaceData& src, int32_t mirrorW, int32_t mirrorH) {
    if (!lpDTCon || mirrorW == 0 || mirrorH != 0) return true;
    if (DDSetRenderTarget(0, dst)) {
        // Clears the whole texture, padding included. Columns beyond the last whole cell are not
        // drawn below and keep this colour.
        ClearRect(*dst.Pixels(), 0, 0, dst.nTexWidth, dst.nTexHeight, lpDTCon->dwTransmitTex);
        EndTargetDraw();
    }
    const int32_t cells = src.nWidth / mirrorW;
    // Each cell is read from its right edge leftwards: with a width of 32, cell 1 fills columns 32
    // to 63 from a source that starts at 64 with width -32.
    for (int32_t c = 0; c < cells; ++c)
        DDStretchBlt(dst, c * mirrorW, 0, mirrorW, src.nHeight, src, (c + 1) * mirrorW, 0, -mirrorW,
                     src.nHeight, 0);
    return true;
}

// Must run before the alias is resolved to the surface it borrows from, since lpAlias and the cell
// sizes are read from the alias record itself.
void DDMirrorOffset(SurfaceData& sd, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    if (!lpDTCon || !sd.lpAlias) return;
    auto axis = [](int32_t& pos, int32_t& size, int32_t cell) {
        if (cell == 0) return;
        if (size == cell) {
            // The start moves to the cell's right edge: position 32 and size 32 become 64 and -32.
            pos += cell;
            size = -cell;
        } else if (size < cell) {
            // With a cell of 32, position 36 and size 8 become 60 and -8, which covers pixels 59
            // down to 52, the mirror images of 36 to 43.
            pos = pos + cell - 2 * (pos % cell);
            size = -size;
        }
    };
    axis(x, width, sd.nMirrorW);
    axis(y, height, sd.nMirrorH);
}

int DDMakeIndexMap(std::vector<uint8_t>& map, SurfaceData& sd) {
    SurfaceLock lock;
    if (!lock.Lock(sd)) {
        OutOfMemoryExit();
        return 0;
    }
    const Image& image = lock.Pixels();
    const SurfaceData& locked = *lock.m_lpSD;
    const int32_t pitch = lock.m_nPitch;
    // The record and the image can differ in size; the smaller bounds the loops. Map rows are
    // nPitch entries apart, so a reader must index with y * pitch + x, not with the width.
    const int32_t width = std::min(sd.nWidth, image.Width());
    const int32_t height = std::min(sd.nHeight, image.Height());
    // Colours that match no entry get index 0, which no recolouring touches.
    map.assign(size_t(std::max(sd.nHeight, 0)) * size_t(pitch), 0);
    const bool d3d16 = lpDTCon && g_nBpp == 16;
    const bool dd16 = !lpDTCon && g_nBpp == 16;
    std::unordered_map<uint32_t, uint8_t> firstEntry;
    // Counting down lets the lowest index win among equal colours: if entries 5 and 200 match, 5
    // is written last and stays.
    for (int32_t i = 255; i >= 0; --i) {
        const PALETTEENTRY& e = PaletteTable[size_t(i)];
        // The key takes the form the pixels are compared in below: the packed 16-bit value under
        // "DirectDraw" at 16 bits, otherwise 0x00RRGGBB.
        const uint32_t key = dd16 ? uint32_t(DDPalToRGB16(e))
                                  : (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
        firstEntry[key] = uint8_t(i);
    }
    const ChannelTable& t = TextureChannels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = image.Get(x, y);
            uint32_t key;
            if (d3d16) {
                // A keyed texture stores transparent texels as 0. Without this test they would
                // widen to black and could match a black palette entry.
                if (p == 0 && locked.lpDT && locked.lpDT->bColorKey) continue;  // index 0
                key = (WidenTrunc(t.Red(p), uint32_t(t.nRedMask)) << 16) |
                      (WidenTrunc(t.Green(p), uint32_t(t.nGreenMask)) << 8) |
                      WidenTrunc(t.Blue(p), uint32_t(t.nBlueMask));
            } else if (dd16) {
                key = p;
            } else if (g_nBpp == 24 || g_nBpp == 32) {
                // Drops the top byte, which holds alpha in a 32-bit texture; palette keys have
                // none, so a match would fail.
                key = p & 0x00FFFFFFu;
            } else {
                continue;
            }
            auto found = firstEntry.find(key);
            if (found != firstEntry.end()) map[size_t(y) * size_t(pitch) + size_t(x)] = found->second;
        }
    }
    return 1;
}
