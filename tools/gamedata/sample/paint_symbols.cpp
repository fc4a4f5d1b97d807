// Symbol.bmp: 16 x 16 icons in one row, icon n at x = 16 n. The category
// lists draw them before skill and item names, and the fonts draw icon
// (letter - 'a') for each lower-case letter of a text.

#include <cmath>
#include <functional>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// Draws the icons on small canvases filled with the key colour and joins them into one strip. The
// drawing functions put down flat shapes, later ones over earlier ones, and cut holes by painting
// kKey again. None of them draws a border, since PaintSymbols adds rim shading and an ink outline
// to all of them afterwards. An icon's number is its place in the table of PaintSymbols, so moving
// an entry there changes what the lists and the fonts show.
constexpr int kIcon = 16;
using Icon = IndexedImage;

// The blade climbs at 45 degrees from (3, 12), so len counts columns and rows alike: 10 ends at
// (13, 2), 6 at (9, 6). The light line starts one column further right but runs to the same tip.
void Blade(Icon& i, int len, int width) {
    ThickLine(i, 3, 12, 3 + len, 12 - len, width, Shade(kSteel, kMid));
    i.Line(4, 12, 3 + len, 12 - len, Shade(kSteel, kLight));
}

void Sword(Icon& i) {
    Blade(i, 10, 2);
    i.Line(1, 10, 5, 14, Shade(kGold, kMid));
    i.Line(1, 14, 3, 12, Shade(kLeather, kMid));
}
void Spear(Icon& i) {
    i.Line(1, 14, 11, 4, Shade(kWood, kMid));
    i.FillPolygon({{10, 3}, {14, 1}, {12, 6}}, Shade(kSteel, kLight));
}
void Axe(Icon& i) {
    ThickLine(i, 3, 14, 10, 4, 2, Shade(kWood, kMid));
    i.FillPolygon({{8, 1}, {14, 3}, {14, 9}, {10, 6}}, Shade(kSteel, kMid));
}
void Bow(Icon& i) {
    // Integer division bends the wood: t = 0 gives x = 5, t = 3 gives 5 + 9 / 6 = 6, and t = -6 or
    // 6 gives 11, which is the column and the end rows of the string below.
    for (int t = -6; t <= 6; ++t) i.Set(5 + (t * t) / 6, 8 + t, Shade(kWood, kMid));
    i.Line(11, 2, 11, 14, pal::kPale);
    i.Line(3, 8, 14, 8, Shade(kWood, kLight));
    i.FillPolygon({{12, 6}, {15, 8}, {12, 10}}, Shade(kSteel, kLight));
}
void Staff(Icon& i) {
    i.Line(3, 14, 10, 5, Shade(kWood, kMid));
    i.FillCircle(11, 4, 3, Shade(kPurple, kMid));
    i.Set(10, 3, pal::kShine);
}
void Dagger(Icon& i) {
    Blade(i, 6, 2);
    i.Line(2, 10, 5, 13, Shade(kGold, kMid));
}
void Shield(Icon& i) {
    i.FillPolygon({{2, 2}, {14, 2}, {13, 9}, {8, 15}, {3, 9}}, Shade(kSteel, kMid));
    i.FillPolygon({{5, 4}, {11, 4}, {10, 9}, {8, 12}, {6, 9}}, Shade(kTeamBlue, kMid));
}
void Armour(Icon& i) {
    i.FillRect(4, 3, 8, 11, Shade(kSteel, kMid));
    i.FillRect(1, 3, 4, 4, Shade(kSteel, kMid));
    i.FillRect(11, 3, 4, 4, Shade(kSteel, kMid));
    i.FillRect(6, 2, 4, 2, pal::kKey);
    i.FillRect(5, 9, 6, 1, Shade(kGold, kMid));
}
void Helmet(Icon& i) {
    i.FillEllipse(8, 8, 6, 6, Shade(kSteel, kMid));
    // Wipes rows 9 to 14 of the ellipse to leave a dome. The brim and the nose guard reach into
    // those rows and so have to come after it.
    i.FillRect(2, 9, 13, 6, pal::kKey);
    i.FillRect(2, 9, 13, 2, Shade(kSteel, kDark));
    i.FillRect(7, 9, 2, 5, Shade(kSteel, kMid));
    i.FillRect(7, 1, 2, 2, Shade(kTeamRed, kMid));
}
void Ring(Icon& i) {
    i.FillCircle(8, 10, 5, Shade(kGold, kMid));
    i.FillCircle(8, 10, 3, pal::kKey);
    // Drawn after the hole, whose disc starts at row 7 and would clip the stone's lower tip at (8,
    // 7).
    i.FillPolygon({{5, 4}, {8, 1}, {11, 4}, {8, 7}}, Shade(kIce, kLight));
}
void Bottle(Icon& i, Family liquid) {
    i.FillRect(6, 1, 4, 4, Shade(kWood, kMid));
    i.FillCircle(8, 10, 5, Shade(kIce, kLight));
    i.FillEllipse(8, 11, 4, 3, Shade(liquid, kMid));
    i.Set(6, 8, pal::kShine);
}
void Potion(Icon& i) { Bottle(i, kTeamRed); }
void Ether(Icon& i) { Bottle(i, kTeamBlue); }
void Herb(Icon& i) {
    i.Line(8, 15, 8, 6, Shade(kForest, kMid));
    i.FillEllipse(5, 6, 3, 2, Shade(kGrass, kMid));
    i.FillEllipse(11, 8, 3, 2, Shade(kGrass, kMid));
    i.FillEllipse(8, 3, 2, 2, Shade(kGrass, kMid));
}
void Book(Icon& i) {
    i.FillRect(3, 2, 10, 12, Shade(kRoof, kMid));
    i.FillRect(4, 13, 9, 2, Shade(kWhiteCloth, kLight));
    i.FillRect(6, 5, 5, 2, Shade(kGold, kLight));
}
void Gem(Icon& i) {
    i.FillPolygon({{4, 5}, {8, 1}, {12, 5}, {8, 14}}, Shade(kPink, kMid));
    i.Line(4, 5, 12, 5, Shade(kPink, kLight));
    i.Set(7, 4, pal::kShine);
}
void Coin(Icon& i) {
    i.FillCircle(8, 8, 6, Shade(kGold, kMid));
    i.FillRect(7, 4, 2, 8, Shade(kGold, kDark));
    i.Set(5, 5, pal::kShine);
}
void Fire(Icon& i) {
    i.FillPolygon({{3, 14}, {4, 6}, {7, 9}, {8, 1}, {12, 8}, {13, 14}}, Shade(kFlame, kMid));
    i.FillPolygon({{6, 14}, {7, 9}, {8, 11}, {10, 8}, {11, 14}}, pal::kHighlight);
}
void Ice(Icon& i) {
    for (int k = 0; k < 3; ++k) {
        // The two ends lie 180 degrees apart, so three lines through the centre, turned by 0, 60
        // and 120 degrees, make six arms.
        Point a = Toward(8, 8, k * 60.0, 7), b = Toward(8, 8, k * 60.0 + 180.0, 7);
        i.Line(a.x, a.y, b.x, b.y, Shade(kIce, kMid));
    }
    i.FillCircle(8, 8, 1, pal::kText);
}
void Thunder(Icon& i) {
    i.FillPolygon({{9, 1}, {3, 9}, {7, 9}, {5, 15}, {13, 6}, {9, 6}, {11, 1}}, pal::kHighlight);
}
void Heal(Icon& i) {
    i.FillRect(6, 2, 4, 12, pal::kBrightGreen);
    i.FillRect(2, 6, 12, 4, pal::kBrightGreen);
    i.FillRect(7, 3, 2, 10, Shade(kGrass, kLight));
}
void Wind(Icon& i) {
    for (int k = 0; k < 3; ++k) {
        int y = 4 + k * 4;
        // The streaks shrink by a pixel at both ends from row to row: columns 1 to 11, 2 to 10, 3
        // to 9. The extra pixel one column on and one row up bends the tip.
        i.Line(1 + k, y, 11 - k, y, Shade(kSky, kLight));
        i.Set(12 - k, y - 1, Shade(kSky, kLight));
    }
}
void Darkness(Icon& i) {
    i.FillCircle(8, 8, 6, Shade(kPurple, kDark));
    i.FillCircle(10, 6, 4, Shade(kPurple, kLight));
    i.FillCircle(11, 5, 3, Shade(kPurple, kDark));
}
void StarIcon(Icon& i) {
    std::vector<std::pair<int, int>> pts;
    for (int k = 0; k < 10; ++k) {
        // Odd points lie on radius 3 and even ones on radius 7, 36 degrees apart. acos(-1) is pi,
        // and the start at -pi / 2 points up because y grows downwards: k = 0 gives (8, 1), k = 1
        // gives (10, 6).
        double r = k % 2 ? 3.0 : 7.0, a = -std::acos(-1.0) / 2 + k * std::acos(-1.0) / 5;
        pts.emplace_back(8 + static_cast<int>(std::lround(std::cos(a) * r)),
                         8 + static_cast<int>(std::lround(std::sin(a) * r)));
    }
    i.FillPolygon(pts, Shade(kGold, kMid));
}
void Heart(Icon& i) {
    i.FillCircle(5, 6, 3, Shade(kTeamRed, kMid));
    i.FillCircle(11, 6, 3, Shade(kTeamRed, kMid));
    i.FillPolygon({{2, 7}, {14, 7}, {8, 14}}, Shade(kTeamRed, kMid));
}
void Skull(Icon& i) {
    i.FillCircle(8, 7, 6, Shade(kWhiteCloth, kMid));
    i.FillRect(5, 12, 7, 3, Shade(kWhiteCloth, kMid));
    i.FillRect(4, 6, 3, 3, pal::kInk);
    i.FillRect(9, 6, 3, 3, pal::kInk);
    i.Set(7, 13, pal::kInk);
    i.Set(9, 13, pal::kInk);
}
void Key(Icon& i) {
    i.FillCircle(5, 5, 3, Shade(kGold, kMid));
    i.Set(5, 5, pal::kKey);
    ThickLine(i, 7, 7, 13, 13, 2, Shade(kGold, kMid));
    i.FillRect(10, 12, 2, 3, Shade(kGold, kMid));
}
void ArrowUp(Icon& i) {
    i.FillPolygon({{8, 1}, {14, 8}, {10, 8}, {10, 14}, {6, 14}, {6, 8}, {2, 8}}, pal::kBrightGreen);
}
void ArrowDown(Icon& i) {
    i.FillPolygon({{8, 15}, {14, 8}, {10, 8}, {10, 2}, {6, 2}, {6, 8}, {2, 8}}, pal::kAlarmRed);
}
void Boots(Icon& i) {
    i.FillRect(3, 2, 5, 10, Shade(kLeather, kMid));
    i.FillRect(3, 11, 11, 3, Shade(kLeather, kMid));
    i.FillRect(3, 4, 5, 1, Shade(kGold, kMid));
}
void FlagIcon(Icon& i) {
    i.Line(3, 1, 3, 15, Shade(kWood, kDark));
    i.FillPolygon({{4, 2}, {14, 5}, {4, 9}}, Shade(kTeamBlue, kMid));
}
void CrownIcon(Icon& i) {
    i.FillPolygon({{2, 13}, {2, 4}, {5, 8}, {8, 2}, {11, 8}, {14, 4}, {14, 13}},
                  Shade(kGold, kMid));
    i.Set(8, 9, pal::kAlarmRed);
}
void Clock(Icon& i) {
    i.FillCircle(8, 8, 6, Shade(kWhiteCloth, kLight));
    i.Line(8, 8, 8, 4, pal::kInk);
    i.Line(8, 8, 11, 8, pal::kInk);
}

}  // namespace

