/*
 * Turns SDL's queued events into the WindowEvents the game handles. Each event taken goes first to
 * the input state and then through Translate, which appends one WindowEvent or none. Joysticks are
 * polled once at the end of each call.
 */
#include "platform/sdl/window_events.h"

#include <SDL.h>

#include "platform/sdl/event_queue.h"
#include "platform/sdl_input/key_map.h"
#include "platform/sdl_input/sdl_input.h"

namespace platform {
namespace {

void Translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({WindowEventKind::Close});
            return;
        case SDL_KEYDOWN:
            // Auto-repeats count, as WM_KEYDOWN repeats on Windows.
            if (int vk = VirtualKeyFromScancode(e.key.keysym.scancode))
                out.push_back({WindowEventKind::KeyDown, vk, 0, e.key.repeat != 0});
            return;
        case SDL_WINDOWEVENT:
            break;
        default:
            return;
    }
    // SDL fills these two for moves and size changes; the other kinds leave them out.
    const int32_t a = e.window.data1, b = e.window.data2;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back({WindowEventKind::Close});
            break;
        case SDL_WINDOWEVENT_MOVED:
            out.push_back({WindowEventKind::Moved, a, b});
            break;
        // SDL sends this for every size change, by user or program. RESIZED only accompanies it
        // for some of them, so handling both would report one change twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.push_back({WindowEventKind::Resized, a, b});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            out.push_back({WindowEventKind::Exposed});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({WindowEventKind::FocusGained});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back({WindowEventKind::FocusLost});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.push_back({WindowEventKind::Minimized});
            break;
        case SDL_WINDOWEVENT_RESTORED:
            out.push_back({WindowEventKind::Restored});
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            out.push_back({WindowEventKind::Maximized});
            break;
        default:
            break;
    }
}

}  // namespace

void TakeWindowEvents(uint32_t mainWindowId, std::vector<WindowEvent>& out, int timeoutMs) {
    std::vector<SDL_Event> events;
    sdl_events::Take(
        [mainWindowId](uint32_t owner, const SDL_Event&) { return owner == 0 || owner == mainWindowId; },
        events, timeoutMs);
    for (const SDL_Event& e : events) {
        HandleInputEvent(e);
        Translate(e, out);
    }
    // Runs even when the wait ended without an event.
    PollJoysticks();
}

// The zeroed event names no window, so the filter in TakeWindowEvents accepts it as owner 0 and
// the wait ends; Translate then drops it. SDL_PushEvent may be called from any thread.
void WakeWindowEvents() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

}  // namespace platform
