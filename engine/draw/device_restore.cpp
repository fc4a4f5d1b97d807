/*
 * Brings surfaces back after a device loss and, for tests, brings such a loss about. Under
 * "Direct3D" the loss is a state of the device: DDRestoreSurface drops the textures, resets the
 * device and remakes the records of SurfaceList one by one. Under "DirectDraw" it is a flag on
 * each surface, which DDRestore clears before it fetches the pixels again. Both end with the
 * fonts, whose surfaces must be back first.
 */
#include "engine/draw/device_restore.h"

#include <algorithm>

#include "engine/draw/bitmap_copy.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_setup.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/fast_font.h"
#include "engine/draw/font.h"
#include "engine/draw/sprite_recolour.h"
#include "engine/draw/surface_table.h"
#include "engine/util/log.h"

namespace {

bool HasFile(const SurfaceData& sd) { return !sd.szFileName.empty() && sd.szFileName != "E"; }

// Video memory is gone after a loss.
void ForgetPixels(SurfaceData& sd) {
    if (Image* image = sd.Pixels()) image->Fill(0);
}

// Records without a platform surface are passed over, so they do not report lost.
void LoseDirectDrawSurface(SurfaceData& sd, bool videoMemory) {
    if (!sd.lpDDS || !sd.lpDDS->lpSurface) return;
    sd.lpDDS->bSurfaceLost = true;
    if (videoMemory) ForgetPixels(sd);
}

void RestoreFonts() {
    for (Font* font : FontList) font->Restore();
}

// Step 7 of the reset: one record of SurfaceList made again; true when it
// was loaded again from its file.
bool RemakeRecord(SurfaceData& sd, size_t position) {
    DeviceTexture& dt = *sd.lpDT;
    TraceLogF("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", int(position),
              sd.szSurfaceType.c_str(), sd.szFileName.c_str(), sd.nWidth, sd.nHeight);
    const int32_t alias = sd.lpAlias ? 1 : 0;
    if (HasFile(sd)) {
        // Still set for a system-memory texture, which the release left alone; the result then
        // stays false even though the load call succeeds.
        const bool hadPixels = dt.lpTexture != nullptr;
        // A copy of the name, since the call below is given the record itself to remake.
        const std::string file = sd.szFileName;
        const int32_t result = DDCreateSurfaceFromFile(
            sd, file, dt.bColorKey, g_nBpp, sd.nMemType, dt.nDTMemType, alias,
            dt.lpIndexMap.empty() ? 0 : 1, sd.nMirrorW, sd.nMirrorH, 1);
        if (result != 0) TraceLog("Err");
        return result == 0 && !hadPixels && sd.lpDT && sd.lpDT->lpTexture;
    }
    if (!DDCreateSurface(sd, sd.nWidth, sd.nHeight, dt.bColorKey, sd.nMemType, dt.nDTMemType, alias,
                         1))
        TraceLog("Err");
    sd.bLost = 1;
    return false;
}

}  // namespace

int DDRestoreSurface(std::vector<const SurfaceData*>* reloaded) {
    TraceLog("Restore In");
    if (!lpDTCon || !lpDevice) {
        TraceLog(J("DDではDDRestoreSurfaceは未対応"));
        return 1;
    }
    // Records may join and leave SurfaceList while textures are made (a
    // mirrored copy uses a temporary surface): walk the list as it stood.
    const std::vector<SurfaceData*> records = SurfaceList;
    // Released before the device state is tested, so a refused attempt leaves these textures
    // empty. The next attempt then finds no pixels in them and still reports them as reloaded.
    for (SurfaceData* sd : records)
        if (sd->lpDT && sd->lpDT->nDTMemType != DTMEMORYTYPE_SYSTEM) sd->lpDT->lpTexture.reset();
    // The fonts hold no device objects of their own: their Work textures are
    // in SurfaceList.
    for (size_t i = 0; i < FontList.size(); ++i) TraceLogF("Font i = %d", int(i));
    if (BackBuffer.lpDT) BackBuffer.lpDT->lpTexture.reset();
    TraceLog("a-");
    if (lpDevice->state != DeviceState::NotReset) {
        TraceLog(J("復旧失敗…リセット可能な状態ではありません…"));
        return 0;
    }
    TraceLog("a");
    // The device is marked usable before the render states, the back buffer and the records are
    // set up on it.
    lpDevice->state = DeviceState::Ok;
    DDSetRenderStates();
    if (BackBuffer.lpDT)
        BackBuffer.lpDT->lpTexture =
            std::make_unique<Image>(BackBuffer.nWidth, BackBuffer.nHeight, lpDTCon->fmtBack);
    for (size_t i = 0; i < records.size(); ++i) {
        SurfaceData& sd = *records[i];
        if (!sd.lpDT) continue;
        if (RemakeRecord(sd, i) && reloaded) reloaded->push_back(&sd);
    }
    RestoreFonts();
    if (!g_bDDWindowed && g_hDDWnd) g_hDDWnd->SetMinimized(false);
    TraceLog("Restore Out");
    return 1;
}

