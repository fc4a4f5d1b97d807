#pragma once
// The test-play keys F1 to F8. The window thread only queues them; the
// action runs on the game thread at its next safe point, while every other
// worker is parked, so it never meets a half-done frame or command.

#include <cstdint>

constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F9 = 0x78;

// F1 to F9 are swallowed on the title; F9 does nothing anywhere.
void RunDebugKey(int32_t virtualKey);
