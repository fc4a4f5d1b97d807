#pragma once
// Test hooks of the SDL window: events as the desktop would queue them for a
// window, so that the window thread's handling can be driven with SDL's
// dummy video driver.

#include <cstdint>

#include "platform/sdl/window_events.h"

namespace platform::sdl_test {

// The SDL window event behind a kind (Close: the window's close button;
// KeyDown is no window event and pushes nothing).
void PushWindowEvent(uint32_t windowId, WindowEventKind kind, int32_t a = 0, int32_t b = 0);
// SDL's quit (what its SIGINT and SIGTERM handlers queue).
void PushQuit();
void PushKey(uint32_t windowId, int scancode, bool down, bool repeat = false, bool shift = false);
// A mouse button (1 left) at a position of the window.
void PushMouseButton(uint32_t windowId, int button, bool down, int32_t x, int32_t y);
// Every event still queued, of any owner.
int QueuedEventCount();
void DropQueuedEvents();

}  // namespace platform::sdl_test
