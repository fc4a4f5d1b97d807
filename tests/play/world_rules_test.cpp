// The world map's rules as tables: cell indices, steps by direction, which
// places are open by flags and variables, what blocks the avatar, and when
// a stage asks.
#include "play/world/world_rules.h"

#include <gtest/gtest.h>

#include "data/play_data.h"
#include "data/variables.h"
#include "data/world_map.h"
#include "engine/input/pad_state.h"

namespace {

// Fields not set here keep WorldLink's defaults, which put no condition on the link. A caller
// makes it conditional by setting m_nNeedFlag or the variable fields afterwards.
WorldLink Link(int32_t kind, int32_t clearFlag) {
    WorldLink link;
    link.m_nKind = kind;
    link.m_nClearFlag = clearFlag;
    return link;
}

// The links keep the order of the list. That order matters, because LocationAt reports a link by
// its position in the place.
WorldPlace Place(int32_t x, int32_t y, std::initializer_list<WorldLink> links) {
    WorldPlace place;
    place.m_nX = x;
    place.m_nY = y;
    place.m_vecLink.assign(links.begin(), links.end());
    return place;
}

// 6 x 4 cells of open plains (terrain 0) with mountains (terrain 1) in
// column 5 and at (3, 2); the places of row 1 and (3, 2):
//   0 (1, 1) a stage, cleared by flag 5
//   1 (2, 1) a road once flag 7 is set, a wall before
//   2 (3, 1) a stage while variable 3 is 10 or more, else nothing
//   3 (3, 2) a road on a mountain
//   4 (4, 1) a wall whose conditions never hold: plain terrain
//   5 (0, 3) a stage that does not ask by itself
class WorldRules : public ::testing::Test {
protected:
    void SetUp() override {
        m_map.m_vecTerrain.assign(2, WorldTerrain{});
        m_map.m_vecTerrain[1].m_bBlocked = 1;
        m_map.m_vecTerrain[1].m_nChip = 7;
        // The size has to be set before the cells are written, as m_nShift depends on it. Six
        // columns give a shift of 3, so rows lie 8 cells apart and the mountain at (3, 2) is cell
        // 3 + (2 << 3) = 19.
        m_map.SetMapSize(6, 4);
        for (int32_t y = 0; y < 4; ++y) m_map.m_vecCell[5 + (y << m_map.m_nShift)] = 1;
        m_map.m_vecCell[3 + (2 << m_map.m_nShift)] = 1;

        // The road goes before the wall in its place because the first link whose conditions hold
        // is taken. With flag 7 set both hold and the road at index 0 wins; without it only the
        // wall at index 1 is left.
        WorldLink road = Link(LINK_ROAD, 0);
        road.m_nNeedFlag = 7;
        WorldLink byVariable = Link(LINK_STAGE, 6);
        byVariable.m_nVarIndex = 3;
        byVariable.m_nVarValue = 10;
        byVariable.m_nVarCompare = CMP_AT_LEAST;
        // No test of this fixture sets flag 8, so this link stays out of play whatever the other
        // flags are.
        WorldLink never = Link(LINK_WALL, 0);
        never.m_nNeedFlag = 8;
        WorldLink quiet = Link(LINK_STAGE, 9);
        quiet.m_bNoPrompt = 1;
        m_map.m_vecPlace = {
            Place(1, 1, {Link(LINK_STAGE, 5)}),
            Place(2, 1, {road, Link(LINK_WALL, 0)}),
            Place(3, 1, {byVariable}),
            Place(3, 2, {Link(LINK_ROAD, 0)}),
            Place(4, 1, {never}),
            Place(0, 3, {quiet}),
        };
        m_play.Reset();
    }

    // Goes the way from cell to place to open link. The result points into m_map, not at a copy,
    // so it can be compared by address and holds only while the places are unchanged.
    const WorldLink* LinkAt(int32_t x, int32_t y) {
        return LinkOf(m_map, LocationAt(m_map, m_play, x, y));
    }

