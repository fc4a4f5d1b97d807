/*
 * Draws single lines of text into an indexed image, either scaled and smoothed with fill, outline
 * and shadow, or as plain 5 x 7 letters. For styled text, SmoothGlyph supplies an enlarged mask
 * per character, RenderLine samples these into one mask for the line, and DrawText paints shadow,
 * outline and fill from it, in that order. The measuring functions and the renderer share Border,
 * GlyphW, GlyphH and Advance, so a measured line has the size of the drawn one, shadow aside.
 */
#include "tools/gamedata/sample/pixel_font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sample {
namespace {

// A character's shape after three 2x passes: 40 x 56 cells.
constexpr int kSmooth = 8;
// kSmooth is 2 to the power of the passes in SmoothShape; the two must change together, or
// RenderLine samples the wrong span.
constexpr int kSmoothW = kGlyphColumns * kSmooth;
constexpr int kSmoothH = kGlyphRows * kSmooth;

// One byte per cell, row by row. At() answers false outside the mask, so neighbour lookups need no
// edge checks.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> bits;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && bits[y * w + x]; }
};

// The edge-preserving 2x scaler: a corner of the doubled pixel takes the
// colour of its two neighbours when they agree and the other two do not.
Mask ScaleTwice(const Mask& m) {
    Mask out{m.w * 2, m.h * 2, std::vector<uint8_t>(static_cast<size_t>(m.w) * m.h * 4)};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            bool p = m.At(x, y), a = m.At(x, y - 1), b = m.At(x + 1, y), c = m.At(x - 1, y),
                 d = m.At(x, y + 1);
            // An empty cell with ink above and to the left, but not right or below, gets its
            // top-left quarter inked, which fills the notch of a staircase. An inked corner with
            // those neighbours reversed loses that quarter. Straight edges stay as they are.
            bool q1 = (c == a && c != d && a != b) ? a : p;
            bool q2 = (a == b && a != c && b != d) ? b : p;
            bool q3 = (d == c && d != b && c != a) ? c : p;
            bool q4 = (b == d && b != a && d != c) ? d : p;
            out.bits[(2 * y) * out.w + 2 * x] = q1;
            out.bits[(2 * y) * out.w + 2 * x + 1] = q2;
            out.bits[(2 * y + 1) * out.w + 2 * x] = q3;
            out.bits[(2 * y + 1) * out.w + 2 * x + 1] = q4;
        }
    return out;
}

Mask SmoothShape(char c) {
    Mask m{kGlyphColumns, kGlyphRows, std::vector<uint8_t>(kGlyphColumns * kGlyphRows)};
    for (int y = 0; y < kGlyphRows; ++y)
        for (int x = 0; x < kGlyphColumns; ++x) m.bits[y * kGlyphColumns + x] = GlyphInk(c, x, y);
    for (int pass = 0; pass < 3; ++pass) m = ScaleTwice(m);
    return m;
}

// Characters outside the printable range draw as '?'.
const Mask& SmoothGlyph(char c) {
    static const std::array<Mask, 95> shapes = [] {
        std::array<Mask, 95> all;
        for (int i = 0; i < 95; ++i) all[i] = SmoothShape(static_cast<char>(0x20 + i));
        return all;
    }();
    // Text is taken byte by byte, so a character of several bytes outside ASCII draws one '?' per
    // byte.
    int i = static_cast<unsigned char>(c) - 0x20;
    return shapes[i >= 0 && i < 95 ? i : '?' - 0x20];
}

int Border(const TextStyle& s) { return s.outline ? s.outlineWidth : 0; }
// Halves round away from zero: a scale of 2.5 gives 12.5 and so 13 pixels.
int GlyphW(const TextStyle& s) { return static_cast<int>(std::lround(kGlyphColumns * s.scaleX)); }
int GlyphH(const TextStyle& s) { return static_cast<int>(std::lround(kGlyphRows * s.scaleY)); }
// Neighbouring letters have one outline width between them, not two, plus the spacing.
int Advance(const TextStyle& s) { return GlyphW(s) + s.spacing + Border(s); }

