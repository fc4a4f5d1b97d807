// The heals of the unit command menu, with a skill or an item (states 14
// and 15), and the map menu with its entries (states 16 to 20): the search,
// the item bag and the end of the turn (its conditions window is state 6's,
// stage_conditions.cpp).
//
// A frame that moves to another state or step draws nothing.

#include <algorithm>

#include "data/globals.h"
#include "engine/draw/draw_state.h"
#include "engine/input/globals.h"
#include "play/battle_rules.h"
#include "play/list_window.h"
#include "play/menu_keys.h"
#include "play/party_grid.h"
#include "play/play_sound.h"
#include "play/stage/map_heal.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_scene.h"

using namespace menu_keys;
using namespace stage_layout;

namespace {

constexpr int32_t kHealItemRows = 10;
constexpr int32_t kBagRows = 20;

}  // namespace

// --- the item bag's list, of the heals and of the map menu ---

void StageScene::MoveBagList(const Point& at, int32_t maxRows) {
    const int32_t total = Play.m_vecItemBag.Size();
    // Must run before DrawBagList in the same frame, which draws with the m_nListRows set here.
    // With a limit of 10, a bag of 3 shows 3 rows and a bag of 12 shows 10 and scrolls.
    m_nListRows = std::min(total, maxRows);
    MoveListWindow(m_nListTop, at.x, at.y, m_nListRows, total);
}

void StageScene::DrawBagList(const Point& at) {
    const ItemSlotList& bag = Play.m_vecItemBag;
    DrawItemWindow(BackBuffer, at.x, at.y, bag, m_nListTop, m_nListRows, true, 0, nullptr, nullptr);
    // The cursor row counts from the start of the bag, not from the top of the window; StateItem
    // indexes the bag with it in the same way.
    const int32_t row = MenuCursor.Current().m_nRow;
    DrawDescriptionAbove(bag, row, at.y);
}

// --- states 14 and 15: heals on the map ---

int StageScene::OpenHealList(int32_t row) {
    MenuCursor.Current() = CursorEntry{};
    MenuCursor.Current().m_nRow = row;
    // Opens the list scrolled so that the given row, the first heal the caller found, is at its
    // top.
    m_nListTop = row;
    m_nStep = 1;
    return 0;
}

int StageScene::AimHeal(int32_t& chosenRow, int32_t row) {
    PlaySe(SE_DECIDE);
    // The row is saved now because the current cursor entry is about to become the one on the map.
    // HealTargetStep gets it back from m_nSkillRow or m_nItemRow.
    chosenRow = row;
    CalcReach(*m_lpUnit, m_lpUnit->m_nX, m_lpUnit->m_nY, true);
    MenuCursor.PushAt(m_lpUnit->m_nX, m_lpUnit->m_nY);
    // Needs the entry just pushed: before that, the current entry still holds the list's row, and
    // the view would be centred on the wrong cell.
    SetViewFromCursor(MenuCursor.Current());
    m_nStep = 3;
    return 0;
}

int StageScene::HealTargetStep(HealUse heal, int32_t row) {
    m_lpTarget = MapCursorStep(Pad());
    if (Decided()) {
        // Reach is tested first, so a heal is not attempted on a target outside it. If either test
        // fails, the refusal sounds and aiming goes on in this same step.
        if (TargetInReach() && heal(m_lpTarget, *m_lpUnit, row, m_vecGroupOn)) {
            PlaySe(SE_HEAL);
            m_nState = 13;
            m_nStep = 0;
            return 0;
        }
        PlaySe(SE_REFUSE);
    } else if (Cancelled()) {
        // Goes back to step 1 of the current state, so a skill returns to the skill list and an
        // item to the bag.
        return CancelTo(m_nState, 1);
    }
    DrawAim();
    return 0;
}

int StageScene::StateSkill() {
    if (m_nStep == 0) return OpenHealList(m_lpUnit->FindSkillSlotByKind(SKILL_HEAL));
    if (m_nStep == 1) {
        MoveSkillList(*m_lpUnit);
        if (Decided()) {
            const int32_t row = MenuCursor.Current().m_nRow;
            // A skill that can't be used falls through to the refusal and the list is still drawn,
            // so the player stays in step 1.
            if (CanUseHealSkill(*m_lpUnit, row)) return AimHeal(m_nSkillRow, row);
            PlaySe(SE_REFUSE);
        } else if (Cancelled()) {
            return CancelTo(10, 2);
        }
        DrawSkillListScreen(*m_lpUnit);
        return 0;
    }
    // Reached for steps other than 0 and 1, in practice the step 3 that AimHeal sets. UseHealSkill
    // and UseHealItem share one signature, which lets both states use the same aiming code.
    return HealTargetStep(UseHealSkill, m_nSkillRow);
}

