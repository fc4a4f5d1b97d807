/*
 * Maps a pixel format to a static string that callers must not free, or to an empty one outside
 * the enum.
 */
#include "platform/pixel_format.h"

namespace platform {

const char* PixelFormatName(PixelFormat f) {
    switch (f) {
        case PixelFormat::Index8: return "P8";
        case PixelFormat::RGB565: return "R5G6B5";
        case PixelFormat::ARGB1555: return "A1R5G5B5";
        case PixelFormat::XRGB8888: return "X8R8G8B8";
        case PixelFormat::ARGB8888: return "A8R8G8B8";
    }
    return "";
}

}  // namespace platform
