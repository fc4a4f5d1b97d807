/*
 * Keeps the menu cursor stack and moves its top entry. Both moves first change the index by the
 * direction bits, then bring it into range, then derive the pixel position from it, so the
 * position matches the index only after the last step. A grid wraps at its edges, while a list
 * stops at them and scrolls its window through top, which the caller holds between moves.
 */
#include "engine/util/cursor.h"

#include <algorithm>

#include "engine/util/game_math.h"

namespace {

constexpr uint32_t kLeft = 1;
constexpr uint32_t kRight = 2;
constexpr uint32_t kUp = 4;
constexpr uint32_t kDown = 8;
constexpr int32_t kOffScreen = -9999;

}  // namespace

// One entry from the start, which Current() relies on: back() of an empty vector is undefined.
Cursor::Cursor() : m_vecEntries(1) {}

CursorEntry& Cursor::Current() { return m_vecEntries.back(); }
const CursorEntry& Cursor::Current() const { return m_vecEntries.back(); }

CursorEntry* Cursor::Previous() {
    if (m_vecEntries.size() < 2) return nullptr;
    return &m_vecEntries[m_vecEntries.Size() - 2];
}

void Cursor::Clear() {
    m_vecEntries.resize(1);
    m_vecEntries.front() = CursorEntry{};
}

void Cursor::Push(bool copy) {
    // Copied by value, as push_back may move the entries.
    const CursorEntry below = m_vecEntries.back();
    m_vecEntries.push_back(copy ? below : CursorEntry{});
}

void Cursor::PushAt(int32_t col, int32_t row) {
    Push(false);
    Current().m_nCol = col;
    Current().m_nRow = row;
}

void Cursor::Pop(int mode) {
    if (m_vecEntries.size() < 2) return;
    const CursorEntry removed = m_vecEntries.back();
    m_vecEntries.pop_back();
    if (mode == 0)
        Current() = CursorEntry{};
    else if (mode == 2)
        Current() = removed;
}

void Cursor::Reset() {
    const CursorEntry kept = m_vecEntries.back();
    m_vecEntries.resize(1);
    m_vecEntries.front() = kept;
}

void Cursor::MoveGrid(uint32_t direction, int32_t x0, int32_t y0, int32_t cellWidth,
                      int32_t cellHeight, int32_t columns, int32_t rows) {
    if (columns < 0 || rows < 0) return;
    CursorEntry& e = Current();
    if (direction & kLeft)
        e.m_nCol = wrap::Sub(e.m_nCol, 1);
    else if (direction & kRight)
        e.m_nCol = wrap::Add(e.m_nCol, 1);
    if (direction & kUp)
        e.m_nRow = wrap::Sub(e.m_nRow, 1);
    else if (direction & kDown)
        e.m_nRow = wrap::Add(e.m_nRow, 1);

    // One past either edge lands on the opposite one: with 4 rows, up from row 0 gives -1 and then
    // 3.
    if (e.m_nRow < 0)
        e.m_nRow = rows - 1;
    else if (e.m_nRow >= rows)
        e.m_nRow = 0;
    if (e.m_nCol < 0)
        e.m_nCol = columns - 1;
    else if (e.m_nCol >= columns)
        e.m_nCol = 0;

    e.m_nX = wrap::Add(x0, wrap::Mul(e.m_nCol, cellWidth));
    e.m_nY = wrap::Add(y0, wrap::Mul(e.m_nRow, cellHeight));
}

void Cursor::MoveList(uint32_t direction, bool useRow, int32_t& top, int32_t first, int32_t step,
                      int32_t other, int32_t visible, int32_t total, bool pageJumps,
                      CursorEntry* linked) {
    CursorEntry& e = Current();
    int32_t& i = useRow ? e.m_nRow : e.m_nCol;
    // One less than the window, so a page jump keeps one line of the old page in view.
    const int32_t page = wrap::Sub(visible, 1);

    if (direction & kUp) {
        if (wrap::Sub(i, top) <= 0) top = wrap::Sub(top, 1);
        i = wrap::Sub(i, 1);
    } else if (direction & kDown) {
        if (wrap::Sub(i, top) >= page) top = wrap::Add(top, 1);
        i = wrap::Add(i, 1);
    }

    if (pageJumps) {
        if (direction & kRight) {
            if (top == wrap::Sub(total, visible)) {
                i = wrap::Sub(total, 1);
            } else {
                // Both move by the same amount, so the cursor keeps its line on screen. With 20
                // items and 5 visible, top 3 and index 5 become 7 and 9.
                top = wrap::Add(top, page);
                i = wrap::Add(i, page);
            }
        } else if (direction & kLeft) {
            if (top == 0) {
                i = 0;
            } else {
                top = wrap::Sub(top, page);
                i = wrap::Sub(i, page);
            }
        }
    }

    if (i > wrap::Sub(total, 1)) i = wrap::Sub(total, 1);
    // Tested after the upper limit, so an empty list, where that gives -1, ends at 0.
    if (i < 0) i = 0;
    // A list shorter than its window has 0 as its only top.
    const int32_t lastTop = std::max(wrap::Sub(total, visible), 0);
    if (top < 0)
        top = 0;
    else if (top > lastTop)
        top = lastTop;

    auto place = [&](CursorEntry& entry, int32_t along) {
        (useRow ? entry.m_nY : entry.m_nX) = along;
        (useRow ? entry.m_nX : entry.m_nY) = other;
    };
    place(e, wrap::Add(first, wrap::Mul(step, wrap::Sub(i, top))));

    if (linked) {
        const int32_t li = useRow ? linked->m_nRow : linked->m_nCol;
        // Tested against the new top, so the linked entry follows this move's scrolling.
        const bool shown = li >= top && li <= wrap::Add(top, page);
        place(*linked, shown ? wrap::Add(first, wrap::Mul(step, wrap::Sub(li, top))) : kOffScreen);
    }
}
