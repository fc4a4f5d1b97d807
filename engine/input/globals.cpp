// ==== Global objects of input and menus =====================================
// Defined in this one file so that they are built in this order (and torn
// down in the reverse order) whatever the link order of the program.
#include "engine/input/globals.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"

Cursor MenuCursor GAME_GLOBAL_ORDER(ORDER_MENU_CURSOR);
CheckedVector<PadState> PadList GAME_GLOBAL_ORDER(ORDER_PADS)(1);
KeyConfig CustomKey GAME_GLOBAL_ORDER(ORDER_KEY_CONFIG);

void ResetInputGlobalsForTest() {
    Rebuild(MenuCursor);
    Rebuild(PadList, 1);
    Rebuild(CustomKey);
}

namespace {
const bool g_resetRegistered = RegisterGlobalReset(ORDER_MENU_CURSOR, ResetInputGlobalsForTest);
}  // namespace
