#pragma once
// The window in which the event command メッセージの表示 shows its text.

#include <cstdint>
#include <string_view>

constexpr int32_t kMessageX = 80, kMessageY = 366, kMessageW = 480, kMessageH = 64;

// The text (CP932) in a framed window of the main font over the back buffer.
void DrawEventMessage(std::string_view text);
