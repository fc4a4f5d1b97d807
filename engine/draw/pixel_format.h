#pragma once
// The drawing layer's view of pixel formats: the raw-pixel helpers of
// platform/pixel_format.h (shared with the display) plus the colour-channel
// tables that the layer's pixel routines read.
//
// Two conversions from 8-bit channels occur and are kept apart on purpose:
// - ReduceTrunc, c x mask / 255 truncated: every routine that builds pixels
//   by hand (bitmap loading and copying, fills into textures, recolouring);
// - platform::ReduceRound, (c x mask + 127) / 255: the quad rasteriser's
//   blended and cleared pixels.
// and two back to 8 bits:
// - WidenTrunc, c x 255 / mask truncated: where palette entries are read back
//   from 16-bit pixels;
// - bit replication (platform::FetchArgb): texel fetch and the display.

#include <cstdint>

#include "platform/pixel_format.h"

using platform::PixelFormat;

// Shifts and masks of the red, green, blue and alpha channels. A channel value
// is (pixel >> shift) AND mask; a pixel is the OR of (value AND mask) << shift.
struct ChannelTable {
    int32_t nRedShift = 0;
    int32_t nGreenShift = 0;
    int32_t nBlueShift = 0;
    int32_t nAlphaShift = 0;
    int32_t nRedMask = 0;
    int32_t nGreenMask = 0;
    int32_t nBlueMask = 0;
    int32_t nAlphaMask = 0;

    uint32_t Red(uint32_t pixel) const { return (pixel >> nRedShift) & uint32_t(nRedMask); }
    uint32_t Green(uint32_t pixel) const { return (pixel >> nGreenShift) & uint32_t(nGreenMask); }
    uint32_t Blue(uint32_t pixel) const { return (pixel >> nBlueShift) & uint32_t(nBlueMask); }
    uint32_t Alpha(uint32_t pixel) const { return (pixel >> nAlphaShift) & uint32_t(nAlphaMask); }
    // The pixel of raw channel values (each masked, no scaling).
    uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
        return ((r & uint32_t(nRedMask)) << nRedShift) | ((g & uint32_t(nGreenMask)) << nGreenShift) |
               ((b & uint32_t(nBlueMask)) << nBlueShift);
    }
    friend bool operator==(const ChannelTable&, const ChannelTable&) = default;
};

// The table of a format (Index8 has none: all zero).
ChannelTable ChannelsOf(PixelFormat format);

constexpr uint32_t ReduceTrunc(uint32_t c8, uint32_t mask) { return c8 * mask / 255u; }
constexpr uint32_t WidenTrunc(uint32_t c, uint32_t mask) { return mask ? c * 255u / mask : 0u; }
