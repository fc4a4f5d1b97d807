#pragma once
// Process environment switches of the program (headless runs, box answers,
// fixed seeds).

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> GetEnv(const char* name);
void SetEnv(const char* name, const std::string& value);
void UnsetEnv(const char* name);

// True when no window, audio device or message box may open: GAME_HEADLESS=1,
// or SDL's dummy or offscreen video driver.
bool IsHeadless();

}  // namespace platform
