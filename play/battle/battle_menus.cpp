// The party member's menus: the commands, the attack's target, the skill
// and quick skill lists and the item bag, each with its preview.
#include <algorithm>

#include "data/globals.h"
#include "data/item_slots.h"
#include "engine/draw/draw_state.h"
#include "engine/util/cursor.h"
#include "play/battle/battle_scene.h"
#include "play/battle_rules.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"

namespace {

using namespace battle_layout;
using namespace menu_keys;

constexpr int32_t kMaxListRows = 10;

}  // namespace

int BattleScene::StateCommand() {
    MenuCursor.MoveGrid(Pad().m_wDirection, kCommandX, kCommandY, 0, 16, 1, m_nCommandCount);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        const int32_t command =
            m_anCommand[std::clamp(MenuCursor.Current().m_nRow, 0, kCommandRows - 1)];
        if (command == BATTLE_QUICK && m_Battle.Actor().m_bQuickUsed) {
            PlaySe(SE_REFUSE);
            return 0;
        }
        m_bQuickList = command == BATTLE_QUICK ? 1 : 0;
        m_nState = STATE_ATTACK + command;
        m_nStep = 0;
        MenuCursor.Push(false);
        return 0;
    }
    Draw();
    DrawCommandMenu();
    DrawMenuCursor();
    return 0;
}

int BattleScene::StateAttack() {
    if (m_nStep == 0) {
        m_Battle.m_nActionKind = BATTLE_ATTACK;
        SetTargetCursor(MenuCursor.Current(), m_Battle.Actor(), BATTLE_ATTACK, 0);
        m_Battle.CalcPreview(m_Battle.m_Result);
        m_nStep = 2;
    }
    if (Decided()) {
        PlaySe(SE_DECIDE);
        StartAction();
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nState = STATE_COMMAND;
        m_nStep = 0;
        return 0;
    }
    Draw();
    DrawPreview();
    DrawTargetCursor();
    return 0;
}

int BattleScene::StateSkill() {
    BattleUnit& actor = m_Battle.Actor();
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{};
        m_nListTop = 0;
        m_Battle.m_nActionKind = m_bQuickList ? BATTLE_QUICK : BATTLE_SKILL;
        m_nStep = 1;
    }
    if (m_nStep == 1) {
        const int32_t total = actor.m_vecSkill.Size();
        m_nListRows = std::min(total, kMaxListRows);
        MenuCursor.MoveList(Pad().m_wDirection, true, m_nListTop, kListY + 16, 16, kListX,
                            m_nListRows, total, false, nullptr);
        if (MovedVertically()) PlaySe(SE_CURSOR);
        const int32_t row = MenuCursor.Current().m_nRow;
        if (Decided()) {
            // An empty list has nothing to choose.
            if (!actor.m_vecSkill.InRange(row) ||
                !m_Battle.CanUseSkill(actor, actor.m_vecSkill[row], m_bQuickList)) {
                PlaySe(SE_REFUSE);
                return 0;
            }
            PlaySe(SE_DECIDE);
            m_Battle.m_nSkill = actor.m_vecSkill[row].m_nSkill;
            m_Battle.CalcPreview(m_Battle.m_Result);
            MenuCursor.Push(false);
            SetTargetCursor(MenuCursor.Current(), actor, m_Battle.m_nActionKind, m_Battle.m_nSkill);
            m_nStep = 2;
            return 0;
        }
        if (Cancelled()) {
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(1);
            m_nState = STATE_COMMAND;
            m_nStep = 0;
            return 0;
        }
        Draw();
        actor.DrawSkillList(BackBuffer, kListX, kListY, m_nListTop, m_nListRows, m_bQuickList);
        if (actor.m_vecSkill.InRange(row))
            actor.m_vecSkill[row].DrawDescription(BackBuffer, 16, kListY - 24);
        DrawMenuCursor();
        return 0;
    }
    if (Decided()) {
        PlaySe(SE_DECIDE);
        if (m_Battle.m_nActionKind == BATTLE_QUICK) actor.m_bQuickUsed = 1;
        StartAction();
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nStep = 1;
        return 0;
    }
    Draw();
    DrawPreview();
    DrawTargetCursor();
    return 0;
}

int BattleScene::StateItem() {
    BattleUnit& actor = m_Battle.Actor();
    ItemSlotList& bag = Play.m_vecItemBag;
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{};
        const int32_t first = Play.FindItemOfKind(ITEM_MEDICINE);
        MenuCursor.Current().m_nRow = first;
        m_nListTop = first;
        m_Battle.m_nActionKind = BATTLE_ITEM;
        m_nStep = 1;
    }
    if (m_nStep == 1) {
        const int32_t total = bag.Size();
        m_nListRows = std::min(total, kMaxListRows);
        MenuCursor.MoveList(Pad().m_wDirection, true, m_nListTop, kListY + 16, 16, kListX,
                            m_nListRows, total, false, nullptr);
        if (MovedVertically()) PlaySe(SE_CURSOR);
        const int32_t row = MenuCursor.Current().m_nRow;
        if (Decided()) {
            if (!bag.InRange(row) || !CanUseItem(bag[row])) {
                PlaySe(SE_REFUSE);
                return 0;
            }
            PlaySe(SE_DECIDE);
            m_Battle.m_nItem = bag[row].m_nItem;
            m_Battle.CalcPreview(m_Battle.m_Result);
            MenuCursor.Push(false);
            SetTargetCursor(MenuCursor.Current(), actor, BATTLE_ITEM, m_Battle.m_nItem);
            m_nStep = 2;
            return 0;
        }
        if (Cancelled()) {
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(1);
            m_nState = STATE_COMMAND;
            m_nStep = 0;
            return 0;
        }
        Draw();
        DrawItemWindow(BackBuffer, kListX, kListY, bag, m_nListTop, m_nListRows, true,
                       ITEM_PRICE_NONE, nullptr, nullptr);
        if (bag.InRange(row)) bag[row].DrawDescription(BackBuffer, 16, kListY - 24);
        DrawMenuCursor();
        return 0;
    }
    if (Decided()) {
        PlaySe(SE_DECIDE);
        StartAction();
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nStep = 1;
        return 0;
    }
    Draw();
    DrawPreview();
    DrawTargetCursor();
    return 0;
}
