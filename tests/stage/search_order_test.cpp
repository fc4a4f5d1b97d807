// The explicit-stack walk keeps the order of a recursive walk: every result
// of the map rules that depends on ties rests on it.
#include "play/stage/stage_search.h"

#include <gtest/gtest.h>

#include <functional>

#include "play/stage/stage_paths.h"
#include "play/stage/stage_ranges.h"
#include "platform/random.h"
#include "tests/stage/text_board.h"

namespace {

// Holds one (x, y, points) entry per visit in walk order, so comparing two logs checks the order
// and the points left together.
struct VisitLog {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> visits;
};

// The searches' own rule (go on only with more points than before) with
// random land costs, written as the plain recursion.
void Recursive(const StageBoard& b, int32_t x, int32_t y, int32_t r, std::vector<int32_t>& best,
               VisitLog& log) {
    // Logged before the checks, so refused visits count too; the walk's enter callback logs at the
    // same place.
    log.visits.emplace_back(x, y, r);
    const size_t c = static_cast<size_t>(b.Index(x, y));
    // best holds the points left plus one, and 0 means not reached yet. A cell left with 5 points
    // holds 6, so coming back with 5 stops and coming back with 6 goes on.
    if (r < 0 || r < best[c] || b.impassable[c]) return;
    best[c] = r + 1;
    // Up, down, left, right. This order settles which of several equal routes comes first, and the
    // plain walks below use the same one.
    const int32_t dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    for (int d = 0; d < 4; ++d) {
        const int32_t nx = x + dx[d], ny = y + dy[d];
        if (!b.Inside(nx, ny)) continue;
        Recursive(b, nx, ny, r - b.CostAt(nx, ny), best, log);
    }
}

TEST(SearchOrder, TheWalkVisitsInTheOrderOfTheRecursion) {
    // A fixed seed gives the same boards on each run, so the trial number in a failure message is
    // enough to find the board again.
    platform::GameRandom().Seed(7);
    for (int trial = 0; trial < 40; ++trial) {
        const int32_t w = 2 + platform::Rand() % 6, h = 2 + platform::Rand() % 6;
        StageBoard b;
        b.Reset(w, h, 3);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(b.Index(x, y));
                b.cost[i] = 1 + platform::Rand() % 3;
                b.impassable[i] = platform::Rand() % 6 == 0;
            }
        const int32_t sx = platform::Rand() % w, sy = platform::Rand() % h, points = 3 + platform::Rand() % 8;

        VisitLog expected;
        std::vector<int32_t> best(b.Cells(), 0);
        Recursive(b, sx, sy, points, best, expected);

        VisitLog actual;
        std::vector<int32_t> walked(b.Cells(), 0);
        // Repeats the checks of Recursive line for line: log, refuse, then store the points plus
        // one. Any difference here would show up as a difference in order.
        auto enter = [&](int32_t x, int32_t y, int32_t r) {
            actual.visits.emplace_back(x, y, r);
            const size_t c = static_cast<size_t>(b.Index(x, y));
            if (r < 0 || r < walked[c] || b.impassable[c]) return Visit::Stop;
            walked[c] = r + 1;
            return Visit::Expand;
        };
        // The cost belongs to the cell being entered, so the start cell is free: 5 points and a
        // neighbour of cost 3 leave 2 there.
        auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny, int32_t r) -> std::optional<int32_t> {
            return r - b.CostAt(nx, ny);
        };
        WalkDepthFirst(b, sx, sy, points, enter, step);
        ASSERT_EQ(actual.visits, expected.visits) << "trial " << trial;
        EXPECT_EQ(walked, best) << "trial " << trial;
    }
}

// The fifth entry asks for the abort, and with 100 points on twelve cells the walk would otherwise
// go on. One more call of enter would raise the count to 6.
TEST(SearchOrder, AbortEndsTheWalkAtOnce) {
    TextBoard t = MakeBoard({"....", "....", "...."});
    int32_t entered = 0;
    auto enter = [&](int32_t, int32_t, int32_t) {
        return ++entered == 5 ? Visit::Abort : Visit::Expand;
    };
    // Marks cells as they are stepped to, and nullopt refuses a step to a marked one. This keeps
    // the walk finite, since enter itself refuses nothing.
    std::vector<uint8_t> seen(t.board.Cells(), 0);
    auto step = [&](int32_t, int32_t, int32_t nx, int32_t ny, int32_t r) -> std::optional<int32_t> {
        uint8_t& s = seen[static_cast<size_t>(t.board.Index(nx, ny))];
        if (s) return std::nullopt;
        s = 1;
        return r - 1;
    };
    WalkDepthFirst(t.board, 0, 0, 100, enter, step);
    EXPECT_EQ(entered, 5);
}

