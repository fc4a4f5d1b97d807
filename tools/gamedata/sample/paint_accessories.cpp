// Accessory.bmp: cursors, overlays and the world-map walker.
//   (0,0) 32x32 pointing hand        (64,0) 16x16 hand   (80,0) 16x16 grey hand
//   (64,16) 16x16 leader crown       (0,32) map cursor   (32,32) first-pick frame
//   (0,64) (32,64) range overlay, two blink pictures
//   (0,96) battle target arrow       (64,96) empty weapon (80,96) empty armour
//   (0,128) walker down, (64,128) up, (64,160) left, (0,160) right, each with
//   its second step 32 pixels to the right.

#include <cstdlib>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"

namespace sample {
namespace {

// A gloved hand pointing right, scaled to a 16 or 32 pixel cell.
void PointingHand(IndexedImage& img, int ox, int oy, int size, Family glove) {
    // The shapes sit on a 16-unit grid and are multiplied by s, so one drawing serves both cell
    // sizes and size has to be a multiple of 16. At size 32 the palm at (1,5), 6 by 7 units, fills
    // pixels 2 to 13 across and 10 to 23 down.
    const int s = size / 16;  // 1 or 2
    auto rect = [&](int x, int y, int w, int h, uint8_t c) {
        img.FillRect(ox + x * s, oy + y * s, w * s, h * s, c);
    };
    const uint8_t mid = Shade(glove, kMid);
    rect(1, 5, 6, 7, mid);  // palm
    rect(7, 5, 8, 2, mid);  // index finger
    rect(7, 7, 4, 2, mid);
    rect(7, 9, 3, 2, mid);
    rect(3, 3, 3, 2, mid);                     // thumb
    rect(0, 6, 1, 5, Shade(kTeamBlue, kMid));  // cuff
    // The rim shading is given the glove's family alone, not the cuff's. The outline follows it so
    // that the ink goes round the finished shape.
    RimShade(img, ox, oy, size, size, glove);
    img.Outline(ox, oy, size, size, pal::kInk);
}

void CornerBrackets(IndexedImage& img, int ox, int oy, uint8_t colour, uint8_t inner) {
    // The first pass runs along the edge of the 32-pixel cell, the second one pixel further in. x1
    // and y1 are the last pixels inside, hence the - 8 for arms nine pixels long: the outer arms
    // cover 0 to 8 and 23 to 31 and leave the middle of each side open.
    for (int k = 0; k < 2; ++k) {
        int x0 = ox + k, y0 = oy + k, x1 = ox + 31 - k, y1 = oy + 31 - k;
        uint8_t c = k == 0 ? colour : inner;
        img.FillRect(x0, y0, 9, 1, c);
        img.FillRect(x0, y0, 1, 9, c);
        img.FillRect(x1 - 8, y0, 9, 1, c);
        img.FillRect(x1, y0, 1, 9, c);
        img.FillRect(x0, y1, 9, 1, c);
        img.FillRect(x0, y1 - 8, 1, 9, c);
        img.FillRect(x1 - 8, y1, 9, 1, c);
        img.FillRect(x1, y1 - 8, 1, 9, c);
    }
}

void FirstPickFrame(IndexedImage& img, int ox, int oy) {
    img.FrameRect(ox, oy, 32, 32, Shade(kTeamBlue, kLight));
    img.FrameRect(ox + 1, oy + 1, 30, 30, Shade(kTeamBlue, kMid));
    // The brackets must come after the two closed frames because they replace their corners. On
    // the outer ring the plain frame still shows from pixel 9 to 22 of each side.
    CornerBrackets(img, ox, oy, pal::kText, Shade(kTeamBlue, kLight));
}

// A see-through tint: every other pixel, with a firmer edge; the second
// picture takes the other half of the checker, so the overlay shimmers.
void RangeOverlay(IndexedImage& img, int ox, int oy, int phase) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The two-pixel edge ignores the phase, so it stands still while the inside changes.
            // Inside, pairs of rows take turns and every other pixel of a chosen row is set, one
            // pixel in four: phase 0 sets even x on row 4, phase 1 sets odd x on row 6, and the
            // two pictures share no inner pixel.
            bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            if (edge ? ((x + y) % 2 == 0) : ((x + y + phase) % 2 == 0 && (y / 2 + phase) % 2 == 0))
                img.Set(ox + x, oy + y, edge ? Shade(kSky, kLight) : Shade(kTeamBlue, kLight));
        }
}

