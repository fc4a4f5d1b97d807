/*
 * Lets several owners share SDL's single event queue. Take pumps SDL, then TakeQueued empties the
 * queue, offers the events to the caller's filter with their owning window and puts back what was
 * declined. Until something is accepted or the time is up, Take waits and repeats the pass.
 */
#include "platform/sdl/event_queue.h"

#include <algorithm>

namespace platform::sdl_events {
namespace {

uint32_t NamedWindow(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTEDITING:
            return e.edit.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPBEGIN:
        case SDL_DROPCOMPLETE:
            return e.drop.windowID;
        default:
            return e.type >= SDL_USEREVENT ? e.user.windowID : 0;
    }
}

// Zero means no window is named; a nonzero id may belong to a window already destroyed.
bool WindowExists(uint32_t id) { return id != 0 && SDL_GetWindowFromID(id) != nullptr; }

// One pass over the queue: the accepted events out, the others back in.
size_t TakeQueued(const Filter& mine, std::vector<SDL_Event>& out) {
    std::vector<SDL_Event> all;
    SDL_Event batch[64];
    for (;;) {
        // The queue is emptied before any filtering, so events put back are not met again in the
        // same pass.
        int n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (n <= 0) break;
        all.insert(all.end(), batch, batch + n);
        if (n < 64) break;
    }
    std::vector<SDL_Event> kept;
    const size_t before = out.size();
    for (const SDL_Event& e : all) {
        const uint32_t named = NamedWindow(e);
        // Window events of a destroyed window are discarded; other events naming it are offered
        // with owner 0.
        if (named != 0 && !WindowExists(named) && e.type == SDL_WINDOWEVENT) continue;
        if (mine(OwnerOf(e), e))
            out.push_back(e);
        else
            kept.push_back(e);
    }
    // Put back in their original order, for another caller's filter to find.
    if (!kept.empty()) SDL_PeepEvents(kept.data(), int(kept.size()), SDL_ADDEVENT, 0, 0);
    return out.size() - before;
}

}  // namespace

uint32_t OwnerOf(const SDL_Event& event) {
    const uint32_t named = NamedWindow(event);
    return WindowExists(named) ? named : 0;
}

void Take(const Filter& mine, std::vector<SDL_Event>& out, int timeoutMs) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        // No queue to wait on: the wait is a plain sleep.
        if (timeoutMs > 0) SDL_Delay(Uint32(timeoutMs));
        return;
    }
    SDL_PumpEvents();
    // A timeout of zero or less means a single look without waiting.
    if (TakeQueued(mine, out) > 0 || timeoutMs <= 0) return;
    const Uint64 deadline = SDL_GetTicks64() + Uint64(timeoutMs);
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) return;
        const int left = int(deadline - now);
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            // Only another owner's events are queued: waiting on the queue
            // would return at once, so sleep a little between looks.
            SDL_Delay(Uint32(std::min(left, 2)));
            SDL_PumpEvents();
        } else {
            // With a null event SDL leaves the arriving event queued, so the pass below can still
            // take it.
            SDL_WaitEventTimeout(nullptr, left);
        }
        if (TakeQueued(mine, out) > 0) return;
    }
}

}  // namespace platform::sdl_events
