// WorldMapChip.bmp: the world map's 32 x 32 terrain chips, 5 per row
// (sheet_layout.h names them), drawn small so the map reads as a country.

#include <cmath>
#include <functional>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// Builds the terrain sheet from one painter per chip, run on a 32 x 32 image of its own. A painter
// first covers the whole chip with Ground or Sea, which also removes the initial colour, and may
// then lay features over it, so the order inside a painter is the order of depth. PaintWorldChips
// copies the results into a grid; a chip's number is its painter's place in the table there.
constexpr int kChip = 32;
constexpr int kPerRow = 5;

void Ground(IndexedImage& img, Family f, uint32_t seed) {
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // Of the values 0 to 99, 0 to 7 turn dark and 8 to 15 light, about 8 in 100 each. The
            // callers pass different seeds so that the chips differ in grain.
            uint32_t r = PixelHash(x, y, seed) % 100;
            img.Set(x, y, Shade(f, r < 8 ? kDark : r < 16 ? kLight : kMid));
        }
}

void Sea(IndexedImage& img, Family f, uint32_t seed) {
    img.FillRect(0, 0, kChip, kChip, Shade(f, kMid));
    for (int y = 2; y < kChip; y += 6)
        for (int x = 0; x < kChip; ++x) {
            // Waves repeat every 12 columns and are three pixels long with the middle one raised:
            // seed 0 and y = 2 give (6, 2), (7, 1), (8, 2). The next line is 6 lower and so shifts
            // by 18, one and a half periods, which staggers the waves.
            int phase = (x + y * 3 + static_cast<int>(seed)) % 12;
            if (phase < 3) img.Set(x, y + (phase == 1 ? -1 : 0), Shade(f, kLight));
        }
}

void Pine(IndexedImage& img, int x, int y, Family leaves) {
    img.FillPolygon({{x - 4, y + 4}, {x, y - 5}, {x + 4, y + 4}}, Shade(leaves, kMid));
    img.FillPolygon({{x, y - 5}, {x + 4, y + 4}, {x + 1, y + 4}}, Shade(leaves, kDark));
    img.Set(x, y + 5, Shade(kWood, kDark));
}

void Peak(IndexedImage& img, int x, int base, int h) {
    img.FillPolygon({{x - h, base}, {x, base - h}, {x + h, base}}, Shade(kRock, kMid));
    img.FillPolygon({{x, base - h}, {x + h, base}, {x + 1, base}}, Shade(kRock, kDark));
    // The snow is painted last, over both the lit and the dark side. For h = 10 it reaches 3 to
    // each side at 6 above base, where the slope is 4 wide, so it stays inside the rock.
    img.FillPolygon({{x - h / 3, base - h * 2 / 3}, {x, base - h}, {x + h / 3, base - h * 2 / 3}},
                    Shade(kIce, kLight));
}

