/*
 * Builds the sample game's 256-entry colour table and works out where each colour family sits in
 * it. BuildPalette puts in the fixed entries, the families with their spent partners, the cycled
 * blocks and the window shades, and then nudges apart any colours that came out equal. FamilyBase
 * alone decides a family's position: BuildPalette fills the table through it, and painters look
 * shades up through it by way of Shade, so the two cannot disagree. SamplePalette builds the table
 * on first use and hands out the same one from then on.
 */
#include "tools/gamedata/sample/palette.h"

#include <algorithm>

namespace sample {
namespace {

// Only the three tones a sprite is painted with; their spent partners are computed in
// BuildPalette. A new family needs its row at the same position as in the enumeration, as too few
// rows would compile and leave the last families black.
struct FamilyColours {
    Rgb dark, mid, light;
};

// In the order of the Family enumeration.
constexpr FamilyColours kFamilies[kFamilyCount] = {
    {{176, 112, 80}, {232, 168, 128}, {252, 216, 184}},   // skin
    {{120, 72, 40}, {176, 120, 72}, {216, 164, 112}},     // tanned skin
    {{64, 36, 20}, {112, 68, 36}, {160, 104, 56}},        // brown hair
    {{156, 108, 24}, {216, 168, 48}, {248, 224, 120}},    // blond hair
    {{24, 24, 48}, {48, 48, 88}, {80, 84, 128}},          // dark hair
    {{112, 24, 16}, {176, 48, 24}, {224, 96, 48}},        // red hair
    {{24, 48, 136}, {40, 96, 208}, {104, 160, 248}},      // the party's blue
    {{120, 16, 24}, {200, 32, 40}, {248, 96, 88}},        // the enemy's red
    {{72, 80, 96}, {128, 140, 156}, {196, 208, 220}},     // steel
    {{140, 96, 8}, {208, 160, 24}, {252, 224, 96}},       // gold
    {{88, 52, 24}, {136, 84, 40}, {184, 124, 68}},        // leather
    {{24, 88, 40}, {48, 144, 64}, {112, 200, 104}},       // green cloth
    {{64, 24, 96}, {112, 48, 152}, {168, 104, 208}},      // purple cloth
    {{152, 152, 168}, {208, 208, 220}, {244, 244, 248}},  // white cloth
    {{96, 64, 32}, {148, 100, 52}, {192, 144, 88}},       // wood
    {{40, 104, 32}, {72, 152, 48}, {120, 192, 72}},       // grass
    {{12, 56, 24}, {24, 88, 36}, {48, 124, 52}},          // forest
    {{24, 80, 168}, {48, 120, 208}, {112, 176, 240}},     // water
    {{8, 32, 96}, {16, 52, 136}, {32, 80, 168}},          // deep water
    {{88, 88, 96}, {136, 136, 144}, {184, 184, 188}},     // stone
    {{184, 152, 88}, {216, 192, 128}, {240, 224, 168}},   // sand
    {{104, 72, 44}, {148, 108, 68}, {188, 148, 100}},     // dirt
    {{128, 40, 32}, {176, 64, 48}, {216, 104, 80}},       // roof tiles
    {{120, 168, 200}, {176, 216, 236}, {232, 248, 252}},  // ice and snow
    {{76, 64, 56}, {116, 100, 88}, {156, 140, 124}},      // rock
    {{176, 64, 8}, {232, 120, 24}, {252, 184, 72}},       // flame
    {{72, 112, 200}, {120, 160, 232}, {176, 208, 248}},   // sky
    {{168, 72, 112}, {224, 120, 160}, {248, 184, 208}},   // pink
};

// Blocks in the order of CycleBlock, each running from dark to light. Block 2, step 3 is {228,
// 204, 24} and goes to entry 192 + 2 * 8 + 3 = 211.
constexpr Rgb kCycles[pal::kCycleBlocks][pal::kCycleSize] = {
    {{88, 8, 0},
     {148, 20, 0},
     {200, 48, 4},
     {236, 92, 12},
     {252, 140, 28},
     {252, 192, 56},
     {252, 232, 120},
     {255, 252, 208}},
    {{8, 24, 96},
     {16, 56, 152},
     {32, 96, 200},
     {64, 140, 232},
     {104, 184, 248},
     {152, 216, 252},
     {200, 236, 255},
     {240, 252, 255}},
    {{72, 56, 0},
     {128, 104, 0},
     {184, 160, 8},
     {228, 204, 24},
     {248, 232, 64},
     {252, 244, 128},
     {255, 252, 184},
     {255, 255, 236}},
    {{0, 64, 32},
     {8, 112, 56},
     {24, 160, 80},
     {56, 200, 104},
     {104, 228, 136},
     {152, 244, 176},
     {200, 252, 216},
     {236, 255, 244}},
    {{104, 80, 24},
     {152, 124, 40},
     {200, 168, 64},
     {232, 204, 96},
     {248, 228, 140},
     {252, 240, 184},
     {254, 248, 224},
     {255, 255, 248}},
    {{24, 0, 40},
     {48, 8, 80},
     {80, 24, 120},
     {112, 40, 160},
     {144, 72, 192},
     {176, 112, 216},
     {208, 160, 236},
     {236, 208, 252}},
};

// Greyed and darkened, with a little blue: how a unit that has acted looks.
Rgb SpentColour(Rgb c) {
    // Brightness weighted by channel. Each channel keeps 35 percent of itself, takes 65 percent of
    // this grey, and is then cut to 60 percent before the tint. The enemy's mid red {200, 32, 40}
    // has a brightness of 83.28 and becomes {74, 41, 52}, fractions dropped.
    double lum = 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
    auto mix = [&](double v, double tint) {
        return static_cast<uint8_t>(std::min(255.0, (v * 0.35 + lum * 0.65) * 0.6 + tint));
    };
    return {mix(c.r, 0), mix(c.g, 2), mix(c.b, 12)};
}

void Put(Palette& p, int i, Rgb c) { p[static_cast<size_t>(i)] = c; }

Palette BuildPalette() {
    Palette p{};
    Put(p, pal::kKey, {255, 0, 255});
    Put(p, pal::kBlack, {0, 0, 0});
    Put(p, pal::kInk, {32, 24, 40});
    Put(p, pal::kGreyDark, {64, 60, 72});
    Put(p, pal::kGrey, {104, 100, 112});
    Put(p, pal::kGreyLight, {160, 156, 168});
    Put(p, pal::kPale, {224, 224, 232});
    Put(p, pal::kCream, {255, 248, 220});
    Put(p, pal::kDeepBrown, {48, 24, 12});
    Put(p, pal::kDeepGreen, {8, 36, 16});
    Put(p, pal::kClear, {8, 8, 24});
    Put(p, pal::kNightPurple, {40, 20, 64});
    Put(p, pal::kNightBlue, {16, 24, 56});
    Put(p, pal::kShine, {250, 250, 240});
    Put(p, pal::kHighlight, {248, 232, 112});
    Put(p, pal::kOrange, {255, 160, 0});
    Put(p, pal::kBrightGreen, {0, 208, 80});
    Put(p, pal::kAlarmRed, {232, 40, 40});
    Put(p, pal::kViolet, {120, 80, 200});
    Put(p, pal::kShadow, {20, 16, 28});
    Put(p, pal::kMidGrey, {132, 128, 140});
    Put(p, pal::kBorder, {216, 224, 248});
    Put(p, pal::kText, {255, 255, 255});
    Put(p, pal::kTextGrey, {136, 136, 152});
    // Six entries per family: skin starts at 7, so its tones take 7 to 9 and their spent partners
    // 10 to 12. The distance of 3 must match Spent() and the shift used for units that have acted.
    for (int f = 0; f < kFamilyCount; ++f) {
        const FamilyColours& c = kFamilies[f];
        int base = FamilyBase(static_cast<Family>(f));
        Rgb tones[3] = {c.dark, c.mid, c.light};
        for (int t = 0; t < 3; ++t) {
            Put(p, base + t, tones[t]);
            Put(p, base + 3 + t, SpentColour(tones[t]));
        }
    }
    for (int b = 0; b < pal::kCycleBlocks; ++b)
        for (int s = 0; s < pal::kCycleSize; ++s) Put(p, pal::Cycle(b, s), kCycles[b][s]);
    // A blue ramp from {12, 20, 64} at entry 240 to {57, 80, 169} at entry 255.
    for (int i = 0; i < pal::kWindowShades; ++i)
        Put(p, pal::kWindowFirst + i,
            {static_cast<uint8_t>(12 + i * 3), static_cast<uint8_t>(20 + i * 4),
             static_cast<uint8_t>(64 + i * 7)});
    // Two spent shades may come out alike; a step of blue keeps every colour
    // its own, so an index map finds the entry the painter meant.
    for (size_t i = 1; i < p.size(); ++i)
        while (std::find(p.begin(), p.begin() + static_cast<long>(i), p[i]) !=
               p.begin() + static_cast<long>(i))
            p[i].b = static_cast<uint8_t>(p[i].b + 1);
    // An entry was compared only with those before it, so the lower index kept its colour and the
    // higher one moved. Blue wraps from 255 to 0, but the search still ends, since fewer than 256
    // earlier entries cannot use up all its values. Entries put in after that loop could bring
    // duplicates back.
    return p;
}

}  // namespace

uint8_t FamilyBase(Family f) {
    // Five families below the fixed entry 43 (13..18 hold the clear colour
    // and its neighbours), the rest from 44 up to 181.
    static constexpr uint8_t kLow[5] = {7, 19, 25, 31, 37};
    int i = static_cast<int>(f);
    // Red hair, number 5, starts at 44 and pink, number 27, at 44 + 6 * 22 = 176, ending at 181.
    // One more family would run into kHighlight at 182.
    return i < 5 ? kLow[i] : static_cast<uint8_t>(44 + 6 * (i - 5));
}

std::array<uint8_t, 3> FamilyRamp(Family f) {
    return {Shade(f, kDark), Shade(f, kMid), Shade(f, kLight)};
}

const Palette& SamplePalette() {
    // A function-local static is initialised once, even when threads call at the same time, so
    // callers may hold on to the reference.
    static const Palette palette = BuildPalette();
    return palette;
}

}  // namespace sample
