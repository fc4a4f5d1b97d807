#pragma once
// Cursor: the stack of menu cursors that every menu of every scene shares
// (the global MenuCursor). A submenu pushes an entry when it opens and pops
// it when it closes, so the parent menu finds its cursor where it was left.
//
// The stack never becomes empty. Current() and Previous() are looked up from
// the stack each time: never keep a reference to an entry across Push, Pop,
// Clear or Reset, which may move the entries.

#include <cstdint>

#include "engine/util/checked_vector.h"

struct CursorEntry {
    int32_t m_nCol = 0;
    int32_t m_nRow = 0;
    int32_t m_nX = 0;  // pixels, where the scene draws the cursor
    int32_t m_nY = 0;
};

class Cursor {
public:
    Cursor();

    // The top entry; the entry below it, or null when the stack holds one.
    CursorEntry& Current();
    const CursorEntry& Current() const;
    CursorEntry* Previous();
    int32_t Depth() const { return m_vecEntries.Size(); }

    // Exactly one zeroed entry.
    void Clear();
    // A zeroed entry on top; with copy, a copy of the entry below.
    void Push(bool copy);
    void PushAt(int32_t col, int32_t row);
    // Removes the top when there are two or more entries. The new top is then
    // zeroed (mode 0), kept (1) or given the removed entry's values (2).
    void Pop(int mode);
    // One entry holding the current entry's values.
    void Reset();

    // Moves on a grid of columns x rows with wrap-around; x, y become the
    // cell's pixel position. Left wins over right and up over down.
    void MoveGrid(uint32_t direction, int32_t x0, int32_t y0, int32_t cellWidth, int32_t cellHeight,
                  int32_t columns, int32_t rows);

    // Moves the row (useRow) or the column of the current entry in a list of
    // total items of which visible show from top on, top following the
    // cursor; with page jumps right and left move by a page. The entry is
    // placed at first + step x (index - top) along the list, at other across
    // it. A linked entry (usually Previous()) is placed the same way by its
    // own index, or at -9999 along the list when it is scrolled out of view.
    void MoveList(uint32_t direction, bool useRow, int32_t& top, int32_t first, int32_t step,
                  int32_t other, int32_t visible, int32_t total, bool pageJumps,
                  CursorEntry* linked);

private:
    CheckedVector<CursorEntry> m_vecEntries;
};