void PaintSea(IndexedImage& img) { Sea(img, kDeepWater, 0); }
void PaintPlains(IndexedImage& img) { Ground(img, kGrass, 201); }
void PaintForest(IndexedImage& img) {
    Ground(img, kGrass, 202);
    for (auto [x, y] :
         {std::pair{7, 7}, {18, 5}, {27, 10}, {11, 18}, {23, 20}, {6, 27}, {17, 28}, {28, 27}})
        Pine(img, x, y, kForest);
}
void PaintMountains(IndexedImage& img) {
    Ground(img, kGrass, 203);
    Peak(img, 11, 24, 10);
    Peak(img, 22, 30, 12);
}
void PaintDesert(IndexedImage& img) {
    Ground(img, kSand, 204);
    for (int k = 0; k < 3; ++k)
        for (int x = 0; x < kChip; ++x) {
            // The sine moves a crest by at most 2 rows, so the three stay apart, in rows 4 to 8,
            // 14 to 18 and 24 to 28.
            int y = 6 + k * 10 + static_cast<int>(std::lround(2 * std::sin((x + k * 7) * 0.3)));
            img.Set(x, y, Shade(kSand, kDark));
            img.Set(x, y - 1, Shade(kSand, kLight));
        }
}
void PaintRoad(IndexedImage& img) {
    Ground(img, kGrass, 205);
    // The strips are 6 wide with 13 left on either side, so roads meet at the edges of
    // neighbouring road chips.
    img.FillRect(0, 13, kChip, 6, Shade(kDirt, kMid));
    img.FillRect(13, 0, 6, kChip, Shade(kDirt, kMid));
    img.FillRect(0, 13, kChip, 1, Shade(kDirt, kDark));
    img.FillRect(13, 0, 1, kChip, Shade(kDirt, kDark));
}
void PaintBridge(IndexedImage& img) {
    Sea(img, kWater, 3);
    img.FillRect(0, 11, kChip, 10, Shade(kWood, kMid));
    for (int x = 0; x < kChip; x += 4) img.FillRect(x, 11, 1, 10, Shade(kWood, kDark));
    img.FillRect(0, 10, kChip, 1, Shade(kWood, kLight));
    img.FillRect(0, 21, kChip, 1, Shade(kWood, kDark));
}
void PaintHills(IndexedImage& img) {
    Ground(img, kGrass, 206);
    for (auto [cx, cy] : {std::pair{10, 14}, {22, 23}}) {
        img.FillEllipse(cx, cy, 8, 5, Shade(kGrass, kMid));
        img.FillEllipse(cx - 2, cy - 2, 4, 2, Shade(kGrass, kLight));
        img.Line(cx - 7, cy + 4, cx + 7, cy + 4, Shade(kForest, kMid));
    }
}
void PaintSnow(IndexedImage& img) {
    Ground(img, kIce, 207);
    Pine(img, 9, 12, kForest);
    Pine(img, 22, 22, kForest);
    // Snow on the tree tips, which Pine puts 5 above its y: 12 - 5 = 7 and 22 - 5 = 17.
    img.Set(9, 7, pal::kText);
    img.Set(22, 17, pal::kText);
}
void PaintSwamp(IndexedImage& img) {
    Ground(img, kForest, 208);
    img.FillEllipse(10, 11, 6, 3, Shade(kDirt, kDark));
    img.FillEllipse(21, 22, 7, 3, Shade(kDirt, kDark));
    img.Line(26, 10, 26, 5, Shade(kGrass, kLight));
    img.Line(5, 25, 5, 20, Shade(kGrass, kLight));
}
void PaintCoast(IndexedImage& img) {
    Sea(img, kWater, 5);
    for (int y = 0; y < kChip; ++y)
        for (int x = 0; x < kChip; ++x) {
            // The shore swings between columns 13 and 19; y = 4 gives 16 + 3 = 19. Columns beyond
            // it keep the sea painted before.
            int edge = 16 + static_cast<int>(std::lround(3 * std::sin(y * 0.4)));
            if (x < edge)
                img.Set(x, y, Shade(kSand, PixelHash(x, y, 209) % 9 == 0 ? kDark : kMid));
            else if (x == edge)
                img.Set(x, y, pal::kShine);
        }
}
void PaintRiver(IndexedImage& img) {
    Ground(img, kGrass, 210);
    for (int y = 0; y < kChip; ++y) {
        int c = 16 + static_cast<int>(std::lround(3 * std::sin(y * 0.2)));
        img.FillRect(c - 5, y, 10, 1, Shade(kWater, kMid));
        // The banks replace the outer two of the ten water pixels, leaving eight.
        img.Set(c - 5, y, Shade(kSand, kMid));
        img.Set(c + 4, y, Shade(kSand, kMid));
        if (y % 6 == 2) img.Set(c - 1, y, Shade(kWater, kLight));
    }
}
void PaintWasteland(IndexedImage& img) {
    Ground(img, kDirt, 211);
    img.Line(4, 6, 12, 14, Shade(kDirt, kDark));
    img.Line(12, 14, 10, 22, Shade(kDirt, kDark));
    img.Line(20, 4, 26, 12, Shade(kDirt, kDark));
    img.FillEllipse(22, 24, 3, 2, Shade(kRock, kMid));
    img.FillEllipse(7, 27, 2, 1, Shade(kRock, kMid));
}
void PaintVolcano(IndexedImage& img) {
    Ground(img, kRock, 212);
    img.FillPolygon({{2, 31}, {12, 8}, {20, 8}, {30, 31}}, Shade(kRock, kDark));
    img.FillPolygon({{12, 8}, {20, 8}, {18, 13}, {14, 13}}, Shade(kFlame, kLight));
    img.Line(15, 13, 12, 24, Shade(kFlame, kMid));
    img.FillEllipse(16, 4, 4, 2, pal::kGrey);
}
void PaintShallows(IndexedImage& img) { Sea(img, kWater, 7); }

using WorldPainter = std::function<void(IndexedImage&)>;

}  // namespace

IndexedImage PaintWorldChips() {
    const WorldPainter painters[kWorldChipCount] = {
        PaintSea,   PaintPlains, PaintForest,    PaintMountains, PaintDesert,
        PaintRoad,  PaintBridge, PaintHills,     PaintSnow,      PaintSwamp,
        PaintCoast, PaintRiver,  PaintWasteland, PaintVolcano,   PaintShallows};
    // Adding kPerRow - 1 rounds the row count up: 15 chips need (15 + 4) / 5 = 3 rows, 16 would
    // need 4.
    IndexedImage img(kChip * kPerRow, kChip * ((kWorldChipCount + kPerRow - 1) / kPerRow),
                     pal::kKey);
    for (int i = 0; i < kWorldChipCount; ++i) {
        IndexedImage chip(kChip, kChip, pal::kClear);
        painters[i](chip);
        img.Blit(chip, 0, 0, kChip, kChip, i % kPerRow * kChip, i / kPerRow * kChip, false);
    }
    return img;
}

}  // namespace sample