TEST(SearchOrder, AWalkThousandsOfCellsDeepNeedsNoMachineStack) {
    // A single-row map of 200000 cells: the walk is as deep as the row.
    StageBoard b;
    b.Reset(200000, 1, 18);
    std::vector<int32_t> best(b.Cells(), 0);
    int64_t deepest = 0;
    // With a single row, x alone is the cell index. The step back to the left arrives with fewer
    // points than are stored there and stops, so the walk runs straight to the right.
    auto enter = [&](int32_t x, int32_t, int32_t r) {
        const size_t c = static_cast<size_t>(x);
        if (r < 0 || r < best[c]) return Visit::Stop;
        best[c] = r + 1;
        deepest = std::max<int64_t>(deepest, x);
        return Visit::Expand;
    };
    auto step = [](int32_t, int32_t, int32_t, int32_t, int32_t r) -> std::optional<int32_t> { return r - 1; };
    // At a cost of 1 per step the last cell is entered with 999999 - 199999 = 800000 points, so
    // the points do not cut the walk short.
    WalkDepthFirst(b, 0, 0, 999999, enter, step);
    EXPECT_EQ(deepest, 199999);
}

}  // namespace

namespace {

// Random boards of up to 6 x 6 cells with costs 1 to 3, some walls and some
// units of both sides; the mover an enemy on a free cell.
struct RandomBoard {
    StageBoard board;
    // Owns the units; the board and the mover hold plain pointers to them. The struct can be
    // returned by value because moving the vector leaves the units themselves where they are.
    std::vector<std::unique_ptr<Unit>> units;
    Mover mover;
    GridPoint at;
};

RandomBoard MakeRandomBoard() {
    RandomBoard r;
    const int32_t w = 2 + platform::Rand() % 5, h = 2 + platform::Rand() % 5;
    r.board.Reset(w, h, 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(r.board.Index(x, y));
            r.board.cost[i] = 1 + platform::Rand() % 3;
            r.board.impassable[i] = platform::Rand() % 7 == 0;
            // The roll for a unit does not look at the wall roll, so a unit may stand on an
            // impassable cell.
            if (platform::Rand() % 4 == 0) {
                auto u = std::make_unique<Unit>();
                u->m_nSide = platform::Rand() % 2;
                u->m_nX = x;
                u->m_nY = y;
                r.board.unit[i] = u.get();
                r.units.push_back(std::move(u));
            }
        }
    // The mover takes over its cell: a unit already there leaves the board but stays owned in
    // units, and a wall there is cleared so that the floods can start. The mover's own m_nX and
    // m_nY are not set here; its place is in at.
    r.at = {platform::Rand() % w, platform::Rand() % h};
    auto mover = std::make_unique<Unit>();
    mover->m_nSide = SIDE_ENEMY;
    r.board.unit[static_cast<size_t>(r.board.Index(r.at.x, r.at.y))] = mover.get();
    r.board.impassable[static_cast<size_t>(r.board.Index(r.at.x, r.at.y))] = 0;
    // Takes the raw pointer before the next line moves the ownership into units.
    r.mover = {mover.get(), SIDE_ENEMY, 1 + platform::Rand() % 6, platform::Rand() % 3 == 0};
    r.units.push_back(std::move(mover));
    return r;
}

// The destination walk exactly as described: no shortcut.
struct PlainDestination {
    const StageBoard& b;
    const Mover& m;
    const std::vector<int32_t>& move;
    const std::vector<int32_t>& field;
    GridPoint goal;
    // Path field values of cells the flood did not reach are 1000000, which is not below 999999,
    // so such a cell is not chosen unless it lies at or beside the goal.
    int32_t bestValue = 999999, bestTie = 999999;
    std::optional<GridPoint> best;

