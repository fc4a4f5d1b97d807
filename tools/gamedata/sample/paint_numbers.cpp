// Number.bmp: the battle's damage popups. The 48 x 32 miss picture at
// (0, 0); digit d of kind k (1 damage, 2 spare, 3 healing) 16 x 32 at
// (d x 16, k x 32), in cycled colours so the popups shimmer.

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/pixel_font.h"

namespace sample {
namespace {

TextStyle DigitStyle(int block) {
    TextStyle s;
    s.scaleX = 2.4;
    s.scaleY = 3.8;
    s.spacing = 0;
    for (int step = 7; step >= 2; --step) s.fill.push_back(pal::Cycle(block, step));
    s.outline = pal::kInk;
    s.outlineWidth = 1;
    return s;
}

}  // namespace

IndexedImage PaintNumbers() {
    IndexedImage img(160, 128, pal::kKey);
    TextStyle miss;
    miss.scaleX = 1.6;
    miss.scaleY = 3.2;
    miss.spacing = 1;
    miss.fill = {pal::kText, pal::kPale, pal::kGreyLight};
    miss.outline = pal::kInk;
    DrawTextCentred(img, 24, 16 - TextHeight(miss) / 2, "MISS", miss);
    const int blocks[4] = {0, pal::kFire, pal::kFrost, pal::kHeal};
    for (int kind = 1; kind <= 3; ++kind) {
        TextStyle s = DigitStyle(blocks[kind]);
        for (int d = 0; d < 10; ++d) {
            char digit[2] = {static_cast<char>('0' + d), 0};
            DrawTextCentred(img, d * 16 + 8, kind * 32 + 16 - TextHeight(s) / 2, digit, s);
        }
    }
    return img;
}

}  // namespace sample
