#pragma once
// The fixed layout of the stage screen: its surfaces, the anchor points of
// its windows, the pictures of the accessory sheet and the map view.

#include <array>
#include <cstdint>

namespace stage_layout {

struct Point {
    int32_t x;
    int32_t y;
};

// x 10000 centres a window horizontally.
inline constexpr int32_t kCentred = 10000;

inline constexpr Point kPrepMenu{32, 192};
inline constexpr Point kPartyGrid{208, 192};
inline constexpr Point kMoney{16, 460};
inline constexpr Point kUnitMenu{208, 224};
inline constexpr Point kMapMenu{264, 192};
inline constexpr Point kConditions{72, 72};
inline constexpr Point kStatus{16, 16};
inline constexpr Point kSkillList{216, 216};
inline constexpr Point kHealItems{216, 216};
inline constexpr Point kBagItems{216, 48};
inline constexpr Point kLandInfo{kCentred, 440};

// The two-row choices ("do it" / "やっぱりやめる") under a centred frame.
inline constexpr int32_t kChoiceY = 224;
inline constexpr Point kStartChoice{248, 224};
inline constexpr Point kChoice{256, 224};

// The map view: 20 x 15 cells of 32 pixels; the map cursor stands on view
// cell (9, 7).
inline constexpr int32_t kCell = 32;
inline constexpr int32_t kViewColumns = 20;
inline constexpr int32_t kViewRows = 15;
inline constexpr int32_t kCursorColumn = 9;
inline constexpr int32_t kCursorRow = 7;
inline constexpr Point kCursorPixel{kCursorColumn * kCell, kCursorRow * kCell};

// Accessory sheet pictures.
inline constexpr Point kHand{64, 0};
inline constexpr Point kInactiveHand{80, 0};
inline constexpr Point kMapCursorFrame{0, 32};
inline constexpr Point kPickFrame{32, 32};
inline constexpr Point kOverlay{0, 64};  // the second blink picture is 32 to the right

// The stage's surfaces: Window, Symbol, Accessory, Character, MapChip,
// MapChara, Event, Word.
enum Surface : int32_t {
    SURF_WINDOW = 2,
    SURF_SYMBOL = 5,
    SURF_ACCESSORY = 6,
    SURF_CHARACTER = 7,
    SURF_MAPCHIP = 12,
    SURF_MAPCHARA = 13,
    SURF_EVENT = 15,
    SURF_WORD = 20,
};

inline constexpr int32_t kFrameBorder = 1;
inline constexpr int32_t kFrameColour = 189;
inline constexpr int32_t kFillColour = 16;

}  // namespace stage_layout

inline constexpr std::array<int32_t, 8> kStageSurfaces = {2, 5, 6, 7, 12, 13, 15, 20};
