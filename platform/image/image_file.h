#pragma once
// PNG and JPEG pictures (libpng, libjpeg), and PNG writing for test output.
// The same size caps as the BMP reader apply.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB per pixel, rows top-down
};

std::optional<RgbaImage> DecodePng(std::span<const uint8_t> file, std::string* error = nullptr);
std::optional<RgbaImage> DecodeJpeg(std::span<const uint8_t> file, std::string* error = nullptr);

// A JPEG file of 0x00RRGGBB pixels (quality 1..100); used to make test input.
std::optional<std::vector<uint8_t>> EncodeJpeg(int32_t width, int32_t height,
                                               std::span<const uint32_t> rgb, int quality);

// A PNG file of 0xAARRGGBB pixels; without alpha every pixel is written opaque.
std::optional<std::vector<uint8_t>> EncodePng(int32_t width, int32_t height,
                                              std::span<const uint32_t> argb, bool withAlpha);

}  // namespace platform
