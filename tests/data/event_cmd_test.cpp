/*
 * Checks the table of event commands and what Setup makes of an action's parameters. Setup looks
 * up the definition of the command, sizes the number and string lists to it, and then lets the
 * command's normaliser bring the numbers into the ranges given by EventBounds. The tests follow
 * these steps: table entries, the clamp itself, the normalisers, the sizing, and ids that have no
 * entry.
 */
#include "data/event_cmd.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/event_act.h"
#include "platform/sjis.h"

namespace {

TEST(EventCmdTable, ParameterCountsOfTheEighteenCommands) {
    // The position is the command id and each pair holds the number and the string parameters: {7,
    // 0} at 10 is the status command.
    const int32_t expected[EVENT_CMD_COUNT][2] = {{0, 0}, {0, 1}, {1, 0}, {4, 0}, {2, 0}, {2, 0},
                                                  {3, 0}, {4, 0}, {1, 0}, {1, 1}, {7, 0}, {1, 0},
                                                  {2, 0}, {1, 0}, {2, 0}, {2, 0}, {0, 0}, {0, 0}};
    for (int32_t id = 0; id < EVENT_CMD_COUNT; ++id) {
        const EventCmdDef* def = FindEventCmd(id);
        ASSERT_NE(def, nullptr) << id;
        EXPECT_EQ(def->nNumParams, expected[id][0]) << id;
        EXPECT_EQ(def->nStrParams, expected[id][1]) << id;
    }
    EXPECT_EQ(FindEventCmd(CMD_NONE)->name, "");
    // The table keeps its names in Shift-JIS, so the literals are converted before they are
    // compared.
    EXPECT_EQ(FindEventCmd(CMD_SHOP)->name, sjis::SJ("お店"));
    EXPECT_EQ(FindEventCmd(CMD_GAME_OVER)->name, sjis::SJ("ゲームオーバー"));
    EXPECT_EQ(FindEventCmd(-1), nullptr);
    EXPECT_EQ(FindEventCmd(EVENT_CMD_COUNT), nullptr);
    EXPECT_EQ(FindEventCmd(INT32_MIN), nullptr);
}

TEST(EventCmdTable, ClampTestsTheLowBoundFirst) {
    // The order of the two tests shows when the range is empty. For 0 into 1..0 the low test hits
    // first and gives 1; a high test run first or afterwards would give another path or result.
    // For 1 into 1..0 the low test passes, and the high test gives 0.
    struct Case {
        int32_t p, lo, hi, out;
    } cases[] = {
        {5, 1, 9, 5},
        {0, 1, 9, 1},
        {12, 1, 9, 9},
        // A table too small: below lo gives lo, anything else hi.
        {0, 1, 0, 1},
        {1, 1, 0, 0},
        {7, 1, 0, 0},
        {0, 1, -1, 1},
        {4, 1, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t p = c.p;
        ClampParam(p, c.lo, c.hi);
        EXPECT_EQ(p, c.out) << c.p << " into " << c.lo << ".." << c.hi;
    }
}

// W, H, G, L, I, F
constexpr EventBounds kStage{20, 15, 12, 5, 200, 10};

struct NormalizeCase {
    const char* what;
    int32_t cmd;
    std::vector<int32_t> in;
    EventBounds bounds;
    std::vector<int32_t> out;
};

class EventCmdNormalize : public testing::TestWithParam<NormalizeCase> {};

TEST_P(EventCmdNormalize, SetupRunsTheCommandsNormaliser) {
    const NormalizeCase& c = GetParam();
    EventAct act;
    act.m_nCmd = c.cmd;
    act.m_nValParam.assign(c.in.begin(), c.in.end());
    act.Setup(c.bounds);
    EXPECT_EQ(std::vector<int32_t>(act.m_nValParam.begin(), act.m_nValParam.end()), c.out)
        << c.what;
}

// Changes the number of position groups and keeps the other limits of kStage.
EventBounds WithGroups(int32_t g) {
    EventBounds b = kStage;
    b.nPosGroups = g;
    return b;
}

// Group parameters are clamped to 1..groups - 1, so with 12 groups 0 becomes 1 and 40 becomes 11.
// With one group the range is 1..0: 5 gives 0, but 0 gives 1. Cells end at 19 and 14 on the 20 x
// 15 map. The first land of a map chip command may be -1 for any land, while the new land starts
// at 0. Items and characters start at 1 and end one below their count.
INSTANTIATE_TEST_SUITE_P(
    Table, EventCmdNormalize,
    testing::Values(
        NormalizeCase{"cursor: group 0 of 12", CMD_CURSOR_MOVE, {2, 0, 3, 4}, kStage, {2, 1, 3, 4}},
        NormalizeCase{
            "cursor: group 40 of 12", CMD_CURSOR_MOVE, {2, 40, 3, 4}, kStage, {2, 11, 3, 4}},
        NormalizeCase{
            "cursor: one group, 5", CMD_CURSOR_MOVE, {2, 5, 0, 0}, WithGroups(1), {2, 0, 0, 0}},
        NormalizeCase{
            "cursor: one group, 0", CMD_CURSOR_MOVE, {2, 0, 0, 0}, WithGroups(1), {2, 1, 0, 0}},
        NormalizeCase{
            "cursor: no group, 0", CMD_CURSOR_MOVE, {2, 0, 0, 0}, WithGroups(0), {2, 1, 0, 0}},
        NormalizeCase{
            "cursor: no group, 3", CMD_CURSOR_MOVE, {2, 3, 0, 0}, WithGroups(0), {2, -1, 0, 0}},
        NormalizeCase{
            "cursor: cell beyond the map", CMD_CURSOR_MOVE, {3, 1, 25, 15}, kStage, {3, 1, 19, 14}},
        NormalizeCase{
            "cursor: negative cell", CMD_CURSOR_MOVE, {3, 1, -2, -9}, kStage, {3, 1, 0, 0}},
        NormalizeCase{
            "cursor: p0 untouched", CMD_CURSOR_MOVE, {77, 1, 0, 0}, kStage, {77, 1, 0, 0}},
        NormalizeCase{
            "map chip: any land stays", CMD_MAP_CHIP, {1, -1, 2, 3}, kStage, {1, -1, 2, 3}},
        NormalizeCase{
            "map chip: -5 is any land", CMD_MAP_CHIP, {1, -5, 2, 3}, kStage, {1, -1, 2, 3}},
        NormalizeCase{
            "map chip: lands beyond Land.dat", CMD_MAP_CHIP, {1, 9, 7, 3}, kStage, {1, 4, 4, 3}},
        NormalizeCase{
            "map chip: new land -1, group 0", CMD_MAP_CHIP, {2, 0, -1, 0}, kStage, {2, 0, 0, 1}},
        NormalizeCase{"status: group 0",
                      CMD_STATUS,
                      {0, 3, 1, 0, 0, -500, 1},
                      kStage,
                      {0, 3, 1, 1, 0, -500, 1}},
        NormalizeCase{"status: group 6 of 4",
                      CMD_STATUS,
                      {0, 3, 1, 6, 1, 5, 0},
                      WithGroups(4),
                      {0, 3, 1, 3, 1, 5, 0}},
        NormalizeCase{"item: item 0", CMD_ITEM, {0, 3}, kStage, {1, 3}},
        NormalizeCase{"item: item 250 of 200", CMD_ITEM, {250, -3}, kStage, {199, -3}},
        NormalizeCase{"hire list: character 0", CMD_HIRE_LIST, {0, 1}, kStage, {1, 1}},
        NormalizeCase{"party: character 99 of 10", CMD_PARTY, {99, -1}, kStage, {9, -1}},
        NormalizeCase{"wait has no normaliser", CMD_WAIT, {-5}, kStage, {-5}},
        NormalizeCase{
            "variable has no normaliser", CMD_VARIABLE, {9999, 7, -1}, kStage, {9999, 7, -1}}));

TEST(EventCmdNormalize, ShopDropsItemsOutsideItemDat) {
    EventAct act;
    act.m_nCmd = CMD_SHOP;
    // Entries outside 0..199 are removed, not clamped, and the rest keep their order. Item 0 stays
    // here, although the item command turns 0 into 1.
    for (int32_t item : {3, 0, 250, -1, 7}) {
        ShopItem s;
        s.m_nItem = item;
        act.m_vecShopItem.push_back(s);
    }
    act.Setup(kStage);
    std::vector<int32_t> left;
    for (const auto& s : act.m_vecShopItem) left.push_back(s.m_nItem);
    EXPECT_EQ(left, (std::vector<int32_t>{3, 0, 7}));
}

TEST(EventCmdSetup, SizesTheParameterListsToTheCommand) {
    EventAct wait;
    wait.m_nCmd = CMD_WAIT;
    wait.m_nValParam = {30, 8, 9};
    wait.Setup(kStage);
    EXPECT_EQ(wait.m_nValParam, (CheckedVector<int32_t>{30}));

    EventAct message;
    message.m_nCmd = CMD_MESSAGE;
    message.m_nValParam = {1};
    message.Setup(kStage);
    EXPECT_TRUE(message.m_nValParam.empty());
    ASSERT_EQ(message.m_vecStrParam.size(), 1u);
    EXPECT_EQ(message.m_vecStrParam[0].m_str, "");

    EventAct status;
    status.m_nCmd = CMD_STATUS;
    // Two numbers are filled up to seven with zeros, and then the group in p3 goes from 0 to 1.
    // The normaliser must run after the sizing, or p3 would not exist yet.
    status.m_nValParam = {1, 2};
    status.m_vecStrParam.resize(2);
    status.Setup(kStage);
    EXPECT_EQ(status.m_nValParam, (CheckedVector<int32_t>{1, 2, 0, 1, 0, 0, 0}));  // p3 normalised
    EXPECT_TRUE(status.m_vecStrParam.empty());
}

TEST(EventCmdSetup, UnknownIdsKeepTheirIdAndTakeNothing) {
    // These ids lie on both sides of the valid range 0..17. Without a definition there are no
    // parameters to keep, so both lists are emptied.
    for (int32_t id : {-1, 18, 40, INT32_MAX}) {
        EventAct act;
        act.m_nCmd = id;
        act.m_nValParam = {1, 2, 3};
        act.m_vecStrParam.resize(1);
        act.m_vecShopItem.resize(2);
        act.Setup(kStage);
        EXPECT_EQ(act.m_nCmd, id);
        EXPECT_TRUE(act.m_nValParam.empty()) << id;
        EXPECT_TRUE(act.m_vecStrParam.empty()) << id;
        EXPECT_EQ(act.m_vecShopItem.size(), 2u) << id;  // only command 13 filters its list
    }
}

}  // namespace
