#pragma once
// The blitter of the "DirectDraw" path: colour fills and copies between
// Images of one format, as the blit calls of that interface do them.
//
// - Rectangles must lie inside their surfaces and must not be empty or
//   inverted; otherwise the call is refused (false) and nothing is drawn.
//   Callers clip first; what they leave out of bounds is refused whole.
// - A source colour key is one raw pixel value, compared on the colour bits
//   (the unused top byte of XRGB8888 is ignored). No key: everything copies.
// - Stretching is nearest: destination column j reads source column
//   sx + trunc(j x sw / dw), rows likewise.

#include <cstdint>
#include <optional>

#include "engine/draw/image.h"
#include "engine/util/rect.h"

bool DdColorFill(Image& dst, const Rect& rect, uint32_t raw);
bool DdBlt(Image& dst, const Rect& dstRect, const Image& src, const Rect& srcRect,
           const std::optional<uint32_t>& key);
bool DdBltFast(Image& dst, int32_t x, int32_t y, const Image& src, const Rect& srcRect,
               const std::optional<uint32_t>& key);
