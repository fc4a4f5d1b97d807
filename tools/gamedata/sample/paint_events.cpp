// Event.bmp: the stage's event graphics, 32 x 32 each with two blink
// pictures side by side; graphic g at (blink x 32 + g / 15 x 64, g % 15 x 32).

#include <cmath>

#include "tools/gamedata/sample/looks.h"
#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// Draws every event graphic twice, once for each blink state, and sets the pairs on one sheet.
// PaintEventGraphics hands PaintEvent a fresh cell filled with the key colour and copies the
// result to its place, so the painters work in cell coordinates and know nothing of the sheet.
// PaintEvent picks the painter, then shades the rims and adds the ink outline; the painters
// themselves lay down flat shapes, back to front. The villager is the exception: it borrows the
// map sprite painter, which does both finishing passes itself.
constexpr int kCell = 32;

// The diagonals are half as long as the upright arms, by integer division: r = 5 gives 2, r = 9
// gives 4. The centre is set last so that it lies over the four strokes.
void Sparkle(IndexedImage& img, int cx, int cy, int r, uint8_t colour) {
    img.Line(cx - r, cy, cx + r, cy, colour);
    img.Line(cx, cy - r, cx, cy + r, colour);
    img.Line(cx - r / 2, cy - r / 2, cx + r / 2, cy + r / 2, colour);
    img.Line(cx - r / 2, cy + r / 2, cx + r / 2, cy - r / 2, colour);
    img.Set(cx, cy, pal::kShine);
}

void Chest(IndexedImage& img, bool open, bool blink) {
    img.FillRect(5, 15, 22, 13, Shade(kWood, kMid));
    img.FillRect(5, 19, 22, 2, Shade(kGold, kMid));
    img.FillRect(5, 15, 2, 13, Shade(kGold, kMid));
    img.FillRect(25, 15, 2, 13, Shade(kGold, kMid));
    // The body above serves both states. The closed lid is an ellipse that overlaps the body, so
    // the dark seam at row 15 and the lock have to be drawn after it.
    if (open) {
        img.FillRect(6, 6, 20, 8, Shade(kWood, kDark));
        img.FillRect(7, 13, 18, 3, Shade(kGold, kLight));
        if (blink) Sparkle(img, 16, 9, 4, pal::kHighlight);
    } else {
        img.FillEllipse(16, 15, 11, 5, Shade(kWood, kMid));
        img.FillRect(5, 15, 22, 1, Shade(kWood, kDark));
        img.FillRect(14, 16, 4, 5, Shade(kGold, kLight));
        if (blink) img.Set(9, 12, pal::kShine);
    }
}

void Sign(IndexedImage& img, bool blink) {
    img.FillRect(15, 14, 3, 16, Shade(kWood, kDark));
    img.FillRect(5, 6, 22, 11, Shade(kWood, kMid));
    for (int y = 9; y < 15; y += 3) img.Line(8, y, 23, y, Shade(kWood, kDark));
    if (blink) img.Set(26, 6, pal::kShine);
}

// Hops up one pixel on blink by passing -1 as the top edge. The argument that carries a unit's
// side on the map serves here as the colour of the clothes.
void Villager(IndexedImage& img, bool blink) {
    Look l{"villager"};
    l.hair = kHairBrown;
    l.trim = kLeather;
    l.head = Headgear::Bandana;
    l.headColour = kWhiteCloth;
    PaintMapFigure(img, l, kGreenCloth, 0, blink ? -1 : 0);
}

void Flag(IndexedImage& img, bool blink) {
    img.FillRect(8, 3, 2, 27, Shade(kWood, kDark));
    for (int x = 0; x < 16; ++x) {
        // Each column of cloth moves up or down by at most 2 pixels. Blink shifts the wave by
        // three columns: column 0 has its top at row 4, and on blink 2 x sin(1.8) rounds to 2,
        // which puts it at row 6.
        int wave = static_cast<int>(std::lround(2 * std::sin((x + (blink ? 3 : 0)) * 0.6)));
        img.FillRect(10 + x, 4 + wave, 1, 10, Shade(kTeamRed, x % 5 == 0 ? kDark : kMid));
    }
    img.FillCircle(9, 3, 1, Shade(kGold, kLight));
}

