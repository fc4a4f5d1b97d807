// Creating, releasing and restoring fonts, and their glyph caches.
#include "engine/draw/font.h"

#include <algorithm>

#include "engine/draw/blit.h"
#include "engine/draw/device_restore.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font_internal.h"
#include "engine/draw/surface_table.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/font/glyph_raster.h"
#include "platform/sjis.h"

namespace {

// 16 x 16 gives 256 cells, one for each byte value.
constexpr int32_t kHalfCacheGrid = 16;
constexpr int32_t kFullCacheMaxColumns = 32;
constexpr int32_t kFullCacheMaxRows = 30;
// Codes below 16 (the terminator and '\n' among them) are never cached.
constexpr int32_t kFirstCachedByte = 16;

// The text colour of a palette number as the back end's text output takes
// it (see m_dwColor).
uint32_t TextColorOf(int32_t colorNum) {
    // A number outside the palette is traced and gives 0, so PaletteTable is not read out of
    // bounds.
    if (colorNum < 0 || colorNum > 255) {
        TraceLogF("Font colour Err %d", colorNum);
        return 0;
    }
    const PALETTEENTRY& e = PaletteTable[size_t(colorNum)];
    if (lpDTCon) return platform::MakeArgb(255, e.peRed, e.peGreen, e.peBlue);
    uint32_t r = e.peRed, g = e.peGreen, b = e.peBlue;
    if (g_nBpp == 16) {
        // The palette holds the display format's raw channel values there.
        const ChannelTable& t = TextureChannels;
        // Text output wants 8 bits per channel: with a mask of 31 a raw 31 becomes 255.
        r = WidenTrunc(r, uint32_t(t.nRedMask));
        g = WidenTrunc(g, uint32_t(t.nGreenMask));
        b = WidenTrunc(b, uint32_t(t.nBlueMask));
    }
    // Red sits in the lowest byte here, the reverse of the ARGB value above: red 255, green 128
    // and blue 0 give 0x0080FF.
    return (b << 16) | (g << 8) | r;
}

// The work surface takes the back buffer's size, so the back buffer must be set up before the
// first font is created.
bool CreateWork(SurfaceData& work) {
    return DDCreateSurface(work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0);
}

// Asks for the program to close but returns normally, so callers have to leave their own function
// afterwards.
void CloseWithTrace(const char* text) {
    TraceLog(text);
    platform::PostCloseRequest();
}

}  // namespace

void ClearToTransparent(SurfaceData& sd, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (lpDTCon) {
        DDFillRect(sd, x, y, w, h, 0);
        return;
    }
    // The surface's own colour key goes first and the global one is the fallback. A fill with any
    // other value would show as a solid box when the surface is blitted with its key.
    const uint32_t key =
        sd.lpDDS && sd.lpDDS->srcColorKey ? *sd.lpDDS->srcColorKey : g_dwDDColorKey;
    DDFillRectColor(sd, x, y, w, h, key);
}

// Also true for a surface that has not been created yet, which is how Create decides whether Work
// has to be made.
bool PictureLost(const SurfaceData& sd) { return sd.Pixels() == nullptr; }

// The order matters: BuildFullCache takes the characters from the front and stops when the cache
// is full, so a small cache goes without the last ones.
const std::string& CommonFullWidthChars() {
    return sjis::SJ(
        "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×"
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわを"
        "ん"
        "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょ"
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ"
        "ン"
        "ガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォッャュョ"
        "□■☆★％＆＜＞：");
}

Font::Font() = default;
Font::~Font() { Release(); }

