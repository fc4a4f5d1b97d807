#pragma once
// What the battle's states read of pad 0 (after key repeat and the latch).

#include <cstdint>

#include "engine/input/globals.h"

namespace battle_input {

inline const PadState& Pad() { return PadList.At(0); }
inline bool Decided() { return (Pad().m_wButtons & 1) != 0; }
inline bool Cancelled() { return (Pad().m_wButtons & 2) != 0; }
inline bool MovedVertically() { return (Pad().m_wDirection & (PAD_UP | PAD_DOWN)) != 0; }

}  // namespace battle_input
