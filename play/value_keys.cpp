/*
 * Turns a mask of direction bits into one step for a number: with up and right both down, up is
 * tested first and the result is +1.
 */
#include "play/value_keys.h"

#include "engine/input/pad_state.h"

uint16_t FirstValueKey(uint16_t direction) {
    for (uint16_t key : {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT})
        if (direction & key) return key;
    return 0;
}

int32_t ValueKeyDelta(uint16_t direction) {
    switch (FirstValueKey(direction)) {
        case PAD_UP:
            return 1;
        case PAD_DOWN:
            return -1;
        case PAD_LEFT:
            return -10;
        case PAD_RIGHT:
            return 10;
        default:
            return 0;
    }
}