IndexedImage PaintSymbols() {
    // The order is the icon number: 'a' shows Sword and 'z' shows Key, so the last six, from
    // ArrowUp on, have no letter. kSymbolCount must not exceed the length of this list, as calling
    // an empty std::function throws.
    const std::function<void(Icon&)> icons[kSymbolCount] = {
        Sword,  Spear, Axe,     Bow,       Staff, Dagger,   Shield,    Armour,
        Helmet, Ring,  Potion,  Ether,     Herb,  Book,     Gem,       Coin,
        Fire,   Ice,   Thunder, Heal,      Wind,  Darkness, StarIcon,  Heart,
        Skull,  Key,   ArrowUp, ArrowDown, Boots, FlagIcon, CrownIcon, Clock};
    IndexedImage img(kIcon * kSymbolCount, kIcon, pal::kKey);
    for (int n = 0; n < kSymbolCount; ++n) {
        // A canvas per icon keeps the shading and the outline from meeting the neighbour's pixels.
        // Shading goes first, while the shape has only its own colours.
        Icon icon(kIcon, kIcon, pal::kKey);
        icons[n](icon);
        RimShadeAll(icon, 0, 0, kIcon, kIcon);
        icon.Outline(0, 0, kIcon, kIcon, pal::kInk);
        img.Blit(icon, 0, 0, kIcon, kIcon, n * kIcon, 0, false);
    }
    return img;
}

}  // namespace sample
