#pragma once
// The drawing layer, whole: include this to draw.
//
//   draw_setup.h     DDInit and the release; the back ends' set-up
//   draw_state.h     the shared state (contexts, screen records, tables)
//   surface.h        SurfaceData and its back-end records, SurfaceDefs
//   surface_table.h  creating, loading and releasing surfaces
//   surface_lock.h   direct pixel access
//   blit.h           blits and fills
//   batch.h          the sprite and fill batches
//   scene.h          the "Direct3D" scene and render targets
//   present.h        presentation, bitmap text, message boxes
//   palette.h        the transparent colour and the palettes
//   font.h           the three text fonts and their glyph caches
//   bitmap_copy.h    bitmap copying, mirrored cells, index maps
//   frame_timing.h   frame gate, pacing and rate
//   display_report.h the display report
//   effects.h        screen effects (fades, frames, waves, palette effects)
//                    and the device restore
//   pixel_format.h, image.h, soft_raster.h, dd_blit.h: the pixel core

#include "engine/draw/batch.h"
#include "engine/draw/bitmap_copy.h"
#include "engine/draw/blit.h"
#include "engine/draw/display_report.h"
#include "engine/draw/draw_faults.h"
#include "engine/draw/draw_setup.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects.h"
#include "engine/draw/font.h"
#include "engine/draw/frame_timing.h"
#include "engine/draw/palette.h"
#include "engine/draw/present.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface.h"
#include "engine/draw/surface_lock.h"
#include "engine/draw/surface_table.h"
