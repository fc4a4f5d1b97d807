#pragma once
// Letters for the sample game's pictures (title, menu words, stage clear,
// numbers, the frame-rate font), drawn from a 5 x 7 shape per character.
// Large letters are smoothed by three passes of the 2x edge-preserving
// scaler before they are sampled at the wanted size, so diagonals stay
// clean at any scale.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/gamedata/sample/indexed_image.h"

namespace sample {

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;

// Whether cell (col, row) of the character's shape is ink; false outside
// the printable ASCII range.
bool GlyphInk(char c, int col, int row);

struct TextStyle {
    double scaleX = 1.0;  // pixels per shape cell
    double scaleY = 1.0;
    int spacing = 1;            // pixels between letters, beyond the outline
    std::vector<uint8_t> fill;  // colours from the top of a letter to its foot
    uint8_t outline = 0;        // 0: none
    int outlineWidth = 1;
    uint8_t shadow = 0;    // 0: none
    int shadowOffset = 2;  // down and right
};

// Width and height in pixels of the text in the style (one line).
int TextWidth(std::string_view text, const TextStyle& style);
int TextHeight(const TextStyle& style);

// Draws one line with its top-left (the outline included) at (x, y).
void DrawText(IndexedImage& image, int x, int y, std::string_view text, const TextStyle& style);

// Draws one line centred on cx.
void DrawTextCentred(IndexedImage& image, int cx, int y, std::string_view text,
                     const TextStyle& style);

// Unscaled 5 x 7 letters, 6 pixels apart, in one colour.
void DrawPlainText(IndexedImage& image, int x, int y, std::string_view text, uint8_t colour);

}  // namespace sample
