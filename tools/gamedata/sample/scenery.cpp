/*
 * Paints landscape pieces into an indexed image as palette colours, working straight on the
 * picture passed in and keeping nothing between calls. Ridge paints nothing itself: it returns one
 * row per column, which FillBelow turns into land. Later calls cover earlier ones, so a scene is
 * built from back to front.
 */
#include "tools/gamedata/sample/scenery.h"

#include <algorithm>
#include <cmath>

namespace sample {

void VerticalGradient(IndexedImage& img, int y0, int y1, const std::vector<uint8_t>& ramp) {
    for (int y = y0; y <= y1; ++y) {
        // A gradient of a single row would divide by zero, so it takes the ramp's start.
        double t = y1 > y0 ? static_cast<double>(y - y0) / (y1 - y0) : 0.0;
        for (int x = 0; x < img.Width(); ++x)
            img.Set(x, y, DitherRamp(ramp.data(), static_cast<int>(ramp.size()), t, x, y));
    }
}

std::vector<int> Ridge(int width, int base, double amplitude, double wavelength, double phase) {
    std::vector<int> ridge(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        double u = x / wavelength + phase;
        // The weights add up to 1, so the land stays within amplitude of base. One full slow wave
        // takes 2 pi times wavelength columns, about 126 for 20.
        double h =
            std::sin(u) * 0.6 + std::sin(u * 2.3 + 1.7) * 0.3 + std::sin(u * 5.1 + 0.4) * 0.1;
        ridge[static_cast<size_t>(x)] = base - static_cast<int>(std::lround(h * amplitude));
    }
    return ridge;
}

void FillBelow(IndexedImage& img, const std::vector<int>& ridge, uint8_t colour) {
    for (int x = 0; x < img.Width() && x < static_cast<int>(ridge.size()); ++x)
        img.FillRect(x, ridge[static_cast<size_t>(x)], 1,
                     img.Height() - ridge[static_cast<size_t>(x)], colour);
}

void Cloud(IndexedImage& img, int cx, int cy, int size) {
    const int lobes[5][3] = {{-2, 0, 2}, {-1, -1, 3}, {1, -1, 3}, {2, 0, 2}, {0, 0, 3}};
    for (const auto& l : lobes)
        img.FillEllipse(cx + l[0] * size, cy + l[1] * size / 2, l[2] * size / 2 + size / 2,
                        l[2] * size / 3 + 1, pal::kPale);
    // The highlights wait until all pale lobes are down, or a later lobe would cover them. Being
    // smaller and shifted up and left, they leave a pale rim below.
    for (const auto& l : lobes)
        img.FillEllipse(cx + l[0] * size - size / 4, cy + l[1] * size / 2 - size / 4,
                        l[2] * size / 3, l[2] * size / 5 + 1, pal::kText);
    img.FillRect(cx - 3 * size, cy + size / 2, 6 * size, 2, pal::kGreyLight);
}

void Conifer(IndexedImage& img, int x, int base, int height, uint8_t colour) {
    int w = height / 3;
    img.FillPolygon({{x - w, base}, {x, base - height}, {x + w, base}}, colour);
    img.FillRect(x - 1, base, 3, height / 8 + 1, colour);
}

void PerspectiveGround(IndexedImage& img, int horizon, uint8_t near, uint8_t far,
                       const std::vector<uint8_t>& detail, uint32_t seed) {
    const int h = img.Height();
    for (int y = horizon; y < h; ++y) {
        // At the horizon depth is 40 / 4 = 10 (stripe 60), and 36 rows lower it is 1 (stripe 6),
        // so stripes widen downwards.
        double depth = 40.0 / (y - horizon + 4.0);  // large far away
        int stripe = static_cast<int>(std::floor(depth * 6.0));
        for (int x = 0; x < img.Width(); ++x) {
            // The far stripes are a half-tone of both colours, so the bands
            // read as ground and not as paint.
            uint8_t c = stripe % 2 && (x + y) % 2 ? far : near;
            uint32_t r = PixelHash(x, y, seed);
            // Detail grows denser and larger nearer the viewer.
            double nearness = static_cast<double>(y - horizon) / (h - horizon);
            // The chance rises from 15 in 1000 at the horizon to almost 55 at the foot.
            if (!detail.empty() && r % 1000 < static_cast<uint32_t>(15 + nearness * 40))
                img.Set(x, y, detail[(r >> 12) % detail.size()]);
            else
                img.Set(x, y, c);
        }
    }
}

}  // namespace sample
