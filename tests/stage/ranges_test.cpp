// The ranges of a unit and the nearest free cell, on maps written as text.
#include "play/stage/stage_ranges.h"

#include <gtest/gtest.h>

#include "tests/stage/text_board.h"

namespace {

// Runs the grid functions on small text maps and compares the results as text. CalcMoveRange
// floods outward from the unit and stores the points left in each cell, CalcAttackRange then marks
// the neighbours of the cells where the unit can stop, and so it needs the finished move grid.
// CalcReach marks only a centre and its neighbours, and FindNearestFreeCell looks outward for a
// cell without a unit. In the maps small letters are the party side and capitals the enemies; in
// the expected grids a dot is a cell that was not reached or marked.
struct RangeCase {
    const char* name;
    std::vector<std::string_view> map;
    int32_t move;
    bool flat;
    std::vector<std::string_view> moveGrid;    // points left
    std::vector<std::string_view> attackGrid;  // empty: not checked
};

TEST(MoveAndAttackRange, Table) {
    // Entering a cell takes its land cost from the points left: in the second case 4 points become
    // 2 on the cost-2 cell, then 1, then 0. The attack grid marks walls too when they adjoin a
    // stopping cell. The own cell is marked only from another stopping cell, so it stays blank
    // when there are no points.
    const RangeCase cases[] = {
        {"open ground, two points",
         {".....", ".....", "..@..", ".....", "....."},
         2,
         false,
         {"..0..", ".010.", "01210", ".010.", "..0.."},
         {".111.", "11111", "11111", "11111", ".111."}},
        // A cost-2 cell, a wall, a party member crossed, an enemy that blocks
        // but can be attacked.
        {"costs, walls and units",
         {"@2..", "#.a.", "..E."},
         4,
         false,
         {"4210", ".10.", ".0.."},
         {"1111", "1111", "111."}},
        {"flat move ignores land costs, not walls",
         {"@2..", "#.a.", "..E."},
         4,
         true,
         {"4321", ".210", "01.."},
         {}},
        {"the map edge holds the flood",
         {"@..", "..."},
         9,
         false,
         {"987", "876"},
         {"111", "111"}},
        {"no points: only the own cell",
         {"...", ".@.", "..."},
         0,
         false,
         {"...", ".0.", "..."},
         {".1.", "1.1", ".1."}},
        {"a land costing more than the points left is not entered",
         {"@9.", "..."},
         3,
         false,
         {"3..", "210"},
         {}},
    };
    for (const RangeCase& c : cases) {
        TextBoard t = MakeBoard(c.map, SIDE_PARTY, c.move, c.flat);
        const GridPoint at = t.Cell('@');
        std::vector<int32_t> move, attack;
        CalcMoveRange(t.board, t.mover, at.x, at.y, move);
        EXPECT_EQ(MoveText(t.board, move), Lines(c.moveGrid)) << c.name;
        if (c.attackGrid.empty()) continue;
        CalcAttackRange(t.board, t.mover, at.x, at.y, move, attack);
        EXPECT_EQ(GridText(t.board, attack), Lines(c.attackGrid)) << c.name;
    }
}

// The start cell itself is left out as well, unlike a unit with no points, which keeps its own
// cell. With no cell to stop on, nothing can be attacked.
TEST(MoveAndAttackRange, AUnitOnImpassableLandHasNoRange) {
    TextBoard t = MakeBoard({"...", ".#.", "..."}, SIDE_PARTY, 3);
    std::vector<int32_t> move, attack;
    CalcMoveRange(t.board, t.mover, 1, 1, move);
    CalcAttackRange(t.board, t.mover, 1, 1, move, attack);
    EXPECT_EQ(MoveText(t.board, move), "...\n...\n...");
    EXPECT_EQ(GridText(t.board, attack), "...\n...\n...");
}

TEST(MoveAndAttackRange, EnemiesCrossEnemiesAndAreStoppedByThePartySide) {
    TextBoard t = MakeBoard({"@A.b."}, SIDE_ENEMY, 4);
    std::vector<int32_t> move;
    CalcMoveRange(t.board, t.mover, 0, 0, move);
    EXPECT_EQ(MoveText(t.board, move), "432..");
}

// The 7s show that the functions return before clearing the grid. The starts lie left of, right of
// and below the map, and CalcReach also reports this by returning 0.
TEST(MoveAndAttackRange, AStartOutsideTheMapLeavesTheGridAsItWas) {
    TextBoard t = MakeBoard({"..", ".."});
    std::vector<int32_t> grid(t.board.Cells(), 7);
    CalcMoveRange(t.board, t.mover, -1, 0, grid);
    CalcAttackRange(t.board, t.mover, 2, 0, grid, grid);
    EXPECT_EQ(CalcReach(t.board, 0, 5, true, grid), 0);
    EXPECT_EQ(grid, std::vector<int32_t>(t.board.Cells(), 7));
}

TEST(MoveAndAttackRange, AttackMarksOnlyFromCellsTheUnitCanStopOn) {
    // The unit may cross its ally at (1, 0) but not stop there: the ally's
    // neighbours are not marked from the ally's cell.
    TextBoard t = MakeBoard({"@a.", "#.#", "###"}, SIDE_PARTY, 1);
    std::vector<int32_t> move, attack;
    CalcMoveRange(t.board, t.mover, 0, 0, move);
    EXPECT_EQ(MoveText(t.board, move), "10.\n...\n...");
    // The two marks both come from the unit's own cell: the ally on its right and the wall below.
    CalcAttackRange(t.board, t.mover, 0, 0, move, attack);
    EXPECT_EQ(GridText(t.board, attack), ".1.\n1..\n...");
}

TEST(Reach, CentreAndNeighboursInsideTheMap) {
    TextBoard t = MakeBoard({"...", "...", "..."});
    std::vector<int32_t> grid;
    EXPECT_EQ(CalcReach(t.board, 1, 1, true, grid), 1);
    EXPECT_EQ(GridText(t.board, grid), ".1.\n121\n.1.");
    // With the flag off the centre stays unmarked. The grid is reused from the call before, so
    // this also shows that old marks are cleared.
    CalcReach(t.board, 0, 2, false, grid);
    EXPECT_EQ(GridText(t.board, grid), "...\n1..\n.1.");
}

struct FreeCase {
    const char* name;
    std::vector<std::string_view> map;
    GridPoint start;
    bool found;
    GridPoint cell;
};

TEST(NearestFreeCell, Table) {
    // Distance is counted in steps, not diagonals. In the second case the top corners are two
    // steps away and (1, 2) is one, so it wins. In the third all four corners are two steps away,
    // and the search order picks (0, 0).
    const FreeCase cases[] = {
        {"the cell above comes first", {"...", ".a.", "..."}, {1, 1}, true, {1, 0}},
        {"nearer wins over found first", {".a.", ".a.", "..."}, {1, 1}, true, {1, 2}},
        {"among equals the depth-first order decides", {".a.", "aaa", ".a."}, {1, 1}, true, {0, 0}},
        {"impassable land is a free cell", {"#a.", "aaa"}, {1, 0}, true, {0, 0}},
        {"units do not block the search", {"aaa", "aaa", "aa."}, {0, 0}, true, {2, 2}},
        {"enemies count as taken", {"AbA", "Ab."}, {0, 0}, true, {2, 1}},
        {"a full map has no free cell", {"ab", "AB"}, {0, 0}, false, {}},
        {"outside the map", {"a."}, {2, 0}, false, {}},
    };
    for (const FreeCase& c : cases) {
        TextBoard t = MakeBoard(c.map);
        std::vector<int32_t> grid;
        const std::optional<GridPoint> cell = FindNearestFreeCell(t.board, c.start.x, c.start.y, grid);
        // ASSERT ends the test here, since reading an empty optional below would be undefined.
        ASSERT_EQ(cell.has_value(), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(*cell, c.cell) << c.name;
        }
    }
}

TEST(NearestFreeCell, ADistantFreeCellOnALargeMapIsFound) {
    // Every cell taken but the far corner: the search goes through the map.
    std::vector<std::string> rows(40, std::string(40, 'a'));
    rows[39][39] = '.';
    // The views point into rows, which must therefore outlive them.
    std::vector<std::string_view> view(rows.begin(), rows.end());
    TextBoard t = MakeBoard(view);
    std::vector<int32_t> grid;
    const std::optional<GridPoint> cell = FindNearestFreeCell(t.board, 0, 0, grid);
    ASSERT_TRUE(cell.has_value());
    // The only free cell is 78 steps from the start, with units on every cell between.
    EXPECT_EQ(*cell, (GridPoint{39, 39}));
}

}  // namespace
