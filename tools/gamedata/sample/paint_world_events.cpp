// WorldEvent.bmp: the world map's place icons, a row each: column 0 before
// the place's stage is cleared, column 1 after.

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// The pictures in PaintPlace use literal coordinates for a 32-pixel cell, so another size here
// would change the sheet's grid but not the drawings.
constexpr int kChip = 32;

// A place icon on a keyed cell, with its banner: red before the stage is
// cleared, the party's blue after.
void PaintPlace(IndexedImage& img, PlaceIcon icon, bool cleared) {
    switch (icon) {
        case kIconVillage:
            // Each pair is the top-left of a house wall. The third house is drawn last and so
            // stands in front: its roof and wall cover part of the first.
            for (auto [x, y] : {std::pair{5, 16}, {17, 12}, {12, 22}}) {
                img.FillRect(x, y, 10, 7, Shade(kWood, kLight));
                img.FillPolygon({{x - 1, y}, {x + 5, y - 5}, {x + 11, y}}, Shade(kRoof, kMid));
                img.FillRect(x + 4, y + 3, 2, 4, Shade(kWood, kDark));
            }
            break;
        case kIconCastle:
            img.FillRect(6, 12, 20, 16, Shade(kStone, kMid));
            // Five merlons at x 6, 10, 14, 18 and 22. The keep painted next hides those at 14 and
            // 18.
            for (int x = 6; x < 26; x += 4) img.FillRect(x, 10, 2, 2, Shade(kStone, kMid));
            img.FillRect(12, 5, 8, 9, Shade(kStone, kLight));
            img.FillPolygon({{11, 5}, {16, 0}, {21, 5}}, Shade(kTeamBlue, kMid));
            img.FillRect(14, 20, 4, 8, pal::kInk);
            break;
        case kIconTower:
            img.FillRect(11, 8, 10, 21, Shade(kRock, kLight));
            img.FillPolygon({{9, 9}, {16, 1}, {23, 9}}, Shade(kPurple, kMid));
            img.FillRect(15, 13, 2, 3, pal::kHighlight);
            img.FillRect(14, 23, 4, 6, pal::kInk);
            break;
        case kIconCave:
            img.FillEllipse(16, 20, 13, 10, Shade(kRock, kMid));
            img.FillEllipse(16, 24, 6, 6, pal::kInk);
            img.FillRect(3, 27, 26, 3, Shade(kRock, kDark));
            break;
        case kIconShrine:
            img.FillRect(8, 14, 16, 14, Shade(kWhiteCloth, kMid));
            img.FillPolygon({{5, 14}, {16, 5}, {27, 14}}, Shade(kGold, kMid));
            for (int x = 10; x < 24; x += 4) img.FillRect(x, 15, 2, 13, Shade(kWhiteCloth, kLight));
            break;
        case kIconBattlefield:
            ThickLine(img, 7, 26, 24, 7, 2, Shade(kSteel, kLight));
            ThickLine(img, 7, 7, 24, 26, 2, Shade(kSteel, kLight));
            img.FillRect(5, 22, 6, 2, Shade(kGold, kMid));
            img.FillRect(21, 22, 6, 2, Shade(kGold, kMid));
            break;
        // Listing the count keeps the switch complete without a default, so compilers that warn
        // about unhandled enumerators can point out a new icon.
        case kPlaceIconCount:
            break;
    }
    // Shading and outlining work on the whole cell, so they come before the banner; run later,
    // they would take in its thin pole as well.
    RimShadeAll(img, 0, 0, kChip, kChip);
    img.Outline(0, 0, kChip, kChip, pal::kInk);
    // The banner stands at the right edge, outside the outlined picture; a
    // cleared place also wears a gold star.
    Family banner = cleared ? kTeamBlue : kTeamRed;
    img.FillRect(26, 0, 1, 14, Shade(kWood, kDark));
    img.FillRect(27, 0, 5, 5, Shade(banner, kLight));
    // Repaints the flag's lowest row, y 4, in the darker tone as a hem.
    img.FillRect(27, 4, 5, 1, Shade(banner, kMid));
    if (cleared) {
        img.FillPolygon({{27, 22}, {31, 26}, {27, 31}, {23, 26}}, pal::kHighlight);
        img.Set(27, 26, pal::kShine);
        // The box is the star's extent with one more pixel to the left and above. To the right and
        // below, the star already reaches the cell's last pixel.
        img.Outline(22, 21, 10, 11, pal::kInk);
    }
}

}  // namespace

IndexedImage PaintWorldEvents() {
    IndexedImage img(2 * kChip, kChip * kPlaceIconCount, pal::kKey);
    for (int i = 0; i < kPlaceIconCount; ++i)
        for (int cleared = 0; cleared < 2; ++cleared) {
            IndexedImage cell(kChip, kChip, pal::kKey);
            PaintPlace(cell, static_cast<PlaceIcon>(i), cleared == 1);
            // The icon's enum value is its row, so reordering PlaceIcon moves the pictures: value
            // 2, cleared, lands at (32, 64).
            img.Blit(cell, 0, 0, kChip, kChip, cleared * kChip, i * kChip, false);
        }
    return img;
}

}  // namespace sample
