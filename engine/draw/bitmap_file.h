#pragma once
// Bitmap files of the game: read through the path resolver and turned into
// textures the way the texture loader of the "Direct3D" path does it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/draw/image.h"
#include "platform/image/bmp.h"

// The bitmap at a game path ("bmp\\..."), or nothing when it cannot be found,
// read or decoded.
std::optional<platform::BmpImage> ReadBitmapFile(const std::string& gamePath);

// A texture of texWidth x texHeight in format (ARGB1555 or ARGB8888) holding
// the bitmap at its top-left corner: a pixel whose RGB equals keyRgb
// (0x00RRGGBB) exactly becomes 0 (transparent black), every other pixel
// becomes opaque with its channels reduced by c x mask / 255 (truncated). The
// padding beyond the bitmap is 0. A texture without keyed texels knows that
// the bitmap's part of it is opaque (Image::KnownOpaque).
std::unique_ptr<Image> BitmapToTexture(const platform::BmpImage& bmp, PixelFormat format,
                                       uint32_t keyRgb, int32_t texWidth, int32_t texHeight);
