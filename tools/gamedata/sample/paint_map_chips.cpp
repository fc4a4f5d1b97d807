// MapChip.bmp: the stage's 32 x 32 ground chips, 8 per row (sheet_layout.h
// names them). The sheet is drawn without colour key, so every pixel is
// painted.

#include <cmath>
#include <functional>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// Paints the ground chips and packs them into one sheet. PaintMapChips runs a table of painters in
// chip order, each on a scratch chip, and copies the results into rows of eight. Many painters
// first call another one for the ground, such as grass, water, brick or stone floor, and then draw
// over it, so a change to a base shows in every chip built on it. Scatter comes from PixelHash
// over a position and a seed instead of a running generator, so painters do not depend on the
// order in which they run.
constexpr int kChip = 32;
constexpr int kPerRow = 8;

// A family's three shades scattered over the area, mostly mid.
void Speckle(IndexedImage& img, int ox, int oy, int w, int h, Family f, uint32_t seed) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r = PixelHash(x, y, seed) % 100;
            // Of the hundred values, 0 to 11 give dark, 12 to 21 light and the other 78 mid.
            int tone = r < 12 ? kDark : r < 22 ? kLight : kMid;
            img.Set(ox + x, oy + y, Shade(f, tone));
        }
}

void GrassBlades(IndexedImage& img, int ox, int oy, uint32_t seed, int count) {
    for (int k = 0; k < count; ++k) {
        uint32_t r = PixelHash(k, 7, seed);
        // Low bits choose the column and higher bits the row. The offsets keep the whole blade
        // inside the chip: x is 1 to 30 with one pixel to its right, y is 3 to 30 with two above
        // it.
        int x = ox + static_cast<int>(r % 30) + 1, y = oy + static_cast<int>((r >> 8) % 28) + 3;
        img.Set(x, y, Shade(kGrass, kDark));
        img.Set(x, y - 1, Shade(kGrass, kDark));
        img.Set(x + 1, y - 2, Shade(kGrass, kLight));
    }
}

void PaintGrass(IndexedImage& img, int ox, int oy) {
    Speckle(img, ox, oy, kChip, kChip, kGrass, 11);
    GrassBlades(img, ox, oy, 12, 10);
}

void PaintFlowers(IndexedImage& img, int ox, int oy) {
    PaintGrass(img, ox, oy);
    static constexpr uint8_t kPetals[3] = {pal::kHighlight, pal::kShine, pal::kAlarmRed};
    for (int k = 0; k < 7; ++k) {
        uint32_t r = PixelHash(k, 3, 21);
        // Centres lie between 3 and 28, so the petals never reach the chip's edge.
        int x = ox + 3 + static_cast<int>(r % 26), y = oy + 3 + static_cast<int>((r >> 8) % 26);
        uint8_t petal = kPetals[k % 3];
        img.Set(x - 1, y, petal);
        img.Set(x + 1, y, petal);
        img.Set(x, y - 1, petal);
        img.Set(x, y + 1, petal);
        img.Set(x, y, Shade(kGold, kMid));
    }
}

void PaintBush(IndexedImage& img, int ox, int oy) {
    PaintGrass(img, ox, oy);
    for (auto [cx, cy] : {std::pair{9, 12}, {22, 10}, {15, 23}, {26, 25}}) {
        img.FillEllipse(ox + cx, oy + cy, 5, 4, Shade(kGreenCloth, kMid));
        // The box is one pixel larger than the ellipse on each side.
        RimShade(img, ox + cx - 6, oy + cy - 5, 13, 11, kGreenCloth);
    }
}

void Tree(IndexedImage& img, int cx, int cy, int r, Family leaves) {
    // The trunk goes first, so the crown hides its upper end.
    img.FillRect(cx - 1, cy + r - 2, 3, 5, Shade(kWood, kDark));
    img.FillCircle(cx, cy, r, Shade(leaves, kMid));
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            if (x * x + y * y > r * r) continue;
            // Light falls from the upper left. With r = 7 pixels whose x + y is below -3 may turn
            // light and those above 3 dark, the band between staying mid; the hash leaves about a
            // third of them mid to roughen the borders. Its seed comes from the tree's position,
            // so trees in one chip differ.
            if (x + y < -r / 2 && PixelHash(x, y, cx * 31 + cy) % 3 != 0)
                img.Set(cx + x, cy + y, Shade(leaves, kLight));
            else if (x + y > r / 2 && PixelHash(x, y, cx + cy * 17) % 3 != 0)
                img.Set(cx + x, cy + y, Shade(leaves, kDark));
        }
}