    void Visit(int32_t x, int32_t y, int32_t r) {
        const size_t c = static_cast<size_t>(b.Index(x, y));
        // move holds the best points left plus one. Going on only with at least that many keeps
        // the walk on the cheapest routes and ends it, since a way back arrives with fewer points.
        // Cells out of range hold 0 and stop it.
        if (!(move[c] > 0 && r + 1 >= move[c])) return;
        // Another unit's cell can be walked through but is not a place to stop.
        const bool crossed = b.unit[c] && b.unit[c] != m.unit;
        if (!crossed) {
            const int32_t dx = std::abs(goal.x - x), dy = std::abs(goal.y - y);
            // The goal and its four neighbours all count as 1, whatever the field says, so the tie
            // value decides among them: 0 on the goal, 1 beside it.
            const int32_t g = dx + dy <= 1 ? 1 : field[c];
            const int32_t t = std::abs(dx - dy);
            // Strictly smaller, so on a full tie the cell visited first stays. This is where the
            // walk order shows in the result.
            if (g < bestValue || (g == bestValue && t < bestTie)) {
                bestValue = g;
                bestTie = t;
                best = GridPoint{x, y};
            }
        }
        const int32_t ddx[4] = {0, 0, -1, 1}, ddy[4] = {-1, 1, 0, 0};
        for (int d = 0; d < 4; ++d) {
            const int32_t nx = x + ddx[d], ny = y + ddy[d];
            if (!b.Inside(nx, ny)) continue;
            const int32_t cost = m.flat ? 1 : b.CostAt(nx, ny);
            if (!m.flat && cost > m.move) continue;
            // The goal may not be entered straight from another unit's cell; it can still be
            // reached from a free one.
            if (crossed && nx == goal.x && ny == goal.y) continue;
            Visit(nx, ny, r - cost);
        }
    }
};

// The nearest-free-cell search exactly as described: to the end.
struct PlainFreeCell {
    const StageBoard& b;
    std::vector<int32_t> grid;
    int32_t bestValue = -1;
    std::optional<GridPoint> best;

    // Walls and land costs play no part: each step costs 1. From 999999 points the start holds
    // 1000000, a neighbour 999999, and so on down with the distance.
    void Visit(int32_t x, int32_t y, int32_t r) {
        const size_t c = static_cast<size_t>(b.Index(x, y));
        if (r < grid[c]) return;
        grid[c] = r + 1;
        // A cell first reached by a detour is judged again when a shorter way raises its value.
        // Equal values keep the cell found first, and with no free cell best stays empty.
        if (!b.unit[c] && grid[c] > bestValue) {
            bestValue = grid[c];
            best = GridPoint{x, y};
        }
        const int32_t ddx[4] = {0, 0, -1, 1}, ddy[4] = {-1, 1, 0, 0};
        for (int d = 0; d < 4; ++d)
            if (b.Inside(x + ddx[d], y + ddy[d])) Visit(x + ddx[d], y + ddy[d], r - 1);
    }
};

TEST(SearchOrder, TheDestinationWalkChoosesAsThePlainWalkDoes) {
    platform::GameRandom().Seed(11);
    for (int trial = 0; trial < 300; ++trial) {
        RandomBoard r = MakeRandomBoard();
        const GridPoint goal{platform::Rand() % r.board.width, platform::Rand() % r.board.height};
        std::vector<int32_t> move, field;
        // Both searches get the same two grids, so a difference can come only from the choice of
        // the destination.
        CalcMoveRange(r.board, r.mover, r.at.x, r.at.y, move);
        CalcPathField(r.board, r.mover, platform::Rand() % 2 == 0, r.at.x, r.at.y, goal.x, goal.y, field);
        PlainDestination plain{r.board, r.mover, move, field, goal, 999999, 999999, std::nullopt};
        plain.Visit(r.at.x, r.at.y, r.mover.move);
        const std::optional<GridPoint> dest =
            FindDestination(r.board, r.mover, move, field, r.at.x, r.at.y, goal.x, goal.y);
        // Two empty results count as equal, so the case without a destination is compared too.
        ASSERT_EQ(dest, plain.best) << "trial " << trial;
    }
}

TEST(SearchOrder, TheNearestFreeCellIsThePlainSearchsChoice) {
    platform::GameRandom().Seed(13);
    for (int trial = 0; trial < 300; ++trial) {
        RandomBoard r = MakeRandomBoard();
        PlainFreeCell plain{r.board, std::vector<int32_t>(r.board.Cells(), 0), -1, std::nullopt};
        plain.Visit(r.at.x, r.at.y, 999999);
        std::vector<int32_t> grid;
        ASSERT_EQ(FindNearestFreeCell(r.board, r.at.x, r.at.y, grid), plain.best) << "trial " << trial;
    }
}

}  // namespace

namespace {

// The floods exactly as described, as plain recursions: the cheapest-first
// floods must leave what these leave.
struct PlainFloods {
    const StageBoard& b;
    const Mover& m;

    static constexpr int32_t kDx[4] = {0, 0, -1, 1};
    static constexpr int32_t kDy[4] = {-1, 1, 0, 0};

