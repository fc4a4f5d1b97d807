/*
 * Builds event commands, pages and whole events as plain values. Command builders hand their
 * integers to one small helper, which stores them by position, so each builder's job is to fix
 * that order. Pages begin in Page from a reset state and then pass by value through functions that
 * fill in conditions and return the copy, so the calls nest freely. MakeEvent gathers finished
 * pages, in the order given, into an event on a cell. UTF-8 texts and names become CP932 on the
 * way in, and no state is shared between calls.
 */
#include "tools/gamedata/sample/records_events.h"

#include <string>

#include "platform/sjis.h"

namespace sample {
namespace {

// Values are told apart by position alone: Wait(30) gives CMD_WAIT with m_nValParam holding just
// 30, and an empty list leaves it without entries. A builder that swaps two integers still
// compiles.
EventAct Act(EventCmdId id, std::initializer_list<int32_t> values) {
    EventAct act;
    act.m_nCmd = id;
    act.m_nValParam.assign(values.begin(), values.end());
    return act;
}

// Takes bytes already in CP932 and converts nothing. Message runs its text through sjis::SJ first,
// while ChangeMusic hands its path over as it is, which works for plain ASCII paths since those
// bytes are the same in both encodings.
EventAct ActWithText(EventCmdId id, std::initializer_list<int32_t> values,
                     const std::string& cp932) {
    EventAct act = Act(id, values);
    StringParam text;
    text.m_str = cp932;
    act.m_vecStrParam.push_back(text);
    return act;
}

// A group number in range for commands that do not use theirs.
constexpr int32_t kUnusedGroup = 1;

}  // namespace

EventAct NoOp() { return Act(CMD_NONE, {}); }
EventAct Message(const char* utf8Text) { return ActWithText(CMD_MESSAGE, {}, sjis::SJ(utf8Text)); }
EventAct Wait(int32_t frames) { return Act(CMD_WAIT, {frames}); }
EventAct CursorToEvent() { return Act(CMD_CURSOR_MOVE, {CURSOR_THIS_EVENT, kUnusedGroup, 0, 0}); }
EventAct CursorToLeader() { return Act(CMD_CURSOR_MOVE, {CURSOR_LEADER, kUnusedGroup, 0, 0}); }
EventAct CursorToGroup(int32_t group) {
    return Act(CMD_CURSOR_MOVE, {CURSOR_POS_GROUP, group, 0, 0});
}
EventAct CursorToCell(int32_t x, int32_t y) {
    return Act(CMD_CURSOR_MOVE, {CURSOR_COORDS, kUnusedGroup, x, y});
}
EventAct SwitchEnemyGroup(int32_t group, bool present) {
    return Act(CMD_ENEMY_GROUP, {group, present ? 1 : 0});
}
EventAct ChangeEventValue(VariableOperation op, int32_t operand) {
    return Act(CMD_EVENT_VALUE, {op, operand});
}
EventAct ChangeVariable(int32_t index, VariableOperation op, int32_t operand) {
    return Act(CMD_VARIABLE, {index, op, operand});
}
EventAct ChangeGroupLand(int32_t group, Land from, Land to) {
    // The group goes last here although it is the first argument, the reverse of SwitchEnemyGroup,
    // where it leads.
    return Act(CMD_MAP_CHIP, {AREA_POS_GROUP, from, to, group});
}
EventAct ChangeGraphic(EventGraphic graphic) { return Act(CMD_EVENT_GRAPHIC, {graphic}); }
EventAct ChangeMusic(int32_t slot, const char* gamePath) {
    return ActWithText(CMD_BGM, {slot}, gamePath);
}
// The units restored are those picked by the page's WithUnits, so this belongs on a page that has
// one. RestoreTargets(STAT_HP, 50) stores 1, AREA_NONE, TARGET_ANY, 1, STAT_HP, 50, 1.
EventAct RestoreTargets(StatIndex stat, int32_t percent) {
    // p0 1: the page's targets, so area, side and group are not looked at.
    return Act(CMD_STATUS, {1, AREA_NONE, TARGET_ANY, kUnusedGroup, stat, percent, 1});
}
EventAct GiveMoney(int32_t amount) { return Act(CMD_MONEY, {amount}); }
EventAct GiveItem(Item item, int32_t count) { return Act(CMD_ITEM, {item, count}); }
// The goods keep the order of the list and live in m_vecShopItem, apart from the integer
// parameters, which hold only the camp shop flag.
EventAct OpenShop(bool stockCampShop, std::initializer_list<Item> goods) {
    EventAct act = Act(CMD_SHOP, {stockCampShop ? 1 : 0});
    for (Item item : goods) {
        ShopItem s;
        s.m_nItem = item;
        act.m_vecShopItem.push_back(s);
    }
    return act;
}
EventAct ChangeHireList(Friend who, int32_t count) { return Act(CMD_HIRE_LIST, {who, count}); }
EventAct ChangeParty(Friend who, int32_t count) { return Act(CMD_PARTY, {who, count}); }
EventAct ClearStage() { return Act(CMD_STAGE_CLEAR, {}); }
EventAct EndInGameOver() { return Act(CMD_GAME_OVER, {}); }

EventPage Page(EventTrigger trigger, EventGraphic graphic, std::initializer_list<EventAct> acts) {
    EventPage page;
    // Has to come before the assignments, which it could otherwise undo; conditions that no later
    // builder sets keep the values it leaves.
    page.Reset();
    page.m_nTrigger = trigger;
    page.m_nGraphic = graphic;
    page.m_vecAct.assign(acts.begin(), acts.end());
    return page;
}

EventPage WithUnits(EventPage page, TargetArea area, TargetKind kind, TargetPresence presence,
                    int32_t group) {
    page.m_nTargetArea = area;
    page.m_nTargetKind = kind;
    page.m_nTargetPresence = presence;
    page.m_nTargetGroup = group;
    return page;
}

EventPage OnTurn(EventPage page, int32_t turn) {
    page.m_nTurn = turn;
    return page;
}

EventPage IfEventValue(EventPage page, Comparison compare, int32_t operand) {
    // This comparison has a switch of its own that must be set along with it; IfVariable has none
    // and names a variable index instead.
    page.m_bValueCheck = 1;
    page.m_nValueCompare = compare;
    page.m_nValueOperand = operand;
    return page;
}

EventPage IfVariable(EventPage page, int32_t index, Comparison compare, int32_t operand) {
    page.m_nVarIndex = index;
    page.m_nVarCompare = compare;
    page.m_nVarOperand = operand;
    return page;
}

EventPage NotOnReplay(EventPage page) {
    page.m_bNotOnReplay = 1;
    return page;
}

EventPage Named(EventPage page, const char* utf8Name) {
    page.m_strName = sjis::SJ(utf8Name);
    return page;
}

MapEvent MakeEvent(const char* utf8Name, int32_t x, int32_t y,
                   std::initializer_list<EventPage> pages, bool held) {
    MapEvent ev;
    ev.m_strName = sjis::SJ(utf8Name);
    ev.m_nX = x;
    ev.m_nY = y;
    ev.m_bHeld = held ? 1 : 0;
    ev.m_vecPage.assign(pages.begin(), pages.end());
    return ev;
}

MapEvent SampleStartEvent() {
    // Only the commands of the first page count, run in order when a new
    // game begins (its cell, graphic, trigger and conditions mean nothing
    // there). The hire list is filled from the Friend.dat flags.
    return MakeEvent("はじまり", 0, 0,
                     {Page(TRIGGER_ALLY_TURN_START, kEventChest,
                           {ChangeParty(kFriendAllen, 1), ChangeParty(kFriendLina, 1),
                            GiveMoney(500), GiveItem(kItemHerb, 5), GiveItem(kItemEther, 2)})});
}

}  // namespace sample
