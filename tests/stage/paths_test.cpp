// The path searches of the enemy map AI on maps written as text: path costs
// with and without the per-step limit, approach cells, the path field and
// the destination choice.
#include "play/stage/stage_paths.h"

#include <gtest/gtest.h>

#include "play/stage/stage_ranges.h"
#include "tests/stage/text_board.h"

namespace {

struct CostCase {
    const char* name;
    std::vector<std::string_view> map;  // '@' the mover, 'T' the target
    int32_t move;
    bool flat;
    bool noStepLimit;
    int32_t cost;
    GridPoint approach;
};

TEST(PathCost, Table) {
    const CostCase cases[] = {
        // The cells entered from the target: the mover's counted, the
        // target's not; plus 1.
        {"open ground", {"@..T"}, 3, false, false, 4, {-1, -1}},
        {"land costs are paid", {"@2.T", "...."}, 3, false, false, 5, {-1, -1}},
        {"the cheaper way round", {"@9.T", "...."}, 9, false, true, 6, {-1, -1}},
        {"flat movers pay 1 a step", {"@9.T"}, 9, true, false, 4, {-1, -1}},
        {"no way through walls", {"@#T"}, 3, false, true, -1, {-1, -1}},
        {"no way through walls, flat", {"@#T"}, 3, true, false, -1, {-1, -1}},
        {"without the limit a dear land is entered", {"@..3..T"}, 2, false, true, 9, {-1, -1}},
        // Under the limit the cost-3 land cannot be entered with 2 points:
        // the path leads through the nearest cell of the mover's region.
        {"the approach cell of the region", {"@..3..T"}, 2, false, false, 100003, {2, 0}},
        {"the mover's own cell as approach", {"@3.T"}, 2, false, false, 100001, {0, 0}},
        // Equal offsets from the target: the cell the mover reaches more
        // cheaply.
        {"approach ties go to the cheaper cell", {"@..3.", "..#3T", "...3."}, 2, false, false, 100003, {2, 0}},
    };
    for (const CostCase& c : cases) {
        std::vector<std::string> rows(c.map.begin(), c.map.end());
        GridPoint target{-1, -1}, mover{-1, -1};
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                if (rows[y][x] == 'T') target = {int32_t(x), int32_t(y)};
                if (rows[y][x] == '@') mover = {int32_t(x), int32_t(y)};
                if (rows[y][x] == 'T') rows[y][x] = '.';
            }
        std::vector<std::string_view> view(rows.begin(), rows.end());
        TextBoard t = MakeBoard(view, SIDE_ENEMY, c.move, c.flat);
        PathGrids grids;
        const PathCost pc =
            CalcPathCost(t.board, t.mover, c.noStepLimit, mover.x, mover.y, target.x, target.y, grids);
        EXPECT_EQ(pc.cost, c.cost) << c.name;
        EXPECT_EQ(pc.approach, c.approach) << c.name;
    }
}

TEST(PathCost, TheMoverEntersItsOwnCellWhateverItCosts) {
    // The mover stands on land of cost 9 with 2 points: the goal is exempt
    // from the per-step limit, and its cost is paid.
    TextBoard t = MakeBoard({"9..."}, SIDE_ENEMY, 2);
    PathGrids grids;
    const PathCost pc = CalcPathCost(t.board, t.mover, false, 0, 0, 3, 0, grids);
    EXPECT_EQ(pc.cost, 12);
    EXPECT_EQ(pc.approach, (GridPoint{-1, -1}));
}

TEST(PathCost, AMoverOnImpassableLandRanksLastWithoutApproach) {
    TextBoard t = MakeBoard({"#..."}, SIDE_ENEMY, 2);
    PathGrids grids;
    const PathCost pc = CalcPathCost(t.board, t.mover, false, 0, 0, 3, 0, grids);
    EXPECT_EQ(pc.cost, 999998);
    EXPECT_EQ(pc.approach, (GridPoint{-1, -1}));
}

