/*
 * Polls pad 0 and keeps two optional callbacks behind one mutex. Each callback is copied under the
 * lock and called after its release, so it may itself set a hook or write a trace line without
 * deadlock.
 */
#include "play/play_input.h"

#include <mutex>

#include "engine/input/globals.h"

namespace {

// Hooks are installed before the game thread starts and removed after it
// ended; the lock only keeps a late install from tearing a call.
struct Hooks {
    std::mutex lock;
    std::function<void()> poll;
    std::function<void(const std::string&)> trace;
};

Hooks& TheHooks() {
    // Built on first use, so the setters work whatever the order of static initialisation.
    static Hooks hooks;
    return hooks;
}

}  // namespace

void SetPollHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> guard(TheHooks().lock);
    TheHooks().poll = std::move(hook);
}

void PollPad0() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(TheHooks().lock);
        hook = TheHooks().poll;
    }
    // Runs before the pad is read, so keys it presses can count in this same poll.
    if (hook) hook();
    PadState& pad = PadList.At(0);
    if (CustomKey.m_bCustom != 0) {
        pad.PollCustom(1, 60);
    } else {
        pad.Poll(0, PADSOURCE_JOYSTICK | PADSOURCE_KEYBOARD, 60);
    }
}

void SetPlayTraceSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> guard(TheHooks().lock);
    TheHooks().trace = std::move(sink);
}

bool PlayTraceOn() {
    std::lock_guard<std::mutex> guard(TheHooks().lock);
    // Lets callers skip building a line nobody reads; PlayTrace tests the sink again for itself.
    return static_cast<bool>(TheHooks().trace);
}

void PlayTrace(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> guard(TheHooks().lock);
        sink = TheHooks().trace;
    }
    if (sink) sink(line);
}