void PaintForest(IndexedImage& img, int ox, int oy) {
    PaintGrass(img, ox, oy);
    // Drawn from top to bottom, so that the lowest tree overlaps those behind it.
    Tree(img, ox + 9, oy + 9, 7, kForest);
    Tree(img, ox + 23, oy + 13, 7, kForest);
    Tree(img, ox + 13, oy + 23, 7, kForest);
}

void PaintDenseForest(IndexedImage& img, int ox, int oy) {
    // The ground uses the leaf colours, so gaps between crowns read as more foliage. Some crowns
    // run over the edge: the one at (29, 16) reaches column 36.
    Speckle(img, ox, oy, kChip, kChip, kForest, 31);
    for (auto [cx, cy] :
         {std::pair{7, 7}, {21, 5}, {29, 16}, {5, 20}, {17, 17}, {26, 28}, {10, 30}})
        Tree(img, ox + cx, oy + cy, 7, kForest);
}

void PaintHill(IndexedImage& img, int ox, int oy) {
    PaintGrass(img, ox, oy);
    const auto ramp = FamilyRamp(kGrass);
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // An ellipse around (16, 20) with radii 14 and 11, cut off flat below row 27, where
            // the dark line closes it.
            double dx = (x - 16) / 14.0, dy = (y - 20) / 11.0;
            double d = dx * dx + dy * dy;
            if (d > 1.0 || y > 27) continue;
            // Falls towards the lower right and towards the rim; at the centre it is 0.9 - 36 /
            // 64, about 0.34.
            double light = 0.9 - (x + y) / 64.0 - d * 0.3;
            img.Set(ox + x, oy + y, DitherRamp(ramp.data(), 3, light, x, y));
        }
    img.Line(ox + 3, oy + 27, ox + 29, oy + 27, Shade(kForest, kMid));
}

void PaintMountain(IndexedImage& img, int ox, int oy) {
    PaintGrass(img, ox, oy);
    // The full triangle comes first, then the shaded right flank and the snow cap over it. All
    // three share the peak at (15, 2), so moving it means changing each polygon.
    img.FillPolygon({{ox + 1, oy + 31}, {ox + 15, oy + 2}, {ox + 31, oy + 31}}, Shade(kRock, kMid));
    img.FillPolygon({{ox + 15, oy + 2}, {ox + 31, oy + 31}, {ox + 19, oy + 31}, {ox + 17, oy + 16}},
                    Shade(kRock, kDark));
    img.FillPolygon({{ox + 10, oy + 12},
                     {ox + 15, oy + 2},
                     {ox + 21, oy + 13},
                     {ox + 17, oy + 11},
                     {ox + 14, oy + 14}},
                    Shade(kIce, kLight));
    img.Line(ox + 8, oy + 22, ox + 12, oy + 17, Shade(kRock, kLight));
}

void PaintCliff(IndexedImage& img, int ox, int oy) {
    Speckle(img, ox, oy, kChip, kChip, kRock, 41);
    for (int k = 0; k < 4; ++k) {
        uint32_t r = PixelHash(k, 1, 42);
        int x = ox + 4 + static_cast<int>(r % 24), y = oy + 4 + static_cast<int>((r >> 8) % 20);
        img.Line(x, y, x + 3, y + 5, pal::kGreyDark);
        img.Line(x + 3, y + 5, x + 2, y + 9, pal::kGreyDark);
    }
    for (int x = 0; x < kChip; ++x) img.Set(ox + x, oy + 31, pal::kGreyDark);
}

// Waves: short light crests on rows that drift with x.
void PaintWaterBase(IndexedImage& img, int ox, int oy, Family f, uint32_t seed) {
    img.FillRect(ox, oy, kChip, kChip, Shade(f, kMid));
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // Each band of eight rows is shifted by 11 pixels so the crests do not stand in
            // columns. A wave is about 16.1 pixels long, so two nearly fill a chip and crests
            // almost meet those of the chip beside it. In row 3 at x = 0 the value is sin(2.4) =
            // 0.68, over 0.55, hence a light pixel.
            double wave = std::sin((x + (y / 8) * 11) * 0.39 + y * 0.8);
            if (y % 8 == 3 && wave > 0.55)
                img.Set(ox + x, oy + y, Shade(f, kLight));
            else if (y % 8 == 4 && wave > 0.2)
                img.Set(ox + x, oy + y, Shade(f, kDark));
            else if (PixelHash(x, y, seed) % 53 == 0)
                img.Set(ox + x, oy + y, Shade(f, kLight));
        }
}

