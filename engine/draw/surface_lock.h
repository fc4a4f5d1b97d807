#pragma once
// The surface lock: direct access to a surface's pixels.
//
// Under "Direct3D" the lock follows the alias and the back-buffer
// redirection; under "DirectDraw" it is DDLock. The pitch is in pixels.
// Unlocking ends the access (the destructor unlocks).

#include <cstdint>

#include "engine/draw/image.h"
#include "engine/draw/surface.h"

class SurfaceLock {
public:
    SurfaceLock() = default;
    ~SurfaceLock() { Unlock(); }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Lock(SurfaceData& sd);
    void Unlock();
    Image& Pixels() { return *m_lpBits; }

    SurfaceData* m_lpSD = nullptr;  // the locked record (after alias and redirection)
    Image* m_lpBits = nullptr;
    int32_t m_nPitch = 0;
    int32_t m_nBpp = 0;
    int32_t m_nBytes = 0;
};

// "DirectDraw" lock of a whole surface. Under "Direct3D" it is not offered:
// false with image null.
bool DDLock(SurfaceData& sd, Image*& image, int32_t depth);