    int32_t Cost(int32_t x, int32_t y) const { return m.flat ? 1 : b.CostAt(x, y); }
    size_t At(int32_t x, int32_t y) const { return static_cast<size_t>(b.Index(x, y)); }

    // Units of the mover's side let it pass and units of the other side block like walls. The
    // start cell passes because the mover itself stands there.
    void Move(int32_t x, int32_t y, int32_t r, std::vector<int32_t>& grid) const {
        const size_t c = At(x, y);
        const Unit* there = b.unit[c];
        if (r < 0 || r < grid[c] || b.impassable[c] || (there && there->m_nSide != m.side)) return;
        grid[c] = r + 1;
        for (int d = 0; d < 4; ++d)
            if (b.Inside(x + kDx[d], y + kDy[d])) Move(x + kDx[d], y + kDy[d], r - Cost(x + kDx[d], y + kDy[d]), grid);
    }

    // The path-cost search toward (gx, gy); found is the best points left there.
    void Goal(int32_t x, int32_t y, int32_t r, bool limited, int32_t gx, int32_t gy, std::vector<int32_t>& grid,
              int32_t& found) const {
        // Points only fall along a route, so one that has no more left than the best arrival
        // cannot improve on it.
        if (found >= r || r < 0) return;
        const size_t c = At(x, y);
        if (r < grid[c] || b.impassable[c]) return;
        grid[c] = r + 1;
        if (x == gx && y == gy) {
            found = std::max(found, r);
            return;
        }
        for (int d = 0; d < 4; ++d) {
            const int32_t nx = x + kDx[d], ny = y + kDy[d];
            if (!b.Inside(nx, ny)) continue;
            const int32_t cost = Cost(nx, ny);
            // When limited, a step costing more than the mover's whole move is barred, except onto
            // the goal: with a move of 2, a cell of cost 3 is entered only if it is the goal.
            if (limited && cost > m.move && !(nx == gx && ny == gy)) continue;
            Goal(nx, ny, r - cost, limited, gx, gy, grid, found);
        }
    }

    // Floods without a goal, under the limit when limited.
    void Field(int32_t x, int32_t y, int32_t r, bool limited, std::vector<int32_t>& grid) const {
        const size_t c = At(x, y);
        if (r < 0 || r < grid[c] || b.impassable[c]) return;
        grid[c] = r + 1;
        for (int d = 0; d < 4; ++d) {
            const int32_t nx = x + kDx[d], ny = y + kDy[d];
            if (!b.Inside(nx, ny)) continue;
            const int32_t cost = Cost(nx, ny);
            if (limited && cost > m.move) continue;
            Field(nx, ny, r - cost, limited, grid);
        }
    }

    // Looks for the cell of region closest to (sx, sy) in a straight count of columns and rows;
    // ties go to the one with the smaller cost to the goal. Walls and the step limit do not stop
    // this walk.
    void Approach(int32_t x, int32_t y, int32_t r, int32_t sx, int32_t sy, const std::vector<int32_t>& region,
                  std::vector<int32_t>& seen, int32_t& bestE, int32_t& bestV, GridPoint& best) const {
        const size_t c = At(x, y);
        // Each cell is taken once, at its first arrival, even if a later route would bring more
        // points. The result therefore depends on the order of the directions.
        if (seen[c]) return;
        seen[c] = 1;
        if (r < 0) return;
        if (region[c] > 0) {
            const int32_t e = std::abs(x - sx) + std::abs(y - sy), v = 1000000 - region[c];
            if (e < bestE || (e == bestE && v < bestV)) {
                bestE = e;
                bestV = v;
                best = {x, y};
            }
            // Stops at the edge of the region, so cells further in are judged only if the walk
            // reaches them from outside.
            return;
        }
        for (int d = 0; d < 4; ++d)
            if (b.Inside(x + kDx[d], y + kDy[d]))
                Approach(x + kDx[d], y + kDy[d], r - b.CostAt(x + kDx[d], y + kDy[d]), sx, sy, region, seen, bestE,
                         bestV, best);
    }

