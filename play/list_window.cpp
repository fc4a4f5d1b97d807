/*
 * Moves the menu cursor over a list whose rows start 16 pixels below y, leaving room for the
 * title.
 */
#include "play/list_window.h"

#include "play/menu_keys.h"

int32_t MoveListWindow(int32_t& top, int32_t x, int32_t y, int32_t rows, int32_t total,
                       CursorEntry* linked) {
    MenuCursor.MoveList(menu_keys::Pad().m_wDirection, true, top, y + 16, 16, x, rows, total, false,
                        linked);
    return MenuCursor.Current().m_nRow;
}