void Door(IndexedImage& img, bool blink) {
    img.FillRect(6, 4, 20, 27, Shade(kStone, kMid));
    img.FillRect(9, 8, 14, 23, Shade(kWood, kMid));
    img.FillEllipse(16, 8, 7, 4, Shade(kWood, kMid));
    img.Line(16, 5, 16, 30, Shade(kWood, kDark));
    img.Set(19, 19, blink ? pal::kShine : Shade(kGold, kLight));
}

void Crystal(IndexedImage& img, bool blink) {
    img.FillEllipse(16, 28, 8, 2, pal::kShadow);
    img.FillPolygon({{16, 3}, {24, 14}, {16, 28}, {8, 14}}, Shade(kIce, kMid));
    img.FillPolygon({{16, 3}, {16, 28}, {8, 14}}, Shade(kIce, kLight));
    img.Line(16, 3, 16, 28, Shade(kIce, kDark));
    if (blink) {
        Sparkle(img, 22, 8, 3, pal::kShine);
        Sparkle(img, 9, 22, 2, pal::kShine);
    }
}

void Campfire(IndexedImage& img, bool blink) {
    ThickLine(img, 7, 28, 25, 23, 3, Shade(kWood, kDark));
    ThickLine(img, 7, 23, 25, 28, 3, Shade(kWood, kMid));
    // The outer flame's tip goes to x = 18 on blink and 14 otherwise, the inner one's the opposite
    // way, while the core stays still.
    int lean = blink ? 2 : -2;
    img.FillPolygon({{9, 25}, {16 + lean, 5}, {23, 25}}, Shade(kFlame, kMid));
    img.FillPolygon({{12, 25}, {16 - lean, 12}, {20, 25}}, Shade(kFlame, kLight));
    img.FillPolygon({{14, 25}, {16, 18}, {18, 25}}, pal::kHighlight);
}

void Well(IndexedImage& img, bool blink) {
    img.FillRect(7, 4, 2, 18, Shade(kWood, kDark));
    img.FillRect(23, 4, 2, 18, Shade(kWood, kDark));
    img.FillPolygon({{4, 6}, {16, 0}, {28, 6}}, Shade(kRoof, kMid));
    img.FillEllipse(16, 23, 11, 6, Shade(kStone, kMid));
    img.FillEllipse(16, 22, 7, 3, Shade(kDeepWater, kMid));
    if (blink) img.Set(14, 22, Shade(kWater, kLight));
    img.Line(16, 6, 16, 17, pal::kGreyLight);
}

void Grave(IndexedImage& img, bool blink) {
    img.FillEllipse(16, 28, 10, 3, Shade(kDirt, kMid));
    img.FillRect(10, 9, 12, 19, Shade(kStone, kMid));
    img.FillEllipse(16, 10, 6, 4, Shade(kStone, kMid));
    img.FillRect(15, 12, 2, 9, Shade(kStone, kDark));
    img.FillRect(12, 14, 8, 2, Shade(kStone, kDark));
    if (blink) img.Set(11, 8, pal::kPale);
}

void Barrel(IndexedImage& img, bool blink) {
    img.FillEllipse(16, 17, 10, 12, Shade(kWood, kMid));
    img.FillRect(6, 9, 21, 2, Shade(kSteel, kMid));
    img.FillRect(6, 23, 21, 2, Shade(kSteel, kMid));
    img.FillEllipse(16, 6, 8, 2, Shade(kWood, kLight));
    if (blink) img.Set(10, 12, pal::kShine);
}

