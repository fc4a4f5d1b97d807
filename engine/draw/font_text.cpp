// Laying out, measuring and drawing text.
#include <algorithm>
#include <bit>

#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"
#include "engine/draw/font_internal.h"
#include "engine/draw/render_target.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface_table.h"
#include "engine/util/text.h"
#include "platform/font/glyph_raster.h"
#include "platform/sjis.h"

namespace {

constexpr char32_t kNoCharacter = 0xFFFD;

// Texts end at their first NUL, as the C strings they come from do (a NUL
// is never part of a double-byte character).
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool IsNewLine(const sjis::Walker& w) { return !w.IsDoubleByte() && w.Byte() == '\n'; }
bool IsIconLetter(const sjis::Walker& w) {
    return !w.IsDoubleByte() && w.Byte() >= 'a' && w.Byte() <= 'z';
}
bool IsBlank(const sjis::Walker& w) {
    return w.IsDoubleByte() ? w.Char() == "\x81\x40" : w.Byte() == ' ';
}

// Calls f(dx, dy, walker) for every character that is not a line feed, with
// its cell's offset from the text's top-left.
template <class F>
void ForEachCell(std::string_view text, int32_t spacingX, int32_t spacingY, F&& f) {
    int32_t dx = 0, dy = 0;
    for (sjis::Walker w(text); !w.Done(); w.Next()) {
        if (IsNewLine(w)) {
            dx = 0;
            dy += spacingY;
            continue;
        }
        f(dx, dy, w);
        dx += spacingX;
    }
}

// An 8-bit channel as a raw channel of the mask's width: its top bits, as
// text output into a 16-bit surface takes them (so a palette entry's raw
// value, scaled to 8 bits, comes back unchanged).
uint32_t TopBits(uint32_t c8, int32_t mask) {
    const int bits = std::popcount(uint32_t(mask));
    return bits >= 8 ? c8 : c8 >> (8 - bits);
}

}  // namespace

void Font::MeasureText(std::string_view textIn, int32_t& width, int32_t& height) const {
    const std::string_view text = UpToNul(textIn);
    int32_t lines = 1, most = 0;
    size_t lineStart = 0;
    for (sjis::Walker w(text); !w.Done(); w.Next()) {
        if (!IsNewLine(w)) continue;
        most = std::max(most, CountTextChars(text.substr(lineStart, w.Pos() - lineStart)));
        ++lines;
        lineStart = w.Pos() + 1;
    }
    most = std::max(most, CountTextChars(text.substr(std::min(lineStart, text.size()))));
    width = most * m_nSpacingX;
    height = lines * m_nSpacingY;
}

uint32_t Font::TextPixel(const Image& image) const {
    if (lpDTCon) return platform::StoreRounded(image.Format(), m_dwColor);
    const uint32_t r = m_dwColor & 255, g = (m_dwColor >> 8) & 255, b = (m_dwColor >> 16) & 255;
    switch (image.Format()) {
        case PixelFormat::Index8:
            return uint32_t(m_nColorNum) & 255;
        case PixelFormat::RGB565:
        case PixelFormat::ARGB1555: {
            const ChannelTable& t = TextureChannels;
            return t.Pack(TopBits(r, t.nRedMask), TopBits(g, t.nGreenMask),
                          TopBits(b, t.nBlueMask));
        }
        case PixelFormat::XRGB8888:
        case PixelFormat::ARGB8888:
            return (r << 16) | (g << 8) | b;
    }
    return 0;
}

void Font::DrawGlyph(SurfaceData& target, int32_t x, int32_t y, std::string_view ch) {
    Image* image = target.Pixels();
    if (!m_lpRaster || !image || ch.empty()) return;
    const char32_t codePoint = sjis::ToCodePoint(ch);
    if (codePoint == kNoCharacter) return;
    const platform::GlyphBitmap& glyph = m_lpRaster->Glyph(codePoint);
    if (!glyph.inFace) return;
    int32_t originX = x, originY = y;
    if (ch.size() == 1) {
        originX += m_nSpacingX / 8;
        originY += m_nSpacingY / 16 - 1;
    }
    const int32_t left = originX + glyph.left;
    const int32_t top = originY + m_lpRaster->Ascent() - glyph.top;
    // The glyph is cut to its cell and to the surface.
    const int64_t clipLeft = std::max<int64_t>(x, 0), clipTop = std::max<int64_t>(y, 0);
    const int64_t clipRight = std::min<int64_t>(int64_t(x) + m_nSpacingX, image->Width());
    const int64_t clipBottom = std::min<int64_t>(int64_t(y) + m_nSpacingY, image->Height());
    const uint32_t pixel = TextPixel(*image);
    for (int32_t j = 0; j < glyph.height; ++j) {
        const int64_t py = int64_t(top) + j;
        if (py < clipTop || py >= clipBottom) continue;
        for (int32_t i = 0; i < glyph.width; ++i) {
            const int64_t px = int64_t(left) + i;
            if (px < clipLeft || px >= clipRight || !glyph.Ink(i, j)) continue;
            image->Set(int32_t(px), int32_t(py), pixel);
        }
    }
}

