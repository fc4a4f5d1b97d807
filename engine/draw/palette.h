#pragma once
// The transparent colour and the palettes.
//
// Both come from the palette bitmap ("bmp\\Palette.bmp"): its colour table is
// the palette in 8-bit modes, the 16 x 16 block of cells at pixel rows 8..23,
// columns 0..15 (cell (c, 8 + r) is entry 16 r + c) the palette in 16- and
// 32-bit modes, and its top-left pixel the transparent colour.
//
// Entry precision: PaletteTable entries hold 8-bit channels, except under
// 16-bit "DirectDraw" where they hold the display format's raw channel
// values (5 or 6 bits). PaletteToRGB8 gives the 8-bit colour in either case.
//
// Start-up order matters: the palette is loaded while the loader's key is
// still black, copied to DisplayPalette, and only then is the transparent
// colour set (which later loads use).

#include <array>
#include <cstdint>
#include <string>

#include "engine/draw/draw_types.h"

struct SurfaceData;

int DDSetTransmit(const std::string& file);
// "Direct3D" only; without its context nothing happens.
void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue);

bool DDLoadPaletteFromFile(std::array<PALETTEENTRY, 256>& palette, const std::string& file,
                           int32_t windowed);
void DDSetPalette_UnPal(std::array<PALETTEENTRY, 256>& palette, SurfaceData& sd);
uint16_t DDPalToRGB16(const PALETTEENTRY& entry);

// The "Direct3D" colour of a palette number: 0 is transparent black, numbers
// above 255 are reported and give colour 0.
uint32_t PalNumToRGB(uint32_t palNum);
// The "DirectDraw" pixel value of a palette number (numbers above 255 are
// reported and give 0, as under "Direct3D").
uint32_t PalNumToPixel(uint32_t palNum);
// The 8-bit channels of a palette entry under the current back end.
PALETTEENTRY PaletteToRGB8(const PALETTEENTRY& entry);
