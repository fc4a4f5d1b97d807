#pragma once
// Presentation, bitmap-font text and message boxes in full screen.
//
// "Direct3D": DDFlip closes the scene and hands BackBuffer to the display.
// Frames are paced by FramePace (frame_timing.h) with 1 ms sleeps whenever
// vsync is off or the display's refresh rate is not the frame rate (or is
// unknown): the refresh rate cannot be forced, so vsync alone would run the
// game too fast on a 120 Hz screen.
//
// "DirectDraw": the frame loop composes its present from the platform steps
// below (wait for the vertical blank and blit onto the primary in a window;
// flip, or blit with DDBlt onto PrimarySD, in full screen). A flip presents
// the back buffer and leaves its contents as they were.
//
// In both, the back buffer keeps its contents between presents, and the
// display copies the frame: presenting never waits for the screen.

#include <cstdint>

class Image;
struct SurfaceData;

// 0 when the device is lost (nothing is shown; in full screen the window is
// minimised), else 1.
int DDFlip(int32_t fps);

// "DirectDraw" platform steps of the present.
void DDWaitForVerticalBlank();
// Copies BackBuffer onto the primary surface at g_rcClient and shows it.
int DDBltBackBufferToPrimary();
// Shows BackBuffer at the next vertical blank.
int DDFlipPrimary();
// The display's refresh rate in Hz, 0 when unknown.
uint32_t DDGetMonitorFrequency();

// Hands an image to the display (Index8 through the device palette).
void PresentImage(const Image& image, bool vsync);
// Shows the primary surface after something was drawn onto it.
void PresentPrimary();

// Single-byte text from a sheet of cell width x cell height cells, 16 per row.
int DDBmpTextOut(SurfaceData& dst, int32_t x, int32_t y, int32_t cellWidth, int32_t cellHeight,
                 SurfaceData& sheet, const char* text);
// Formats into at most 255 bytes, then DDBmpTextOut.
int DDBmpPrintf(SurfaceData& dst, int32_t x, int32_t y, int32_t cellWidth, int32_t cellHeight,
                SurfaceData& sheet, const char* format, ...) __attribute__((format(printf, 7, 8)));

int DDSetDialogMode(int32_t on);
// A message box that can be seen in full screen; returns the box's answer.
int DDMesBox(const char* text, const char* caption, int32_t type);
