// The party member's menus: the commands, the attack's target, the skill
// and quick skill lists and the item bag, each with its preview.
#include <algorithm>

#include "data/globals.h"
#include "data/item_slots.h"
#include "engine/draw/draw_state.h"
#include "engine/util/cursor.h"
#include "play/battle/battle_scene.h"
#include "play/battle_rules.h"
#include "play/list_window.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"

namespace {

using namespace battle_layout;
using namespace menu_keys;

constexpr int32_t kMaxListRows = 10;

}  // namespace

// The cursor's row is only a position among the enabled commands; m_anCommand turns it into the
// command number.
int BattleScene::StateCommand() {
    MenuCursor.MoveGrid(Pad().m_wDirection, kCommandX, kCommandY, 0, 16, 1, m_nCommandCount);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        const int32_t command =
            m_anCommand[std::clamp(MenuCursor.Current().m_nRow, 0, kCommandRows - 1)];
        // ConfirmTarget sets this mark when a quick skill is carried out, and while it stands the
        // command is refused.
        if (command == BATTLE_QUICK && m_Battle.Actor().m_bQuickUsed) {
            PlaySe(SE_REFUSE);
            return 0;
        }
        m_bQuickList = command == BATTLE_QUICK ? 1 : 0;
        // Command numbers are offsets from STATE_ATTACK, so their order must match the state
        // table. Both skill commands run StateSkill and differ by m_bQuickList.
        m_nState = STATE_ATTACK + command;
        m_nStep = 0;
        // The submenu gets its own cursor entry, which BackToCommands pops to find the command row
        // again.
        MenuCursor.Push(false);
        return 0;
    }
    Draw();
    DrawCommandMenu();
    DrawMenuCursor();
    return 0;
}

void BattleScene::BackToCommands() {
    MenuCursor.Pop(1);
    m_nState = STATE_COMMAND;
    m_nStep = 0;
}

// Resets the cursor entry pushed by StateCommand and makes the given row both the selected and the
// top one.
void BattleScene::OpenActionList(int32_t kind, int32_t row) {
    MenuCursor.Current() = CursorEntry{};
    MenuCursor.Current().m_nRow = row;
    m_nListTop = row;
    m_Battle.m_nActionKind = kind;
    m_nStep = 1;
}

int32_t BattleScene::MoveActionList(int32_t total) {
    // Ten rows at most: a list of 25 shows 10, a list of 3 shows 3.
    m_nListRows = std::min(total, kMaxListRows);
    const int32_t row = MoveListWindow(m_nListTop, kListX, kListY, m_nListRows, total);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    return row;
}

// The caller must have stored the chosen skill or item in m_Battle already. The target gets a
// further cursor entry, so cancelling returns to the same list row.
int BattleScene::AimAction(int32_t id) {
    PlaySe(SE_DECIDE);
    m_Battle.CalcPreview(m_Battle.m_Result);
    MenuCursor.Push(false);
    SetTargetCursor(MenuCursor.Current(), m_Battle.Actor(), m_Battle.m_nActionKind, id);
    m_nStep = 2;
    return 0;
}

// The last step shared by attack, skill and item: deciding starts the action, cancelling goes back
// one level, and otherwise the preview is drawn.
int BattleScene::ConfirmTarget() {
    if (Decided()) {
        PlaySe(SE_DECIDE);
        // Marked only on confirmation, so looking at a target and cancelling does not use up the
        // quick skill.
        if (m_Battle.m_nActionKind == BATTLE_QUICK) m_Battle.Actor().m_bQuickUsed = 1;
        StartAction();
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        // An attack has no list to return to, and its target cursor reused the entry from
        // StateCommand, so one pop leads to the commands.
        if (m_nState == STATE_ATTACK) {
            BackToCommands();
        } else {
            MenuCursor.Pop(1);
            m_nStep = 1;
        }
        return 0;
    }
    Draw();
    DrawPreview();
    DrawTargetCursor();
    return 0;
}

int BattleScene::StateAttack() {
    // Skips step 1, the list step, and goes on to ConfirmTarget in the same frame.
    if (m_nStep == 0) {
        m_Battle.m_nActionKind = BATTLE_ATTACK;
        SetTargetCursor(MenuCursor.Current(), m_Battle.Actor(), BATTLE_ATTACK, 0);
        m_Battle.CalcPreview(m_Battle.m_Result);
        m_nStep = 2;
    }
    return ConfirmTarget();
}

int BattleScene::StateSkill() {
    BattleUnit& actor = m_Battle.Actor();
    // The steps are separate tests, not alternatives, so a list opened here is also handled and
    // drawn in this frame.
    if (m_nStep == 0) OpenActionList(m_bQuickList ? BATTLE_QUICK : BATTLE_SKILL, 0);
    if (m_nStep == 1) {
        const int32_t row = MoveActionList(actor.m_vecSkill.Size());
        if (Decided()) {
            // An empty list has nothing to choose.
            if (!actor.m_vecSkill.InRange(row) ||
                !m_Battle.CanUseSkill(actor, actor.m_vecSkill[row], m_bQuickList)) {
                PlaySe(SE_REFUSE);
                return 0;
            }
            m_Battle.m_nSkill = actor.m_vecSkill[row].m_nSkill;
            return AimAction(m_Battle.m_nSkill);
        }
        if (Cancelled()) {
            PlaySe(SE_CANCEL);
            BackToCommands();
            return 0;
        }
        Draw();
        actor.DrawSkillList(BackBuffer, kListX, kListY, m_nListTop, m_nListRows, m_bQuickList);
        DrawDescriptionAbove(actor.m_vecSkill, row, kListY);
        DrawMenuCursor();
        return 0;
    }
    return ConfirmTarget();
}

int BattleScene::StateItem() {
    ItemSlotList& bag = Play.m_vecItemBag;
    // Opens the bag at the row found for ITEM_MEDICINE instead of at the top.
    if (m_nStep == 0) OpenActionList(BATTLE_ITEM, Play.FindItemOfKind(ITEM_MEDICINE));
    if (m_nStep == 1) {
        const int32_t row = MoveActionList(bag.Size());
        if (Decided()) {
            // The range test comes first, so CanUseItem is not asked about a row that an empty bag
            // does not have.
            if (!bag.InRange(row) || !CanUseItem(bag[row])) {
                PlaySe(SE_REFUSE);
                return 0;
            }
            m_Battle.m_nItem = bag[row].m_nItem;
            return AimAction(m_Battle.m_nItem);
        }
        if (Cancelled()) {
            PlaySe(SE_CANCEL);
            BackToCommands();
            return 0;
        }
        Draw();
        DrawItemWindow(BackBuffer, kListX, kListY, bag, m_nListTop, m_nListRows, true,
                       ITEM_PRICE_NONE, nullptr, nullptr);
        DrawDescriptionAbove(bag, row, kListY);
        DrawMenuCursor();
        return 0;
    }
    return ConfirmTarget();
}
