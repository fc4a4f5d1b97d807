#pragma once
// Drawing onto a render target under "Direct3D", for the layer's own drawing
// files: every quad opens the scene and makes its destination the render
// target (BeginTargetDraw), draws (DrawSurfaceQuad, or DrawQuad for fills),
// and gives the target back to lpDefaultRT (EndTargetDraw), as scene.h
// describes.

#include <cstdint>

#include "engine/draw/soft_raster.h"

struct SurfaceData;

// Opens the scene and makes dst the render target; false when either fails.
bool BeginTargetDraw(SurfaceData& dst);
// Makes lpDefaultRT the render target again.
void EndTargetDraw();

// The colour a "Direct3D" copy without colour key from a keyed source clears
// its destination rectangle to: the transparent colour on BackBuffer (at 16
// bits widened from wTransmit_16Back), transparent black on anything else.
uint32_t TransparentClearColor(const SurfaceData& dst);

// The blit stage: texture and diffuse colour under the two operations.
TextureStage BlitStage(TextureOp colorOp, TextureOp alphaOp);

// Draws a textured quad from src onto dst with the blit stage of the arguments.
void DrawSurfaceQuad(SurfaceData& dst, SurfaceData& src, const Quad& quad, TextureOp colorOp,
                     TextureOp alphaOp);
