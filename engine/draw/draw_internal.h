#pragma once
// Helpers shared by the layer's own drawing files (not for other modules).

#include <cstdint>

#include "engine/draw/image.h"
#include "engine/draw/soft_raster.h"
#include "platform/sjis.h"

struct SurfaceData;

// A Japanese text of the layer's own, as the CP932 bytes the logs take.
inline const char* J(const char* utf8Literal) { return sjis::SJ(utf8Literal).c_str(); }

// The colour a "Direct3D" copy without colour key from a keyed source clears
// its destination rectangle to: the transparent colour on BackBuffer (at 16
// bits widened from wTransmit_16Back), transparent black on anything else.
uint32_t TransparentClearColor(const SurfaceData& dst);

// Opens the scene and makes dst the render target; false when either fails.
bool BeginTargetDraw(SurfaceData& dst);
// Makes lpDefaultRT the render target again.
void EndTargetDraw();

// Draws a textured quad from src onto dst with the blit stage of the arguments.
void DrawSurfaceQuad(SurfaceData& dst, SurfaceData& src, const Quad& quad, TextureOp colorOp,
                     TextureOp alphaOp);

// Hands an image to the display (Index8 through the device palette).
void PresentImage(const Image& image, bool vsync);
// Shows the primary surface after something was drawn onto it.
void PresentPrimary();
