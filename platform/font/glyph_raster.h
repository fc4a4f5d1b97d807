#pragma once
// The one glyph rasteriser of both drawing back ends: FreeType over IPA
// Gothic, monochrome, one cache per face and size. Text layout (cells,
// Shift-JIS walking, icons) belongs to the fonts above; this only turns a
// code point into a 1-bit mask placed on a baseline.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct GlyphBitmap {
    int32_t width = 0;    // mask size in pixels
    int32_t height = 0;
    int32_t left = 0;     // from the pen position to the mask's left edge
    int32_t top = 0;      // from the baseline up to the mask's top row
    int32_t advance = 0;  // pen advance in pixels
    bool inFace = false;  // the face has this code point (else the mask is its missing-glyph shape)
    std::vector<uint8_t> mask;  // width x height, 1 = ink
    bool Ink(int32_t x, int32_t y) const { return mask[static_cast<size_t>(y * width + x)] != 0; }
};

// The Japanese gothic face of the system: GAME_FONT when set, else Debian's
// IPA Gothic, else the fonts-japanese-gothic alternative. Empty when none.
std::string DefaultJapaneseFacePath();

class GlyphRaster {
public:
    // Null when the face cannot be opened or sized.
    static std::unique_ptr<GlyphRaster> Open(const std::string& facePath, int32_t pixelHeight);
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    int32_t PixelHeight() const { return m_pixelHeight; }
    int32_t Ascent() const { return m_ascent; }    // pixels above the baseline
    int32_t Descent() const { return m_descent; }  // pixels below it (positive)

    // The glyph of a code point, rendered once and kept. Code points the face
    // lacks give its missing-glyph shape. Safe from any thread.
    const GlyphBitmap& Glyph(char32_t codePoint);
    size_t CachedGlyphs() const;

private:
    struct Face;
    GlyphRaster(std::unique_ptr<Face> face, int32_t pixelHeight);

    std::unique_ptr<Face> m_face;
    int32_t m_pixelHeight;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    mutable std::mutex m_lock;
    std::unordered_map<char32_t, std::unique_ptr<GlyphBitmap>> m_cache;
};

}  // namespace platform
