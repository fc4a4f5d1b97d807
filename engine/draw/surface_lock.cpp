/*
 * Resolves a surface record to the one whose image is accessed and exposes that image, with its
 * pitch and depth, through the lock's fields. The lock owns nothing; it holds plain pointers into
 * the record.
 */
#include "engine/draw/surface_lock.h"

#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface_table.h"
#include "engine/util/log.h"

// Any earlier lock is dropped first, so after a failure both pointers are null and Pixels() must
// not be called.
bool SurfaceLock::Lock(SurfaceData& sd) {
    Unlock();
    Image* image = nullptr;
    SurfaceData* target = &sd;
    if (lpDTCon) {
        target = &DDRedirectBackBuffer(DDResolveSD(sd));
        image = target->Pixels();
        if (!image) {
            if (target->lpDT && target->lpDT->bRenderTarget && target != &BackBuffer)
                TraceLog("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
            else
                DebugErrorBoxF("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
            return false;
        }
    } else if (!DDLock(sd, image, g_nBpp) || !image) {
        return false;
    }
    m_lpSD = target;
    m_lpBits = image;
    m_nPitch = image->Pitch();
    m_nBpp = g_nBpp;
    m_nBytes = g_nBpp / 8;
    return true;
}

void SurfaceLock::Unlock() {
    m_lpSD = nullptr;
    m_lpBits = nullptr;
}

bool DDLock(SurfaceData& sd, Image*& image, int32_t depth) {
    image = nullptr;
    if (lpDTCon) {
        TraceLog(J("D3DではDDLockは未対応"));
        return false;
    }
    if (!sd.lpDDS || !sd.lpDDS->lpSurface) return false;
    // An unlisted depth returns true with a null image, which is why Lock tests the image as well
    // as the result.
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return true;
    image = sd.lpDDS->lpSurface.get();
    return true;
}