void TargetArrow(IndexedImage& img, int ox, int oy) {
    img.FillPolygon({{ox + 6, oy + 4}, {ox + 26, oy + 4}, {ox + 16, oy + 22}}, pal::kHighlight);
    img.FillPolygon({{ox + 10, oy + 6}, {ox + 22, oy + 6}, {ox + 16, oy + 17}}, pal::kOrange);
    img.Outline(ox, oy, 32, 32, pal::kInk);
    // The shadow is painted after the outline so that it gets no ink edge of its own.
    img.FillEllipse(ox + 16, oy + 28, 7, 2, pal::kShadow);
}

void Crown(IndexedImage& img, int ox, int oy) {
    img.FillPolygon({{ox + 2, oy + 13},
                     {ox + 2, oy + 4},
                     {ox + 5, oy + 8},
                     {ox + 8, oy + 2},
                     {ox + 11, oy + 8},
                     {ox + 14, oy + 4},
                     {ox + 14, oy + 13}},
                    Shade(kGold, kMid));
    img.FillRect(ox + 2, oy + 11, 13, 2, Shade(kGold, kDark));
    img.Set(ox + 8, oy + 8, pal::kAlarmRed);
    RimShade(img, ox, oy, 16, 16, kGold);
    img.Outline(ox, oy, 16, 16, pal::kInk);
}

// The empty slots: a weapon and an armour drawn hollow in grey.
void EmptyWeapon(IndexedImage& img, int ox, int oy) {
    // Two neighbouring diagonals make the blade and the short crossing line the guard. The outline
    // is grey here, where the hand and the crown have ink.
    img.Line(ox + 3, oy + 12, ox + 12, oy + 3, pal::kGreyLight);
    img.Line(ox + 4, oy + 12, ox + 12, oy + 4, pal::kGreyLight);
    img.Line(ox + 2, oy + 9, ox + 6, oy + 13, pal::kGreyLight);
    img.Outline(ox, oy, 16, 16, pal::kGreyDark);
}

void EmptyArmour(IndexedImage& img, int ox, int oy) {
    // The body is a frame whose middle keeps the background, while the 3 by 3 sleeves are solid
    // and join it at columns 3 and 12.
    img.FrameRect(ox + 4, oy + 3, 8, 11, pal::kGreyLight);
    img.FillRect(ox + 1, oy + 3, 3, 3, pal::kGreyLight);
    img.FillRect(ox + 12, oy + 3, 3, 3, pal::kGreyLight);
    img.Outline(ox, oy, 16, 16, pal::kGreyDark);
}

enum Facing { kDown, kUp, kLeft, kRight };

