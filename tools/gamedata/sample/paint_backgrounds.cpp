// The battle backgrounds under bmp\back: 640 x 320 scenes drawn behind the
// two fighters (who stand around rows 192 to 288) without colour key.

#include <cmath>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/scenery.h"
#include "tools/gamedata/sample/shading.h"

namespace sample {
namespace {

constexpr int kWidth = 640, kHeight = 320;

void DaySky(IndexedImage& img, int horizon) {
    // Only the rows down to the horizon are covered, so the caller has to paint everything beneath
    // it.
    VerticalGradient(
        img, 0, horizon,
        {Shade(kSky, kDark), Shade(kSky, kMid), Shade(kSky, kLight), Shade(kIce, kLight)});
}

void Plains(IndexedImage& img, bool flowers) {
    const int horizon = 150;
    DaySky(img, horizon);
    Cloud(img, 140, 50, 12);
    Cloud(img, 470, 80, 9);
    Cloud(img, 600, 35, 7);
    // The layers go from far to near, each covering the foot of the one before. The ground starts
    // at row 162, below the base of both ridges, so it has to come last.
    FillBelow(img, Ridge(kWidth, horizon - 4, 22, 80, 1.0), Spent(kGrass, kLight));
    FillBelow(img, Ridge(kWidth, horizon + 6, 10, 50, 3.0), Shade(kGrass, kDark));
    std::vector<uint8_t> detail = {Shade(kGrass, kLight), Shade(kForest, kMid)};
    // The meadow is the same scene with three petal colours added to the two ground details and a
    // lighter second grass tone.
    if (flowers)
        for (uint8_t petal : {pal::kHighlight, pal::kShine, pal::kAlarmRed})
            detail.push_back(petal);
    PerspectiveGround(img, horizon + 12, Shade(kGrass, kMid),
                      Shade(kGrass, flowers ? kLight : kDark), detail, flowers ? 502 : 501);
}

void Forest(IndexedImage& img) {
    const int horizon = 170, ground = horizon + 18;
    VerticalGradient(img, 0, ground,
                     {Shade(kGrass, kLight), Shade(kGrass, kMid), Shade(kGreenCloth, kDark)});
    // Three rows of trees, paler with distance; the nearest show their trunks.
    for (int x = -10; x < kWidth + 20; x += 22) {
        // The hash gives heights of 70 to 109 and moves a tree by up to 7 pixels, less than the
        // spacing of 22, so the trees keep their order. The row starts left of the picture and
        // runs past its right side to leave no bare edge.
        int h = 70 + static_cast<int>(PixelHash(x, 0, 511) % 40);
        Conifer(img, x + static_cast<int>(PixelHash(x, 1, 511) % 8), horizon - 6, h,
                Spent(kForest, kLight));
    }
    for (int x = -4; x < kWidth + 20; x += 34) {
        int h = 90 + static_cast<int>(PixelHash(x, 2, 512) % 40);
        Conifer(img, x + static_cast<int>(PixelHash(x, 3, 512) % 10), horizon + 4, h,
                Shade(kForest, kMid));
    }
    for (int x = 40; x < kWidth; x += 140) {
        int h = 120 + static_cast<int>(PixelHash(x, 4, 513) % 30);
        // The trunk covers rows 148 to 189, two rows past the start of the ground at 188, so the
        // ground painted afterwards hides its foot. The tree is drawn over the trunk, not under
        // it.
        img.FillRect(x - 4, ground - 40, 9, 42, Shade(kWood, kDark));
        img.FillRect(x - 4, ground - 40, 2, 42, Shade(kWood, kMid));
        Conifer(img, x, ground - 34, h, Shade(kForest, kDark));
    }
    PerspectiveGround(img, ground, Shade(kForest, kMid), Shade(kGrass, kDark),
                      {Shade(kGrass, kMid), Shade(kDirt, kDark), Shade(kWood, kMid)}, 514);
}

void Castle(IndexedImage& img) {
    const int floor = 180;
    // The hall's back wall: blocks of stone with two tall windows and banners.
    for (int y = 0; y < floor; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Odd courses are shifted by half a block so that the upright joints alternate: column
            // 15 is mortar on row 20, where 15 + 16 = 31, but stone on row 4.
            int row = y / 16, shift = row % 2 ? 16 : 0;
            bool mortar = y % 16 == 15 || (x + shift) % 32 == 31;
            // The hash takes the block's column and course, not the pixel, so a whole block gets
            // one tone. Where the remainder is 0 the block is dark.
            uint32_t r = PixelHash((x + shift) / 32, row, 521) % 3;
            img.Set(x, y, mortar ? pal::kGreyDark : Shade(kStone, r == 0 ? kDark : kMid));
        }
    for (int wx : {150, 460}) {
        img.FillRect(wx, 30, 40, 100, pal::kNightBlue);
        // An ellipse centred on the top edge of the rectangle rounds the window into an arch
        // reaching up to about row 16. The bars come afterwards, and the upright one ends with the
        // window at row 129.
        img.FillEllipse(wx + 20, 30, 20, 14, pal::kNightBlue);
        img.FillRect(wx + 19, 18, 2, 112, pal::kGreyDark);
        img.FillRect(wx, 78, 40, 2, pal::kGreyDark);
        img.FillCircle(wx + 30, 40, 3, pal::kCream);
    }
    for (int bx : {60, 300, 560}) {
        img.FillRect(bx, 10, 28, 90, Shade(kTeamRed, kMid));
        // A triangle in the wall's middle tone cuts the notch into the banner's lower end.
        img.FillPolygon({{bx, 100}, {bx + 14, 88}, {bx + 28, 100}}, Shade(kStone, kMid));
        img.FillRect(bx + 10, 30, 8, 20, Shade(kGold, kMid));
        img.FillRect(bx - 2, 8, 32, 3, Shade(kGold, kDark));
    }
    img.FillRect(0, floor - 6, kWidth, 6, Shade(kStone, kLight));
    // The floor: tiles in perspective, converging on the centre.
    for (int y = floor; y < kHeight; ++y) {
        // Adding 6 keeps the divisor above zero on the first floor row and sets how fast the tiles
        // grow. The depth falls from 10 at row 180 to about 0.41 at row 319, so the bands run from
        // 50 down to 2 and get taller towards the viewer.
        double depth = 60.0 / (y - floor + 6.0);
        int band = static_cast<int>(std::floor(depth * 5.0));
        for (int x = 0; x < kWidth; ++x) {
            // A tile is one pixel wide on the first floor row and about 24 on the last. Rounding
            // with floor rather than a cast keeps column 0 from being twice as wide around the
            // centre.
            double u = (x - 320.0) / (y - floor + 6.0) * 6.0;
            int column = static_cast<int>(std::floor(u));
            // Left of the centre the sum can be negative and its remainder -1, so the test is
            // against 0 and not for 1.
            bool dark = (band + column) % 2 != 0;
            img.Set(x, y, dark ? Shade(kRock, kMid) : Shade(kRock, kLight));
        }
    }
    // Only the wall is rim shaded; the floor tiles keep their two flat tones.
    RimShadeAll(img, 0, 0, kWidth, floor);
}

void Mountain(IndexedImage& img) {
    const int horizon = 160;
    DaySky(img, horizon);
    Cloud(img, 520, 40, 10);
    auto peaks = Ridge(kWidth, horizon - 30, 70, 60, 0.5);
    FillBelow(img, peaks, Shade(kRock, kMid));
    for (int x = 0; x < kWidth; ++x) {
        int top = peaks[static_cast<size_t>(x)];
        // Snow fills a column from its peak down to row 89, and lower peaks get none. A peak at
        // row 75 gets 15 rows; the test also keeps the height positive.
        if (top < horizon - 70) img.FillRect(x, top, 1, horizon - 70 - top, Shade(kIce, kLight));
        if (x % 2 == 0) img.Set(x, top + 1, Shade(kRock, kLight));
    }
    FillBelow(img, Ridge(kWidth, horizon + 5, 12, 40, 2.0), Shade(kRock, kDark));
    PerspectiveGround(img, horizon + 15, Shade(kDirt, kMid), Shade(kDirt, kDark),
                      {Shade(kRock, kLight), Shade(kStone, kMid), Shade(kGrass, kDark)}, 531);
}

}  // namespace

IndexedImage PaintBattleBack(BattleScenery scenery) {
    // There is no default case, so a value outside the five scenes returns the plain kClear
    // picture.
    IndexedImage img(kWidth, kHeight, pal::kClear);
    switch (scenery) {
        case BattleScenery::Plains:
            Plains(img, false);
            break;
        case BattleScenery::Meadow:
            Plains(img, true);
            break;
        case BattleScenery::Forest:
            Forest(img);
            break;
        case BattleScenery::Castle:
            Castle(img);
            break;
        case BattleScenery::Mountain:
            Mountain(img);
            break;
    }
    return img;
}

}  // namespace sample
