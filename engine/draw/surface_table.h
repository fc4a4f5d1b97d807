#pragma once
// Creating, loading and releasing surfaces.
//
// - DDCreateSurface makes a blank surface: under "Direct3D" a render-target
//   texture (memory type DTMEMORYTYPE_VIDEO_RT, cleared to the transparent
//   colour) or a system-memory texture (DTMEMORYTYPE_SYSTEM, zeroed); under
//   "DirectDraw" a surface in the display format filled with palette 0.
// - DDCreateSurfaceFromFile makes a surface from a bitmap of the game folder
//   (found through the path resolver): under "Direct3D" a texture whose
//   transparent-colour pixels load as transparent black, under "DirectDraw" a
//   surface the bitmap is copied into (bitmap_copy.h).
//   Results: 0 success, 4 a surface failed, 8 the bitmap was unreadable,
//   1 the mirrored copy failed, or the negative result of a failed texture
//   creation. Every non-zero result is a failure.
// - A record whose creation failed holds no pixels; drawing from or onto it
//   draws nothing.
// - Creating a record that still holds a back-end record reuses that record.
//   An alias ("Direct3D" only) gets no texture: it draws from lpAlias.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/surface.h"

bool DDCreateSurface(SurfaceData& sd, int32_t width, int32_t height, int32_t colorKey,
                     int32_t memType, DTMEMORYTYPE dtMemType = DTMEMORYTYPE_VIDEO_RT,
                     int32_t alias = 0, int32_t restore = 0);
int32_t DDCreateSurfaceFromFile(SurfaceData& sd, const std::string& file, int32_t colorKey,
                                int32_t depth, int32_t memType,
                                DTMEMORYTYPE dtMemType = DTMEMORYTYPE_VIDEO_RT, int32_t alias = 0,
                                int32_t indexMap = 0, int32_t mirrorW = 0, int32_t mirrorH = 0,
                                int32_t restore = 0);
// True for success (0); writes the trace text of the known failure codes.
bool DDCheckSurfaceError(int32_t result);

// Loads the listed numbers of table from SurfaceDefs, releasing each first.
// Stops at the first failing entry that is not optional (false); optional
// entries that fail are skipped.
bool DDLoadSurfaces(CheckedVector<SurfaceData>& table, const std::vector<int32_t>& numbers);

// Releases the record's back-end record (sizes and names stay). Releasing an
// alias leaves the texture it borrows untouched.
void DDReleaseSurface(SurfaceData& sd);
void DDReleaseSurfaceData(SurfaceData& sd);

void DDFitTextureSize(int32_t& width, int32_t& height);
bool DDCheckTextureSize(int32_t width, int32_t height);

// Under "Direct3D" the record an alias draws from; otherwise sd itself.
SurfaceData& DDResolveSD(SurfaceData& sd);

// Releases a temporary surface on every path.
class TemporarySurface {
public:
    TemporarySurface() = default;
    ~TemporarySurface() { DDReleaseSurface(m_sd); }
    TemporarySurface(const TemporarySurface&) = delete;
    TemporarySurface& operator=(const TemporarySurface&) = delete;
    SurfaceData& Get() { return m_sd; }

private:
    SurfaceData m_sd;
};
