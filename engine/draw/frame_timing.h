#pragma once
// Frame timing over the millisecond clock (platform/clock.h).
//
// - FrameGate paces the "DirectDraw" frame loop and the stage's event thread:
//   a frame may start 1000 / fps ms (integer division) after the last one
//   started; there is no catching up after a late frame.
// - FramePace paces the "Direct3D" present: frame n of each window of fps
//   frames is due n x 1000 / fps ms after the window's start; after fps
//   frames the window starts again at the frame just passed, so each second
//   passes exactly fps frames.
// - CountFps counts presented frames and latches the count once a second.
// Times are compared by their difference, so the 32-bit clock's wrap after
// 49.7 days holds no frame.
//
// FrameGate and FramePace are shared by the game thread and the event
// thread, which never run them at the same time (the game thread waits while
// a stage event runs); no lock is taken.

#include <cstdint>

uint32_t StartFrameTime();
uint32_t FrameElapsed(int32_t measure);
int32_t CountFps(int32_t count);
bool FrameGate(int32_t fps);
bool FramePace(int32_t fps);

// Forgets every anchor, as at program start.
void ResetFrameTimingForTest();