void Font::Create(std::string_view, int32_t width, int32_t height, int32_t spacingX,
                  int32_t spacingY, int32_t colorNum, SurfaceData* frameImage, int32_t borderWidth,
                  int32_t borderColor, SurfaceData* iconSheet, int32_t fast) {
    m_nWidth = width;
    m_nHeight = height;
    m_nSpacingX = spacingX;
    m_nSpacingY = spacingY;
    m_nColorNum = colorNum;
    // The colour's form depends on the depth, so with no depth set yet m_dwColor keeps its value.
    if (g_nBpp != 0) m_dwColor = TextColorOf(colorNum);

    m_nBorderWidth = borderWidth;
    m_nBorderColor = borderColor;
    m_lpFrameImage = frameImage;
    m_lpIconSheet = iconSheet;
    m_bIcons = iconSheet != nullptr ? 1 : 0;

    // Whatever face the descriptor names, the glyphs come from the system's
    // Japanese gothic face: there is no font mapper to pick another.
    m_lpRaster = platform::GlyphRaster::Open(platform::DefaultJapaneseFacePath(), height);
    // Without a rasteriser no glyph can be drawn, so the font gets no id, no place in FontList and
    // no caches.
    if (!m_lpRaster) {
        ReportLogAndTrace("Font face Err (%s) %d", platform::DefaultJapaneseFacePath().c_str(),
                          height);
        platform::PostCloseRequest();
        return;
    }
    // An existing work surface is kept when the font is created again.
    if (PictureLost(Work) && !CreateWork(Work)) {
        CloseWithTrace("DDCreateSurface Font::Work");
        return;
    }

    if (lpDTCon) {
        m_nId = lpDTCon->nFontCounter++;
    } else if (lpDDCon) {
        m_nId = lpDDCon->nFontCounter++;
    }
    // The list holds the address, so the font must not move while it is listed.
    FontList.push_back(this);

    m_bFast = fast;
    if (fast == 0) {
        DeleteCaches();
    } else if (spacingX != 0 && spacingY != 0) {
        // Both spacings must be non-zero, because CreateCaches divides the back buffer's size by
        // them.
        CreateCaches();
    } else {
        TraceLog(J("※フォントクラスで文字間が未設定！"));
    }
}

void Font::CreateCaches() {
    DeleteCaches();
    auto half = std::make_unique<FastFont>();
    if (!half->Create(FastFont::kHalf, m_nSpacingX, m_nSpacingY, kHalfCacheGrid, kHalfCacheGrid)) {
        half->Release();
        CloseWithTrace("m_lpFastFont_Half Err");
        return;
    }
    // The cache becomes a member after its surface exists, so a failed one is not left behind for
    // drawing.
    m_lpFastFont_Half = std::move(half);
    auto full = std::make_unique<FastFont>();
    // The grid is cut to what fits the back buffer: at 640 x 480 and a spacing of 16, 40 columns
    // are cut to 32 and 30 rows stay, which makes 960 cells.
    const int32_t columns = std::min(kFullCacheMaxColumns, BackBuffer.nWidth / m_nSpacingX);
    const int32_t rows = std::min(kFullCacheMaxRows, BackBuffer.nHeight / m_nSpacingY);
    if (!full->Create(FastFont::kFull, m_nSpacingX, m_nSpacingY, columns, rows)) {
        full->Release();
        CloseWithTrace("m_lpFastFont_FullAdd Err");
        return;
    }
    m_lpFastFont_FullAdd = std::move(full);
    // Rendering waits until both caches exist.
    BuildHalfCache();
    BuildFullCache(0);
}

void Font::DeleteCaches() {
    for (std::unique_ptr<FastFont>* cache : {&m_lpFastFont_Half, &m_lpFastFont_FullAdd}) {
        // The surface is given back explicitly, since FastFont declares no destructor that would
        // do it.
        if (*cache) (*cache)->Release();
        cache->reset();
    }
}

// Each cell is drawn from its byte alone: drawn as one text, a lead byte in
// the rows 0x80, 0x90, 0xE0 and 0xF0 would pair with its neighbour and shift
// the rest of its row, so that cell n no longer held byte n.
void Font::BuildHalfCache() {
    FastFont* cache = m_lpFastFont_Half.get();
    if (!cache) return;
    cache->ClearPicture();
    // Cells 0 to 15, the grid's first row, keep the transparent colour from the clear.
    for (int32_t n = kFirstCachedByte; n < cache->m_nCapacity && n < 256; ++n) {
        const char byte = char(n);
        DrawGlyph(cache->m_Cache, cache->CellX(n), cache->CellY(n), std::string_view(&byte, 1));
    }
}

