#pragma once
// The three text fonts of the game (Fonts) and the descriptors they are made
// from (FontDescs).
//
// A font draws CP932 text into any surface on a fixed grid: every character,
// half-width or full-width, takes one cell of spacing X by spacing Y; '\n'
// starts the next line. Layout, measuring and icons walk the text with the
// one Shift-JIS walker, so a trail byte is never taken for a letter or a
// backslash (ッ is 83 62, "b"; ソ is 83 5C).
//
// - Glyphs come from the one rasteriser (IPA Gothic, monochrome) on both
//   back ends. A single-byte glyph's origin is (spacing X / 8,
//   spacing Y / 16 - 1) inside its cell, a double-byte glyph's the cell's
//   top-left; the baseline lies the face's ascent below that origin. Every
//   glyph is cut to its cell, so glyph shapes never reach a neighbour.
// - ' ', the full-width space and characters the face or CP932 lacks draw
//   nothing and take their cell. With icons on and a picture in the icon
//   sheet, a single-byte 'a'..'z' draws icon (letter - 'a') of the sheet's
//   first row in its cell instead of the letter.
// - Width = the most characters on one line x spacing X; height = lines x
//   spacing Y (a trailing line counts, an empty text is one line).
// - Colour: the palette entry of the colour number, taken once at creation.
//   At 8 bits per pixel the pixels are the colour number itself, so text
//   follows the palette effects as the rest of the picture does.
// - "Direct3D": text goes straight into a render target; into any other
//   surface through Work (cleared to transparent black, then blitted with the
//   key). "DirectDraw": through Work, whose background is the colour key
//   itself, with the caches of fast fonts blitting straight onto the target.
//
// Used by the game thread and, while it waits, by the event thread; never by
// two at once.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/fast_font.h"
#include "engine/draw/surface.h"

namespace platform {
class GlyphRaster;
}

struct FontDesc {
    std::string szFace;  // empty: the system's Japanese gothic face
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nSpacingX = 0;
    int32_t nSpacingY = 0;
    int32_t nColor = 0;       // palette number of the text
    int32_t nFrameImage = 0;  // surface number of the window frame picture
    int32_t nBorderWidth = 0;
    int32_t nBorderColor = 0;  // palette number
    int32_t nIconSheet = 0;    // surface number of the inline icons
    int32_t nFast = 0;         // non-zero: glyph caches
};

constexpr int32_t kFontCount = 3;

class Font {
public:
    Font();
    ~Font();  // Release
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sets the font up; failures are traced and ask the program to close.
    void Create(std::string_view face, int32_t width, int32_t height, int32_t spacingX,
                int32_t spacingY, int32_t colorNum, SurfaceData* frameImage, int32_t borderWidth,
                int32_t borderColor, SurfaceData* iconSheet, int32_t fast);
    // Releases the rasteriser, the caches and Work; safe to repeat.
    void Release();
    // Brings the font's surfaces back after a device loss and draws its
    // caches again. Nothing for a font without surfaces.
    void Restore();

    int DrawString(SurfaceData& dst, int32_t x, int32_t y, std::string_view text);
    // Formats into at most 255 bytes (cut at a character boundary).
    int Printf(SurfaceData& dst, int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // A framed window of w x h at (x, y); 10000 centres it on the frame
    // picture in that direction.
    void DrawFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h);
    // A framed window with the text margin pixels in from its left edge; a
    // width or height of 0 is taken from the text (plus the margin).
    void DrawStringInFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h,
                           std::string_view text, int32_t margin);
    // Formats into at most 1023 bytes, then DrawStringInFrame with margin 0.
    void PrintfInFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h,
                       const char* format, ...) __attribute__((format(printf, 7, 8)));

    // The text's size in pixels by the cell rules.
    void MeasureText(std::string_view text, int32_t& width, int32_t& height) const;

    // Draws one character (one or two bytes) in the cell at (x, y) of target.
    void DrawGlyph(SurfaceData& target, int32_t x, int32_t y, std::string_view ch);

    // The rasteriser (null before Create and after Release).
    platform::GlyphRaster* Raster() const { return m_lpRaster.get(); }

    int32_t m_nId = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nSpacingX = 0;
    int32_t m_nSpacingY = 0;
    int32_t m_nColorNum = 0;
    // "Direct3D": opaque ARGB; "DirectDraw": a COLORREF (B << 16 | G << 8 | R,
    // channels scaled to 0..255).
    uint32_t m_dwColor = 0;
    SurfaceData Work;
    SurfaceData* m_lpFrameImage = nullptr;
    int32_t m_nBorderWidth = 0;
    int32_t m_nBorderColor = 0;
    SurfaceData* m_lpIconSheet = nullptr;
    int32_t m_bIcons = 0;
    int32_t m_bFast = 0;
    std::unique_ptr<FastFont> m_lpFastFont_Half;
    std::unique_ptr<FastFont> m_lpFastFont_FullAdd;

private:
    // Lays the text out from (x, y) of target; cached characters go to
    // (dx, dy) of dst when dst is given.
    void DrawText(SurfaceData& target, int32_t x, int32_t y, SurfaceData* dst, int32_t dx,
                  int32_t dy, std::string_view text);
    void DrawIcons(SurfaceData& dst, int32_t x, int32_t y, std::string_view text);
    bool IconsShown() const;
    int DrawStringDirect3D(SurfaceData& dst, int32_t x, int32_t y, std::string_view text);
    int DrawStringDirectDraw(SurfaceData& dst, int32_t x, int32_t y, std::string_view text);
    // The raw pixel of the text colour in image.
    uint32_t TextPixel(const Image& image) const;
    void CreateCaches();
    void DeleteCaches();
    void BuildHalfCache();
    void BuildFullCache(int32_t rebuild);

    std::unique_ptr<platform::GlyphRaster> m_lpRaster;
};

// The 256 full-width characters every full-width cache starts with (CP932,
// 512 bytes; "ト" stands twice, the second time where "ド" would be).
const std::string& CommonFullWidthChars();

// Creates fonts[i] from descs[i] for i below n (and below both sizes), the
// surface numbers resolved in Surfaces. Returns 1.
int CreateFonts(std::span<Font> fonts, std::span<const FontDesc> descs, int32_t n);
// Fills FontDescs with the built-in table.
void InitFontDescs();
// Releases the global fonts, empties FontList and refills FontDescs (tests).
void ResetFontsForTest();

// Defined with the drawing layer's state (draw_state.cpp), after the surface
// tables, so the fonts are destroyed while the surfaces they refer to exist.
extern std::array<Font, kFontCount> Fonts;
extern std::array<FontDesc, kFontCount> FontDescs;
// Every font that has been created, in order of creation (never pruned); the
// device restore walks it.
extern std::vector<Font*> FontList;