int StageScene::StateItem() {
    ItemSlotList& bag = Play.m_vecItemBag;
    if (m_nStep == 0) return OpenHealList(Play.FindItemOfKind(ITEM_MEDICINE));
    if (m_nStep == 1) {
        MoveBagList(kHealItems, kHealItemRows);
        // Read after MoveBagList, which may have moved the cursor in this frame.
        const int32_t row = MenuCursor.Current().m_nRow;
        if (Decided()) {
            if (CanUseItem(bag[row])) return AimHeal(m_nItemRow, row);
            PlaySe(SE_REFUSE);
        } else if (Cancelled()) {
            return CancelTo(10, 2);
        }
        // Drawn from back to front: the map and units first, the windows over them and the hand on
        // top.
        DrawMap();
        DrawUnits();
        DrawStatusOf(m_lpUnit);
        DrawBagList(kHealItems);
        DrawHandAtCursor();
        return 0;
    }
    return HealTargetStep(UseHealItem, m_nItemRow);
}

// --- states 16 to 20: the map menu and its entries ---

int StageScene::StateMapMenu() {
    if (m_nStep == 0) {
        m_nStep = 1;
        return 0;
    }
    MenuCursor.MoveGrid(Pad().m_wDirection, kMapMenu.x, kMapMenu.y, 0, 16, 1, m_nMapMenuCount);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        // The row is a position in the menu, not an id. The chosen id leads to state id + 17, so
        // id 0 opens 17 and id 3 opens 20; id 1 alone passes true as the second argument.
        const int32_t id = m_anMapMenuIds[static_cast<size_t>(MenuCursor.Current().m_nRow)];
        OpenMenuEntry(id + 17, id == 1);
        return 0;
    }
    if (Cancelled()) {
        return CancelTo(9, 0);
    }
    DrawMap();
    DrawUnits();
    DrawMapMenu();
    DrawHandAtCursor();
    return 0;
}

int StageScene::StateSearch() {
    // Takes the first match in the order of m_vecAllies, so repeated searches land on the same
    // unit until it has acted. SetCursor brings the view along; with nobody left to act, the
    // cursor goes to the middle of the present view.
    auto ready = std::find_if(m_vecAllies.begin(), m_vecAllies.end(),
                              [&](const Unit* u) { return IsUnitPresent(u) && !u->m_bActed; });
    if (ready != m_vecAllies.end())
        SetCursor((*ready)->m_nX, (*ready)->m_nY);
    else
        CursorToView();
    MenuCursor.Reset();
    m_nState = 9;
    m_nStep = 0;
    return 0;
}

int StageScene::StatePartyItems() {
    if (m_nStep == 0) {
        m_nListTop = 0;
        MenuCursor.Current() = CursorEntry{};
        m_nStep = 1;
        return 0;
    }
    MoveBagList(kBagItems, kBagRows);
    // The list is for looking only: a decision does nothing here, and cancelling leads back to the
    // map menu.
    if (Cancelled()) {
        return CancelTo(16, 0);
    }
    DrawMap();
    DrawUnits();
    DrawMoney(BackBuffer, kMoney.x, kMoney.y);
    DrawBagList(kBagItems);
    DrawHandAtCursor();
    return 0;
}

int StageScene::StateTurnEnd() {
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{0, 1, 0, 0};
        m_nStep = 1;
        return 0;
    }
    MenuCursor.MoveGrid(Pad().m_wDirection, kChoice.x, kChoice.y, 0, 16, 1, 2);
    if (!ConfirmChoice("ターンエンド\nやっぱりやめる", 16)) return 0;
    // The order matters: the ally turn is closed before the enemy side's start events fire. A stop
    // from those events may already have set another state, such as 28, so this returns before
    // state 22 can overwrite it.
    if (EndTurn(0)) return 0;
    if (RunTurnStartEvents(1)) return 0;
    MenuCursor.Reset();
    m_nState = 22;
    m_nStep = 0;
    return 0;
}
