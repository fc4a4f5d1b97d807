// WorldBack.bmp: the sea behind the world map, larger than the screen so
// the view can scroll over it.

#include <cmath>

#include "tools/gamedata/sample/painters.h"

namespace sample {

IndexedImage PaintWorldBack() {
    constexpr int kWidth = 1024, kHeight = 768;
    IndexedImage img(kWidth, kHeight, pal::kClear);
    const uint8_t ramp[] = {Shade(kDeepWater, kDark), Shade(kDeepWater, kMid),
                            Shade(kDeepWater, kLight), Shade(kWater, kDark)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double swell = 0.5 + 0.25 * std::sin(x * 0.021 + std::sin(y * 0.013) * 3.0) +
                           0.2 * std::sin(y * 0.037 + x * 0.005);
            uint8_t c = DitherRamp(ramp, 4, swell, x, y);
            if ((y % 12 == 5) && std::sin(x * 0.19 + y * 1.7) > 0.8) c = Shade(kWater, kLight);
            img.Set(x, y, c);
        }
    return img;
}

}  // namespace sample
