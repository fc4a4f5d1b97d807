#pragma once
// The surfaces of the world map scene.

#include <array>
#include <cstdint>

constexpr int32_t SURF_WINDOW = 2;
constexpr int32_t SURF_ACCESSORY = 6;
constexpr int32_t SURF_WORLD_CHIP = 9;    // terrain chips, 5 a row of 32 x 32
constexpr int32_t SURF_WORLD_EVENT = 10;  // place icons: column 0 open, 1 cleared
constexpr int32_t SURF_WORLD_BACK = 11;   // the optional back image
constexpr int32_t SURF_WORLD_MAP = 22;    // the rendered view, 640 x 480

constexpr std::array<int32_t, 6> kWorldSurfaces = {SURF_WORLD_BACK,  SURF_WORLD_CHIP,
                                                   SURF_WORLD_EVENT, SURF_ACCESSORY,
                                                   SURF_WINDOW,      SURF_WORLD_MAP};
