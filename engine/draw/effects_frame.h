#pragma once
// Framed windows, borders and the strip-cut blits of stage transitions.
//
// - DDDrawBorder: four fills (top, bottom, left, right) in one fill batch.
// - DDDrawFrame: the frame image copied without colour key at the window's
//   place (only as much of it as exists), then a border of width b around
//   the outside of the window.
// - DDWaveBlt: a blit cut into strips s pixels thick (rows, or columns with
//   the columns flag), each moved sideways by
//   trunc(amplitude x sin(k x (phase + a))), a the strip's running angle in
//   degrees: (360 / n) x s more for every strip, the first one included
//   (n the height for rows, the width for columns). Strip size 0 or less:
//   nothing is drawn and the result is 0.
// - DDStripeBlt: a blit cut into n = size / s strips (a remainder is not
//   drawn); odd strips are pushed f pixels one way (up, or left), even strips
//   f pixels the other. s = 0: one plain blit.
// The strips go through the sprite batch; the results are DDEndBatch's (or
// the plain blit's).

#include <cstdint>

struct SurfaceData;

void DDDrawBorder(SurfaceData& sd, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t border, uint32_t palNum);
void DDDrawFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t width, int32_t height,
                 SurfaceData& frame, int32_t border, uint32_t palNum);
int DDWaveBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
              int32_t frequency, double amplitude, double phase, int32_t strip, SurfaceData& src,
              int32_t sx, int32_t sy, int32_t colorKey, int32_t columns);
int DDStripeBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
                int32_t strip, int32_t offset, SurfaceData& src, int32_t sx, int32_t sy,
                int32_t colorKey, int32_t columns);

// sin of an angle in degrees, converted as degrees x pi / 180 in double
// precision (the effects' truncations sit on its floating-point edges).
double SinDegrees(double degrees);
