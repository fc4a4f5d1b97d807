/*
 * Sets up global tables and builds a StageData to go with them. RichStage does not touch the
 * tables, so a test that checks a stage against them calls SetStageTables as well. StageAct is the
 * shorthand for the commands of its event page.
 */
#pragma once
// Stages for tests: one that uses every member and list, and the game tables
// it is checked against.

#include <string>

#include "data/globals.h"
#include "tests/support/game_tables.h"

// Six lands, thirty items, eight Friend.dat records, four skills.
inline void SetStageTables() {
    // assign replaces the whole table, so no record of an earlier test stays behind. The tables
    // are globals and keep these sizes after the test.
    vecLand.assign(6, LandData{});
    vecItem.assign(30, ItemData{});
    vecFriend.assign(8, FriendUnit{});
    game_tables::SetSkillCount(4);
}

inline EventAct StageAct(int32_t cmd, std::initializer_list<int32_t> values,
                         const char* text = nullptr) {
    EventAct act;
    act.m_nCmd = cmd;
    act.m_nValParam = values;
    // Null adds no string parameter, while an empty string still adds one.
    if (text) {
        StringParam s;
        s.m_str = text;
        act.m_vecStrParam.push_back(s);
    }
    return act;
}

// A 12 x 9 map (stride 16) with the given number of position groups. Every
// group number it uses is 1, so it reads alike against any two or more groups.
inline StageData RichStage(int groups = 5) {
    StageData s;
    s.SetMapSize(12, 9);
    // The values run from 0 to 5, which fits the six lands of SetStageTables; the corner (11, 8)
    // gets 19 % 6 = 1. CellIndex is needed because rows are 16 cells apart, not 12.
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 12; ++x) s.m_vecCell[s.CellIndex(x, y)] = (x + y) % 6;
    s.m_nDeployGroup = 1;
    s.m_nReward = 300;
    s.m_nRewardRepeat = 70;
    s.m_nExRate = 80;
    s.m_nExRateRepeat = 90;
    // The line breaks in this and other strings let a test see whether loading or writing changes
    // them.
    s.m_strName = "st\r\nage";
    s.m_strBgm = "bgm\\s.mid\r";
    // Clears whatever groups a new stage has, so that the count is exactly the one asked for.
    s.m_vecPosGroup.clear();
    for (int32_t i = 0; i < groups; ++i) {
        PosGroup g;
        g.m_nX = i;
        g.m_nY = i;
        g.m_strName = "g" + std::to_string(i);
        // {11, 8} is the last cell of the map. Up to nine groups keep all points on it; a tenth
        // would add {0, 9}, below the last row.
        g.m_vecPoint = {{i, 0}, {0, i}, {11, 8}};
        s.m_vecPosGroup.push_back(g);
    }
    EnemyPlacement first;
    first.m_nEnemy = 3;
    first.m_nX = 2;
    first.m_nY = 3;
    first.m_nGroup = 1;
    MapAIRule rule;
    rule.m_nRange = AI_RANGE_REACH;
    rule.m_nTarget = AI_TARGET_NEAREST_POINT;
    rule.m_nPosGroup = 1;
    // Both entries are copies, so the changes below affect only the second rule.
    first.m_vecAIRule = {rule, rule};
    first.m_vecAIRule[1].m_nMode = AI_MODE_HEAL;
    first.m_vecAIRule[1].m_nSkill = 2;
    EnemyPlacement second;
    second.m_nEnemy = 4;
    second.m_nGroup = 2;
    s.m_vecPlacement = {first, second};
    MapEvent ev;
    ev.m_nX = 4;
    ev.m_nY = 5;
    ev.m_bHeld = 1;
    ev.m_nValue = 3;
    ev.m_strName = "ev\r\n";
    // The page is edited in place through a reference, so this must be done before ev is copied
    // into m_vecMapEvent.
    EventPage& page = ev.m_vecPage[0];
    page.m_nTargetArea = AREA_POS_GROUP;
    page.m_nTargetGroup = 1;
    page.m_nTrigger = TRIGGER_BATTLE_END;
    page.m_strName = "page";
    page.m_vecAct = {StageAct(CMD_MESSAGE, {}, "hi\r\nthere"),
                     StageAct(CMD_CURSOR_MOVE, {2, 1, 4, 5}),
                     StageAct(CMD_MAP_CHIP, {3, -1, 2, 1}),
                     StageAct(CMD_STATUS, {0, 3, 2, 1, 0, 10, 0}),
                     StageAct(CMD_ITEM, {5, 2}),
                     StageAct(CMD_PARTY, {3, 1})};
    MapEvent other;
    // This event stands on the last cell of the map, the highest position still inside it.
    other.m_nX = 11;
    other.m_nY = 8;
    s.m_vecMapEvent = {ev, other};
    MapEvent spare;
    spare.m_nX = 50;  // the spare list is never checked
    spare.m_nY = 50;
    spare.m_strName = "spare";
    s.m_vecSpareEvent = {spare};
    StageCondition win;
    win.m_nKind = COND_TARGET_ENEMY;
    win.m_nPlacement = 1;
    win.m_strText = "win\r\n";
    StageCondition lose;
    // Only the kind is set; the other members keep their defaults.
    lose.m_nKind = COND_TARGET_LEADER;
    StageCondition group;
    group.m_nKind = COND_TARGET_POS_GROUP;
    group.m_nGroup = 1;
    StageCondition cell;
    cell.m_nKind = COND_TARGET_CELL;
    cell.m_nX = 3;
    cell.m_nY = 4;
    cell.m_nGroupOld = 1;
    s.m_vecWinCond = {win};
    s.m_vecLoseCond = {lose};
    s.m_vecOtherCond = {group, cell};
    return s;
}
