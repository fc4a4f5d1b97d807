#pragma once
// Pad 0 as the camp reads it: directions after key repeat, decide and cancel
// latched, the third button as held.

#include <cstdint>
#include <string>

#include "engine/input/globals.h"
#include "play/menu_keys.h"

namespace camp {

constexpr uint16_t kDirections = PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN;

using menu_keys::Cancelled;
using menu_keys::Decided;
using menu_keys::MovedVertically;

inline uint16_t Direction() { return menu_keys::Pad().m_wDirection; }
inline bool ThirdButtonDown() { return (menu_keys::Pad().m_wButtons & 4) != 0; }

// The difficulty window's text and the label of the equipment list's empty
// entry (CP932).
std::string DifficultyText(int32_t difficulty);
const std::string& UnequipLabel();

}  // namespace camp
