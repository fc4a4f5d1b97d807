#pragma once
// An 8-bit picture of palette indices, top row first, and the few drawing
// operations the sample game's painters are built from. Everything clips at
// the picture's edges, so painters may draw partly outside a cell.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sample {

class IndexedImage {
public:
    IndexedImage(int width, int height, uint8_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    uint8_t At(int x, int y) const { return Inside(x, y) ? m_pixels[Index(x, y)] : 0; }
    void Set(int x, int y, uint8_t colour) {
        if (Inside(x, y)) m_pixels[Index(x, y)] = colour;
    }

    void FillRect(int x, int y, int w, int h, uint8_t colour);
    void FrameRect(int x, int y, int w, int h, uint8_t colour);
    void Line(int x0, int y0, int x1, int y1, uint8_t colour);
    // Ellipse with centre (cx, cy) and radii rx, ry.
    void FillEllipse(int cx, int cy, int rx, int ry, uint8_t colour);
    void FillCircle(int cx, int cy, int r, uint8_t colour) { FillEllipse(cx, cy, r, r, colour); }
    // Polygon by the even-odd rule over pixel centres.
    void FillPolygon(const std::vector<std::pair<int, int>>& points, uint8_t colour);

    // Copies a w x h area of src; with keyed set, index 0 pixels are skipped.
    void Blit(const IndexedImage& src, int sx, int sy, int w, int h, int dx, int dy, bool keyed);
    // Mirrors the area left to right in place.
    void MirrorArea(int x, int y, int w, int h);
    // Puts the colour on every index-0 pixel of the area that touches (four
    // neighbours) a pixel that is neither 0 nor the colour itself.
    void Outline(int x, int y, int w, int h, uint8_t colour);
    // Replaces one index by another inside the area.
    void Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to);

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

// A small integer hash of a position and a seed: the sample's only source of
// "noise", so every run paints the same pixels.
uint32_t PixelHash(int x, int y, uint32_t seed);

// The 4 x 4 ordered-dither threshold of a pixel, 0..15.
int BayerThreshold(int x, int y);

// Picks one of n ramp entries for a level t in 0..1, dithered by position so
// that a smooth gradient is drawn with few colours.
uint8_t DitherRamp(const uint8_t* ramp, int n, double t, int x, int y);

}  // namespace sample
