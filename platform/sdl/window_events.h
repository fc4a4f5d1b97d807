#pragma once
// The main window's events as the game's window handler takes them.
//
// The window thread's loop calls TakeWindowEvents each turn: it takes every
// event SDL has queued, feeds keys, mouse buttons and joysticks to the input
// state (sdl_input.h), and returns what the window handler acts on. A
// window's close button, SDL's quit (SIGINT, SIGTERM) and the desktop's end
// all become Close (closing the last window gives both SDL's close and its
// quit, so one close can come as two Close events). Keys without a
// virtual-key code give no KeyDown. Events of other windows (the
// launcher's) stay queued for their owner; events of windows that are gone
// and of no window (devices, wake-ups) are taken.

#include <cstdint>
#include <vector>

namespace platform {

enum class WindowEventKind {
    Close,
    Moved,        // a, b: the client position
    Resized,      // a, b: the client size
    Exposed,      // the window must show its picture again
    FocusGained,
    FocusLost,
    Minimized,
    Restored,     // from minimised or maximised
    Maximized,
    KeyDown,      // a: the Windows virtual-key code; repeat: an auto-repeat
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Close;
    int32_t a = 0;
    int32_t b = 0;
    bool repeat = false;
};

// Window thread. Waits up to timeoutMs for an event when none is queued
// (0: no wait), and returns as soon as one was taken even when it gave no
// WindowEvent. mainWindowId is the SDL id of the main window (0 before it
// exists: then only quit and input events are taken). Appends to out.
void TakeWindowEvents(uint32_t mainWindowId, std::vector<WindowEvent>& out, int timeoutMs);

// Any thread: ends a TakeWindowEvents wait at once (the wake-up itself gives
// no WindowEvent), e.g. when a message was posted to the window thread.
void WakeWindowEvents();

}  // namespace platform
