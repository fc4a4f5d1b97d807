#pragma once
// The screen effects and the device restore:
//
//   effects_frame.h   borders, framed windows, wave and stripe blits
//   effects_fade.h    fades between scenes
//   effects_palette.h palette blends, rotations and recolouring
//   sprite_recolour.h the recoloured map-character sheet
//   device_restore.h  device loss and restore

#include "engine/draw/device_restore.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/effects_frame.h"
#include "engine/draw/effects_palette.h"
#include "engine/draw/sprite_recolour.h"