void PaintWater(IndexedImage& img, int ox, int oy) { PaintWaterBase(img, ox, oy, kWater, 51); }
void PaintDeepWater(IndexedImage& img, int ox, int oy) {
    PaintWaterBase(img, ox, oy, kDeepWater, 52);
}

void PaintShore(IndexedImage& img, int ox, int oy) {
    PaintWater(img, ox, oy);
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // The coast is a diagonal that wavers between 28 and 32. In row 0 it is 30: columns 0
            // to 29 are sand, 30 and 31 foam. In row 20 it is 32, so sand ends at column 11, foam
            // fills 12 and 13, and the rest keeps the water beneath.
            int edge = 30 + static_cast<int>(std::lround(2 * std::sin(y * 0.7)));
            if (x + y < edge)
                img.Set(ox + x, oy + y, Shade(kSand, PixelHash(x, y, 61) % 7 == 0 ? kDark : kMid));
            else if (x + y < edge + 2)
                img.Set(ox + x, oy + y, pal::kShine);
        }
}

void PaintSand(IndexedImage& img, int ox, int oy) { Speckle(img, ox, oy, kChip, kChip, kSand, 71); }

void PaintRoad(IndexedImage& img, int ox, int oy) {
    Speckle(img, ox, oy, kChip, kChip, kDirt, 81);
    for (int k = 0; k < 5; ++k) {
        uint32_t r = PixelHash(k, 2, 82);
        int x = ox + 2 + static_cast<int>(r % 28), y = oy + 2 + static_cast<int>((r >> 8) % 28);
        img.FillRect(x, y, 2, 2, Shade(kStone, kLight));
        img.Set(x + 1, y + 1, Shade(kStone, kDark));
    }
}

void PaintBridge(IndexedImage& img, int ox, int oy) {
    PaintWater(img, ox, oy);
    // Three rows of plank and one of gap; as 4 divides 32, the pattern carries on unbroken into a
    // bridge chip above or below.
    for (int y = 0; y < kChip; y += 4) {
        img.FillRect(ox + 4, oy + y, 24, 3, Shade(kWood, kMid));
        img.FillRect(ox + 4, oy + y + 3, 24, 1, Shade(kWood, kDark));
        img.Set(ox + 6, oy + y + 1, Shade(kWood, kLight));
    }
    img.FillRect(ox + 2, oy, 2, kChip, Shade(kWood, kDark));
    img.FillRect(ox + 28, oy, 2, kChip, Shade(kWood, kDark));
}

void PaintSwamp(IndexedImage& img, int ox, int oy) {
    Speckle(img, ox, oy, kChip, kChip, kForest, 91);
    for (auto [cx, cy] : {std::pair{9, 10}, {22, 20}, {8, 25}})
        img.FillEllipse(ox + cx, oy + cy, 6, 3, Shade(kDirt, kDark));
    // The tip lies six rows above the foot, so the reed at (20, 6) just reaches row 0 and no foot
    // may be higher.
    for (auto [x, y] : {std::pair{20, 6}, {27, 11}, {4, 17}, {15, 29}}) {
        img.Line(ox + x, oy + y, ox + x, oy + y - 5, Shade(kGrass, kLight));
        img.Set(ox + x, oy + y - 6, Shade(kLeather, kMid));
    }
    img.Set(ox + 10, oy + 9, pal::kPale);
    img.Set(ox + 23, oy + 19, pal::kPale);
}

void PaintSnow(IndexedImage& img, int ox, int oy) {
    img.FillRect(ox, oy, kChip, kChip, Shade(kIce, kLight));
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // One value in forty gives a bright fleck and three a shadow; the rest keep the light
            // ground.
            uint32_t r = PixelHash(x, y, 101) % 40;
            if (r == 0)
                img.Set(ox + x, oy + y, pal::kText);
            else if (r < 4)
                img.Set(ox + x, oy + y, Shade(kIce, kMid));
        }
}

