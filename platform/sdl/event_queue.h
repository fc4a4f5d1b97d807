#pragma once
// SDL keeps one event queue for all windows. The main window's loop and the
// launcher's loop each take only what is theirs from it; the rest stays
// queued, in its order, for the other.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::sdl_events {

// The window an event belongs to; 0 for events of no window (quit,
// joysticks, devices, input pushed by a program) and for keyboard and mouse
// events of a window that is gone.
uint32_t OwnerOf(const SDL_Event& event);

using Filter = std::function<bool(uint32_t owner, const SDL_Event& event)>;

// Pumps SDL and moves the queued events that mine accepts to out. Window
// events of windows that are gone are dropped. When none is taken, waits up
// to timeoutMs for one (0: no wait).
void Take(const Filter& mine, std::vector<SDL_Event>& out, int timeoutMs);

}  // namespace platform::sdl_events
