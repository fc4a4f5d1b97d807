/*
 * Reads bitmap files and converts them into textures with one transparent colour. ReadBitmapFile
 * passes the file's bytes to the decoder and returns nothing if a step fails. BitmapToTexture
 * picks the texel type and conversion for the format, and ConvertRows applies them to the part
 * that fits, reporting whether it met the key colour so that a picture without it can be marked
 * opaque.
 */
#include "engine/draw/bitmap_file.h"

#include <algorithm>

#include "platform/paths.h"

std::optional<platform::BmpImage> ReadBitmapFile(const std::string& gamePath) {
    if (gamePath.empty()) return std::nullopt;
    auto bytes = platform::ReadGameFile(gamePath);
    if (!bytes) return std::nullopt;
    return platform::DecodeBmp(*bytes);
}

namespace {

// T must have the size of one texel of tex, because rows are written through a T pointer. The
// caller has already cut width and height to fit both images.
template <class T, class Texel>
bool ConvertRows(const platform::BmpImage& bmp, Image& tex, uint32_t key, int32_t width, int32_t height,
                 Texel texel) {
    platform::BmpRgbRows rows(bmp);
    bool keyed = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* from = rows.Row(y);
        T* to = tex.Row<T>(y);
        for (int32_t x = 0; x < width; ++x) {
            // Compared before the channels are reduced, so a shade that merely reduces to the same
            // texel stays opaque.
            if (from[x] == key) {
                keyed = true;  // stays transparent black
                continue;
            }
            to[x] = static_cast<T>(texel(from[x]));
        }
    }
    return keyed;
}

}  // namespace

std::unique_ptr<Image> BitmapToTexture(const platform::BmpImage& bmp, PixelFormat format,
                                       uint32_t keyRgb, int32_t texWidth, int32_t texHeight) {
    auto tex = std::make_unique<Image>(texWidth, texHeight, format);
    // A bitmap larger than the texture loses its right and bottom parts.
    const int32_t width = std::min(bmp.width, tex->Width());
    const int32_t height = std::min(bmp.height, tex->Height());
    const uint32_t key = keyRgb & 0x00FFFFFFu;
    bool keyed;
    if (format == PixelFormat::ARGB1555) {
        const ChannelTable ch = ChannelsOf(format);
        uint32_t reduced[256];
        // One table serves all three channels and saves a division per channel and pixel: 255
        // gives 31, 9 gives 1 and 7 gives 0.
        for (uint32_t c = 0; c < 256; ++c) reduced[c] = ReduceTrunc(c, 31);
        keyed = ConvertRows<uint16_t>(bmp, *tex, key, width, height, [&](uint32_t rgb) {
            // Bit 15 is the alpha bit, so opaque black becomes 0x8000 and stays distinct from a
            // keyed texel, which is 0.
            return ch.Pack(reduced[(rgb >> 16) & 255], reduced[(rgb >> 8) & 255], reduced[rgb & 255]) | 0x8000u;
        });
    } else {
        auto opaque = [](uint32_t rgb) { return 0xFF000000u | rgb; };
        switch (tex->BytesPerPixel()) {
            case 1: keyed = ConvertRows<uint8_t>(bmp, *tex, key, width, height, opaque); break;
            case 2: keyed = ConvertRows<uint16_t>(bmp, *tex, key, width, height, opaque); break;
            default: keyed = ConvertRows<uint32_t>(bmp, *tex, key, width, height, opaque); break;
        }
    }
    // The loader knows every texel it keyed: without any, the bitmap's part of
    // the texture is wholly opaque.
    if (!keyed && (format == PixelFormat::ARGB1555 || format == PixelFormat::ARGB8888))
        tex->MarkOpaque(width, height);
    return tex;
}
