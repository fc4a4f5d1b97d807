#pragma once
// The palette effects of battle animations: blending and rotating palette
// ranges, and recolouring a surface's pixels by colour lists.
//
// Ranges are entries first..last; the parts outside 0..255 are left out.
// Destination and source may be the same palette (the battle works on
// DisplayPalette in place).

#include <array>
#include <cstdint>
#include <span>

#include "engine/draw/draw_types.h"

struct SurfaceData;

using Palette256 = std::array<PALETTEENTRY, 256>;

// Entries first..last of dst := (colour x (256 - w) + src x w) >> 8 per
// channel, flags PC_RESERVED: w = 256 gives the source, 0 the colour.
void DDBlendPalette(Palette256& dst, int32_t first, int32_t last, int32_t weight, uint8_t red,
                    uint8_t green, uint8_t blue, const Palette256& src);

// At 8, 16 or 32 bits per pixel: dst := src, then entries first..last of
// dst rotated by count places, up (direction 0: the last ones continue at the
// front) or down (direction 1); other directions only copy. The count is
// taken modulo the range's length, so any count (negative too) rotates
// within the range.
void DDRotatePalette(Palette256& dst, int32_t first, int32_t last, int32_t count, int32_t direction,
                     const Palette256& src);

// Replaces colours inside the rectangle (cut to the surface): every pixel
// takes newColors[j] for the first j below count whose oldColors[j] matches
// it. 16 and 32 bits per pixel; 1 when done, 0 when the surface could not
// be locked.
//  - "Direct3D" 16 bits: transparent pixels (0) are skipped; old[j] matches
//    when its channels reduced (c x mask / 255) equal the pixel's, or the
//    pixel's widened (c x 255 / mask) equal old[j]'s; the new pixel is
//    new[j] reduced, with the alpha bit.
//  - "DirectDraw" 16 bits: the lists hold raw channel values (palette.h);
//    pixel and colours are compared and built packed as they stand.
//  - 32 bits: red, green and blue against the pixel's bytes 2, 1, 0; the
//    fourth byte stays.
int DDChangeColor(SurfaceData& sd, int32_t x, int32_t y, int32_t width, int32_t height,
                  std::span<const PALETTEENTRY> newColors, std::span<const PALETTEENTRY> oldColors,
                  int32_t count);