    // GoogleTest builds a new fixture for each test, so a test may change the map and the play
    // data freely. Cases inside one test do share them.
    WorldMapData m_map;
    PlayData m_play;
};

TEST_F(WorldRules, CellIndexHoldsColumnsAndRowsInTheMap) {
    // The indices below are written for rows 8 cells apart, so another shift would make the whole
    // table meaningless.
    ASSERT_EQ(m_map.m_nShift, 3);
    struct Case {
        int32_t x, y, index;
    };
    // Coordinates outside the map are held at the nearest edge, each axis by itself. (-3, 2)
    // becomes (0, 2), index 16; (9, 1) becomes (5, 1), index 13, and not a padding cell of the
    // row.
    const Case cases[] = {
        {0, 0, 0},  {5, 3, 5 + 24}, {2, 1, 2 + 8}, {-3, 2, 16}, {9, 1, 5 + 8},
        {2, -1, 2}, {2, 7, 2 + 24}, {-1, -1, 0},   {9, -4, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldCellIndex(m_map, c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST_F(WorldRules, StepsByDirectionStopAtTheEdgesButTurnTheAvatar) {
    struct Case {
        const char* name;
        int32_t x, y, facing;
        uint16_t direction;
        int32_t toX, toY, toFacing;
    };
    // The direction is a bit mask, and one key is picked from it in the order left, right, up,
    // down, so a step is never diagonal. At an edge the position stays but the facing still
    // changes; with no key both stay.
    const Case cases[] = {
        {"no key", 2, 2, FACING_UP, 0, 2, 2, FACING_UP},
        {"left", 2, 2, FACING_DOWN, PAD_LEFT, 1, 2, FACING_LEFT},
        {"right", 2, 2, FACING_DOWN, PAD_RIGHT, 3, 2, FACING_RIGHT},
        {"up", 2, 2, FACING_DOWN, PAD_UP, 2, 1, FACING_UP},
        {"down", 2, 2, FACING_UP, PAD_DOWN, 2, 3, FACING_DOWN},
        {"left wins over everything", 2, 2, FACING_DOWN, PAD_LEFT | PAD_RIGHT | PAD_UP, 1, 2,
         FACING_LEFT},
        {"right wins over up and down", 2, 2, FACING_DOWN, PAD_RIGHT | PAD_DOWN, 3, 2,
         FACING_RIGHT},
        {"up wins over down", 2, 2, FACING_LEFT, PAD_UP | PAD_DOWN, 2, 1, FACING_UP},
        {"the left edge", 0, 1, FACING_DOWN, PAD_LEFT, 0, 1, FACING_LEFT},
        {"the right edge", 5, 1, FACING_DOWN, PAD_RIGHT, 5, 1, FACING_RIGHT},
        {"the top edge", 3, 0, FACING_DOWN, PAD_UP, 3, 0, FACING_UP},
        {"the bottom edge", 3, 3, FACING_UP, PAD_DOWN, 3, 3, FACING_DOWN},
    };
    for (const Case& c : cases) {
        const AvatarStep step = StepAvatar(m_map, c.x, c.y, c.facing, c.direction);
        EXPECT_EQ(step.m_nX, c.toX) << c.name;
        EXPECT_EQ(step.m_nY, c.toY) << c.name;
        EXPECT_EQ(step.m_nFacing, c.toFacing) << c.name;
    }
}

TEST_F(WorldRules, PlacesOpenByFlagsAndVariables) {
    struct Case {
        const char* name;
        int32_t flag7, var3;
        int32_t x, y;
        int32_t link;  // -1: none
        bool blocked;
    };
    // An open link decides before the terrain does: the road at (3, 2) is passable although its
    // cell is a mountain. Where no link is open, the terrain alone decides, as at (5, 2).
    const Case cases[] = {
        {"a stage", 0, 0, 1, 1, 0, false},
        {"a wall until its road opens", 0, 0, 2, 1, 1, true},
        {"the road once flag 7 is set", 1, 0, 2, 1, 0, false},
        {"a variable below the value: no link, plain terrain", 0, 9, 3, 1, -1, false},
        {"a variable at the value", 0, 10, 3, 1, 0, false},
        {"a variable above it", 0, 11, 3, 1, 0, false},
        {"a road through a mountain", 0, 0, 3, 2, 0, false},
        {"conditions that never hold: the wall does not count", 1, 99, 4, 1, -1, false},
        {"a mountain without a place", 0, 0, 5, 2, -1, true},
        {"plains without a place", 0, 0, 0, 0, -1, false},
    };
    for (const Case& c : cases) {
        // Both values are written for every case, so nothing is left over from the case before.
        m_play.m_vecFlag[7] = c.flag7;
        m_play.m_vecVar[3] = c.var3;
        const Location at = LocationAt(m_map, m_play, c.x, c.y);
        EXPECT_EQ(at.m_nLink, c.link) << c.name;
        EXPECT_EQ(IsCellBlocked(m_map, m_play, c.x, c.y), c.blocked) << c.name;
    }
    // An index outside the six places gives -1, as does a place without an open link.
    EXPECT_EQ(FindActiveLocation(m_map, m_play, -1), -1);
    EXPECT_EQ(FindActiveLocation(m_map, m_play, 99), -1);
    // The table checks only the link; here the place is -1 too, since no place lies at (0, 0).
    EXPECT_EQ(LocationAt(m_map, m_play, 0, 0).m_nPlace, -1);
}

TEST_F(WorldRules, WhenAStageAsksAndMayBeEnteredAgain) {
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t clearFlagSet;
        int32_t reenter;
        bool cleared, suppressed, byDecide;
    };
    // Clearing a stage always stops it from asking, even if it may be entered again; m_bReenter
    // only matters for the decide key. A quiet stage is suppressed without being cleared, so
    // decide still opens it.
    const Case cases[] = {
        {"a stage not yet cleared asks by itself", 1, 1, 0, 0, false, false, true},
        {"cleared and closed: decide does not open it", 1, 1, 1, 0, true, true, false},
        {"cleared and open again: decide opens it", 1, 1, 1, 1, true, true, true},
        {"a quiet stage asks only on decide", 0, 3, 0, 0, false, true, true},
    };
    for (const Case& c : cases) {
        // A reference into the map, so the change below reaches the link that LinkAt finds. The
        // first three cases use the same stage, so each must set both the reenter mark and the
        // flag.
        WorldLink& link = m_map.m_vecPlace[m_map.FindPlaceAt(c.x, c.y)].m_vecLink[0];
        link.m_bReenter = c.reenter;
        m_play.m_vecFlag[link.m_nClearFlag] = c.clearFlagSet;
        const WorldLink* found = LinkAt(c.x, c.y);
        // Stops on a null or different link, as MayEnterByDecide below needs a real one to
        // dereference.
        ASSERT_EQ(found, &link) << c.name;
        EXPECT_EQ(IsLocationCleared(m_play, found), c.cleared) << c.name;
        EXPECT_EQ(IsPromptSuppressed(m_play, found), c.suppressed) << c.name;
        EXPECT_EQ(MayEnterByDecide(m_play, *found), c.byDecide) << c.name;
    }
    // Flag 0 is always set: a link that clears flag 0 counts as cleared.
    WorldLink zero = Link(LINK_STAGE, 0);
    EXPECT_TRUE(IsLocationCleared(m_play, &zero));
    // The two checks that take a pointer accept null and answer false: no link is neither cleared
    // nor suppressed.
    EXPECT_FALSE(IsLocationCleared(m_play, nullptr));
    EXPECT_FALSE(IsPromptSuppressed(m_play, nullptr));
}

}  // namespace
