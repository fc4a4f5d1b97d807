// The scene-free parts of the event commands: cursor targets, map chips,
// status changes, the wait length and the shop's goods.
#include "play/stage/event_command_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "data/friend_unit.h"

namespace {

// Fills only the command id and its value list; a test that needs goods or text adds them to the
// returned act itself.
EventAct Act(int32_t cmd, std::initializer_list<int32_t> values) {
    EventAct act;
    act.m_nCmd = cmd;
    act.m_nValParam = values;
    return act;
}

// A 4 x 3 map whose cell (x, y) holds land (x + y) mod 3; three position groups.
StageData SmallStage() {
    // The lands come out as 0120/1201/2012, which is the unchanged picture in the map chip cases.
    // Group 0 stays at its defaults, group 1 has a cell of its own and three points, and group 2
    // has a cell but no points.
    StageData s;
    // The size has to be set before the loop, because CellIndex and the writes into m_vecCell
    // depend on it.
    s.SetMapSize(4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) s.m_vecCell[s.CellIndex(x, y)] = (x + y) % 3;
    s.m_vecPosGroup.assign(3, PosGroup{});
    s.m_vecPosGroup[1].m_nX = 2;
    s.m_vecPosGroup[1].m_nY = 1;
    s.m_vecPosGroup[1].m_vecPoint = {{0, 0}, {1, 1}, {3, 2}};
    s.m_vecPosGroup[2].m_nX = 3;
    s.m_vecPosGroup[2].m_nY = 0;
    return s;
}

// Writes the map row by row with a slash between rows, so a failed comparison shows which cell
// differs. Lands must stay single digits for one character to mean one cell.
std::string Lands(const StageData& s) {
    std::string out;
    for (int32_t y = 0; y < s.m_nHeight; ++y) {
        if (y) out += '/';
        for (int32_t x = 0; x < s.m_nWidth; ++x) out += std::to_string(s.CellLand(x, y));
    }
    return out;
}

// The parameters are target, group, x and y, and each target reads only its own. A position group
// answers with its own cell, not with its points: group 1 gives (2,1) although its points are
// (0,0), (1,1) and (3,2). A target that cannot be resolved gives nullopt.
TEST(EventCommandRules, CursorTargets) {
    const StageData stage = SmallStage();
    MapEvent ev;
    ev.m_nX = 3;
    ev.m_nY = 1;
    FriendUnit leader;
    leader.m_nX = 1;
    leader.m_nY = 2;
    struct Case {
        std::initializer_list<int32_t> params;
        bool leaderPresent;
        std::optional<GridPoint> expected;
    };
    const Case cases[] = {
        {{CURSOR_THIS_EVENT, 1, 0, 0}, false, GridPoint{3, 1}},
        {{CURSOR_LEADER, 1, 0, 0}, true, GridPoint{1, 2}},
        {{CURSOR_LEADER, 1, 0, 0}, false, std::nullopt},
        {{CURSOR_POS_GROUP, 1, 0, 0}, false, GridPoint{2, 1}},
        {{CURSOR_POS_GROUP, 2, 0, 0}, false, GridPoint{3, 0}},
        {{CURSOR_POS_GROUP, 3, 0, 0}, false, std::nullopt},  // no such group
        {{CURSOR_COORDS, 1, 2, 0}, false, GridPoint{2, 0}},
        {{4, 1, 2, 0}, true, std::nullopt},
        {{-1, 1, 2, 0}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const EventAct act = Act(CMD_CURSOR_MOVE, c.params);
        // A null leader stands for a leader who is not on the map; only the leader target depends
        // on it.
        EXPECT_EQ(CursorMoveTarget(act, ev, c.leaderPresent ? &leader : nullptr, stage), c.expected)
            << "target " << *c.params.begin();
    }
}

// A "from" of -1 matches any land, otherwise only cells holding that land change. A position group
// changes its points here, not its own cell: with group 1 and any land, (0,0), (1,1) and (3,2)
// become 5 while (2,1) stays 0. With "from" 0 only (0,0) changes, since the other two points hold
// land 2.
TEST(EventCommandRules, MapChips) {
    MapEvent ev;
    ev.m_nX = 2;
    ev.m_nY = 1;
    struct Case {
        std::initializer_list<int32_t> params;  // scope, from, to, group
        const char* expected;
    };
    const Case cases[] = {
        {{AREA_WHOLE_MAP, -1, 5, 1}, "5555/5555/5555"},
        {{AREA_WHOLE_MAP, 2, 4, 1}, "0140/1401/4014"},
        {{AREA_EVENT_CELL, -1, 5, 1}, "0120/1251/2012"},
        {{AREA_EVENT_CELL, 1, 5, 1}, "0120/1201/2012"},  // the cell holds land 0
        {{AREA_POS_GROUP, -1, 5, 1}, "5120/1501/2015"},
        {{AREA_POS_GROUP, 0, 5, 1}, "5120/1201/2012"},
        {{AREA_POS_GROUP, -1, 5, 3}, "0120/1201/2012"},  // no such group
        {{AREA_POS_GROUP, -1, 5, -1}, "0120/1201/2012"},
        {{AREA_NONE, -1, 5, 1}, "0120/1201/2012"},
        {{7, -1, 5, 1}, "0120/1201/2012"},
    };
    for (const Case& c : cases) {
        // ChangeMapChips edits the stage in place, so each case needs a fresh one.
        StageData stage = SmallStage();
        ChangeMapChips(stage, Act(CMD_MAP_CHIP, c.params), ev);
        EXPECT_EQ(Lands(stage), c.expected) << "scope " << *c.params.begin();
    }
}

TEST(EventCommandRules, StatusChangesKeepHpAboveZeroAndSpInRange) {
    struct Case {
        int32_t stat, value;
        bool percent;
        int32_t hp, sp;  // after, from HP 50 of 101 and SP 7 of 30
    };
    // A percentage is taken of the base, not of the current value, and halves round away from
    // zero: 50 percent of 101 is 50.5, which becomes 51 and lifts HP from 50 to 101. The sum is
    // then held between 1 and the base for HP, and between 0 and the base for SP. Other stat
    // numbers, in or out of range, change nothing.
    const Case cases[] = {
        {STAT_HP, 20, false, 70, 7},   {STAT_HP, 80, false, 101, 7},
        {STAT_HP, -80, false, 1, 7},                                 // an event never fells a unit
        {STAT_HP, 50, true, 101, 7},   {STAT_HP, -25, true, 25, 7},  // 25.25 rounds to 25
        {STAT_HP, -49, true, 1, 7},                                  // 49.49 -> 49
        {STAT_SP, -10, false, 50, 0},  {STAT_SP, 5, true, 50, 9},    // 1.5 -> 2
        {STAT_SP, -5, true, 50, 5},                                  // -1.5 -> -2
        {STAT_SP, 100, false, 50, 30}, {STAT_ATTACK, 10, false, 50, 7},
        {-1, 10, false, 50, 7},        {9, 10, false, 50, 7},
    };
    for (const Case& c : cases) {
        FriendUnit u;
        u.m_Stat[STAT_HP].m_nBase = 101;
        u.m_Stat[STAT_HP].m_nValue = 50;
        u.m_Stat[STAT_SP].m_nBase = 30;
        u.m_Stat[STAT_SP].m_nValue = 7;
        u.m_Stat[STAT_ATTACK].m_nValue = 12;
        ChangeTargetStat(u, c.stat, c.value, c.percent);
        EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, c.hp) << c.stat << " " << c.value;
        EXPECT_EQ(u.m_Stat[STAT_SP].m_nValue, c.sp) << c.stat << " " << c.value;
        EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 12);
    }
}

