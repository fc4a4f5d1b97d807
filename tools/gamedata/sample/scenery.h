#pragma once
// Landscape pieces shared by the title picture and the battle backgrounds.

#include <cstdint>
#include <vector>

#include "tools/gamedata/sample/indexed_image.h"
#include "tools/gamedata/sample/palette.h"

namespace sample {

// A vertical gradient over rows y0..y1 through the colours, dithered.
void VerticalGradient(IndexedImage& img, int y0, int y1, const std::vector<uint8_t>& ramp);

// A ridge line: for each column the row where the land begins, as a sum of
// waves around base.
std::vector<int> Ridge(int width, int base, double amplitude, double wavelength, double phase);

// Fills below the ridge (down to the picture's foot) with a colour.
void FillBelow(IndexedImage& img, const std::vector<int>& ridge, uint8_t colour);

// A white cloud of a few lobes, shaded underneath.
void Cloud(IndexedImage& img, int cx, int cy, int size);

// A conifer silhouette standing on (x, base).
void Conifer(IndexedImage& img, int x, int base, int height, uint8_t colour);

// Ground seen in perspective from the horizon down: stripes that widen
// towards the viewer in two colours, with scattered detail colours.
void PerspectiveGround(IndexedImage& img, int horizon, uint8_t near, uint8_t far,
                       const std::vector<uint8_t>& detail, uint32_t seed);

}  // namespace sample
