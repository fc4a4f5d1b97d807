#pragma once
// Pad 0 as the camp reads it: directions after key repeat, decide and cancel
// latched, the third button as held.

#include <cstdint>
#include <string>

#include "engine/input/globals.h"

namespace camp {

constexpr uint16_t kDirections = PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN;

inline uint16_t Direction() { return PadList.At(0).m_wDirection; }
inline bool MovedVertically() { return (Direction() & (PAD_UP | PAD_DOWN)) != 0; }
inline bool Decided() { return (PadList.At(0).m_wButtons & 1) != 0; }
inline bool Cancelled() { return (PadList.At(0).m_wButtons & 2) != 0; }
inline bool ThirdButtonDown() { return (PadList.At(0).m_wButtons & 4) != 0; }

// The difficulty window's text and the label of the equipment list's empty
// entry (CP932).
std::string DifficultyText(int32_t difficulty);
const std::string& UnequipLabel();

}  // namespace camp