void PaintStoneFloor(IndexedImage& img, int ox, int oy) {
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            int x = ox + tx * 16, y = oy + ty * 16;
            // A seed for each slab, 111 to 114, keeps the four from looking alike.
            Speckle(img, x, y, 16, 16, kStone, 111 + tx + 2 * ty);
            img.FillRect(x, y, 16, 1, Shade(kStone, kLight));
            img.FillRect(x, y, 1, 16, Shade(kStone, kLight));
            // The dark joints come after the light edges and so win at the two corners where they
            // cross.
            img.FillRect(x, y + 15, 16, 1, pal::kGreyDark);
            img.FillRect(x + 15, y, 1, 16, pal::kGreyDark);
        }
}

void PaintBrickWall(IndexedImage& img, int ox, int oy) {
    img.FillRect(ox, oy, kChip, kChip, pal::kGreyDark);
    for (int row = 0; row < 4; ++row) {
        int y = oy + row * 8, shift = row % 2 ? 8 : 0;
        for (int col = -1; col < 3; ++col) {
            // Columns start at -1 because odd rows are shifted by half a brick: there column -1
            // begins at -8 and shows its pixels 0 to 6 at the left edge. The test on px drops what
            // lies outside the chip.
            int x = ox + col * 16 + shift;
            // Adding 5 keeps the hash input positive for column -1. About a quarter of the bricks
            // are rock.
            Family f = PixelHash(col + 5, row, 121) % 4 == 0 ? kRock : kStone;
            for (int yy = 0; yy < 7; ++yy)
                for (int xx = 0; xx < 15; ++xx) {
                    int px = x + xx;
                    if (px < ox || px >= ox + kChip) continue;
                    int tone = yy == 0 ? kLight : yy == 6 ? kDark : kMid;
                    img.Set(px, y + yy, Shade(f, tone));
                }
        }
    }
}

void PaintBattlement(IndexedImage& img, int ox, int oy) {
    PaintBrickWall(img, ox, oy);
    // Wipes the upper bricks back to the clear index, which then remains in the gaps around the
    // two merlons.
    img.FillRect(ox, oy, kChip, 12, pal::kClear);
    for (int k = 0; k < 2; ++k) {
        int x = ox + 2 + k * 16;
        img.FillRect(x, oy + 2, 12, 10, Shade(kStone, kMid));
        img.FillRect(x, oy + 2, 12, 2, Shade(kStone, kLight));
        img.FillRect(x + 11, oy + 2, 1, 10, Shade(kStone, kDark));
    }
    img.FillRect(ox, oy + 12, kChip, 2, Shade(kStone, kLight));
}

void PaintWoodFloor(IndexedImage& img, int ox, int oy) {
    for (int col = 0; col < 4; ++col) {
        int x = ox + col * 8;
        img.FillRect(x, oy, 8, kChip, Shade(kWood, kMid));
        img.FillRect(x, oy, 1, kChip, Shade(kWood, kLight));
        img.FillRect(x + 7, oy, 1, kChip, Shade(kWood, kDark));
        // The seam falls on rows 2 to 29, so the nail two rows above it stays inside the chip.
        int seam = oy + static_cast<int>(PixelHash(col, 0, 131) % 28) + 2;
        img.FillRect(x, seam, 8, 1, Shade(kWood, kDark));
        img.Set(x + 3, seam - 2, pal::kGreyDark);
        for (int y = 0; y < kChip; ++y)
            if (PixelHash(col, y, 132) % 9 == 0)
                img.Set(x + 3 + static_cast<int>(PixelHash(y, col, 133) % 3), oy + y,
                        Shade(kWood, kDark));
    }
}

void PaintRoof(IndexedImage& img, int ox, int oy) {
    img.FillRect(ox, oy, kChip, kChip, Shade(kRoof, kDark));
    for (int row = 0; row < 4; ++row)
        for (int col = -1; col < 5; ++col) {
            // Odd rows move by half a tile, so column -1 has its centre at 0 and supplies the half
            // tile at the left edge. Tiles are seven rows high in steps of eight, which leaves a
            // dark line of the background between rows.
            int cx = ox + col * 8 + (row % 2 ? 4 : 0) + 4, cy = oy + row * 8 + 2;
            for (int y = 0; y < 7; ++y)
                for (int x = -4; x < 4; ++x) {
                    if (x * x + (y - 6) * (y - 6) / 3 > 20 && y > 3) continue;
                    int px = cx + x;
                    if (px < ox || px >= ox + kChip || cy + y >= oy + kChip) continue;
                    int tone = y < 2 ? kLight : x > 1 ? kDark : kMid;
                    img.Set(px, cy + y, Shade(kRoof, tone));
                }
        }
}

