/*
 * Lights flat shapes by recolouring their mid-shade rims, and supplies a square-brush line and a
 * polar offset for placing parts. Shapes have to be painted before RimShade runs, since it works
 * from the colours already in the image.
 */
#include "tools/gamedata/sample/shading.h"

#include <cmath>
#include <numbers>

namespace sample {

void RimShade(IndexedImage& image, int x, int y, int w, int h, Family f) {
    const uint8_t dark = Shade(f, kDark), mid = Shade(f, kMid), light = Shade(f, kLight);
    IndexedImage before = image;
    // Pixels outside the area count as foreign, so a shape touching its border gets a rim there
    // too.
    auto ofFamily = [&](int px, int py) {
        if (px < x || py < y || px >= x + w || py >= y + h) return false;
        uint8_t c = before.At(px, py);
        return c == dark || c == mid || c == light;
    };
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            if (before.At(px, py) != mid) continue;
            // Light is tested first, so a line one pixel wide turns light.
            if (!ofFamily(px - 1, py) || !ofFamily(px, py - 1))
                image.Set(px, py, light);
            else if (!ofFamily(px + 1, py) || !ofFamily(px, py + 1))
                image.Set(px, py, dark);
        }
}

void RimShadeAll(IndexedImage& image, int x, int y, int w, int h) {
    for (int f = 0; f < kFamilyCount; ++f) RimShade(image, x, y, w, h, static_cast<Family>(f));
}

void ThickLine(IndexedImage& image, int x0, int y0, int x1, int y1, int thickness, uint8_t colour) {
    // Thickness 3 spans -1..1; thickness 4 spans -1..2, the extra pixel going right and down.
    int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (int dy = lo; dy <= hi; ++dy)
        for (int dx = lo; dx <= hi; ++dx) image.Line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, colour);
}

Point Toward(int x, int y, double angleDegrees, double length) {
    double a = angleDegrees * std::numbers::pi / 180.0;
    return {x - static_cast<int>(std::lround(std::cos(a) * length)),
            y - static_cast<int>(std::lround(std::sin(a) * length))};
}

}  // namespace sample