bool DDRestore() {
    if (lpDTCon) {
        TraceLog(J("D3DではDDRestoreは未対応"));
        return true;
    }
    // The primary decides for all: while it is intact, a table surface lost by itself is not
    // restored here.
    if (!DDIsSurfaceLost(PrimarySD)) return true;
    DDRestoreLostSurface(PrimarySD);
    if (DDIsSurfaceLost(BackBuffer)) DDRestoreLostSurface(BackBuffer);
    if (g_lpSurfaces) {
        // Both limits hold, the count in use and the size of the table.
        for (int32_t n = 0; n < g_nSurfaceCount && n < g_lpSurfaces->Size(); ++n) {
            SurfaceData& sd = (*g_lpSurfaces)[n];
            if (!DDIsSurfaceLost(sd)) continue;
            DDRestoreLostSurface(sd);
            // System-memory pixels outlive the loss, so clearing the flag was all they needed.
            if (sd.nMemType != 0) continue;
            if (HasFile(sd))
                DDRestoreBitmap(sd, g_nBpp);
            else
                sd.bLost = 1;
        }
    }
    if (g_nBpp == 8 && lpDDPalette) lpDDPalette->entries = DisplayPalette;
    RestoreFonts();
    return true;
}

int HandleDeviceRestoreMessage() {
    std::vector<const SurfaceData*> reloaded;
    const int result = DDRestoreSurface(&reloaded);
    SurfaceData& sprites = Surfaces[14];
    // The list is empty when the restore was refused or "Direct3D" is not in use, so the colours
    // are shifted only after a real load. The record is found by its address.
    if (result && std::find(reloaded.begin(), reloaded.end(), &sprites) != reloaded.end())
        ShiftSpritePaletteIndices(sprites);
    return result;
}

// A record without a platform surface counts as not lost.
bool DDIsSurfaceLost(const SurfaceData& sd) { return sd.lpDDS && sd.lpDDS->bSurfaceLost; }

// Clears the flag only; drawing the pixels again is left to the caller.
void DDRestoreLostSurface(SurfaceData& sd) {
    if (sd.lpDDS) sd.lpDDS->bSurfaceLost = false;
}

void DDSimulateDeviceLoss(bool userAway) {
    if (lpDTCon && lpDevice) {
        // NotReset lets the next DDRestoreSurface succeed, while Lost makes it return 0 until
        // DDSimulateUserReturn has moved the state on.
        lpDevice->state = userAway ? DeviceState::Lost : DeviceState::NotReset;
        ForgetPixels(BackBuffer);
        // The textures are zeroed but stay allocated; DDRestoreSurface is what releases them.
        for (SurfaceData* sd : SurfaceList)
            if (sd->lpDT && sd->lpDT->nDTMemType != DTMEMORYTYPE_SYSTEM) ForgetPixels(*sd);
        return;
    }
    if (!lpDD) return;
    LoseDirectDrawSurface(PrimarySD, true);
    LoseDirectDrawSurface(BackBuffer, true);
    if (g_lpSurfaces)
        for (int32_t n = 0; n < g_nSurfaceCount && n < g_lpSurfaces->Size(); ++n) {
            SurfaceData& sd = (*g_lpSurfaces)[n];
            LoseDirectDrawSurface(sd, sd.nMemType == 0);
        }
    for (Font* font : FontList) {
        LoseDirectDrawSurface(font->Work, true);
        // Either glyph cache may be absent.
        for (FastFont* cache : {font->m_lpFastFont_Half.get(), font->m_lpFastFont_FullAdd.get()})
            if (cache) LoseDirectDrawSurface(cache->m_Cache, true);
    }
}

void DDSimulateUserReturn() {
    // Moves only from Lost, so a working device is not thrown into a reset.
    if (lpDevice && lpDevice->state == DeviceState::Lost) lpDevice->state = DeviceState::NotReset;
}

void DDSimulateSurfaceLoss(SurfaceData& sd) {
    // The primary and the back buffer lose their pixels whatever their nMemType says; other
    // surfaces do so only with nMemType 0.
    if (!lpDTCon)
        LoseDirectDrawSurface(sd, &sd == &PrimarySD || &sd == &BackBuffer || sd.nMemType == 0);
}
