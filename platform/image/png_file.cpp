/*
 * Reads and writes PNG bytes in memory through libpng's simplified png_image interface, with
 * pixels as 0xAARRGGBB words in both directions. Decoding reads the header, checks the size, then
 * asks for the pixels; encoding measures the output first and then writes it. Failures come back
 * as an empty optional.
 */
#include <png.h>

#include <cstring>

#include "platform/image/bmp.h"
#include "platform/image/image_file.h"

namespace platform {

std::optional<RgbaImage> DecodePng(std::span<const uint8_t> file, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
        if (error) *error = png.message;
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || png.width > static_cast<uint32_t>(kMaxBmpSide) ||
        png.height > static_cast<uint32_t>(kMaxBmpSide) ||
        int64_t{png.width} * png.height > kMaxBmpPixels) {
        png_image_free(&png);
        if (error) *error = "picture too large";
        return std::nullopt;
    }
    // Set between the two read calls: it replaces the file's own format, so libpng converts grey,
    // palette and RGB files to the four bytes per pixel that argb is sized for.
    png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    RgbaImage image;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.argb.resize(size_t{png.width} * png.height);
    if (!png_image_finish_read(&png, nullptr, image.argb.data(), 0, nullptr)) {
        if (error) *error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

std::optional<std::vector<uint8_t>> EncodePng(int32_t width, int32_t height,
                                              std::span<const uint32_t> argb, bool withAlpha) {
    if (width <= 0 || height <= 0 || argb.size() < size_t(width) * size_t(height)) return std::nullopt;
    std::vector<uint32_t> pixels(argb.begin(), argb.begin() + size_t(width) * size_t(height));
    // Works on the copy, as the caller's pixels are const: 0x00123456 becomes 0xFF123456.
    if (!withAlpha)
        for (uint32_t& p : pixels) p |= 0xFF000000u;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the needed byte count in size; the second call does
    // the writing.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return std::nullopt;
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr))
        return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace platform
