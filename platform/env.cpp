/*
 * Wraps the process environment and derives from it whether the program runs without a screen.
 */
#include "platform/env.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> GetEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

void SetEnv(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

void UnsetEnv(const char* name) { ::unsetenv(name); }

bool IsHeadless() {
    // An empty value or "0" counts as off; other text, even "false", turns headless on.
    if (auto h = GetEnv("GAME_HEADLESS"); h && *h != "0" && !h->empty()) return true;
    if (auto v = GetEnv("SDL_VIDEODRIVER"); v && (*v == "dummy" || *v == "offscreen")) return true;
    return false;
}

}  // namespace platform