TEST(EventCommandRules, WaitLengthScalesWithTheFrameRate) {
    struct Case {
        int32_t length;
        double fpsScale;
        int32_t framesDrawn;
    };
    // The length times the scale is the number of frames, and a started fraction still costs one:
    // length 1 at 0.5 is not over at 0 drawn frames but is at 1. Zero and negative lengths are
    // over before the first frame.
    const Case cases[] = {
        {60, 1.0, 60}, {30, 0.5, 15}, {1, 0.5, 1}, {7, 2.0, 14}, {0, 1.0, 0}, {-5, 1.0, 0},
    };
    for (const Case& c : cases) {
        // The loop stops at 1000 so that a wait that never ends fails the comparison instead of
        // hanging the test.
        int32_t drawn = 0;
        while (!WaitIsOver(c.length, drawn, c.fpsScale) && drawn < 1000) ++drawn;
        EXPECT_EQ(drawn, c.framesDrawn) << c.length << " at " << c.fpsScale;
    }
}

TEST(EventCommandRules, ShopGoodsDropNumbersOutsideTheItemTable) {
    EventAct act = Act(CMD_SHOP, {0});
    for (int32_t item : {3, 0, 250, -1, 7, 199, 200, 3}) {
        ShopItem s;
        s.m_nItem = item;
        act.m_vecShopItem.push_back(s);
    }
    // Valid numbers run from 1 to 199 for a table of 200. Order and duplicates are kept, so item 3
    // appears twice, and each entry is stocked with a count of 99.
    const ItemSlotList goods = ShopGoods(act, 200);
    std::vector<int32_t> items, counts;
    for (const ItemSlot& g : goods) {
        items.push_back(g.m_nItem);
        counts.push_back(g.m_nCount);
    }
    EXPECT_EQ(items, (std::vector<int32_t>{3, 7, 199, 3}));
    EXPECT_EQ(counts, (std::vector<int32_t>(4, 99)));
    // A table of one entry holds only number 0, which is never sold, so nothing is left.
    EXPECT_TRUE(ShopGoods(act, 1).empty());
}

}  // namespace