void Portal(IndexedImage& img, bool blink) {
    for (int y = -13; y <= 13; ++y)
        for (int x = -11; x <= 11; ++x) {
            // Distance from the centre scaled to the ellipse of radii 11 and 13, so 1.0 is the
            // rim.
            double d = std::sqrt(x * x / 121.0 + y * y / 169.0);
            if (d > 1.0) continue;
            // Adding d to the angle bends straight rays into spiral arms. Blink turns them by 0.8,
            // which is 1.04 bands after the scaling by 1.3, so the colours move on by about one
            // band.
            double angle = std::atan2(y, x) + d * 4.0 + (blink ? 0.8 : 0.0);
            // The 10 keeps the value positive, as a negative one would give a negative index from
            // % 3. At x = 5, y = 0 the sum is 15.36, band 0; on blink it is 16.40, band 1.
            int band = static_cast<int>(std::floor((angle + 10.0) * 1.3)) % 3;
            static constexpr uint8_t kBands[3] = {0, 1, 2};
            img.Set(16 + x, 16 + y, Shade(kPurple, kBands[band]));
        }
    img.FillCircle(16, 16, 2, pal::kShine);
}

void Alert(IndexedImage& img, bool blink) {
    int lift = blink ? 2 : 0;
    img.FillEllipse(16, 12 - lift, 9, 9, pal::kText);
    img.FillPolygon({{12, 19 - lift}, {16, 27 - lift}, {18, 19 - lift}}, pal::kText);
    img.FillRect(15, 6 - lift, 3, 8, pal::kAlarmRed);
    img.FillRect(15, 16 - lift, 3, 2, pal::kAlarmRed);
}

void Star(IndexedImage& img, bool blink) {
    double r = blink ? 13 : 10;
    std::vector<std::pair<int, int>> points;
    for (int k = 0; k < 10; ++k) {
        double radius = k % 2 ? r * 0.42 : r;
        // Starts straight up, since y grows downwards, and turns 36 degrees a step; even points
        // lie on the outer radius, odd ones on the inner. With r = 10, k = 0 gives (16, 7) and k =
        // 1 gives (18, 14).
        double a = -std::acos(-1.0) / 2 + k * std::acos(-1.0) / 5;
        points.emplace_back(16 + static_cast<int>(std::lround(std::cos(a) * radius)),
                            17 + static_cast<int>(std::lround(std::sin(a) * radius)));
    }
    img.FillPolygon(points, Shade(kGold, kMid));
}

void PaintEvent(IndexedImage& img, EventGraphic g, bool blink) {
    switch (g) {
        case kEventChest:
            Chest(img, false, blink);
            break;
        case kEventOpenChest:
            Chest(img, true, blink);
            break;
        case kEventSparkle:
            Sparkle(img, 16, 16, blink ? 9 : 5, pal::kHighlight);
            // Runs against the large sparkle: this one shrinks on blink while the other grows.
            Sparkle(img, 8, 24, blink ? 2 : 3, Shade(kGold, kLight));
            break;
        case kEventSign:
            Sign(img, blink);
            break;
        case kEventVillager:
            Villager(img, blink);
            return;  // shaded and outlined already
        case kEventFlag:
            Flag(img, blink);
            break;
        case kEventDoor:
            Door(img, blink);
            break;
        case kEventCrystal:
            Crystal(img, blink);
            break;
        case kEventCampfire:
            Campfire(img, blink);
            break;
        case kEventWell:
            Well(img, blink);
            break;
        case kEventGrave:
            Grave(img, blink);
            break;
        case kEventBarrel:
            Barrel(img, blink);
            break;
        case kEventPortal:
            Portal(img, blink);
            break;
        case kEventAlert:
            Alert(img, blink);
            break;
        case kEventStar:
            Star(img, blink);
            break;
        case kEventGraphicCount:
            break;
    }
    RimShadeAll(img, 0, 0, kCell, kCell);
    img.Outline(0, 0, kCell, kCell, pal::kInk);
}

}  // namespace

IndexedImage PaintEventGraphics() {
    // Room for one column of fifteen graphics. Index 15 would start at x = 64, just past the right
    // edge, so a longer list needs a wider sheet.
    IndexedImage img(2 * kCell, kCell * 15, pal::kKey);
    for (int g = 0; g < kEventGraphicCount; ++g)
        for (int blink = 0; blink < 2; ++blink) {
            IndexedImage cell(kCell, kCell, pal::kKey);
            PaintEvent(cell, static_cast<EventGraphic>(g), blink == 1);
            img.Blit(cell, 0, 0, kCell, kCell, blink * kCell + g / 15 * 64, g % 15 * kCell, false);
        }
    return img;
}

}  // namespace sample
