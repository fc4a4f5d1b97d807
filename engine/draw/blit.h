#pragma once
// Blits and fills: everything on the screen is a rectangle copied from one
// surface to another or filled with one colour.
//
// "Direct3D" path (lpDTCon set):
// - Onto a render target (BackBuffer, blank surfaces of memory type
//   VIDEO_RT) from a texture that is not in system memory: a blended quad
//   (soft_raster.h), or an entry of the open sprite batch (batch.h).
//   A copy without colour key (key 0) from a source whose bColorKey is set
//   first clears the destination rectangle to TransparentClearColor, so the
//   source's transparent pixels are carried along; from any other source the
//   quad is blended as usual, so texels that loaded transparent stay unseen.
//   A negative source width or height mirrors.
// - Otherwise (onto a bitmap texture, or from a system-memory texture such as
//   surface 18): the software copy through the surface lock, pixel by pixel
//   with bounds tests and the 16/32-bit key tests.
// "DirectDraw" path: clipped, then the platform blit (dd_blit.h) with the
// source's colour key when key is 1; a surface without a key copies whole.
// Mirrored (inverted) rectangles are refused there and draw nothing.
//
// Where the colour key applies. "Direct3D" quads, drawn at once or from the
// batch, compare no colours: a texture read from a file holds its pixels of
// the transparent colour as transparent black from the start, whatever key it
// was made with (BitmapToTexture, bitmap_file.h), and the quad's alpha blend
// leaves them unseen whatever key the blit passes;
// the blit's key only decides the clear to TransparentClearColor above
// (render_target.h; DrawRun in batch.cpp clears a whole run first). The
// "Direct3D" software copy tests each texel itself: with key 1 it skips those
// of alpha 0 at 32 bits and those with bits 15 and 13 clear at 16 bits.
// "DirectDraw" compares raw pixels in the platform blit (DdBlt, dd_blit.h):
// when key is 1 it skips the source pixels equal to the surface's
// srcColorKey, the g_dwDDColorKey of the time the surface was made with key 1.
//
// Palette numbers name colours (palette.h): under "Direct3D" palette 0 is
// transparent black, so a fill with it changes nothing on the back buffer
// and clears a keyed render target to transparent.
//
// Results of DDBlt / DDStretchBlt: 0 when drawn (or nothing was left to
// draw), otherwise the platform blit's error code.

#include <cstdint>

struct SurfaceData;

constexpr int32_t kResultInvalidRect = static_cast<int32_t>(0x88760096u);

void DDFillRect(SurfaceData& sd, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t palNum);
void DDClear(SurfaceData& sd, uint32_t palNum);
// A fill with a colour value: ARGB8888 under "Direct3D", a raw pixel value
// under "DirectDraw".
int DDFillRectColor(SurfaceData& sd, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint32_t color);

// Clips a blit to its source (and, under "DirectDraw" for scaled blits, to
// its destination); false when nothing is left to draw.
bool DDClipBlt(SurfaceData& dst, int32_t& dx, int32_t& dy, int32_t& dw, int32_t& dh,
               SurfaceData& src, int32_t& sx, int32_t& sy, int32_t& sw, int32_t& sh);

int DDBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
          SurfaceData& src, int32_t sx, int32_t sy, int32_t colorKey);
int DDStretchBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                 SurfaceData& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                 int32_t colorKey);

// sd is BackBuffer and the display is full screen.
bool IsFullScreenBackBuffer(const SurfaceData& sd);