void Font::BuildFullCache(int32_t rebuild) {
    FastFont* cache = m_lpFastFont_FullAdd.get();
    if (!cache) return;
    // With rebuild 0 the list is filled from the common characters, which expects an empty list
    // because AddGlyph does not reject duplicates. Any other value keeps the list, so characters
    // that DrawFull added later are rendered again in the same cells.
    if (rebuild == 0) {
        const std::string& table = CommonFullWidthChars();
        for (sjis::Walker w(table); !w.Done(); w.Next())
            if (w.IsDoubleByte() && cache->AddGlyph(w.Char()) < 0) break;
    }
    cache->ClearPicture();
    for (const FontGlyph& g : cache->m_vecGlyphs) {
        const char bytes[2] = {char(g.cbLead), char(g.cbTrail)};
        DrawGlyph(cache->m_Cache, g.nX, g.nY, std::string_view(bytes, 2));
    }
}

void Font::Release() {
    m_lpRaster.reset();
    DeleteCaches();
    DDReleaseSurfaceData(Work);
}

void Font::Restore() {
    // A font that was not created, or was released, has nothing to render with.
    if (!m_lpRaster) return;
    // Under "Direct3D" the device restore brings the textures back itself.
    if (!lpDTCon && DDIsSurfaceLost(Work)) DDRestoreLostSurface(Work);
    // Second attempt: when restoring brought no picture back, a new surface is made.
    if (!lpDTCon && PictureLost(Work)) CreateWork(Work);
    for (FastFont* cache : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
        if (!cache) continue;
        if (!lpDTCon && DDIsSurfaceLost(cache->m_Cache)) DDRestoreLostSurface(cache->m_Cache);
        if (!lpDTCon && PictureLost(cache->m_Cache))
            DDCreateSurface(cache->m_Cache, cache->m_nColumns * cache->m_nCellWidth,
                            cache->m_nRows * cache->m_nCellHeight, 1, 0);
    }
    // Restored or new surfaces do not hold the glyphs, so both pictures are drawn again; the 1
    // keeps the full-width list and its cell numbers.
    BuildHalfCache();
    BuildFullCache(1);
}

int CreateFonts(std::span<Font> fonts, std::span<const FontDesc> descs, int32_t n) {
    // A negative n counts as 0, and the shorter of the two spans limits the loop.
    const size_t count = std::min({size_t(std::max(n, 0)), fonts.size(), descs.size()});
    for (size_t i = 0; i < count; ++i) {
        const FontDesc& d = descs[i];
        fonts[i].Create(d.szFace, d.nWidth, d.nHeight, d.nSpacingX, d.nSpacingY, d.nColor,
                        &Surfaces[d.nFrameImage], d.nBorderWidth, d.nBorderColor,
                        &Surfaces[d.nIconSheet], d.nFast);
    }
    // The result does not tell whether each font was made; a failing Create traces the error and
    // asks for the program to close.
    return 1;
}

void InitFontDescs() {
    // Columns: width, height, spacing X and Y, colour, frame image, border
    // width and colour, icon sheet, fast (start-up sets fast by back end).
    static const int32_t kTable[kFontCount][10] = {
        {0, 16, 16, 16, 190, 2, 1, 189, 5, 2},
        {0, 16, 16, 16, 191, 2, 1, 189, 5, 2},
        {0, 30, 32, 32, 190, 2, 1, 189, 5, 0},
    };
    for (int32_t i = 0; i < kFontCount; ++i) {
        const int32_t* v = kTable[i];
        FontDescs[size_t(i)] =
            FontDesc{"", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
    }
}

// Releases the fonts before the list is emptied, then puts the descriptors back to the table's
// values, which also undoes a fast flag changed at start-up.
void ResetFontsForTest() {
    for (Font& font : Fonts) font.Release();
    FontList.clear();
    InitFontDescs();
}
