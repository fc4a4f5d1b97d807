#pragma once
// The global objects of input and menus: the menu cursor stack, the pads and
// the key configuration. They are defined together in globals.cpp, in the
// order of construction the program's other global objects fit around:
// MenuCursor, PadList, CustomKey.

#include "engine/input/key_config.h"
#include "engine/input/pad_state.h"
#include "engine/util/checked_vector.h"
#include "engine/util/cursor.h"

// One zeroed entry.
extern Cursor MenuCursor;
// One zeroed pad; start-up gives it its button masks and key repeat.
extern CheckedVector<PadState> PadList;
// Zeroed until start-up loads user_data\CustomKey.dat or the defaults.
extern KeyConfig CustomKey;

// The three as the program's start built them (tests; global_reset.h).
void ResetInputGlobalsForTest();
