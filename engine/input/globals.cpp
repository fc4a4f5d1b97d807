// ==== Global objects of input and menus =====================================
// Defined in this one file so that they are built in this order (and torn
// down in the reverse order) whatever the link order of the program.
#include "engine/input/globals.h"

Cursor MenuCursor;
CheckedVector<PadState> PadList(1);
KeyConfig CustomKey;
