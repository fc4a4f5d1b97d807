/*
 * Wraps the drawing of a quad in taking and giving back the render target, and builds the stage it
 * is drawn with. Callers draw only after BeginTargetDraw succeeds, then call EndTargetDraw.
 */
#include "engine/draw/render_target.h"

#include "engine/draw/draw_state.h"
#include "engine/draw/quad_run.h"
#include "engine/draw/scene.h"

// If the target is refused, the scene stays open and the former target stays set.
bool BeginTargetDraw(SurfaceData& dst) { return DDBeginScene() && DDSetRenderTarget(0, dst); }

void EndTargetDraw() {
    if (lpDTCon && lpDTCon->lpDefaultRT && lpDTCon->lpDefaultRT->Pixels())
        DDSetRenderTarget(0, *lpDTCon->lpDefaultRT);
}

uint32_t TransparentClearColor(const SurfaceData& dst) {
    if (!lpDTCon || &dst != &BackBuffer) return 0;
    if (g_nBpp == 32) return lpDTCon->dwTransmitColor;
    const uint32_t t = lpDTCon->wTransmit_16Back;
    const ChannelTable& c = TextureChannels;
    // Alpha is fixed at 255 here, while the 32-bit colour is returned as stored.
    return platform::MakeArgb(255, WidenTrunc(c.Red(t), uint32_t(c.nRedMask)),
                              WidenTrunc(c.Green(t), uint32_t(c.nGreenMask)),
                              WidenTrunc(c.Blue(t), uint32_t(c.nBlueMask)));
}

// Under Modulate a texel channel of 128 with a diffuse channel of 128 gives (128 x 128 + 127) /
// 255 = 64.
TextureStage BlitStage(TextureOp colorOp, TextureOp alphaOp) {
    TextureStage stage;
    stage.colorOp = colorOp;
    stage.colorArg1 = TextureArg::Texture;
    stage.colorArg2 = TextureArg::Diffuse;
    stage.alphaOp = alphaOp;
    stage.alphaArg1 = TextureArg::Texture;
    stage.alphaArg2 = TextureArg::Diffuse;
    return stage;
}

void DrawSurfaceQuad(SurfaceData& dst, SurfaceData& src, const Quad& quad, TextureOp colorOp,
                     TextureOp alphaOp) {
    Image* target = dst.Pixels();
    const Image* texture = src.Pixels();
    if (!target || !texture || !lpDevice) return;
    // The stage stays in lpDevice after the draw.
    lpDevice->stage = BlitStage(colorOp, alphaOp);
    QuadRun(*target, *texture, lpDevice->stage, quad.diffuse, lpDevice->states.dwTextureFactor)
        .Draw(quad.dx, quad.dy, quad.dw, quad.dh, quad.sx, quad.sy, quad.sw, quad.sh);
}
