#pragma once
// Small helpers the sprite and tile painters share: shapes are first
// painted flat in a family's mid shade, then lit from the upper left.

#include "tools/gamedata/sample/indexed_image.h"
#include "tools/gamedata/sample/palette.h"

namespace sample {

// Inside the area, every mid-shade pixel of the family whose left or upper
// neighbour is not of the family becomes light, and one whose right or lower
// neighbour is not becomes dark.
void RimShade(IndexedImage& image, int x, int y, int w, int h, Family f);
// The same for every family, in enumeration order.
void RimShadeAll(IndexedImage& image, int x, int y, int w, int h);

// A line a few pixels thick (a square brush).
void ThickLine(IndexedImage& image, int x0, int y0, int x1, int y1, int thickness, uint8_t colour);

// The point at distance length from (x, y) in the direction of angle degrees,
// counted anticlockwise from pointing left (90 is up, 180 right).
struct Point {
    int x = 0, y = 0;
};
Point Toward(int x, int y, double angleDegrees, double length);

}  // namespace sample