void PaintGate(IndexedImage& img, int ox, int oy) {
    PaintBrickWall(img, ox, oy);
    img.FillRect(ox + 7, oy + 10, 18, 22, Shade(kWood, kMid));
    img.FillEllipse(ox + 16, oy + 10, 9, 6, Shade(kWood, kMid));
    img.FillRect(ox + 5, oy + 30, 22, 2, pal::kGreyDark);
    // The planks run up into the arch, so they follow the ellipse, and the steel bands then cross
    // them.
    for (int x = ox + 10; x < ox + 24; x += 4) img.Line(x, oy + 6, x, oy + 30, Shade(kWood, kDark));
    img.FillRect(ox + 7, oy + 16, 18, 1, Shade(kSteel, kMid));
    img.FillRect(ox + 7, oy + 25, 18, 1, Shade(kSteel, kMid));
    img.Set(ox + 21, oy + 21, Shade(kGold, kLight));
}

void PaintPillar(IndexedImage& img, int ox, int oy) {
    PaintStoneFloor(img, ox, oy);
    img.FillEllipse(ox + 16, oy + 27, 10, 4, pal::kGreyDark);
    img.FillRect(ox + 9, oy + 4, 14, 23, Shade(kWhiteCloth, kMid));
    img.FillRect(ox + 9, oy + 4, 3, 23, Shade(kWhiteCloth, kLight));
    img.FillRect(ox + 19, oy + 4, 4, 23, Shade(kWhiteCloth, kDark));
    // Capital and base reach two pixels beyond the shaft on both sides and are drawn over its
    // ends.
    img.FillRect(ox + 7, oy + 2, 18, 3, Shade(kWhiteCloth, kLight));
    img.FillRect(ox + 7, oy + 25, 18, 3, Shade(kWhiteCloth, kDark));
    for (int x = ox + 13; x < ox + 19; x += 3)
        img.Line(x, oy + 5, x, oy + 24, Shade(kStone, kLight));
}

void PaintLava(IndexedImage& img, int ox, int oy) {
    const auto ramp = FamilyRamp(kFlame);
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // Stays within 0 and 1, because the product of sine and cosine lies between -1 and 1.
            // The inner sine bends the streaks sideways from row to row. At (0, 0) it gives 0.5,
            // at (3, 0) about 0.99.
            double heat =
                0.5 + 0.5 * std::sin(x * 0.45 + std::sin(y * 0.35) * 2.0) * std::cos(y * 0.3);
            img.Set(ox + x, oy + y, DitherRamp(ramp.data(), 3, heat, x, y));
        }
    for (auto [cx, cy] : {std::pair{8, 8}, {24, 14}, {12, 25}})
        img.FillEllipse(ox + cx, oy + cy, 4, 2, Shade(kRock, kDark));
}

using ChipPainter = std::function<void(IndexedImage&, int, int)>;

}  // namespace

IndexedImage PaintMapChips() {
    // The order must match the chip numbers in sheet_layout.h. A count above the 24 painters
    // listed would leave empty entries, and calling one throws std::bad_function_call.
    const ChipPainter painters[kMapChipCount] = {
        PaintGrass, PaintFlowers,    PaintBush,      PaintForest,     PaintDenseForest,
        PaintHill,  PaintMountain,   PaintCliff,     PaintWater,      PaintDeepWater,
        PaintShore, PaintSand,       PaintRoad,      PaintBridge,     PaintSwamp,
        PaintSnow,  PaintStoneFloor, PaintBrickWall, PaintBattlement, PaintWoodFloor,
        PaintRoof,  PaintGate,       PaintPillar,    PaintLava};
    // The row count is rounded up, so a partly filled last row still fits: 24 chips need (24 + 7)
    // / 8 = 3 rows.
    IndexedImage img(kChip * kPerRow, kChip * ((kMapChipCount + kPerRow - 1) / kPerRow),
                     pal::kClear);
    for (int i = 0; i < kMapChipCount; ++i) {
        // Each chip on a scratch picture of its own, so nothing it draws near
        // an edge spills into its neighbours.
        IndexedImage chip(kChip, kChip, pal::kClear);
        painters[i](chip, 0, 0);
        // Chip 10, for example, lands in column 2 of row 1, at (64, 32).
        img.Blit(chip, 0, 0, kChip, kChip, i % kPerRow * kChip, i / kPerRow * kChip, false);
    }
    return img;
}

}  // namespace sample
