// Formatted text and framed text windows.
#include <cstdarg>

#include "engine/draw/blit.h"
#include "engine/draw/effects_frame.h"
#include "engine/draw/font.h"
#include "engine/util/format.h"

namespace {

constexpr int32_t kCentred = 10000;
// Each size is one more than the longest text it allows, 255 and 1023 bytes.
constexpr size_t kPrintfBuffer = 256;
constexpr size_t kPrintfInFrameBuffer = 1024;

// x (or y) 10000 centres the window on the frame picture in that direction;
// each half drops its remainder.
void CentreOnFrame(const SurfaceData& frame, int32_t& x, int32_t& y, int32_t w, int32_t h) {
    // A window 301 wide on a picture 640 wide starts at 320 - 150 = 170; one wider than the
    // picture starts at a negative x.
    if (x == kCentred) x = frame.nWidth / 2 - w / 2;
    if (y == kCentred) y = frame.nHeight / 2 - h / 2;
}

}  // namespace

int Font::Printf(SurfaceData& dst, int32_t x, int32_t y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatBounded(kPrintfBuffer, format, args);
    va_end(args);
    return DrawString(dst, x, y, text);
}

void Font::DrawFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Without a frame picture there is nothing to draw or to centre on.
    if (!m_lpFrameImage) return;
    CentreOnFrame(*m_lpFrameImage, x, y, w, h);
    DDDrawFrame(dst, x, y, w, h, *m_lpFrameImage, m_nBorderWidth, uint32_t(m_nBorderColor));
}

void Font::DrawStringInFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h,
                             std::string_view text, int32_t margin) {
    if (w == 0 || h == 0) {
        int32_t textW = 0, textH = 0;
        MeasureText(text, textW, textH);
        // The margin is added once, on the left: 10 characters of spacing 12 with margin 8 give
        // 128.
        if (w == 0) w = margin + textW;
        if (h == 0) h = textH;
    }
    if (m_lpFrameImage) {
        // The size must be settled first, since centring a width still 0 would put the left edge
        // in the middle. x and y change in place, so the text drawn below follows the window.
        CentreOnFrame(*m_lpFrameImage, x, y, w, h);
        DDDrawFrame(dst, x, y, w, h, *m_lpFrameImage, m_nBorderWidth, uint32_t(m_nBorderColor));
    }
    DrawString(dst, x + margin, y, text);
}

void Font::PrintfInFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h,
                         const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatBounded(kPrintfInFrameBuffer, format, args);
    va_end(args);
    DrawStringInFrame(dst, x, y, w, h, text, 0);
}
