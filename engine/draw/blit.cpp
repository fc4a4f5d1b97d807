#include "engine/draw/blit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/draw/batch.h"
#include "engine/draw/bitmap_copy.h"
#include "engine/draw/dd_blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/present.h"
#include "engine/draw/render_target.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface_lock.h"
#include "engine/draw/surface_table.h"

namespace {

// Same-size clipping of one axis: the source to its surface, the destination
// to its surface, each cut moving the other side by the same amount.
void ClipSameSizeAxis(int32_t& d, int32_t& s, int32_t& size, int32_t srcSize, int32_t dstSize) {
    int64_t start = s, end = int64_t(s) + size, dst = d;
    if (start < 0) {
        dst -= start;
        start = 0;
    }
    end = std::min<int64_t>(end, srcSize);
    if (dst < 0) {
        start -= dst;
        dst = 0;
    }
    end = std::min<int64_t>(end, start + (dstSize - dst));
    d = int32_t(std::clamp<int64_t>(dst, INT32_MIN, INT32_MAX));
    s = int32_t(start);
    size = int32_t(std::clamp<int64_t>(end - start, INT32_MIN, INT32_MAX));
}

// Scaled clipping of one axis to the source; the destination keeps its place.
void ClipScaledAxis(int32_t& s, int32_t& size, int32_t& dsize, int32_t srcSize, bool mirrorable) {
    const int32_t sizeIn = size;
    int64_t lo = s, hi = int64_t(s) + size;
    const bool mirrored = mirrorable && size < 0;
    if (mirrored) std::swap(lo, hi);
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, srcSize);
    if (mirrored) {
        s = int32_t(hi);
        size = int32_t(lo - hi);
    } else {
        s = int32_t(lo);
        size = int32_t(hi - lo);
    }
    dsize = int32_t(std::trunc(std::fabs(double(hi - lo) / sizeIn * dsize)));
}

// The "DirectDraw" destination clip of a scaled blit along one axis.
void ClipScaledDestination(int32_t& d, int32_t& dsize, int32_t& s, int32_t& size, int32_t dstSize) {
    if (d < 0 && d + dsize > 0 && dsize != 0) {
        const int32_t cut = int32_t(std::trunc(double(-d) / dsize * size));
        s += cut;
        size -= cut;
        dsize += d;
        d = 0;
    }
    if (d + dsize > dstSize && d >= 0 && d < dstSize && dsize != 0) {
        size = int32_t(std::trunc(double(dstSize - d) / dsize * size));
        dsize = dstSize - d;
    }
}

bool HasSign(int32_t value, int32_t like) { return like > 0 ? value > 0 : value < 0; }

// The platform blit of the "DirectDraw" path.
int DirectDrawBlt(SurfaceData& dst, const Rect& dr, SurfaceData& src, const Rect& sr,
                  int32_t colorKey) {
    Image* to = dst.lpDDS ? dst.lpDDS->lpSurface.get() : nullptr;
    const Image* from = src.lpDDS ? src.lpDDS->lpSurface.get() : nullptr;
    if (!to || !from) return kResultInvalidRect;
    // The key is set in place: a copy of an optional made of narrower
    // stores would stall the call on them.
    std::optional<uint32_t> key;
    if (colorKey == 1 && src.lpDDS) key = src.lpDDS->srcColorKey;
    if (!DdBlt(*to, dr, *from, sr, key)) return kResultInvalidRect;
    if (&dst == &PrimarySD) PresentPrimary();
    return 0;
}

// The quad of the "Direct3D" path, drawn at once.
void QuadBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, SurfaceData& src,
             int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t colorKey) {
    if (!src.Pixels() || !BeginTargetDraw(dst)) return;
    if (colorKey == 0 && src.lpDT->bColorKey)
        ClearRect(*dst.Pixels(), dx, dy, dw, dh, TransparentClearColor(dst));
    DrawSurfaceQuad(dst, src, Quad{dx, dy, dw, dh, sx, sy, sw, sh, lpDTCon->dwBltColor},
                    lpDTCon->nBltColorOp, lpDTCon->nBltAlphaOp);
    EndTargetDraw();
}

