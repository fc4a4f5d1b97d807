/*
 * Builds SDL events by hand and puts them in SDL's own queue, so they reach TakeWindowEvents by
 * the same path as real ones. Each event starts zeroed, and only the fields set here carry
 * meaning. Two further helpers count and empty that queue.
 */
#include "platform/sdl/test_hooks.h"

#include <SDL.h>

namespace platform::sdl_test {

void PushWindowEvent(uint32_t windowId, WindowEventKind kind, int32_t a, int32_t b) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.data1 = a;
    e.window.data2 = b;
    switch (kind) {
        case WindowEventKind::Close: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
        case WindowEventKind::Moved: e.window.event = SDL_WINDOWEVENT_MOVED; break;
        // The size event that Translate turns into Resized; SDL's separate RESIZED event is
        // ignored there.
        case WindowEventKind::Resized: e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; break;
        case WindowEventKind::Exposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
        case WindowEventKind::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
        case WindowEventKind::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        case WindowEventKind::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case WindowEventKind::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
        case WindowEventKind::Maximized: e.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
        // Returns before the push, so no half-filled event is queued.
        case WindowEventKind::KeyDown: return;
    }
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void PushKey(uint32_t windowId, int scancode, bool down, bool repeat, bool shift) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The symbol follows the current keyboard layout, while Translate looks only at the scancode.
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void PushMouseButton(uint32_t windowId, int button, bool down, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

int QueuedEventCount() {
    SDL_PumpEvents();
    // With no buffer given, SDL counts the matching events and leaves them queued.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void DropQueuedEvents() {
    // Pumping first brings in events still waiting at the desktop, so they are flushed too.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace platform::sdl_test
