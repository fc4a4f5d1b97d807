/*
 * Gives the shifts and masks by which pixel code splits and packs each format.
 */
#include "engine/draw/pixel_format.h"

ChannelTable ChannelsOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB565: return ChannelTable{11, 5, 0, 16, 31, 63, 31, 0};
        case PixelFormat::ARGB1555: return ChannelTable{10, 5, 0, 15, 31, 31, 31, 1};
        // The alpha mask is 0 although the shift is 24, so Alpha() reads 0.
        case PixelFormat::XRGB8888: return ChannelTable{16, 8, 0, 24, 255, 255, 255, 0};
        case PixelFormat::ARGB8888: return ChannelTable{16, 8, 0, 24, 255, 255, 255, 255};
        case PixelFormat::Index8: break;
    }
    return ChannelTable{};
}
