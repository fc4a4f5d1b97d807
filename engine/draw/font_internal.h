#pragma once
// Helpers shared by the font files (not for other modules).

#include <cstdint>

struct SurfaceData;

// Makes the rectangle transparent: transparent black under "Direct3D", the
// surface's colour key itself under "DirectDraw" (palette colour 0 would
// only be transparent when it happens to be the key colour).
void ClearToTransparent(SurfaceData& sd, int32_t x, int32_t y, int32_t w, int32_t h);

// True when the surface has lost its picture (it holds no pixels).
bool PictureLost(const SurfaceData& sd);
