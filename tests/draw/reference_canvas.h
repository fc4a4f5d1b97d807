#pragma once
// Reference pictures built by hand for the effect tests: fills and
// same-size copies of the fixture's sheets, in the colours a mode shows
// (ColorModel), clipped to the screen and to the sheet pixel by pixel.

#include <cstdint>

#include "tests/support/draw/draw_fixture.h"

class RefCanvas {
public:
    explicit RefCanvas(Mode mode) : m_model(ModelOf(mode)) {}

    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pal);
    void Blit(const Sheet& sheet, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
              int32_t sy, int32_t key);
    Picture& Pic() { return m_pic; }

private:
    ColorModel m_model;
    Picture m_pic;
};

// The scene the fades are run on: a cleared screen, an unkeyed map-chip
// sheet, a keyed character cell and a fill; drawn by the layer, and by hand.
void DrawFadeScene(uint32_t clearPal = 16);
Picture FadeScenePicture(Mode mode, uint32_t clearPal = 16);
