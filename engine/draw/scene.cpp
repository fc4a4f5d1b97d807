/*
 * Tracks the open scene and the current render target as plain state in lpDTCon and lpDevice,
 * which must both exist before a scene can open. It also switches the VirBackBuffer redirection
 * and copies that buffer back.
 */
#include "engine/draw/scene.h"

#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/util/log.h"

int DDBeginScene() {
    if (!lpDevice || !lpDTCon) return 0;
    lpDTCon->bInScene = 1;
    return 1;
}

void DDEndScene() {
    if (lpDevice && lpDTCon && lpDTCon->bInScene) lpDTCon->bInScene = 0;
}

// Each failure leaves the former target in place.
int DDSetRenderTarget(int32_t, SurfaceData& sd) {
    if (!lpDevice || !sd.lpDT || !sd.lpDT->bRenderTarget) return 0;
    if (!sd.lpDT->lpTexture) {
        ReportLogAndTrace("SetRenderTarget Err %x (%s)", static_cast<unsigned>(kResultInvalidCall),
                          sd.szFileName.c_str());
        return 0;
    }
    lpDevice->lpRenderTarget = &sd;
    return 1;
}

void DDSetVirBackBuffer(int32_t on) {
    if (!lpDTCon) return;
    // Switching off first saves what was drawn to VirBackBuffer, while bVirBack is still set.
    if (lpDTCon->bVirBack && !on) DDCopyVirBackBuffer(BackBuffer, VirBackBuffer);
    lpDTCon->bVirBack = on;
    lpDTCon->lpDefaultRT = on ? &BackBuffer : &VirBackBuffer;
    if (lpDTCon->lpDefaultRT->Pixels()) DDSetRenderTarget(0, *lpDTCon->lpDefaultRT);
}

SurfaceData& DDRedirectBackBuffer(SurfaceData& sd) {
    if (lpDTCon && lpDTCon->bVirBack && &sd == &BackBuffer) return VirBackBuffer;
    return sd;
}

void DDCopyVirBackBuffer(SurfaceData&, SurfaceData&) {
    if (!lpDTCon) return;
    lpDTCon->bCopyVirBack = 1;
    // Disabled for this copy only; afterwards the operation is SelectArg1, whatever it was before.
    lpDTCon->nBltAlphaOp = TextureOp::Disable;
    DDBlt(BackBuffer, 0, 0, VirBackBuffer.nWidth, VirBackBuffer.nHeight, VirBackBuffer, 0, 0, 0);
    lpDTCon->nBltAlphaOp = TextureOp::SelectArg1;
    lpDTCon->bCopyVirBack = 0;
}