// The software copy of the "Direct3D" path.
int SoftwareCopy(SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, SurfaceData& src,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t colorKey) {
    SurfaceLock dstLock, srcLock;
    if (!dstLock.Lock(dst) || !srcLock.Lock(src)) return 0;
    Image& to = dstLock.Pixels();
    const Image& from = srcLock.Pixels();
    const int32_t dstW = std::min(dstLock.m_lpSD->nWidth, to.Width());
    const int32_t dstH = std::min(dstLock.m_lpSD->nHeight, to.Height());
    const int32_t srcW = std::min(srcLock.m_lpSD->nWidth, from.Width());
    const int32_t srcH = std::min(srcLock.m_lpSD->nHeight, from.Height());
    const bool toFullScreenBack = IsFullScreenBackBuffer(*dstLock.m_lpSD);

    auto copy = [&](int32_t tx, int32_t ty, int32_t fx, int32_t fy) {
        if (tx < 0 || ty < 0 || tx >= dstW || ty >= dstH) return;
        if (fx < 0 || fy < 0 || fx >= srcW || fy >= srcH) return;
        const uint32_t texel = from.Get(fx, fy);
        if (g_nBpp == 16) {
            if (colorKey == 1 && ((texel >> 8) & 0xA0u) == 0) return;
            if (toFullScreenBack) {
                const ChannelTable& t = TextureChannels;
                const ChannelTable& b = BackBufferChannels;
                to.Set(tx, ty, ((t.Green(texel) * 2) << b.nGreenShift) | (t.Red(texel) << b.nRedShift) |
                                   (t.Blue(texel) << b.nBlueShift));
            } else {
                to.Set(tx, ty, texel);
            }
        } else {
            if (colorKey == 1 && (texel >> 24) == 0) return;
            to.Set(tx, ty, texel);
        }
    };
    if (g_nBpp != 16 && g_nBpp != 32) return 0;
    if (sh == dh && (sw == dw || sw == -dw)) {
        // With a factor of 1 the loop below reads texel (sx + j, sy + i) for
        // destination pixel (dx + j, dy + i), mirrored sx - 1 - j: the same
        // without its float arithmetic.
        for (int32_t i = 0; i < dh; ++i)
            for (int32_t j = 0; j < dw; ++j) copy(dx + j, dy + i, sw < 0 ? sx - 1 - j : sx + j, sy + i);
        return 0;
    }
    // The scaled copy: destination pixel (dx + j, dy + i) reads texel
    // (sx + trunc(j x fx), sy + trunc(i x fy)) in float arithmetic.
    const float fx = float(sw) / float(dw);
    const float fy = float(sh) / float(dh);
    for (int32_t i = 0; i < dh; ++i) {
        const int32_t row = sy + int32_t(float(i) * fy);
        for (int32_t j = 0; j < dw; ++j) {
            const int32_t k = int32_t(float(j) * fx);
            int32_t column;
            if (sw < 0) {
                if (!(0 >= k && k > sw)) continue;
                column = sx + k - 1;
            } else {
                if (!(0 <= k && k < sw)) continue;
                column = sx + k;
            }
            copy(dx + j, dy + i, column, row);
        }
    }
    return 0;
}

}  // namespace

bool IsFullScreenBackBuffer(const SurfaceData& sd) { return &sd == &BackBuffer && !g_bDDWindowed; }

bool DDClipBlt(SurfaceData& dst, int32_t& dx, int32_t& dy, int32_t& dw, int32_t& dh,
               SurfaceData& src, int32_t& sx, int32_t& sy, int32_t& sw, int32_t& sh) {
    if (dw <= 0 || dh <= 0 || sw == 0 || sh == 0) return false;
    const int32_t swIn = sw, shIn = sh;
    const bool d3d = lpDTCon != nullptr;
    if (sw == dw && sh == dh) {
        ClipSameSizeAxis(dx, sx, sw, src.nWidth, dst.nWidth);
        ClipSameSizeAxis(dy, sy, sh, src.nHeight, dst.nHeight);
        dw = sw;
        dh = sh;
    } else {
        ClipScaledAxis(sx, sw, dw, src.nWidth, d3d);
        ClipScaledAxis(sy, sh, dh, src.nHeight, d3d);
        if (!d3d) {
            if (int64_t(dx) + dw <= 0 || dx >= dst.nWidth || int64_t(dy) + dh <= 0 || dy >= dst.nHeight)
                return false;
            ClipScaledDestination(dx, dw, sx, sw, dst.nWidth);
            ClipScaledDestination(dy, dh, sy, sh, dst.nHeight);
        }
    }
    return HasSign(sw, swIn) && HasSign(sh, shIn) && dw > 0 && dh > 0;
}

