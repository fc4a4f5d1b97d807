// Time.bmp, the battle's time line, drawn without colour key: the bar
// 500 x 32 at (0, 0) and 4 x 32 pins at 512 (clock), 516 (clock, second blink
// picture), 528 and 536 (party slot pending, used), 544 and 552 (enemy slot
// pending, used).

#include <algorithm>
#include <cmath>

#include "tools/gamedata/sample/painters.h"

namespace sample {
namespace {

void TimelineBar(IndexedImage& img) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 500; ++x) {
            double t = 0.8 - std::abs(y - 15.5) / 20.0;
            img.Set(x, y, pal::kWindowFirst + static_cast<int>(t * (pal::kWindowShades - 1)));
        }
    img.FillRect(0, 14, 500, 4, Shade(kSteel, kDark));
    img.FillRect(0, 14, 500, 1, Shade(kSteel, kLight));
    for (int k = 0; k <= 10; ++k) {
        int x = std::min(k * 50, 499);
        img.FillRect(x, 4, 1, k % 5 == 0 ? 24 : 8, pal::kBorder);
        if (k % 5 != 0) img.FillRect(x, 20, 1, 8, pal::kBorder);
    }
    img.FrameRect(0, 0, 500, 32, pal::kBorder);
}

void Pin(IndexedImage& img, int x, uint8_t edge, uint8_t core) {
    img.FillRect(x, 0, 4, 32, edge);
    img.FillRect(x + 1, 2, 2, 28, core);
}

}  // namespace

IndexedImage PaintTimeline() {
    IndexedImage img(560, 32, pal::kClear);
    TimelineBar(img);
    Pin(img, 512, pal::kOrange, pal::kText);
    Pin(img, 516, Shade(kFlame, kDark), pal::kHighlight);
    Pin(img, 528, Shade(kTeamBlue, kMid), Shade(kTeamBlue, kLight));
    Pin(img, 536, Spent(kTeamBlue, kMid), Spent(kTeamBlue, kLight));
    Pin(img, 544, Shade(kTeamRed, kMid), Shade(kTeamRed, kLight));
    Pin(img, 552, Spent(kTeamRed, kMid), Spent(kTeamRed, kLight));
    return img;
}

}  // namespace sample
