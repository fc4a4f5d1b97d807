/*
 * Paints expected pictures one pixel at a time, and draws the same fade scene through the drawing
 * layer so that the two can be compared. DrawFadeScene and FadeScenePicture repeat the same steps,
 * rectangles and palette numbers, so a change to one needs the same change in the other.
 */
#include "tests/draw/reference_canvas.h"

#include <algorithm>

void RefCanvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pal) {
    for (int32_t yy = std::max(y, 0); yy < std::min(y + h, m_pic.height); ++yy)
        for (int32_t xx = std::max(x, 0); xx < std::min(x + w, m_pic.width); ++xx)
            m_pic.At(xx, yy) = m_model.fill(int32_t(pal));
}

void RefCanvas::Blit(const Sheet& sheet, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                     int32_t sy, int32_t key) {
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            const int32_t x = dx + j, y = dy + i, u = sx + j, v = sy + i;
            if (x < 0 || y < 0 || x >= m_pic.width || y >= m_pic.height) continue;
            if (u < 0 || v < 0 || u >= sheet.width || v >= sheet.height) continue;
            const uint8_t index = sheet.index(u, v);
            // Only key 1 makes index 0 transparent. The test is on the sheet's index, before the
            // model turns it into a colour.
            if (key == 1 && index == 0) continue;
            m_pic.At(x, y) = m_model.sheet(index);
        }
    }
}

void DrawFadeScene(uint32_t clearPal) {
    DDClear(BackBuffer, clearPal);
    DDBlt(BackBuffer, 100, 100, 64, 64, Surfaces[12], 0, 0, 0);
    DDBlt(BackBuffer, 300, 200, 48, 48, Surfaces[7], 48, 0, 1);
    DDFillRect(BackBuffer, 400, 50, 100, 60, 200);
}

Picture FadeScenePicture(Mode mode, uint32_t clearPal) {
    RefCanvas c(mode);
    c.Fill(0, 0, 640, 480, clearPal);
    c.Blit(MapChipSheet(), 100, 100, 64, 64, 0, 0, 0);
    c.Blit(CharacterSheet(), 300, 200, 48, 48, 48, 0, 1);
    c.Fill(400, 50, 100, 60, 200);
    return c.Pic();
}
