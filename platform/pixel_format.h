#pragma once
// The pixel formats of the program's software surfaces and of the frames it
// hands to the display, with the one set of raw-pixel helpers that every
// drawing routine and the display share.
//
// Rules (kept exact because pixel tests compare whole frames):
// - Fetch (raw pixel -> 8-bit channels) replicates the top bits into the low
//   ones: 5 -> 8 bits is (c << 3) | (c >> 2), 6 -> 8 bits is (c << 2) | (c >> 4).
//   Formats without alpha fetch as opaque (255); the 1-bit alpha of ARGB1555
//   fetches as 0 or 255.
// - Rounded store (8-bit channels -> raw pixel) is (c * max + 127) / 255 per
//   channel; the 1-bit alpha is set when the 8-bit alpha is 128 or more.
//   This is how the quad rasteriser writes blended and cleared pixels.
// - Index8 pixels have no colour of their own: they are shown through the
//   device palette.

#include <cstdint>

namespace platform {

enum class PixelFormat : uint8_t { Index8, RGB565, ARGB1555, XRGB8888, ARGB8888 };

constexpr int BytesPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::Index8: return 1;
        case PixelFormat::RGB565:
        case PixelFormat::ARGB1555: return 2;
        case PixelFormat::XRGB8888:
        case PixelFormat::ARGB8888: return 4;
    }
    return 1;
}

constexpr int BitsPerPixel(PixelFormat f) { return BytesPerPixel(f) * 8; }

const char* PixelFormatName(PixelFormat f);

constexpr uint32_t Expand5(uint32_t c) { return ((c & 31u) << 3) | ((c & 31u) >> 2); }
constexpr uint32_t Expand6(uint32_t c) { return ((c & 63u) << 2) | ((c & 63u) >> 4); }
// (c * max + 127) / 255 for an 8-bit channel c.
constexpr uint32_t ReduceRound(uint32_t c8, uint32_t max) { return (c8 * max + 127u) / 255u; }

constexpr uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }
constexpr uint32_t RedOf(uint32_t argb) { return (argb >> 16) & 0xFFu; }
constexpr uint32_t GreenOf(uint32_t argb) { return (argb >> 8) & 0xFFu; }
constexpr uint32_t BlueOf(uint32_t argb) { return argb & 0xFFu; }

// ARGB8888 of a raw pixel by the fetch rule. Index8 has no colour: it gives
// the index in the blue channel with alpha 255 (callers look it up).
constexpr uint32_t FetchArgb(PixelFormat f, uint32_t raw) {
    switch (f) {
        case PixelFormat::Index8: return 0xFF000000u | (raw & 0xFFu);
        case PixelFormat::RGB565:
            return MakeArgb(255, Expand5(raw >> 11), Expand6(raw >> 5), Expand5(raw));
        case PixelFormat::ARGB1555:
            return MakeArgb((raw & 0x8000u) ? 255u : 0u, Expand5(raw >> 10), Expand5(raw >> 5),
                            Expand5(raw));
        case PixelFormat::XRGB8888: return raw | 0xFF000000u;
        case PixelFormat::ARGB8888: return raw;
    }
    return 0;
}

// The raw pixel of an ARGB8888 colour by the rounded-store rule. XRGB8888
// keeps the alpha byte as given (it is never shown). Index8 takes the blue
// channel as the index.
constexpr uint32_t StoreRounded(PixelFormat f, uint32_t argb) {
    switch (f) {
        case PixelFormat::Index8: return argb & 0xFFu;
        case PixelFormat::RGB565:
            return (ReduceRound(RedOf(argb), 31) << 11) | (ReduceRound(GreenOf(argb), 63) << 5) |
                   ReduceRound(BlueOf(argb), 31);
        case PixelFormat::ARGB1555:
            return (AlphaOf(argb) >= 128 ? 0x8000u : 0u) | (ReduceRound(RedOf(argb), 31) << 10) |
                   (ReduceRound(GreenOf(argb), 31) << 5) | ReduceRound(BlueOf(argb), 31);
        case PixelFormat::XRGB8888:
        case PixelFormat::ARGB8888: return argb;
    }
    return 0;
}

}  // namespace platform
