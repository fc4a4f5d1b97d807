// Debug.bmp: the frame-rate counter's letters.

#include <string>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/pixel_font.h"

namespace sample {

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

}  // namespace sample
