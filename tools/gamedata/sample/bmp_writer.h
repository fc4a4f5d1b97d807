#pragma once
// 8-bit Windows bitmaps: file header, 40-byte info header, a 256-entry colour
// table and bottom-up rows padded to four bytes, as the game's tools write
// them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/gamedata/sample/indexed_image.h"
#include "tools/gamedata/sample/palette.h"

namespace sample {

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image, const Palette& palette);

}  // namespace sample