TEST(PathCost, AMoverOutsideTheMapCostsNothing) {
    TextBoard t = MakeBoard({"...."}, SIDE_ENEMY, 2);
    PathGrids grids;
    EXPECT_EQ(CalcPathCost(t.board, t.mover, false, -1, 0, 3, 0, grids).cost, 0);
}

TEST(PathField, CostsFromTheGoal) {
    TextBoard t = MakeBoard({"..2", ".#.", "..."}, SIDE_ENEMY, 4);
    std::vector<int32_t> field;
    CalcPathField(t.board, t.mover, false, 2, 2, 0, 0, field);
    EXPECT_EQ(GridText(t.board, field), ".13\n1X4\n234");
    // Under the limit of one point the cost-2 land is never entered.
    t.mover.move = 1;
    CalcPathField(t.board, t.mover, false, 2, 2, 0, 0, field);
    EXPECT_EQ(GridText(t.board, field), ".1X\n1X5\n234");
    // A flat mover pays 1 everywhere; the limit does not apply to it.
    t.mover.flat = true;
    CalcPathField(t.board, t.mover, false, 2, 2, 0, 0, field);
    EXPECT_EQ(GridText(t.board, field), ".12\n1X3\n234");
}

TEST(PathField, AMoverOutsideTheMapLeavesTheField) {
    TextBoard t = MakeBoard({"...", "..."}, SIDE_ENEMY, 4);
    std::vector<int32_t> field(t.board.Cells(), 5);
    CalcPathField(t.board, t.mover, false, 3, 0, 0, 0, field);
    EXPECT_EQ(field, std::vector<int32_t>(t.board.Cells(), 5));
}

struct DestCase {
    const char* name;
    std::vector<std::string_view> map;  // '@' the mover, 'G' a free goal, else 'b' the goal
    int32_t move;
    bool found;
    GridPoint dest;
};

TEST(Destination, Table) {
    const DestCase cases[] = {
        {"as far toward the goal as the points go", {"@.....G"}, 2, true, {2, 0}},
        {"ties go to the diagonal", {"@....", ".....", ".....", ".....", "....G"}, 2, true, {1, 1}},
        {"comrades are crossed, not stopped on", {"@AA...G"}, 3, true, {3, 0}},
        {"a comrade on the best cell", {"@.A...G"}, 2, true, {1, 0}},
        // Next to the goal every cell counts 1: the first found of them wins,
        // not the one whose land is cheaper.
        {"the goal's neighbours count alike", {"@..", "2#.", "b.."}, 5, true, {0, 1}},
        {"the goal itself when it can be reached", {"@.G"}, 2, true, {2, 0}},
        // No step from a crossed comrade into the goal.
        {"no step from a comrade into the goal", {"@AG"}, 3, true, {0, 0}},
        {"a goal no path leads to", {"@.#G"}, 3, false, {}},
    };
    for (const DestCase& c : cases) {
        std::vector<std::string> rows(c.map.begin(), c.map.end());
        GridPoint goal{-1, -1};
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == 'G') {
                    goal = {int32_t(x), int32_t(y)};
                    rows[y][x] = '.';
                } else if (rows[y][x] == 'b') {
                    goal = {int32_t(x), int32_t(y)};
                }
        std::vector<std::string_view> view(rows.begin(), rows.end());
        TextBoard t = MakeBoard(view, SIDE_ENEMY, c.move);
        const GridPoint at = t.Cell('@');
        std::vector<int32_t> move, field;
        CalcMoveRange(t.board, t.mover, at.x, at.y, move);
        CalcPathField(t.board, t.mover, true, at.x, at.y, goal.x, goal.y, field);
        const std::optional<GridPoint> dest =
            FindDestination(t.board, t.mover, move, field, at.x, at.y, goal.x, goal.y);
        ASSERT_EQ(dest.has_value(), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(*dest, c.dest) << c.name;
        }
    }
}

}  // namespace
