#pragma once
// Small value types shared by the drawing layer's records.

#include <cstdint>

// One palette entry: 8-bit channels (raw 5/6-bit channel values under
// 16-bit DirectDraw, see palette.h) and the entry's flags.
struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

// Palette entry flags. They have no meaning without a system palette: they
// are stored and ignored when the palette is shown.
constexpr uint8_t PC_RESERVED = 0x01;
constexpr uint8_t PC_EXPLICIT = 0x02;

struct RGBTRIPLE {
    uint8_t rgbtBlue = 0;
    uint8_t rgbtGreen = 0;
    uint8_t rgbtRed = 0;
    friend bool operator==(const RGBTRIPLE&, const RGBTRIPLE&) = default;
};

// Where a "Direct3D" texture lives. The kinds behave differently: a blank
// surface of type VIDEO_RT is a render target (drawn into by blended quads),
// a SYSTEM one is drawn into and copied from by the software copy.
using DTMEMORYTYPE = int32_t;
constexpr DTMEMORYTYPE DTMEMORYTYPE_VIDEO_RT = 0;
constexpr DTMEMORYTYPE DTMEMORYTYPE_SYSTEM = 1;
constexpr DTMEMORYTYPE DTMEMORYTYPE_VIDEO_NORT = 2;  // not offered; treated as VIDEO_RT

// Result codes of texture creation that the layer reports as numbers.
constexpr int32_t kResultInvalidCall = static_cast<int32_t>(0x8876086Cu);
constexpr int32_t kResultOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
