#include "engine/draw/display_report.h"

#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/present.h"
#include "engine/util/log.h"

bool WriteDisplayReport(int32_t) {
    bool ok = ReportLog("%s", g_bDDWindowed ? "Mode : Window" : "Mode : Fullscreen");
    ok = ReportLog("Bpp : %d", g_nBpp) && ok;
    if (lpDD) {
        ok = ReportLog("VRAM Total : %.3fMB", 0.0) && ok;
        ok = ReportLog("VRAM Free : %.3fMB", 0.0) && ok;
        ok = ReportLog("RR : %u", DDGetMonitorFrequency()) && ok;
    }
    if (lpDTCon) {
        const platform::DisplayInfo info = g_hDDWnd ? g_hDDWnd->Info() : platform::DisplayInfo{};
        if (!info.version.empty()) ok = ReportLog("%s", info.version.c_str()) && ok;
        ok = ReportLog("TextureMem : %dMB", 0) && ok;
        const DrawCaps& caps = lpDTCon->d3dCaps;
        ok = ReportLog("%s%d", J("---デバイス"), 0) && ok;
        ok = ReportLog("Description : %s", info.renderer.c_str()) && ok;
        ok = ReportLog("Driver : %s %d", info.videoDriver.c_str(), 0) && ok;
        ok = ReportLog("TextureMaxSize : (%d,%d)", caps.nMaxTextureWidth, caps.nMaxTextureHeight) && ok;
        ok = ReportLog("TextureMaxBlend : (%d,%d)", caps.nMaxTextureBlendStages,
                       caps.nMaxSimultaneousTextures) && ok;
        if (caps.bAlphaFullScreenFlipOrDiscard)
            ok = ReportLog("D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD") && ok;
        if (caps.bPow2) ok = ReportLog("D3DPTEXTURECAPS_POW2") && ok;
        if (caps.bSquareOnly) ok = ReportLog("D3DPTEXTURECAPS_SQUAREONLY") && ok;
        if (caps.bDynamicTextures) ok = ReportLog("D3DCAPS2_DYNAMICTEXTURES") && ok;
    }
    return ok;
}
