#pragma once
// Pad 0 as the scenes' menus read it, after key repeat and the latch: the
// directions, decide (the first button) and cancel (the second).

#include "engine/input/globals.h"

namespace menu_keys {

inline const PadState& Pad() { return PadList.At(0); }
inline bool Decided() { return (Pad().m_wButtons & 1) != 0; }
inline bool Cancelled() { return (Pad().m_wButtons & 2) != 0; }
inline bool MovedVertically() { return (Pad().m_wDirection & (PAD_UP | PAD_DOWN)) != 0; }
inline bool Moved() { return Pad().m_wDirection != 0; }

}  // namespace menu_keys
