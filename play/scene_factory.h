#pragma once
// The one place the five scenes are made.

#include <cstdint>
#include <memory>

#include "play/scene.h"

// The scene of id; null for a scene this build does not have.
std::unique_ptr<Scene> CreateScene(int32_t id);
