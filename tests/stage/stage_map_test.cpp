// The stage's occupancy operations on a running stage: placing on the
// nearest free cell, moving, deploying and removing, the unit command menu,
// the map cursor, and the stage start's enemy placement.

#include <gtest/gtest.h>

#include "engine/input/globals.h"
#include "play/scene_manager.h"
#include "tests/stage/stage_fixture.h"

namespace {

// Each test starts a new game, enters a stage of its own and then calls the scene's operations
// directly, setting unit fields by hand where the menus would have done it. A fatal failure in
// SetUp keeps the test body from running.
class StageMap : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(StartGame());
    }
    StageScene& Enter(const StageData& stage) {
        WriteStage("Test", stage);
        // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value;
        // after a failed entry the test goes on and fails further down.
        EXPECT_TRUE(EnterStage("data\\stg\\Test.dat"));
        return Scene();
    }
    static GridPoint At(const Unit& u) { return {u.m_nX, u.m_nY}; }
};

TEST_F(StageMap, PlaceUnitTakesTheCellOrTheNearestFreeOne) {
    StageScene& s = Enter(SmallStage({{3, 3}, {10, 0}}));
    Unit& a = vecParty[0];
    Unit& b = vecParty[1];
    Unit& goblin = *s.m_vecEnemies[0];
    // DeployUnit, which leaves this flag set, is bypassed here, so the test sets it itself.
    a.m_bOnMap = b.m_bOnMap = 1;
    struct Case {
        const char* name;
        Unit* unit;
        GridPoint to;
        int result;
        GridPoint at;  // where the unit stands afterwards
    };
    // The order matters: each case starts from the cells the earlier ones filled. With a on (8, 8)
    // and b pushed to (8, 7), the goblin finds both taken and gets (8, 9). Column 20 is one past
    // the last, so b stays on (8, 7). (10, 0) is held by the second enemy and has no row above,
    // hence (10, 1).
    const Case cases[] = {
        {"a free cell", &a, {8, 8}, 1, {8, 8}},
        {"the cell it holds already", &a, {8, 8}, 1, {8, 8}},
        {"a taken cell: the one above", &b, {8, 8}, 1, {8, 7}},
        {"above taken too: the one below", &goblin, {8, 8}, 1, {8, 9}},
        {"outside the map", &b, {20, 3}, 0, {8, 7}},
        {"at the top edge the search goes down first", &b, {10, 0}, 1, {10, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.PlaceUnit(*c.unit, c.to.x, c.to.y), c.result) << c.name;
        EXPECT_EQ(At(*c.unit), c.at) << c.name;
        // The occupancy must agree with the unit's own coordinates, also after a refusal, when the
        // old cell has to be kept.
        EXPECT_EQ(s.GetUnitAt(c.at.x, c.at.y), c.unit) << c.name;
    }
}

TEST_F(StageMap, PlaceUnitTakesACellWhoseUnitIsNoLongerPresent) {
    StageScene& s = Enter(SmallStage({{3, 3}}));
    Unit& goblin = *s.m_vecEnemies[0];
    goblin.m_bFallen = 1;  // fallen, but still recorded on its cell
    Unit& a = vecParty[0];
    a.m_bOnMap = 1;
    // An occupant that has fallen does not block: a gets the very cell asked for, not a neighbour.
    EXPECT_EQ(s.PlaceUnit(a, 3, 3), 1);
    EXPECT_EQ(At(a), (GridPoint{3, 3}));
}

TEST_F(StageMap, PlaceUnitFailsOnAFullMap) {
    StageScene& s = Enter(SmallStage({}));
    Unit& a = vecParty[0];
    a.m_bOnMap = 1;
    // Filling all 300 cells with one unit works because PutUnit leaves the unit's earlier cells
    // recorded, unlike MoveUnit, which empties the cell left.
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x) s.PutUnit(a, x, y);
    Unit& b = vecParty[1];
    b.m_bOnMap = 1;
    // A known position, so that the check below can tell that the failed placement did not touch
    // the coordinates.
    b.m_nX = b.m_nY = 0;
    EXPECT_EQ(s.PlaceUnit(b, 4, 4), 0);
    EXPECT_EQ(At(b), (GridPoint{0, 0}));
    EXPECT_EQ(s.GetUnitAt(4, 4), &a);
}

