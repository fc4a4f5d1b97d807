#pragma once
// Polls a condition until it holds or a generous timeout (sanitizer builds
// run many times slower) has passed.

#include <chrono>
#include <thread>

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Keeps checking that a condition stays false for a while.
template <class Condition>
bool StaysFalse(Condition condition, std::chrono::milliseconds period = std::chrono::milliseconds(30)) {
    const auto end = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !condition();
}
