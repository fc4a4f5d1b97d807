// Palette.bmp: its colour table is the game's palette.

#include "tools/gamedata/sample/painters.h"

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

}  // namespace sample
