// Window.bmp: the background of every framed window.

#include <algorithm>

#include "tools/gamedata/sample/painters.h"

namespace sample {

// 640 x 480: windows copy their top-left corner of it, so small windows show
// the light top and tall ones darken towards their foot.
IndexedImage PaintWindowFrame() {
    IndexedImage img(640, 480, pal::kWindowFirst);
    uint8_t ramp[pal::kWindowShades];
    for (int i = 0; i < pal::kWindowShades; ++i)
        ramp[i] = static_cast<uint8_t>(pal::kWindowFirst + i);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            double t = 0.92 - std::min(1.0, y / 260.0) * 0.62 - x / 640.0 * 0.22;
            img.Set(x, y, DitherRamp(ramp, pal::kWindowShades, t, x, y));
        }
    return img;
}

}  // namespace sample
