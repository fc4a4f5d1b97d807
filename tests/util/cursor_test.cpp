// The menu cursor stack: push and pop, grid moves with wrap, scrolling lists.
#include "engine/util/cursor.h"

#include <gtest/gtest.h>

namespace {

// Direction bits for left, right, up and down as the moves below take them; they can be combined
// with |.
constexpr uint32_t L = 1, R = 2, U = 4, D = 8;

void Set(CursorEntry& e, int32_t col, int32_t row, int32_t x, int32_t y) { e = {col, row, x, y}; }

void ExpectEntry(const CursorEntry& e, int32_t col, int32_t row, int32_t x, int32_t y) {
    EXPECT_EQ(e.m_nCol, col);
    EXPECT_EQ(e.m_nRow, row);
    EXPECT_EQ(e.m_nX, x);
    EXPECT_EQ(e.m_nY, y);
}

TEST(CursorStack, StartsWithOneZeroedEntry) {
    Cursor c;
    EXPECT_EQ(c.Depth(), 1);
    ExpectEntry(c.Current(), 0, 0, 0, 0);
    EXPECT_EQ(c.Previous(), nullptr);
}

// Push(true) copies the current entry and Push(false) starts from zeros. PushAt sets column and
// row and leaves the position at 0 until a move places it.
TEST(CursorStack, PushZeroedOrCopiedAndPreviousIsTheEntryBelow) {
    Cursor c;
    Set(c.Current(), 1, 2, 30, 40);
    c.Push(true);
    ExpectEntry(c.Current(), 1, 2, 30, 40);
    ASSERT_NE(c.Previous(), nullptr);
    ExpectEntry(*c.Previous(), 1, 2, 30, 40);
    c.Current().m_nRow = 5;
    EXPECT_EQ(c.Previous()->m_nRow, 2);  // a copy, not the same entry
    c.Push(false);
    ExpectEntry(c.Current(), 0, 0, 0, 0);
    EXPECT_EQ(c.Previous()->m_nRow, 5);
    c.PushAt(7, 3);
    ExpectEntry(c.Current(), 7, 3, 0, 0);
    EXPECT_EQ(c.Depth(), 4);
}

// Mode 0 zeroes the entry that comes back on top, mode 1 leaves it as it was before the push, and
// mode 2 overwrites it with the values of the entry just removed.
TEST(CursorStack, PopModesZeroKeepOrTakeTheRemovedEntry) {
    struct Case {
        int mode;
        CursorEntry expected;
    } cases[] = {{0, {0, 0, 0, 0}}, {1, {1, 2, 30, 40}}, {2, {6, 7, 80, 90}}};
    for (const auto& k : cases) {
        Cursor c;
        Set(c.Current(), 1, 2, 30, 40);
        c.Push(true);
        Set(c.Current(), 6, 7, 80, 90);
        c.Pop(k.mode);
        EXPECT_EQ(c.Depth(), 1);
        EXPECT_EQ(c.Previous(), nullptr);
        ExpectEntry(c.Current(), k.expected.m_nCol, k.expected.m_nRow, k.expected.m_nX,
                    k.expected.m_nY);
    }
}

// The last entry is never removed, and mode 0 does not even zero it, so Current stays valid
// however often a menu pops.
TEST(CursorStack, PopOnOneEntryDoesNothing) {
    Cursor c;
    Set(c.Current(), 4, 4, 4, 4);
    c.Pop(0);
    EXPECT_EQ(c.Depth(), 1);
    ExpectEntry(c.Current(), 4, 4, 4, 4);
}

TEST(CursorStack, DeepStackSurvivesGrowthAndUnwinds) {
    // Enough pushes to move the entries in memory several times; each level
    // keeps its own values and Previous always names the level below.
    Cursor c;
    for (int i = 1; i <= 100; ++i) {
        c.Push(true);
        // Current is asked for again after each push, since a reference taken before it may point
        // to memory the entries have left.
        c.Current().m_nRow = i;
        ASSERT_EQ(c.Previous()->m_nRow, i - 1);
    }
    for (int i = 100; i > 1; --i) {
        c.Pop(1);
        ASSERT_EQ(c.Current().m_nRow, i - 1);
        ASSERT_EQ(c.Previous()->m_nRow, i - 2);
    }
    // Two entries are left, with rows 0 and 1. Mode 2 carries the removed row 1 down into the
    // bottom entry, which otherwise would show 0.
    c.Pop(2);
    EXPECT_EQ(c.Current().m_nRow, 1);
    EXPECT_EQ(c.Previous(), nullptr);
}

// Reset keeps the values of the top entry, here 9, 8, 7, 6, as the only entry; Clear also leaves
// one entry but zeroes it.
TEST(CursorStack, ClearAndResetLeaveOneEntry) {
    Cursor c;
    c.Push(false);
    Set(c.Current(), 3, 4, 5, 6);
    c.Push(true);
    Set(c.Current(), 9, 8, 7, 6);
    c.Reset();
    EXPECT_EQ(c.Depth(), 1);
    EXPECT_EQ(c.Previous(), nullptr);
    ExpectEntry(c.Current(), 9, 8, 7, 6);
    c.Push(true);
    c.Clear();
    EXPECT_EQ(c.Depth(), 1);
    ExpectEntry(c.Current(), 0, 0, 0, 0);
}

// Stepping off one side comes back at the other, and a diagonal moves both ways at once. Left wins
// over right: from column 1 both together give 0. The wrap is no modulo: column 7 of 3 goes to 0,
// not 1, and row -4 goes to the last row.
TEST(CursorGrid, MovesWrapAndPlaceTheCursor) {
    // 3 columns x 2 rows of 100 x 20 pixel cells from (10, 50).
    struct Case {
        int32_t col, row;
        uint32_t dir;
        int32_t wantCol, wantRow;
    } cases[] = {
        {0, 0, L, 2, 0},     {2, 0, R, 0, 0},     {1, 1, D, 1, 0},
        {1, 0, U, 1, 1},     {1, 0, L | R, 0, 0}, {1, 0, U | D, 1, 1},
        {0, 0, R | D, 1, 1}, {2, 1, 0, 2, 1},     {7, -4, 0, 0, 1},
    };
    for (const auto& k : cases) {
        Cursor c;
        c.Current().m_nCol = k.col;
        c.Current().m_nRow = k.row;
        c.MoveGrid(k.dir, 10, 50, 100, 20, 3, 2);
        // The position is set even when no direction is given. For column 2 and row 1 it is 10 +
        // 200 = 210 and 50 + 20 = 70.
        ExpectEntry(c.Current(), k.wantCol, k.wantRow, 10 + 100 * k.wantCol, 50 + 20 * k.wantRow);
    }
}

TEST(CursorGrid, NegativeSizeChangesNothingAndZeroColumnsStaysHarmless) {
    Cursor c;
    Set(c.Current(), 1, 1, 5, 5);
    c.MoveGrid(L, 0, 0, 10, 10, -1, 3);
    ExpectEntry(c.Current(), 1, 1, 5, 5);
    // With zero columns, left from 0 gives -1, and the wrap to the last column is 0 - 1 = -1
    // again. The position follows to x = -10, while row 1 gives y = 10.
    c.Current().m_nCol = 0;
    c.MoveGrid(L, 0, 0, 10, 10, 0, 3);
    ExpectEntry(c.Current(), -1, 1, -10, 10);
}

// The first numbers are the selected item and the first item in view before the move, the last two
// the same after it. The text names the case when a check fails.
struct ListCase {
    const char* what;
    int32_t index, top;
    uint32_t dir;
    bool pages;
    int32_t visible, total;
    int32_t wantIndex, wantTop;
};

// A page is one item less than the view, so 4 visible items move index and top by 3: 4 and 1
// become 7 and 4. The next page would give 10 and 7, which are cut to the last item 9 and the last
// top 10 - 4 = 6. Lists shorter than the view keep top 0, and an empty list sets both to 0.
TEST(CursorList, ScrollsClampsAndJumpsPages) {
    const ListCase cases[] = {
        {"down inside the view", 1, 0, D, false, 4, 10, 2, 0},
        {"down at the bottom of the view", 3, 0, D, false, 4, 10, 4, 1},
        {"up at the top of the view", 4, 4, U, false, 4, 10, 3, 3},
        {"up from the first item", 0, 0, U, false, 4, 10, 0, 0},
        {"down from the last item", 9, 6, D, false, 4, 10, 9, 6},
        {"up wins over down", 5, 3, U | D, false, 4, 10, 4, 3},
        {"page right", 4, 1, R, true, 4, 10, 7, 4},
        {"page right again", 7, 4, R, true, 4, 10, 9, 6},
        {"page right on the last page", 7, 6, R, true, 4, 10, 9, 6},
        {"page left", 7, 4, L, true, 4, 10, 4, 1},
        {"page left at top 0", 2, 0, L, true, 4, 10, 0, 0},
        {"page left near the top", 3, 2, L, true, 4, 10, 0, 0},
        {"no page jumps", 4, 1, R, false, 4, 10, 4, 1},
        {"short list keeps top 0", 2, 0, D, true, 4, 3, 2, 0},
        {"short list page right", 0, 0, R, true, 4, 3, 2, 0},
        {"empty list", 5, 2, D, true, 4, 0, 0, 0},
        {"nothing visible clamps top to total", 3, 12, D, false, 0, 10, 4, 10},
    };
    for (const auto& k : cases) {
        Cursor c;
        c.Current().m_nRow = k.index;
        // A value no case uses, to show that a row list leaves the column alone.
        c.Current().m_nCol = 77;
        int32_t top = k.top;
        // The caller owns the scroll position: top goes in by reference and comes back changed.
        // The 40 and 16 are start and spacing along the list, 200 the fixed coordinate across it.
        c.MoveList(k.dir, true, top, 40, 16, 200, k.visible, k.total, k.pages, nullptr);
        EXPECT_EQ(c.Current().m_nRow, k.wantIndex) << k.what;
        EXPECT_EQ(top, k.wantTop) << k.what;
        EXPECT_EQ(c.Current().m_nY, 40 + 16 * (k.wantIndex - k.wantTop)) << k.what;
        EXPECT_EQ(c.Current().m_nX, 200) << k.what;
        EXPECT_EQ(c.Current().m_nCol, 77) << k.what;
    }
}

TEST(CursorList, ColumnListsMoveTheColumnAlongX) {
    Cursor c;
    c.Current().m_nCol = 3;
    c.Current().m_nRow = 9;
    int32_t top = 0;
    // With false the list runs along x and moves the column, yet the down bit still means the next
    // item. Item 4 with top 1 stands at 100 + 50 * 3 = 250; the row stays 9 and y takes the fixed
    // 300.
    c.MoveList(D, false, top, 100, 50, 300, 4, 10, false, nullptr);
    ExpectEntry(c.Current(), 4, 9, 100 + 50 * 3, 300);
    EXPECT_EQ(top, 1);
}

TEST(CursorList, LinkedEntryScrollsWithTheListOrLeavesTheScreen) {
    Cursor c;
    c.Current().m_nRow = 2;  // the parent list's cursor
    c.Push(false);
    c.Current().m_nRow = 3;
    int32_t top = 0;
    c.MoveList(D, true, top, 40, 16, 200, 4, 10, false, c.Previous());
    EXPECT_EQ(top, 1);
    // The list scrolled to top 1, so the parent's item 2 now stands one line below the start, at y
    // = 56.
    ExpectEntry(*c.Previous(), 0, 2, 200, 40 + 16 * 1);

    c.Current().m_nRow = 7;
    top = 4;
    c.MoveList(D, true, top, 40, 16, 200, 4, 10, false, c.Previous());
    EXPECT_EQ(top, 5);
    EXPECT_EQ(c.Previous()->m_nRow, 2);  // its index never moves
    // With top 5 the parent's item 2 lies above the view, so its cursor is put far off the screen
    // instead of over another item.
    EXPECT_EQ(c.Previous()->m_nY, -9999);
    EXPECT_EQ(c.Previous()->m_nX, 200);
}

}  // namespace
