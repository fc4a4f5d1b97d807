#include "engine/draw/bitmap_file.h"

#include "platform/paths.h"

std::optional<platform::BmpImage> ReadBitmapFile(const std::string& gamePath) {
    if (gamePath.empty()) return std::nullopt;
    auto bytes = platform::ReadGameFile(gamePath);
    if (!bytes) return std::nullopt;
    return platform::DecodeBmp(*bytes);
}

std::unique_ptr<Image> BitmapToTexture(const platform::BmpImage& bmp, PixelFormat format,
                                       uint32_t keyRgb, int32_t texWidth, int32_t texHeight) {
    auto tex = std::make_unique<Image>(texWidth, texHeight, format);
    const ChannelTable ch = ChannelsOf(format);
    for (int32_t y = 0; y < bmp.height && y < texHeight; ++y) {
        for (int32_t x = 0; x < bmp.width && x < texWidth; ++x) {
            const uint32_t rgb = bmp.RgbAt(x, y);
            if (rgb == (keyRgb & 0x00FFFFFFu)) continue;  // stays transparent black
            const uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
            uint32_t texel;
            if (format == PixelFormat::ARGB1555)
                texel = ch.Pack(ReduceTrunc(r, 31), ReduceTrunc(g, 31), ReduceTrunc(b, 31)) | 0x8000u;
            else
                texel = 0xFF000000u | rgb;
            tex->Set(x, y, texel);
        }
    }
    return tex;
}