// The walker: the party's leader in small, a step in each of two pictures.
void Walker(IndexedImage& img, int ox, int oy, Facing facing, int step) {
    const uint8_t skin = Shade(kSkin, kMid), hair = Shade(kHairBrown, kMid),
                  tunic = Shade(kTeamBlue, kMid);
    const uint8_t boots = Shade(kLeather, kMid), cape = Shade(kTeamRed, kMid);
    // In the second picture the head and tunic rise by one pixel. The tunic then covers rows 15 to
    // 23 instead of 16 to 24 and still meets the boots, which start no lower than row 24.
    int lift = step ? 1 : 0;
    // In the back view the cape goes down before the body. It is four pixels wider than the tunic
    // and two rows longer, so it shows at both sides and below.
    if (facing == kUp) img.FillRect(ox + 9, oy + 16, 14, 11, cape);
    // Legs: one forward in the second picture.
    if (facing == kLeft || facing == kRight) {
        // The side view opens the stride by moving the boots from columns 13 and 16, where they
        // touch, to 10 and 19.
        int a = step ? -3 : 0, b = step ? 3 : 0;
        img.FillRect(ox + 13 + a, oy + 24, 3, 6, boots);
        img.FillRect(ox + 16 + b, oy + 24, 3, 6, boots);
    } else {
        // From the front or back a step shows as one boot starting a row higher: the one at column
        // 17 in the first picture, the one at column 12 in the second.
        img.FillRect(ox + 12, oy + 24 - (step ? 1 : 0), 3, 6, boots);
        img.FillRect(ox + 17, oy + 24 - (step ? 0 : 1), 3, 6, boots);
    }
    img.FillRect(ox + 11, oy + 16 - lift, 10, 9, tunic);
    img.FillRect(ox + 11, oy + 23 - lift, 10, 1, Shade(kLeather, kMid));
    int hx = ox + 16, hy = oy + 10 - lift;
    img.FillCircle(hx, hy, 6, skin);
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x) {
            // Only skin pixels are recoloured, which keeps the hair inside the head's disc
            // although the loop runs over the whole square around it.
            if (img.At(hx + x, hy + y) != skin) continue;
            // The hair lies on the side away from the face: facing left, (3,0) turns to hair and
            // (-3,0) stays skin, and facing right is the mirror image. From behind the whole disc
            // is hair.
            bool isHair = facing == kUp     ? true
                          : facing == kDown ? (y < -2 || (std::abs(x) > 4 && y < 3))
                          : facing == kLeft ? (y < -2 || (x > 1 && y < 3))
                                            : (y < -2 || (x < -1 && y < 3));
            if (isHair) img.Set(hx + x, hy + y, hair);
        }
    if (facing == kDown) {
        img.FillRect(hx - 3, hy, 1, 2, pal::kInk);
        img.FillRect(hx + 2, hy, 1, 2, pal::kInk);
        img.FillRect(ox + 8, oy + 17 - lift, 3, 6, cape);
    } else if (facing == kLeft) {
        img.FillRect(hx - 4, hy, 1, 2, pal::kInk);
        img.FillRect(ox + 21, oy + 16 - lift, 3, 10, cape);
    } else if (facing == kRight) {
        img.FillRect(hx + 3, hy, 1, 2, pal::kInk);
        img.FillRect(ox + 8, oy + 16 - lift, 3, 10, cape);
    }
    RimShadeAll(img, ox, oy, 32, 32);
    img.Outline(ox, oy, 32, 32, pal::kInk);
    img.FillEllipse(ox + 16, oy + 30, 6, 1, pal::kShadow);
}

}  // namespace

IndexedImage PaintAccessories() {
    // Pixels that no painter touches keep the key colour, including the gaps in the range
    // overlays. The corners passed below have to agree with the table at the top of the file.
    IndexedImage img(128, 192, pal::kKey);
    PointingHand(img, 0, 0, 32, kWhiteCloth);
    PointingHand(img, 64, 0, 16, kWhiteCloth);
    PointingHand(img, 80, 0, 16, kStone);
    Crown(img, 64, 16);
    CornerBrackets(img, 0, 32, pal::kText, pal::kHighlight);
    FirstPickFrame(img, 32, 32);
    RangeOverlay(img, 0, 64, 0);
    RangeOverlay(img, 32, 64, 1);
    TargetArrow(img, 0, 96);
    EmptyWeapon(img, 64, 96);
    EmptyArmour(img, 80, 96);
    for (int step = 0; step < 2; ++step) {
        Walker(img, 0 + step * 32, 128, kDown, step);
        Walker(img, 64 + step * 32, 128, kUp, step);
        Walker(img, 64 + step * 32, 160, kLeft, step);
        Walker(img, 0 + step * 32, 160, kRight, step);
    }
    return img;
}

}  // namespace sample
