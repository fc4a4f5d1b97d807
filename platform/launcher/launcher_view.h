#pragma once
// The launcher's picture: where its controls lie and how they look, drawn
// in software with the game's Japanese face so that the same state always
// gives the same pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/launcher/launcher_logic.h"

namespace platform {
class GlyphRaster;
}

namespace platform::launcher {

constexpr int32_t kWidth = 333;  // the client area
constexpr int32_t kHeight = 280;
constexpr int32_t kTextPixels = 12;  // a 9-point face at 96 dots per inch

// Colours (0x00RRGGBB).
constexpr uint32_t kFace = 0xF0F0F0;      // the dialog's background
constexpr uint32_t kInk = 0x000000;       // text, marks, the focus dots
constexpr uint32_t kField = 0xFFFFFF;     // inside radio buttons and the check box
constexpr uint32_t kEdge = 0x333333;      // their outline
constexpr uint32_t kFrame = 0xA0A0A0;     // the group box
constexpr uint32_t kButton = 0xE1E1E1;    // a push button's face
constexpr uint32_t kButtonEdge = 0xADADAD;
constexpr uint32_t kDefaultEdge = 0x0078D7;  // the default button's outline

struct Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Contains(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    int32_t CentreX() const { return x + w / 2; }
    int32_t CentreY() const { return y + h / 2; }
};

// The part of the window that takes a control's clicks.
Rect ControlRect(Control control);
// The mark of a radio button (its circle's box) or of the check box.
Rect MarkRect(Control control);
// The control at a point of the client area; Control::Count for none.
Control ControlAt(int32_t x, int32_t y);

struct Picture {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * size_t(kHeight), kFace);
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(kWidth) + size_t(x)]; }
};

// The whole dialog as the state shows it.
void Draw(const State& state, GlyphRaster& font, Picture& out);

}  // namespace platform::launcher
