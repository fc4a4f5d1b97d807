/*
 * Fills rectangles with one colour along the path that suits the back end and the surface. Without
 * lpDTCon the fill goes straight to the surface's image; with it the surface is resolved first,
 * then a plain texture is written pixel by pixel and a render target gets a clear, a queued entry
 * or a quad. DDFillRect and DDClear translate a palette number and end in the same paths.
 */
#include <algorithm>

#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/draw/dd_blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/palette.h"
#include "engine/draw/render_target.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface_lock.h"
#include "engine/draw/surface_table.h"
#include "engine/util/log.h"

namespace {

// The "DirectDraw" colour fill: the rectangle clipped to the surface.
int DirectDrawFill(SurfaceData& sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    Image* image = sd.lpDDS ? sd.lpDDS->lpSurface.get() : nullptr;
    // A surface without an image, or a rectangle wholly outside it, gives 0 and draws nothing.
    if (!image) return 0;
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + w, image->Width());
    const int64_t bottom = std::min<int64_t>(int64_t(y) + h, image->Height());
    if (left >= right || top >= bottom) return 0;
    return DdColorFill(*image, Rect(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)), color)
               ? 1
               : 0;
}

// Fill of a texture that is not a render target: pixel by pixel through the lock.
int SoftwareFill(SurfaceData& sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    SurfaceLock lock;
    if (!lock.Lock(sd)) return 0;
    Image& image = lock.Pixels();
    const int32_t width = std::min(lock.m_lpSD->nWidth, image.Width());
    const int32_t height = std::min(lock.m_lpSD->nHeight, image.Height());
    uint32_t pixel;
    if (g_nBpp == 16) {
        const ChannelTable& t = TextureChannels;
        const uint32_t a = ReduceTrunc(color >> 24, uint32_t(t.nAlphaMask));
        const uint32_t r = ReduceTrunc((color >> 16) & 255, uint32_t(t.nRedMask));
        const uint32_t g = ReduceTrunc((color >> 8) & 255, uint32_t(t.nGreenMask));
        const uint32_t b = ReduceTrunc(color & 255, uint32_t(t.nBlueMask));
        // The full-screen back buffer has its own channel positions and takes green doubled: a
        // reduced green of 10 is stored as 20.
        if (IsFullScreenBackBuffer(*lock.m_lpSD)) {
            const ChannelTable& bb = BackBufferChannels;
            pixel = ((g * 2) << bb.nGreenShift) | (b << bb.nBlueShift) | (r << bb.nRedShift) |
                    (a << bb.nAlphaShift);
        } else {
            pixel = (b << t.nBlueShift) | (g << t.nGreenShift) | (r << t.nRedShift) | (a << t.nAlphaShift);
        }
    } else if (g_nBpp == 32) {
        pixel = color;
    } else {
        return 0;
    }
    // The loops run over the uncut rectangle and test each pixel, so a large rectangle costs time
    // even where it lies outside the surface. 64-bit counters keep y + h from overflowing.
    for (int64_t yy = y; yy < int64_t(y) + h; ++yy)
        for (int64_t xx = x; xx < int64_t(x) + w; ++xx)
            if (xx >= 0 && yy >= 0 && xx < width && yy < height) image.Set(int32_t(xx), int32_t(yy), pixel);
    // Unlike the other paths, a rectangle that misses the surface still counts as done here.
    return 1;
}

}  // namespace

void DDFillRect(SurfaceData& sd, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t palNum) {
    if (lpDTCon) {
        // The two back ends need different forms of the colour: RGB here, a finished pixel value
        // for the direct fill below.
        DDFillRectColor(sd, x, y, width, height, PalNumToRGB(palNum));
        return;
    }
    DirectDrawFill(sd, x, y, width, height, PalNumToPixel(palNum));
}

void DDClear(SurfaceData& sd, uint32_t palNum) { DDFillRect(sd, 0, 0, sd.nWidth, sd.nHeight, palNum); }

int DDFillRectColor(SurfaceData& sdIn, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint32_t color) {
    // Here color is written as a raw pixel value, not split into channels; ClearToTransparent
    // relies on this to pass a colour key.
    if (!lpDTCon) return DirectDrawFill(sdIn, x, y, width, height, color);
    // From here on sd may be another surface than the one passed in, so the sizes, the key and the
    // target are taken from it.
    SurfaceData& sd = DDRedirectBackBuffer(DDResolveSD(sdIn));
    if (!sd.lpDT) return 0;
    if (!sd.lpDT->bRenderTarget) return SoftwareFill(sd, x, y, width, height, color);

    // The rectangle is cut to the surface on every side.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, sd.nWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, sd.nHeight);
    if (left >= right || top >= bottom) return 0;
    const Quad quad{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top),
                    0, 0, 0, 0, color};

    // The back buffer and the other targets have separate transparent values, so the same colour
    // can clear one and paint the other.
    const uint32_t keyValue = &sd == &BackBuffer ? lpDTCon->dwTransmitColor : lpDTCon->dwTransmitTex;
    // This test stands before the batch test: a fill with the key colour is carried out at once
    // even while a batch is open, ahead of the fills queued in it.
    if (sd.lpDT->bColorKey && (g_nBpp == 16 || g_nBpp == 32) && color == keyValue) {
        // Filled pixels of a keyed target become transparent again.
        if (!BeginTargetDraw(sd)) return 0;
        ClearRect(*sd.Pixels(), quad.dx, quad.dy, quad.dw, quad.dh, color);
        EndTargetDraw();
        return 1;
    }
    if (g_FillBatch.bOpen) {
        // The entry keeps a pointer to the surface, which must therefore stay in place until the
        // batch is drawn. The 1 returned means queued.
        g_FillBatch.vecEntries.push_back(FillEntry{&sd, quad.dx, quad.dy, quad.dw, quad.dh, color});
        return 1;
    }
    if (!BeginTargetDraw(sd)) return 0;
    lpDevice->states.dwTextureFactor = color;
    TextureStage stage;
    // Colour and alpha both come from the texture factor, so the quad needs no texture and the
    // fill's alpha is passed on as given.
    stage.colorOp = TextureOp::SelectArg2;
    stage.colorArg2 = TextureArg::TFactor;
    stage.alphaOp = TextureOp::SelectArg2;
    stage.alphaArg2 = TextureArg::TFactor;
    lpDevice->stage = stage;
    DrawQuad(*sd.Pixels(), quad, nullptr, stage, color);
    EndTargetDraw();
    return 1;
}
