#pragma once
// The fades between scenes, stepped once per frame by their caller after it
// has drawn the frame, until a call returns true.
//
// Progress is an angle in degrees kept in g_FadeAngles (draw_state.h): the
// picture's weight is sin(angle), 1 at 90 (the picture), 0 at 0 (the fade
// colour). A fade-out runs from 90 down to 0 and a fade-in from 0 up to 90,
// by step degrees a call; the call that draws the end angle returns true and
// sets the angle back to its start. So with step 10 either fade takes ten
// calls. The angles are global, one fade-out and one fade-in per back end: a
// fade that was left unfinished (a scene ended mid-fade) continues at the
// next fade of its direction. reset finishes a fade in one call.
//
// "Direct3D": a black quad of alpha 255 - trunc(255 x sin(angle)) is blended
// over BackBuffer, so what the scene drew this frame is faded; the palettes
// and the colour are not used (the fade colour is always black). When the
// scene or the render target cannot be set the call returns false and the
// angle stays.
// "DirectDraw": w = trunc(256 x sin(angle)). At 8 bits the palette range is
// blended (DDBlendPalette, from src into dst) and written into the device
// palette, so the picture's pixels never change. At 16 and 32 bits the back
// buffer is snapshot into FadeSD when the fade starts, and every call
// overwrites BackBuffer with the faded snapshot (DDFade_UnPal): what the
// scene draws during the fade is not seen.
//
// A step below 1 (or not a number) counts as 1, so every fade ends.

#include <cstdint>

#include "engine/draw/effects_palette.h"

struct SurfaceData;

bool DDFadeOut(Palette256& dst, int32_t first, int32_t last, uint8_t red, uint8_t green,
               uint8_t blue, double step, const Palette256& src, bool reset);
bool DDFadeIn(Palette256& dst, int32_t first, int32_t last, uint8_t red, uint8_t green,
              uint8_t blue, double step, const Palette256& src, bool reset);

// "DirectDraw": every pixel of dst that src also has := (colour x (256 - w)
// + w x src) >> 8 per channel; at 16 bits the channels are widened to 8 bits
// (c x 255 / mask) first and reduced (x mask / 255) after, at 32 bits the
// fourth byte stays; other depths change nothing. 1 when done, 0 when a
// surface could not be locked. "Direct3D": not offered (trace, 1).
int DDFade_UnPal(SurfaceData& dst, int32_t weight, uint8_t red, uint8_t green, uint8_t blue,
                 SurfaceData& src);

// The step of the scenes' fades for a frame rate: trunc(60 / rate x 10), at
// least 1; a rate below 1 counts as 60.
int32_t FadeStepForFrameRate(int32_t frameRate);

// The weights of an angle: the "Direct3D" quad's alpha and the "DirectDraw"
// blend weight.
int32_t FadeQuadAlpha(double angle);
int32_t FadeBlendWeight(double angle);