TEST_F(StageMap, MoveUnit) {
    StageScene& s = Enter(SmallStage({{9, 9}}));
    Unit& a = vecParty[0];
    Unit& b = vecParty[1];
    a.m_bOnMap = b.m_bOnMap = 1;
    s.PutUnit(a, 4, 4);
    s.PutUnit(b, 6, 4);
    // Sized like the occupancy, so that CellIndex addresses both alike. Zero means out of reach; 1
    // is the smallest value that lets a unit in.
    std::vector<int32_t> grid(s.m_vecOccupancy.size(), 0);
    grid[static_cast<size_t>(CellIndex(5, 4))] = 1;
    grid[static_cast<size_t>(CellIndex(6, 4))] = 2;
    EXPECT_EQ(s.MoveUnit(a, 3, 4, &grid), 0);  // outside the grid
    // (6, 4) lies in the grid with the value 2, so only its occupant can cause the refusal.
    EXPECT_EQ(s.MoveUnit(a, 6, 4, &grid), 0);  // b stands there
    EXPECT_EQ(s.MoveUnit(a, 5, 4, &grid), 1);
    EXPECT_EQ(s.GetUnitAt(4, 4), nullptr);
    EXPECT_EQ(s.GetUnitAt(5, 4), &a);
    EXPECT_EQ(s.MoveUnit(a, 12, 12, nullptr), 1);  // no grid: any free cell
    EXPECT_EQ(s.GetUnitAt(12, 12), &a);
    // A unit whose recorded cell holds another: that other stays.
    b.m_nX = 9;
    b.m_nY = 9;  // where the goblin stands
    EXPECT_EQ(s.MoveUnit(b, 1, 1, nullptr), 1);
    EXPECT_EQ(s.GetUnitAt(9, 9), s.m_vecEnemies[0]);
    EXPECT_EQ(s.GetUnitAt(1, 1), &b);
}

TEST_F(StageMap, TheStageStartPlacesEachEnemyOnACellOfItsOwn) {
    StageData stage = SmallStage({{4, 4}, {4, 4}, {25, 1}, {2, 2}});
    stage.m_vecPlacement[3].m_nGroup = 7;  // a group that starts switched off
    StageScene& s = Enter(stage);
    // The enemies left off the map still count. An index matches its placement here because each
    // placement names an enemy; one with enemy number 0 would add no entry and shift the later
    // ones.
    ASSERT_EQ(s.m_vecEnemies.size(), 4u);
    EXPECT_EQ(s.GetUnitAt(4, 4), s.m_vecEnemies[0]);
    EXPECT_EQ(s.GetUnitAt(4, 3), s.m_vecEnemies[1]);  // the nearest free cell
    EXPECT_EQ(At(*s.m_vecEnemies[1]), (GridPoint{4, 3}));
    EXPECT_TRUE(s.m_vecEnemies[1]->m_bOnMap);
    // A cell outside the map is not pulled in to the edge: the enemy simply stays off the map.
    EXPECT_FALSE(s.m_vecEnemies[2]->m_bOnMap);  // (25, 1) lies outside
    EXPECT_FALSE(s.m_vecEnemies[3]->m_bOnMap);
    EXPECT_EQ(s.GetUnitAt(2, 2), nullptr);
}

TEST_F(StageMap, DeployUnit) {
    StageScene& s = Enter(SmallStage({{6, 7}}));  // a goblin on a deployment square
    Unit& a = vecParty[0];
    Unit& b = vecParty[1];
    EXPECT_EQ(s.DeployUnit(&a, {5, 7}), 1);
    EXPECT_TRUE(a.m_bOnMap);
    EXPECT_EQ(s.DeployUnit(&a, {6, 7}), 0);  // the goblin's
    EXPECT_EQ(s.DeployUnit(&a, {7, 7}), 0);  // not a deployment square
    // The two refused deployments left the leader on the first square.
    EXPECT_EQ(s.FindDeployedLeader(), CellIndex(5, 7));
    // b takes a's square: a leaves the map.
    EXPECT_EQ(s.DeployUnit(&b, {5, 7}), 1);
    EXPECT_FALSE(a.m_bOnMap);
    EXPECT_EQ(s.GetUnitAt(5, 7), &b);
    // b stands on the square but is not the leader, so the search finds nobody.
    EXPECT_EQ(s.FindDeployedLeader(), -1);
    // Nobody onto the square: only the removal.
    EXPECT_EQ(s.DeployUnit(nullptr, {5, 7}), 1);
    EXPECT_FALSE(b.m_bOnMap);
    EXPECT_EQ(s.GetUnitAt(5, 7), nullptr);
    // 0 means that nothing was removed: b already left the map with the empty deployment above.
    EXPECT_EQ(s.UndeployUnit(&b), 0);
    EXPECT_EQ(s.UndeployUnit(nullptr), 0);
}

