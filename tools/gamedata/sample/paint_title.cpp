// The title: Title.bmp (640 x 480, a castle on a hill at dusk) and
// TitleWord.bmp (the game's name in a 640 x 64 band at (0, 0) and the
// 160 x 96 menu of three 32-pixel rows at (0, 64)).

#include <cmath>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/pixel_font.h"
#include "tools/gamedata/sample/sample_names.h"
#include "tools/gamedata/sample/scenery.h"
#include "tools/gamedata/sample/shading.h"

namespace sample {
namespace {

// Paints the title picture from back to front and, on a separate sheet of key colour, the words.
// In the picture the order of calls is the depth: sky, ridges, trees, hill, castle, near ridge and
// field, with later layers covering earlier ones. Star and grass positions and tree heights come
// from PixelHash of a counter or column, not from a running random state.
constexpr int kWidth = 640, kHeight = 480;

void DuskSky(IndexedImage& img) {
    VerticalGradient(img, 0, 300,
                     {pal::kClear, pal::kNightBlue, pal::kNightPurple, Shade(kPurple, kDark),
                      Shade(kPink, kDark), Shade(kPink, kMid), Shade(kFlame, kLight)});
    for (int k = 0; k < 140; ++k) {
        int x = static_cast<int>(PixelHash(k, 1, 401) % kWidth);
        int y = static_cast<int>(PixelHash(k, 2, 401) % 170);
        img.Set(x, y, k % 7 == 0 ? pal::kText : pal::kPale);
        if (k % 23 == 0) {
            img.Set(x - 1, y, pal::kGreyLight);
            img.Set(x + 1, y, pal::kGreyLight);
            img.Set(x, y - 1, pal::kGreyLight);
            img.Set(x, y + 1, pal::kGreyLight);
        }
    }
    // A crescent moon: the part of a disc outside a second, offset disc.
    for (int y = -22; y <= 22; ++y)
        for (int x = -22; x <= 22; ++x) {
            // The cutting disc has radius 20 and its centre is 11 right of and 8 above the moon's.
            // The point (-15, 0) gives 26 * 26 + 8 * 8 = 740 > 400 and is lit; (10, 0) gives 1 +
            // 64 = 65 and stays sky.
            int ux = x - 11, uy = y + 8;
            if (x * x + y * y <= 22 * 22 && ux * ux + uy * uy > 20 * 20)
                img.Set(110 + x, 120 + y, pal::kCream);
        }
}

void Castle(IndexedImage& img, int x0, int base) {
    const uint8_t wall = Shade(kPurple, kDark), shade = pal::kShadow, lit = pal::kHighlight;
    // x is the left edge and h the height of the body without battlements and roof. The roof rises
    // w above its eaves, so a tower 24 wide and 95 high ends 95 + 4 + 24 = 123 above base.
    auto tower = [&](int x, int w, int h) {
        img.FillRect(x, base - h, w, h, wall);
        for (int cx = x; cx < x + w; cx += 6) img.FillRect(cx, base - h - 4, 3, 4, wall);
        img.FillPolygon(
            {{x - 3, base - h - 4}, {x + w / 2, base - h - 4 - w}, {x + w + 3, base - h - 4}},
            shade);
        for (int wy = base - h + 10; wy < base - 12; wy += 18)
            img.FillRect(x + w / 2 - 1, wy, 3, 6, lit);
    };
    img.FillRect(x0, base - 60, 150, 60, wall);
    for (int cx = x0; cx < x0 + 150; cx += 8) img.FillRect(cx, base - 66, 4, 6, wall);
    tower(x0 - 10, 24, 95);
    // The keep's tip lies 130 + 4 + 30 = 164 above base at x0 + 75. The banner pole has these
    // numbers worked in: it spans 190 to 161 above base, so a new size or place for the keep needs
    // a new pole.
    tower(x0 + 60, 30, 130);
    tower(x0 + 136, 24, 90);
    img.FillEllipse(x0 + 75, base - 8, 10, 14, shade);
    for (int k = 0; k < 6; ++k) img.FillRect(x0 + 20 + k * 22, base - 40, 3, 5, lit);
    // Banner on the keep.
    img.FillRect(x0 + 75, base - 190, 1, 30, pal::kGreyLight);
    img.FillPolygon({{x0 + 76, base - 190}, {x0 + 92, base - 185}, {x0 + 76, base - 180}},
                    Shade(kTeamRed, kMid));
}

void Foreground(IndexedImage& img) {
    auto far = Ridge(kWidth, 280, 40, 90, 0.3);
    FillBelow(img, far, Spent(kPurple, kMid));
    auto mid = Ridge(kWidth, 330, 30, 70, 2.0);
    FillBelow(img, mid, Spent(kForest, kMid));
    for (int x = 8; x < kWidth; x += 13) {
        int h = 14 + static_cast<int>(PixelHash(x, 0, 402) % 16);
        Conifer(img, x, mid[static_cast<size_t>(x)] + 6, h, Spent(kForest, kDark));
    }
    // The castle's hill on the right, then the dark field at the foot, which
    // the menu is drawn on.
    img.FillEllipse(480, 380, 200, 80, pal::kDeepGreen);
    // The hill's top is near y = 308 at the castle's outer edges, x = 395 and 565, so walls ending
    // at 316 stand in the ground and not in the air.
    Castle(img, 405, 316);
    auto nearRidge = Ridge(kWidth, 372, 10, 60, 4.0);
    FillBelow(img, nearRidge, pal::kDeepGreen);
    VerticalGradient(img, 400, kHeight - 1, {pal::kDeepGreen, pal::kShadow, pal::kClear});
    // Follows the gradient, which would erase the tufts from row 400 down.
    for (int k = 0; k < 300; ++k) {
        int x = static_cast<int>(PixelHash(k, 5, 403) % kWidth);
        int y = 375 + static_cast<int>(PixelHash(k, 6, 403) % 100);
        img.Set(x, y, Shade(kForest, kDark));
        img.Set(x, y - 1, Shade(kForest, kDark));
    }
}

TextStyle TitleStyle() {
    TextStyle s;
    s.scaleX = 4.6;
    s.scaleY = 6.6;
    s.spacing = 3;
    s.fill = {Shade(kGold, kLight), pal::kHighlight, Shade(kGold, kMid), Shade(kFlame, kMid),
              Shade(kGold, kDark)};
    s.outline = pal::kInk;
    s.outlineWidth = 2;
    s.shadow = pal::kBlack;
    s.shadowOffset = 3;
    return s;
}

TextStyle MenuStyle() {
    TextStyle s;
    s.scaleX = 3.0;
    s.scaleY = 3.0;
    s.spacing = 2;
    s.fill = {pal::kText, pal::kPale, pal::kBorder};
    s.outline = pal::kInk;
    s.shadow = pal::kBlack;
    s.shadowOffset = 2;
    return s;
}

}  // namespace

IndexedImage PaintTitlePicture() {
    IndexedImage img(kWidth, kHeight, pal::kClear);
    DuskSky(img);
    Foreground(img);
    return img;
}

IndexedImage PaintTitleWords() {
    IndexedImage img(kWidth, 160, pal::kKey);
    TextStyle title = TitleStyle();
    DrawTextCentred(img, kWidth / 2, (64 - TextHeight(title)) / 2, kTitleWords, title);
    TextStyle menu = MenuStyle();
    const char* entries[3] = {"NEW GAME", "CONTINUE", "EXIT"};
    // Rows are 32 high from y = 64 and the text is centred in its row: CONTINUE lies in rows 96 to
    // 127.
    for (int row = 0; row < 3; ++row)
        DrawText(img, 6, 64 + row * 32 + (32 - TextHeight(menu)) / 2, entries[row], menu);
    return img;
}

}  // namespace sample