namespace {

// [d, d + size) and [s, s + size) lie inside their surfaces (size > 0): a
// negative start reads as a large unsigned one.
bool InsideBoth(int32_t d, int32_t s, int32_t size, int32_t srcSize, int32_t dstSize) {
    return size <= srcSize && size <= dstSize && uint32_t(s) <= uint32_t(srcSize - size) &&
           uint32_t(d) <= uint32_t(dstSize - size);
}

// A same-size rectangle inside both surfaces (a map cell): DDClipBlt leaves
// it as it is.
bool Uncut(const SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
           const SurfaceData& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    return sw == dw && sh == dh && dw > 0 && dh > 0 &&
           InsideBoth(dx, sx, sw, src.nWidth, dst.nWidth) &&
           InsideBoth(dy, sy, sh, src.nHeight, dst.nHeight);
}

// DDClipBlt, which passes an uncut rectangle at once.
bool ClipBlt(SurfaceData& dst, int32_t& dx, int32_t& dy, int32_t& dw, int32_t& dh, SurfaceData& src,
             int32_t& sx, int32_t& sy, int32_t& sw, int32_t& sh) {
    return Uncut(dst, dx, dy, dw, dh, src, sx, sy, sw, sh) ||
           DDClipBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

// The "DirectDraw" path of DDBlt and DDStretchBlt.
[[gnu::noinline]] int DirectDrawPath(SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw,
                                     int32_t dh, SurfaceData& src, int32_t sx, int32_t sy,
                                     int32_t sw, int32_t sh, int32_t colorKey) {
    if (!ClipBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh)) return 0;
    return DirectDrawBlt(dst, Rect(dx, dy, dx + dw, dy + dh), src, Rect(sx, sy, sx + sw, sy + sh),
                         colorKey);
}

// The "Direct3D" path of DDBlt and DDStretchBlt.
[[gnu::noinline]] int Direct3DPath(SurfaceData& dstIn, int32_t dx, int32_t dy, int32_t dw,
                                   int32_t dh, SurfaceData& srcIn, int32_t sx, int32_t sy,
                                   int32_t sw, int32_t sh, int32_t colorKey) {
    const DTContext& con = *lpDTCon;
    // Only an alias mirrors or stands for another record, and only BackBuffer
    // is redirected: the other records are drawn as they are.
    if (srcIn.lpAlias) DDMirrorOffset(srcIn, sx, sy, sw, sh);
    if (!dstIn.lpDT || !srcIn.lpDT) return 0;
    SurfaceData* dst = dstIn.lpAlias ? &DDResolveSD(dstIn) : &dstIn;
    SurfaceData* src = srcIn.lpAlias ? &DDResolveSD(srcIn) : &srcIn;
    if (con.bCopyVirBack) {
        dst = &BackBuffer;
        src = &VirBackBuffer;
    } else if (con.bVirBack) {
        dst = &DDRedirectBackBuffer(*dst);
        src = &DDRedirectBackBuffer(*src);
    }
    if (!dst->lpDT || !src->lpDT) return 0;
    if (dst->lpDT->bRenderTarget && src->lpDT->nDTMemType != DTMEMORYTYPE_SYSTEM) {
        if (!ClipBlt(*dst, dx, dy, dw, dh, *src, sx, sy, sw, sh)) return 0;
        if (g_SpriteBatch.bOpen)
            QueueBatchBlt(*dst, dx, dy, dw, dh, *src, sx, sy, sw, sh, colorKey, con.dwBltColor,
                          con.nBltColorOp, con.nBltAlphaOp);
        else
            QuadBlt(*dst, dx, dy, dw, dh, *src, sx, sy, sw, sh, colorKey);
        return 0;
    }
    return SoftwareCopy(*dst, dx, dy, dw, dh, *src, sx, sy, sw, sh, colorKey);
}

// What Direct3DPath does with a map cell while the sprite batch is open, in
// a few tests: records without alias and without redirection, onto a render
// target from a texture not in system memory, the rectangle inside both.
// False for any other blit, which Direct3DPath then takes.
inline bool QueueCell(SurfaceData& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
                      SurfaceData& src, int32_t sx, int32_t sy, int32_t colorKey) {
    const DTContext& con = *lpDTCon;
    if (!g_SpriteBatch.bOpen || dst.lpAlias || src.lpAlias || con.bCopyVirBack || con.bVirBack)
        return false;
    if (!dst.lpDT || !src.lpDT || !dst.lpDT->bRenderTarget ||
        src.lpDT->nDTMemType == DTMEMORYTYPE_SYSTEM)
        return false;
    if (!Uncut(dst, dx, dy, width, height, src, sx, sy, width, height)) return false;
    QueueBatchBlt(dst, dx, dy, width, height, src, sx, sy, width, height, colorKey, con.dwBltColor,
                  con.nBltColorOp, con.nBltAlphaOp);
    return true;
}

}  // namespace

// Every path but the queued map cell is a call of its own, so that the cell
// pays for none of their set-up.
int DDBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t width, int32_t height, SurfaceData& src,
          int32_t sx, int32_t sy, int32_t colorKey) {
    if (!lpDTCon)
        return DirectDrawPath(dst, dx, dy, width, height, src, sx, sy, width, height, colorKey);
    if (QueueCell(dst, dx, dy, width, height, src, sx, sy, colorKey)) return 0;
    return Direct3DPath(dst, dx, dy, width, height, src, sx, sy, width, height, colorKey);
}

int DDStretchBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, SurfaceData& src,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t colorKey) {
    if (lpDTCon) return Direct3DPath(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, colorKey);
    return DirectDrawPath(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, colorKey);
}