bool Font::IconsShown() const {
    return m_bIcons && m_lpIconSheet && DDResolveSD(*m_lpIconSheet).Pixels() != nullptr;
}

void Font::DrawText(SurfaceData& target, int32_t x, int32_t y, SurfaceData* dst, int32_t dx,
                    int32_t dy, std::string_view text) {
    const bool icons = IconsShown();
    ForEachCell(text, m_nSpacingX, m_nSpacingY, [&](int32_t ox, int32_t oy, const sjis::Walker& w) {
        if (IsBlank(w) || (icons && IsIconLetter(w))) return;
        if (dst && !w.IsDoubleByte() && m_lpFastFont_Half) {
            m_lpFastFont_Half->DrawHalf(*dst, dx + ox, dy + oy, w.Byte());
            return;
        }
        if (dst && w.IsDoubleByte() && m_lpFastFont_FullAdd &&
            m_lpFastFont_FullAdd->DrawFull(*dst, dx + ox, dy + oy, w.Char(), *this))
            return;
        DrawGlyph(target, x + ox, y + oy, w.Char());
    });
}

void Font::DrawIcons(SurfaceData& dst, int32_t x, int32_t y, std::string_view text) {
    if (!IconsShown() || m_nSpacingX == 0) return;
    SpriteBatchScope batch(0);
    ForEachCell(text, m_nSpacingX, m_nSpacingY, [&](int32_t ox, int32_t oy, const sjis::Walker& w) {
        if (!IsIconLetter(w)) return;
        DDBlt(dst, x + ox, y + oy, m_nSpacingX, m_nSpacingY, *m_lpIconSheet,
              m_nSpacingX * (w.Byte() - 'a'), 0, 1);
    });
}

int Font::DrawString(SurfaceData& dst, int32_t x, int32_t y, std::string_view text) {
    return lpDTCon ? DrawStringDirect3D(dst, x, y, UpToNul(text))
                   : DrawStringDirectDraw(dst, x, y, UpToNul(text));
}

int Font::DrawStringDirect3D(SurfaceData& dstIn, int32_t x, int32_t y, std::string_view text) {
    SurfaceData& dst = DDRedirectBackBuffer(DDResolveSD(dstIn));
    if (!dst.lpDT) return 0;
    // A texture loaded from a bitmap cannot become the render target even in
    // video memory, so the test is the texture's own render-target flag.
    if (dst.lpDT->bRenderTarget) {
        if (!BeginTargetDraw(dst)) return 0;
        DrawText(dst, x, y, nullptr, 0, 0, text);
        EndTargetDraw();
        DrawIcons(dst, x, y, text);
        return 1;
    }
    // Other surfaces are drawn into by the software copy: the text is drawn
    // into Work and copied with the colour key.
    int32_t w = 0, h = 0;
    MeasureText(text, w, h);
    if (PictureLost(Work)) return 0;
    DDFillRect(Work, 0, 0, w, h, 0);
    if (!BeginTargetDraw(Work)) return 0;
    DrawText(Work, 0, 0, nullptr, 0, 0, text);
    EndTargetDraw();
    DrawIcons(Work, 0, 0, text);
    DDBlt(dst, x, y, w, h, Work, 0, 0, 1);
    return 1;
}

int Font::DrawStringDirectDraw(SurfaceData& dst, int32_t x, int32_t y, std::string_view text) {
    int32_t w = 0, h = 0;
    MeasureText(text, w, h);
    if (PictureLost(Work)) return 0;
    ClearToTransparent(Work, 0, 0, w, h);
    // Cached characters go straight to dst; the rest reach it with Work,
    // whose transparent background leaves them alone.
    DrawText(Work, 0, 0, &dst, x, y, text);
    DDBlt(dst, x, y, w, h, Work, 0, 0, 1);
    DrawIcons(dst, x, y, text);
    return 1;
}