    PathCost Cost(bool noStepLimit, int32_t gx, int32_t gy, int32_t sx, int32_t sy) const {
        PathCost pc;
        const size_t n = b.Cells();
        const bool limited = !m.flat && !noStepLimit;
        std::vector<int32_t> grid(n, 0);
        int32_t found = -1;
        Goal(sx, sy, 999999, limited, gx, gy, grid, found);
        if (found >= 0 || !limited) {
            // The result is the points spent plus one: a single step of cost 3 leaves 999996 and
            // gives 4. Without the step limit an unreachable goal gives -1.
            pc.cost = found < 0 ? -1 : 1000000 - found;
            return pc;
        }
        std::vector<int32_t> region(n, 0), seen(n, 0);
        // The limited search failed, so flood back from the goal to learn which cells can be
        // joined to it under the limit.
        Field(gx, gy, 999999, true, region);
        int32_t bestE = 999999, bestV = 999999;
        GridPoint best{-1, -1};
        Approach(sx, sy, 999999, sx, sy, region, seen, bestE, bestV, best);
        if (best.x < 0) {
            pc.cost = 999998;
            return pc;
        }
        pc.approach = best;
        // The second search starts afresh with full points; values left by the first could stop it
        // in cells already reached.
        std::fill(grid.begin(), grid.end(), 0);
        found = -1;
        Goal(best.x, best.y, 999999, true, gx, gy, grid, found);
        // Adds 100000 to what a direct path of the same cost gives: 5 points spent leave 999994
        // and give 100006, not 6.
        pc.cost = found < 0 ? 99999 : 1100000 - found;
        return pc;
    }
};

TEST(SearchOrder, TheCheapestFirstFloodsLeaveWhatThePlainWalksLeave) {
    platform::GameRandom().Seed(17);
    for (int trial = 0; trial < 400; ++trial) {
        RandomBoard r = MakeRandomBoard();
        // Costs up to 5, so that the per-step limit bites.
        for (int32_t& c : r.board.cost) c = 1 + platform::Rand() % 5;
        const PlainFloods plain{r.board, r.mover};
        const size_t n = r.board.Cells();

        // actual starts empty and still holds the move range when the path field is computed, so
        // both functions must size and fill the whole grid themselves.
        std::vector<int32_t> expected(n, 0), actual;
        plain.Move(r.at.x, r.at.y, r.mover.move, expected);
        CalcMoveRange(r.board, r.mover, r.at.x, r.at.y, actual);
        ASSERT_EQ(actual, expected) << "move range, trial " << trial;

        const GridPoint target{platform::Rand() % r.board.width, platform::Rand() % r.board.height};
        const bool noStepLimit = platform::Rand() % 3 == 0;
        PathGrids grids;
        // The first point is the goal and the second the start, so the search runs from the target
        // to the mover. The mover's cell is paid for and the target's is not.
        const PathCost want = plain.Cost(noStepLimit, r.at.x, r.at.y, target.x, target.y);
        const PathCost got = CalcPathCost(r.board, r.mover, noStepLimit, r.at.x, r.at.y, target.x, target.y, grids);
        ASSERT_EQ(got.cost, want.cost) << "path cost, trial " << trial;
        ASSERT_EQ(got.approach, want.approach) << "approach, trial " << trial;

        std::vector<int32_t> field(n, 0);
        plain.Field(target.x, target.y, 999999, !r.mover.flat && !noStepLimit, field);
        // Turns points into costs: 0 at the target, 3 at a neighbour of cost 3, and 1000000 where
        // the flood did not come.
        for (int32_t& v : field) v = 1000000 - v;
        CalcPathField(r.board, r.mover, noStepLimit, r.at.x, r.at.y, target.x, target.y, actual);
        ASSERT_EQ(actual, field) << "path field, trial " << trial;
    }
}

TEST(SearchOrder, AStartOutsideTheMapSetsOnlyItsClampedCell) {
    TextBoard t = MakeBoard({"...", "..."}, SIDE_ENEMY, 3);
    const PlainFloods plain{t.board, t.mover};
    // Each start lies outside the 3 x 2 map, so the plain flood relies on Index to give a cell
    // within it. From (-1, 0) the neighbour (0, 0) is inside; if the start was stored there as
    // 1000000, arriving with 999998 stops.
    for (const GridPoint& start : {GridPoint{-1, 0}, GridPoint{3, 1}, GridPoint{-1, -1}, GridPoint{1, -2}}) {
        std::vector<int32_t> expected(t.board.Cells(), 0), actual;
        plain.Field(start.x, start.y, 999999, false, expected);
        for (int32_t& v : expected) v = 1000000 - v;
        CalcPathField(t.board, t.mover, true, 0, 0, start.x, start.y, actual);
        EXPECT_EQ(actual, expected) << start.x << "," << start.y;
        PathGrids grids;
        // Without the step limit Cost ends after its first search, so a start that finds no way in
        // gives -1, not an approach.
        EXPECT_EQ(CalcPathCost(t.board, t.mover, true, 0, 0, start.x, start.y, grids).cost,
                  plain.Cost(true, 0, 0, start.x, start.y).cost);
    }
}

}  // namespace
