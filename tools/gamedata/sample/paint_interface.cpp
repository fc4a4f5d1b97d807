// The pictures of the interface: Palette.bmp, Debug.bmp (the frame-rate
// font), Window.bmp (the window background) and Word.bmp (stage clear and
// game over).

#include <algorithm>
#include <string>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/pixel_font.h"

namespace sample {

// 16 x 24: the top-left pixel is index 0, the transparent colour; rows 8 to
// 23, columns 0 to 15 hold entry 16 r + c at (c, 8 + r), the palette of the
// 16- and 32-bit modes.
IndexedImage PaintPaletteSheet() {
    IndexedImage img(16, 24, pal::kKey);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) img.Set(c, 8 + r, static_cast<uint8_t>(16 * r + c));
    return img;
}

// 128 x 256: 8 x 16 cells, 16 per row, character b in row b / 16, column
// b % 16; white letters with a black edge so the counter reads on any screen.
IndexedImage PaintDebugFont() {
    IndexedImage img(128, 256, pal::kKey);
    TextStyle s;
    s.scaleX = 1.0;
    s.scaleY = 2.0;
    s.spacing = 0;
    s.fill = {pal::kText};
    s.outline = pal::kBlack;
    for (int b = 0x20; b < 0x7F; ++b) {
        std::string one(1, static_cast<char>(b));
        DrawText(img, (b % 16) * 8, (b / 16) * 16, one, s);
    }
    return img;
}

// 640 x 480: windows copy their top-left corner of it, so small windows show
// the light top and tall ones darken towards their foot.
IndexedImage PaintWindowFrame() {
    IndexedImage img(640, 480, pal::kWindowFirst);
    uint8_t ramp[pal::kWindowShades];
    for (int i = 0; i < pal::kWindowShades; ++i) ramp[i] = static_cast<uint8_t>(pal::kWindowFirst + i);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            double t = 0.92 - std::min(1.0, y / 260.0) * 0.62 - x / 640.0 * 0.22;
            img.Set(x, y, DitherRamp(ramp, pal::kWindowShades, t, x, y));
        }
    return img;
}

// 320 x 256: "STAGE CLEAR" in gold at (0, 0, 320, 128), "GAME OVER" in red at
// (0, 128, 320, 128).
IndexedImage PaintWords() {
    IndexedImage img(320, 256, pal::kKey);
    TextStyle clear;
    clear.scaleX = 7.0;
    clear.scaleY = 7.0;
    clear.spacing = 4;
    clear.fill = {pal::kCream, pal::kHighlight, Shade(kGold, kLight), Shade(kGold, kMid), Shade(kFlame, kMid),
                  Shade(kGold, kDark)};
    clear.outline = pal::kInk;
    clear.outlineWidth = 2;
    clear.shadow = pal::kBlack;
    clear.shadowOffset = 3;
    DrawTextCentred(img, 160, 6, "STAGE", clear);
    DrawTextCentred(img, 160, 66, "CLEAR", clear);
    TextStyle over = clear;
    over.fill = {Shade(kTeamRed, kLight), Shade(kTeamRed, kMid), Shade(kTeamRed, kDark), pal::kShadow};
    DrawTextCentred(img, 160, 134, "GAME", over);
    DrawTextCentred(img, 160, 194, "OVER", over);
    return img;
}

}  // namespace sample
