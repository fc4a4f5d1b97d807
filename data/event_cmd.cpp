/*
 * Describes the event commands by position: an entry's place in either table is its command id, so
 * entries cannot be moved or left out. One table gives names and parameter counts; the other gives
 * the function that pulls a command's parameters back inside the stage and database sizes passed
 * as EventBounds. The normalisers change the EventAct in place and keep no state.
 */
#include "data/event_cmd.h"

#include "data/event_act.h"
#include "platform/sjis.h"

const std::array<EventCmdDef, EVENT_CMD_COUNT>& EventCmdTable() {
    // Being local, the table is built at the first call, so the constructor of a global object may
    // use it whatever the order of construction.
    static const std::array<EventCmdDef, EVENT_CMD_COUNT> table = {{
        {"", 0, 0},
        {sjis::SJ("メッセージの表示"), 0, 1},
        {sjis::SJ("ウエイト"), 1, 0},
        {sjis::SJ("マップカーソルの移動"), 4, 0},
        {sjis::SJ("敵グループの操作"), 2, 0},
        {sjis::SJ("イベント変数の操作"), 2, 0},
        {sjis::SJ("変数の操作"), 3, 0},
        {sjis::SJ("マップチップの変更"), 4, 0},
        {sjis::SJ("イベントのグラフィックを変更"), 1, 0},
        {sjis::SJ("BGMの変更"), 1, 1},
        {sjis::SJ("ステータスの操作"), 7, 0},
        {sjis::SJ("お金の操作"), 1, 0},
        {sjis::SJ("持ち物の操作"), 2, 0},
        {sjis::SJ("お店"), 1, 0},
        {sjis::SJ("仲間屋の変更"), 2, 0},
        {sjis::SJ("パーティーの変更"), 2, 0},
        {sjis::SJ("ステージクリア"), 0, 0},
        {sjis::SJ("ゲームオーバー"), 0, 0},
    }};
    return table;
}

const EventCmdDef* FindEventCmd(int32_t id) {
    // Tested before the cast below, which would turn -1 into a huge index. Id 17 gives the last
    // entry, 18 gives null.
    if (id < 0 || id >= EVENT_CMD_COUNT) return nullptr;
    return &EventCmdTable()[static_cast<size_t>(id)];
}

void ClampParam(int32_t& p, int32_t lo, int32_t hi) {
    if (p < lo)
        p = lo;
    else if (p > hi)
        p = hi;
}

void NormalizeCmdCursorMove(EventAct& act, const EventBounds& b) {
    // The low bound of 1 keeps group 0 out: with 5 groups, 0 becomes 1 and 9 becomes 4. All three
    // parameters are clamped, whatever target parameter 0 selects.
    ClampParam(act.m_nValParam[1], 1, b.nPosGroups - 1);
    ClampParam(act.m_nValParam[2], 0, b.nWidth - 1);
    ClampParam(act.m_nValParam[3], 0, b.nHeight - 1);
}

void NormalizeCmdMapChip(EventAct& act, const EventBounds& b) {
    ClampParam(act.m_nValParam[1], -1, b.nLands - 1);  // -1: any land
    // There is no "any" value here, so -1 becomes 0.
    ClampParam(act.m_nValParam[2], 0, b.nLands - 1);
    ClampParam(act.m_nValParam[3], 1, b.nPosGroups - 1);
}

void NormalizeCmdStatus(EventAct& act, const EventBounds& b) {
    ClampParam(act.m_nValParam[3], 1, b.nPosGroups - 1);
}

void NormalizeCmdItem(EventAct& act, const EventBounds& b) {
    ClampParam(act.m_nValParam[0], 1, b.nItems - 1);
}

void NormalizeCmdShop(EventAct& act, const EventBounds& b) {
    // Negative items go too; item 0 stays.
    std::erase_if(act.m_vecShopItem, [&](const ShopItem& s) {
        // As unsigned, -1 is 4294967295 and fails the same test as a number that is too high. Bad
        // goods are removed because clamping would put a different item on sale.
        return static_cast<uint32_t>(s.m_nItem) >= static_cast<uint32_t>(b.nItems);
    });
}

void NormalizeCmdCharacter(EventAct& act, const EventBounds& b) {
    ClampParam(act.m_nValParam[0], 1, b.nFriends - 1);
}

// A caller has to test an entry for null before calling it.
const CmdNormalizer CmdNormalizeTable[EVENT_CMD_COUNT] = {
    nullptr,                 // 0
    nullptr,                 // 1 message
    nullptr,                 // 2 wait
    NormalizeCmdCursorMove,  // 3
    nullptr,                 // 4 enemy group
    nullptr,                 // 5 event variable
    nullptr,                 // 6 variable
    NormalizeCmdMapChip,     // 7
    nullptr,                 // 8 event graphic
    nullptr,                 // 9 music
    NormalizeCmdStatus,      // 10
    nullptr,                 // 11 money
    NormalizeCmdItem,        // 12
    NormalizeCmdShop,        // 13
    NormalizeCmdCharacter,   // 14 hire list
    NormalizeCmdCharacter,   // 15 party
    nullptr,                 // 16 stage clear
    nullptr,                 // 17 game over
};
