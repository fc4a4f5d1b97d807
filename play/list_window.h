#pragma once
// The scrolling list windows of the menus (the item bag, skills, goods,
// save slots): a title row at (x, y), then rows lines of 16 pixels showing
// the list from entry top on.

#include <cstdint>

#include "engine/draw/draw_state.h"

struct CursorEntry;

// The cursor (the top entry of MenuCursor) moved along a list of total
// entries by pad 0's directions, top following it; a linked entry (the
// first pick of a swap) is placed by its own row. The row under the cursor.
int32_t MoveListWindow(int32_t& top, int32_t x, int32_t y, int32_t rows, int32_t total,
                       CursorEntry* linked = nullptr);

// Above a list window at y, from x 16: the description of the entry row of
// the list (items or skills), the one under the cursor; none off the list.
template <class Slots>
void DrawDescriptionAbove(const Slots& list, int32_t row, int32_t y) {
    if (list.InRange(row)) list[row].DrawDescription(BackBuffer, 16, y - 24);
}
