/*
 * Draws shapes, copies and recolours areas in an image of one-byte palette indices, and supplies
 * the hash and dither functions for texturing. Index 0 serves as the empty colour: a keyed Blit
 * skips it and Outline paints only over it. Areas are given as a corner with a width and height,
 * and the last column is x + w - 1.
 */
#include "tools/gamedata/sample/indexed_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sample {

IndexedImage::IndexedImage(int width, int height, uint8_t fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {}

// The area is cut to the image before the loops, so x = -2 with w = 5 fills columns 0 to 2, and an
// area wholly outside fills nothing.
void IndexedImage::FillRect(int x, int y, int w, int h, uint8_t colour) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) m_pixels[Index(xx, yy)] = colour;
}

void IndexedImage::FrameRect(int x, int y, int w, int h, uint8_t colour) {
    FillRect(x, y, w, 1, colour);
    FillRect(x, y + h - 1, w, 1, colour);
    FillRect(x, y, 1, h, colour);
    FillRect(x + w - 1, y, 1, h, colour);
}

// Bresenham's line for any direction, both ends included. err tells which axis steps next, and one
// pass may step both: (0, 0) to (2, 1) paints (0, 0), (1, 1) and (2, 1).
void IndexedImage::Line(int x0, int y0, int x1, int y1, uint8_t colour) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void IndexedImage::FillEllipse(int cx, int cy, int rx, int ry, uint8_t colour) {
    if (rx < 0 || ry < 0) return;
    // Pixel centres inside (x/rx)^2 + (y/ry)^2 <= 1, with half a pixel of
    // slack so that radius 0 still paints the centre.
    double ax = rx + 0.5, ay = ry + 0.5;
    // With radius 1 both ways a corner gives 1/2.25 + 1/2.25 = 0.89, so the result is a full 3 by
    // 3 block.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if ((x * x) / (ax * ax) + (y * y) / (ay * ay) <= 1.0) Set(cx + x, cy + y, colour);
}

// Even-odd fill, sampled at pixel centres. The square (0, 0), (4, 0), (4, 4), (0, 4) fills columns
// and rows 0 to 3, so shapes sharing an edge do not overlap there.
void IndexedImage::FillPolygon(const std::vector<std::pair<int, int>>& points, uint8_t colour) {
    if (points.size() < 3) return;
    int minY = points[0].second, maxY = points[0].second;
    for (const auto& p : points) {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    for (int y = std::max(minY, 0); y <= std::min(maxY, m_height - 1); ++y) {
        double cy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            auto [x0, y0] = points[i];
            auto [x1, y1] = points[(i + 1) % points.size()];
            // cy ends in .5 and so never equals a corner's y. Level edges are skipped, which also
            // keeps the division from being by zero.
            if ((y0 <= cy && y1 > cy) || (y1 <= cy && y0 > cy))
                xs.push_back(x0 + (cy - y0) * (x1 - x0) / static_cast<double>(y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int from = static_cast<int>(std::ceil(xs[i] - 0.5));
            int to = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            for (int x = from; x <= to; ++x) Set(x, y, colour);
        }
    }
}

void IndexedImage::Blit(const IndexedImage& src, int sx, int sy, int w, int h, int dx, int dy,
                        bool keyed) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!src.Inside(sx + x, sy + y)) continue;
            uint8_t c = src.At(sx + x, sy + y);
            if (keyed && c == 0) continue;
            Set(dx + x, dy + y, c);
        }
}

// Swaps columns from the outside in. With w = 5 the middle column stays, and a pair with one half
// outside the image is left as it is.
void IndexedImage::MirrorArea(int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
        for (int i = 0; i < w / 2; ++i) {
            int a = x + i, b = x + w - 1 - i;
            if (!Inside(a, yy) || !Inside(b, yy)) continue;
            std::swap(m_pixels[Index(a, yy)], m_pixels[Index(b, yy)]);
        }
}

// Marks empty pixels that touch a solid one on any of four sides. Pixels of the outline colour do
// not count as solid, so a second call does not thicken the line. Only the area is examined, so a
// figure at its edge gets no outline beyond it.
void IndexedImage::Outline(int x, int y, int w, int h, uint8_t colour) {
    std::vector<std::pair<int, int>> marks;
    auto solid = [&](int px, int py) {
        if (px < x || py < y || px >= x + w || py >= y + h) return false;
        uint8_t c = At(px, py);
        return c != 0 && c != colour;
    };
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (Inside(xx, yy) && At(xx, yy) == 0 &&
                (solid(xx - 1, yy) || solid(xx + 1, yy) || solid(xx, yy - 1) || solid(xx, yy + 1)))
                marks.emplace_back(xx, yy);
    for (auto [mx, my] : marks) Set(mx, my, colour);
}

void IndexedImage::Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (Inside(xx, yy) && At(xx, yy) == from) Set(xx, yy, to);
}

// Depends on its arguments alone, so a texture comes out the same on each run. The arithmetic is
// unsigned, where overflow wraps.
uint32_t PixelHash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

int BayerThreshold(int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The mask repeats the table every four pixels and works for negative coordinates too: -1
    // becomes 3.
    return kBayer[y & 3][x & 3];
}

// Mixes neighbouring ramp entries by pixel position. With n = 3 and t = 0.6, t becomes 1.2: base
// is 1, and 0.2 * 16 = 3.2 exceeds thresholds 0, 1 and 2 plus a half, so 3 pixels in 16 take
// ramp[2]. n must be at least 1.
uint8_t DitherRamp(const uint8_t* ramp, int n, double t, int x, int y) {
    t = std::clamp(t, 0.0, 1.0) * (n - 1);
    int base = static_cast<int>(t);
    double frac = t - base;
    // At t = 1 base is already the last entry, and base + 1 would read past the ramp.
    if (base >= n - 1) return ramp[n - 1];
    return frac * 16.0 > BayerThreshold(x, y) + 0.5 ? ramp[base + 1] : ramp[base];
}

}  // namespace sample
