#pragma once
// The "Direct3D" scene and render targets.
//
// Between draws the render target is lpDefaultRT (VirBackBuffer). Every draw
// opens the scene (the first draw of a frame does it; DDFlip closes it), makes
// its own destination the render target, draws, and sets lpDefaultRT again.
// Only records whose texture is a render target can become the target.
//
// Redirection of BackBuffer to VirBackBuffer (DDSetVirBackBuffer) is off for
// the whole run; every draw and lock still applies DDRedirectBackBuffer.

#include <cstdint>

struct SurfaceData;

int DDBeginScene();
void DDEndScene();
// 1 when sd became the render target; the first argument is ignored.
int DDSetRenderTarget(int32_t reserved, SurfaceData& sd);
void DDSetVirBackBuffer(int32_t on);
// VirBackBuffer in place of BackBuffer while the redirection is on, else sd.
SurfaceData& DDRedirectBackBuffer(SurfaceData& sd);
void DDCopyVirBackBuffer(SurfaceData& dst, SurfaceData& src);
