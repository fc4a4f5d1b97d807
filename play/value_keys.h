#pragma once
// The direction keys that change a number on screen (a quantity, the
// difficulty): up +1, down -1, left -10, right +10. When several are down in
// one frame only the first of up, down, left, right counts, so one frame
// makes exactly one change.

#include <cstdint>

// PAD_UP, PAD_DOWN, PAD_LEFT or PAD_RIGHT, whichever comes first in that
// order among the bits of direction; 0 for none.
uint16_t FirstValueKey(uint16_t direction);
// +1, -1, -10, +10 for the first value key; 0 for none.
int32_t ValueKeyDelta(uint16_t direction);
