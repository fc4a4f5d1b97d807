#include "engine/draw/display_report.h"

#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/present.h"
#include "engine/util/log.h"

namespace {

// What the software device does with its display format, by usage: the
// answer a format check gives for a surface and for a texture.
enum class FormatAnswer { Supported, NotAvailable, InvalidCall };

struct UsageRow {
    const char* label;
    FormatAnswer surface;
    FormatAnswer texture;
};

constexpr FormatAnswer kYes = FormatAnswer::Supported;
constexpr FormatAnswer kNo = FormatAnswer::NotAvailable;
constexpr FormatAnswer kInvalid = FormatAnswer::InvalidCall;

// Render targets, dynamic textures and software processing are what the
// device has; mipmaps, depth buffers and displacement maps it has not; the
// vertex-buffer usages (clipping, patches, points, write-only) mean nothing
// for pictures and are refused as invalid.
constexpr UsageRow kUsageRows[] = {
    {"AU", kInvalid, kNo},  {"DE", kNo, kNo},           {"DM", kNo, kNo},
    {"DO", kInvalid, kInvalid}, {"DY", kInvalid, kYes}, {"NP", kInvalid, kInvalid},
    {"PO", kInvalid, kInvalid}, {"RT", kInvalid, kInvalid}, {"RE", kYes, kYes},
    {"SO", kYes, kYes},     {"WR", kInvalid, kInvalid},
};

const char* Mark(FormatAnswer answer) {
    switch (answer) {
        case FormatAnswer::Supported: return J("○ ");
        case FormatAnswer::NotAvailable: return J("× ");
        case FormatAnswer::InvalidCall: return J("？ ");
    }
    return J("－ ");
}

bool WriteFormatGrid() {
    bool ok = true;
    for (const UsageRow& row : kUsageRows) {
        ok = ReportLog("%s-SU%s%s-TE%s", row.label, Mark(row.surface), row.label, Mark(row.texture)) && ok;
    }
    return ok;
}

}  // namespace

bool WriteDisplayReport(int32_t formatGrid) {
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
        if (formatGrid) ok = WriteFormatGrid() && ok;
    }
    return ok;
}
