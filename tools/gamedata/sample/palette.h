#pragma once
// The sample game's 256 colours: the colour table of Palette.bmp and of
// every sheet. The player names colours by number, so the layout is fixed:
//   0          the transparent colour (top-left pixel of Palette.bmp)
//   16         the clear colour of the stage and world map
//   189        window borders; 190 and 191 the two text colours
//   192..239   six blocks of eight colours that the battle cycles
//   7..181     (but 43) shifted by +3 in the second copy of the map
//              characters: each colour family there takes six entries, three
//              shades a sprite uses and, three places up, their greyed and
//              darkened partners, so units that have acted look spent.
// All 256 colours differ: the palette-index maps take the first match.

#include <array>
#include <cstdint>

namespace sample {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

const Palette& SamplePalette();

namespace pal {
constexpr uint8_t kKey = 0;
constexpr uint8_t kBlack = 1;
constexpr uint8_t kInk = 2;  // outlines of sprites and letters
constexpr uint8_t kGreyDark = 3;
constexpr uint8_t kGrey = 4;
constexpr uint8_t kGreyLight = 5;
constexpr uint8_t kPale = 6;
constexpr uint8_t kCream = 13;
constexpr uint8_t kDeepBrown = 14;
constexpr uint8_t kDeepGreen = 15;
constexpr uint8_t kClear = 16;
constexpr uint8_t kNightPurple = 17;
constexpr uint8_t kNightBlue = 18;
constexpr uint8_t kShine = 43;  // left alone by the +3 shift: eyes keep their glint
constexpr uint8_t kHighlight = 182;
constexpr uint8_t kOrange = 183;
constexpr uint8_t kBrightGreen = 184;
constexpr uint8_t kAlarmRed = 185;
constexpr uint8_t kViolet = 186;
constexpr uint8_t kShadow = 187;
constexpr uint8_t kMidGrey = 188;
constexpr uint8_t kBorder = 189;
constexpr uint8_t kText = 190;
constexpr uint8_t kTextGrey = 191;
constexpr uint8_t kCycleFirst = 192;
constexpr int kCycleBlocks = 6;
constexpr int kCycleSize = 8;
constexpr uint8_t kWindowFirst = 240;
constexpr int kWindowShades = 16;

// The cycled blocks, by what the effect sheet paints with them.
enum CycleBlock { kFire, kFrost, kThunder, kHeal, kHoly, kDark };
constexpr uint8_t Cycle(int block, int step) {
    return static_cast<uint8_t>(kCycleFirst + block * kCycleSize + step);
}
}  // namespace pal

// The colour families of the shifted range; each has a dark, a mid and a
// light shade.
enum Family {
    kSkin,
    kSkinTan,
    kHairBrown,
    kHairBlond,
    kHairDark,
    kHairRed,
    kTeamBlue,
    kTeamRed,
    kSteel,
    kGold,
    kLeather,
    kGreenCloth,
    kPurple,
    kWhiteCloth,
    kWood,
    kGrass,
    kForest,
    kWater,
    kDeepWater,
    kStone,
    kSand,
    kDirt,
    kRoof,
    kIce,
    kRock,
    kFlame,
    kSky,
    kPink,
    kFamilyCount
};
constexpr int kDark = 0, kMid = 1, kLight = 2;

// The first of the family's six entries.
uint8_t FamilyBase(Family f);
// The palette index of a shade (kDark, kMid, kLight).
inline uint8_t Shade(Family f, int tone) { return static_cast<uint8_t>(FamilyBase(f) + tone); }
// Its spent partner three entries up.
inline uint8_t Spent(Family f, int tone) { return static_cast<uint8_t>(FamilyBase(f) + 3 + tone); }
// Dark, mid, light as a ramp for DitherRamp.
std::array<uint8_t, 3> FamilyRamp(Family f);

}  // namespace sample
