// Word.bmp: the stage's closing words.

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/pixel_font.h"

namespace sample {

// 320 x 256: "STAGE CLEAR" in gold at (0, 0, 320, 128), "GAME OVER" in red at
// (0, 128, 320, 128).
IndexedImage PaintWords() {
    IndexedImage img(320, 256, pal::kKey);
    TextStyle clear;
    clear.scaleX = 7.0;
    clear.scaleY = 7.0;
    clear.spacing = 4;
    clear.fill = {pal::kCream,        pal::kHighlight,     Shade(kGold, kLight),
                  Shade(kGold, kMid), Shade(kFlame, kMid), Shade(kGold, kDark)};
    clear.outline = pal::kInk;
    clear.outlineWidth = 2;
    clear.shadow = pal::kBlack;
    clear.shadowOffset = 3;
    // x = 160 is the middle of the 320 wide sheet; the y values are the tops of the two lines.
    DrawTextCentred(img, 160, 6, "STAGE", clear);
    DrawTextCentred(img, 160, 66, "CLEAR", clear);
    // Copied once clear is complete, so that only the colours differ.
    TextStyle over = clear;
    over.fill = {Shade(kTeamRed, kLight), Shade(kTeamRed, kMid), Shade(kTeamRed, kDark),
                 pal::kShadow};
    // The lines sit 128 below those above, 6 + 128 = 134 and 66 + 128 = 194, which gives both
    // halves the same layout.
    DrawTextCentred(img, 160, 134, "GAME", over);
    DrawTextCentred(img, 160, 194, "OVER", over);
    return img;
}

}  // namespace sample