TEST_F(StageMap, TheFightCommandNeedsAPresentEnemyAlongside) {
    StageScene& s = Enter(SmallStage({{1, 0}, {10, 10}}));
    Unit& a = vecParty[0];
    a.m_bOnMap = 1;
    s.PutUnit(a, 0, 0);  // at the corner: two of its neighbours are clamped to itself
    // Only the right neighbour (1, 0) holds an enemy. The clamped neighbours find a itself, which
    // must not count as an opponent.
    s.BuildUnitCommands(a);
    EXPECT_EQ(s.m_vecUnitCmds, (std::vector<int32_t>{1, 2, 3, 4}));
    s.m_vecEnemies[0]->m_bFallen = 1;
    // The list is built anew on each call, so entry 1 goes once the goblin has fallen, although
    // its cell still records it.
    s.BuildUnitCommands(a);
    EXPECT_EQ(s.m_vecUnitCmds, (std::vector<int32_t>{2, 3, 4}));
    // Directly above the second goblin on (10, 10); without a grid the distance does not matter.
    s.MoveUnit(a, 10, 9, nullptr);
    s.BuildUnitCommands(a);
    EXPECT_EQ(s.m_vecUnitCmds, (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(StageMap, MenusTakeTheEnabledEntriesOrEntryZeroAlone) {
    // The flags have to be changed before the stage is entered, because the menu lists are already
    // built when Enter returns.
    for (MenuFlag& f : SysData.m_vecUnitMenu) f.m_bEnabled = 0;
    SysData.m_vecPrepMenu[1].m_bEnabled = 0;
    SysData.m_vecPrepMenu[3].m_bEnabled = 0;
    StageScene& s = Enter(SmallStage({}));
    EXPECT_EQ(s.m_nPrepCount, 5);
    // Only the first five slots are in use: the ids 0 to 6 without 1 and 3, in ascending order.
    EXPECT_EQ((std::vector<int32_t>(s.m_anPrepIds.begin(), s.m_anPrepIds.begin() + 5)),
              (std::vector<int32_t>{0, 2, 4, 5, 6}));
    EXPECT_EQ(s.m_nUnitMenuCount, 1);
    EXPECT_EQ(s.m_anUnitMenuIds[0], 0);
    // Command 0 is the special command, which no page offers: the menu is
    // empty.
    Unit& a = vecParty[0];
    a.m_bOnMap = 1;
    s.PutUnit(a, 3, 3);
    s.BuildUnitCommands(a);
    EXPECT_TRUE(s.m_vecUnitCmds.empty());
}

TEST_F(StageMap, TheCursorMovesByThreeWithTheThirdButtonAndStopsAtTheEdges) {
    StageScene& s = Enter(SmallStage({}));
    struct Case {
        GridPoint from;
        uint16_t direction;
        bool third;
        GridPoint to;
    };
    // With the third button a step is 3 cells, then cut to the map: from (18, 13), 21 and 16
    // become 19 and 14. Of left and right held together, left wins: 5 - 3 = 2.
    const Case cases[] = {
        {{5, 5}, PAD_LEFT, false, {4, 5}},
        {{5, 5}, PAD_LEFT | PAD_RIGHT | PAD_DOWN, true, {2, 8}},
        {{1, 1}, PAD_LEFT | PAD_UP, true, {0, 0}},
        {{18, 13}, PAD_RIGHT | PAD_DOWN, true, {19, 14}},
        {{19, 14}, PAD_RIGHT | PAD_DOWN, false, {19, 14}},
    };
    for (const Case& c : cases) {
        s.SetCursor(c.from.x, c.from.y);
        PadState pad;
        pad.m_wDirection = c.direction;
        pad.m_wButtons = c.third ? 4 : 0;
        // True even in the last case, where the cursor is already in the corner and cannot move.
        EXPECT_TRUE(s.MoveCursor(pad));
        EXPECT_EQ((GridPoint{MenuCursor.Current().m_nCol, MenuCursor.Current().m_nRow}), c.to);
        // The view follows the cursor without stopping at the map's edge, so at column 0 it starts
        // at -9. The cursor therefore keeps one place on the screen: 9 and 7 cells of 32 pixels
        // give (288, 224).
        EXPECT_EQ(s.m_nViewX, c.to.x - 9);
        EXPECT_EQ(s.m_nViewY, c.to.y - 7);
        EXPECT_EQ(MenuCursor.Current().m_nX, 288);
        EXPECT_EQ(MenuCursor.Current().m_nY, 224);
    }
}

TEST_F(StageMap, StatesOutsideTheTableAndTheUnusedOnesDoNothing) {
    StageScene& s = Enter(SmallStage({}));
    for (int32_t state : {24, 25, 26, 30, 99}) {
        s.m_nState = state;
        // A step other than 0, so that a restart of the state would show.
        s.m_nStep = 3;
        Frame();
        EXPECT_EQ(s.m_nState, state);
        EXPECT_EQ(s.m_nStep, 3);
    }
    EXPECT_NE(ReportLogText().find("state 30 outside"), std::string::npos);
}

TEST_F(StageMap, TheTestPlayClearWaitsForTheNextFrameAndNeverInterruptsAnEnding) {
    StageScene& s = Enter(SmallStage({}));
    s.m_nState = 28;
    s.m_nStep = 2;
    // The request is only noted here; the next frame takes it up, and in state 28 drops it.
    s.RequestStageClear();
    Frame();
    EXPECT_EQ(s.m_nState, 28);
    // The request was used up: back in the menu nothing follows.
    s.m_nState = 1;
    s.m_nStep = 1;
    // A request still pending would move this frame to state 27, the stage clear.
    Frame();
    EXPECT_EQ(s.m_nState, 1);
}

}  // namespace
