/*
 * Turns code points into 1-bit masks with FreeType and keeps them for the life of the object. Open
 * builds the library and face, sets the pixel size and passes them to the constructor, which fixes
 * the baseline. Glyph then renders on first request and answers later ones from the cache. One
 * mutex covers both the cache and the shared FreeType face.
 */
#include "platform/font/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/env.h"
#include "platform/files.h"

namespace platform {

struct GlyphRaster::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it must go first. The null checks let Open return early
    // with only part of this set up.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::string DefaultJapaneseFacePath() {
    if (auto env = GetEnv("GAME_FONT"); env && FileExists(*env)) return *env;
    for (const char* p : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                          "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"})
        if (FileExists(p)) return p;
    return {};
}

std::unique_ptr<GlyphRaster> GlyphRaster::Open(const std::string& facePath, int32_t pixelHeight) {
    if (facePath.empty() || pixelHeight <= 0 || pixelHeight > 256) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) return nullptr;
    if (FT_New_Face(face->library, facePath.c_str(), 0, &face->face) != 0) return nullptr;
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return nullptr;
    return std::unique_ptr<GlyphRaster>(new GlyphRaster(std::move(face), pixelHeight));
}

GlyphRaster::GlyphRaster(std::unique_ptr<Face> face, int32_t pixelHeight)
    : m_face(std::move(face)), m_pixelHeight(pixelHeight) {
    // The baseline splits the pixel height in the face's ascender to
    // descender proportion, so a line of glyphs fills exactly one cell height.
    const FT_Face f = m_face->face;
    // The descender is negative below the baseline, so subtracting it adds its depth. With 880 and
    // -120 at 16 pixels, the ascent is 14.08, rounded to 14, and the descent takes the remaining
    // 2.
    double total = static_cast<double>(f->ascender) - static_cast<double>(f->descender);
    m_ascent = total > 0 ? static_cast<int32_t>(f->ascender / total * pixelHeight + 0.5) : pixelHeight;
    m_descent = pixelHeight - m_ascent;
}

GlyphRaster::~GlyphRaster() = default;

size_t GlyphRaster::CachedGlyphs() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cache.size();
}

const GlyphBitmap& GlyphRaster::Glyph(char32_t codePoint) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The map holds pointers, so returned references survive a rehash when other glyphs are added.
    auto& slot = m_cache[codePoint];
    if (slot) return *slot;
    slot = std::make_unique<GlyphBitmap>();
    FT_Face face = m_face->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    slot->inFace = index != 0;
    // On failure the empty bitmap stays cached, and the load is not tried again.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return *slot;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    GlyphBitmap& out = *slot;
    out.width = static_cast<int32_t>(bm.width);
    out.height = static_cast<int32_t>(bm.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // Advances come in 1/64 pixel; adding 32 rounds to nearest, so 500 (7.8 pixels) gives 8.
    out.advance = static_cast<int32_t>((g->advance.x + 32) >> 6);
    out.mask.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int32_t x = 0; x < out.width; ++x) {
            // Mono rows hold 8 pixels a byte, leftmost in the top bit: x = 10 reads bit 5 of byte
            // 1.
            bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                           : row[x] >= 128;
            out.mask[static_cast<size_t>(y * out.width + x)] = ink ? 1 : 0;
        }
    }
    return out;
}

}  // namespace platform
