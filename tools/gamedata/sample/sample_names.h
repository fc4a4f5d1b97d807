#pragma once
// Names the sample game's pictures and sounds are made for: the records
// written with them name the same files and the same title.

namespace sample {

// The words of the title picture (and the game's title in its records).
inline constexpr const char* kTitleWords = "THE EMBER CROWN";

// The battle backgrounds under bmp\back, as game paths in UTF-8.
inline constexpr const char* kBackDefault = "bmp\\back\\デフォルト.bmp";
inline constexpr const char* kBackGrass = "bmp\\back\\Back_Grass.bmp";
inline constexpr const char* kBackForest = "bmp\\back\\Back_Forest.bmp";
inline constexpr const char* kBackCastle = "bmp\\back\\Back_Castle.bmp";
inline constexpr const char* kBackMountain = "bmp\\back\\Back_Mountain.bmp";

}  // namespace sample