// The ink of the line in the style, with room for the outline around it.
Mask RenderLine(std::string_view text, const TextStyle& s) {
    int border = Border(s);
    Mask m{TextWidth(text, s), TextHeight(s), {}};
    m.bits.assign(static_cast<size_t>(m.w) * m.h, 0);
    int gw = GlyphW(s), gh = GlyphH(s);
    for (size_t k = 0; k < text.size(); ++k) {
        const Mask& g = SmoothGlyph(text[k]);
        int ox = border + static_cast<int>(k) * Advance(s);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                // Samples at the pixel's centre: for a 10-pixel letter, x 0 reads column 2 and x 9
                // column 38 of 40.
                int sx = std::min(kSmoothW - 1, static_cast<int>((x + 0.5) * kSmoothW / gw));
                int sy = std::min(kSmoothH - 1, static_cast<int>((y + 0.5) * kSmoothH / gh));
                if (g.At(sx, sy)) m.bits[(border + y) * m.w + ox + x] = 1;
            }
    }
    return m;
}

}  // namespace

int TextWidth(std::string_view text, const TextStyle& style) {
    if (text.empty()) return 0;
    // The last letter's spacing is dropped and the left border added. Two 10-pixel letters with
    // spacing 1 and outline 1 give 2 * 12 - 1 + 1 = 24.
    return static_cast<int>(text.size()) * Advance(style) - style.spacing + Border(style);
}

int TextHeight(const TextStyle& style) { return GlyphH(style) + 2 * Border(style); }

void DrawText(IndexedImage& image, int x, int y, std::string_view text, const TextStyle& style) {
    Mask ink = RenderLine(text, style);
    int border = Border(style);
    // Whether ink lies within the outline's reach. Width 1 takes the full 3 x 3 square; width 2
    // allows a distance sum of 3, which trims the four corners of the 5 x 5 square.
    auto near = [&](int px, int py) {
        for (int dy = -border; dy <= border; ++dy)
            for (int dx = -border; dx <= border; ++dx)
                if (std::abs(dx) + std::abs(dy) <= border + (border + 1) / 2 &&
                    ink.At(px + dx, py + dy))
                    return true;
        return false;
    };
    // Painted first so that outline and fill cover it. It copies the outlined silhouette and
    // reaches shadowOffset pixels past the measured size.
    if (style.shadow)
        for (int py = 0; py < ink.h; ++py)
            for (int px = 0; px < ink.w; ++px)
                if (ink.At(px, py) || (border && near(px, py)))
                    image.Set(x + px + style.shadowOffset, y + py + style.shadowOffset,
                              style.shadow);
    if (style.outline)
        for (int py = 0; py < ink.h; ++py)
            for (int px = 0; px < ink.w; ++px)
                if (!ink.At(px, py) && near(px, py)) image.Set(x + px, y + py, style.outline);
    int gh = GlyphH(style);
    for (int py = 0; py < ink.h; ++py)
        for (int px = 0; px < ink.w; ++px) {
            if (!ink.At(px, py) || style.fill.empty()) continue;
            // Runs from 0 at a letter's top row to 1 at its foot; the test keeps a one-pixel
            // letter from dividing by zero.
            double t = gh > 1 ? static_cast<double>(py - border) / (gh - 1) : 0.0;
            image.Set(x + px, y + py,
                      DitherRamp(style.fill.data(), static_cast<int>(style.fill.size()), t, x + px,
                                 y + py));
        }
}

void DrawTextCentred(IndexedImage& image, int cx, int y, std::string_view text,
                     const TextStyle& style) {
    DrawText(image, cx - TextWidth(text, style) / 2, y, text, style);
}

// Unlike DrawText, a character without a shape leaves a gap here, not a '?'.
void DrawPlainText(IndexedImage& image, int x, int y, std::string_view text, uint8_t colour) {
    for (size_t k = 0; k < text.size(); ++k)
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < kGlyphColumns; ++col)
                if (GlyphInk(text[k], col, row))
                    image.Set(x + static_cast<int>(k) * 6 + col, y + row, colour);
}

}  // namespace sample
