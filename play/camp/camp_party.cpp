// The camp's commands on the party grid and the item bag: party and skill
// order, equipment, the leader, dismissal, the order of the bag.
#include <algorithm>

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "play/camp/camp_input.h"
#include "play/camp/camp_layout.h"
#include "play/camp/camp_scene.h"
#include "play/list_window.h"
#include "play/party_grid.h"
#include "play/play_sound.h"

// Shows at most ten rows: 3 skills give 3 rows, 14 give 10 and scroll. The caller owns top, so the
// camp's own list and the candidates' skill list can each keep a scroll position. The row count is
// left in m_nListRows for DrawSkillScreen.
void CampScene::RunSkillList(const FriendUnit& unit, int32_t& top, bool tagFirst) {
    const int32_t total = unit.m_vecSkill.Size();
    m_nListRows = std::min(total, kSkillRows);
    MoveOnList(top, kSkillListX, kSkillListY, m_nListRows, total, tagFirst);
}

// Step 1 of the commands that act on one member. A filled cell leads to step 2 with the next menu
// starting on the given row; an empty cell is refused and the step stays.
int CampScene::PickMember(int32_t row) {
    MoveOnGrid();
    if (camp::Decided()) {
        if (GetPartyUnitAtCursor(MenuCursor.Current())) {
            PlaySe(SE_DECIDE);
            // Read before PushAt, which makes the next menu's entry the current one.
            m_nSelected = PartyGridIndex(MenuCursor.Current());
            MenuCursor.PushAt(0, row);
            m_nStep = 2;
        } else {
            PlaySe(SE_REFUSE);
        }
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        BackToMenu();
        return 0;
    }
    DrawGridScreen(false);
    return 0;
}

// Step 1 picks a cell and step 2 a second one. Two different cells trade places; the same member
// picked twice opens the skill list, where steps 3 and 4 pick two skills to trade in the same way.
int CampScene::StateStatus() {
    switch (m_nStep) {
        case 0:
            // Sets the step to 1, and the fallthrough handles this frame's keys at once.
            BeginCommand();
            [[fallthrough]];
        case 1:
            MoveOnGrid();
            if (camp::Decided()) {
                // An empty cell is accepted as the first pick too, so a member can be moved into a
                // gap from either side.
                PlaySe(SE_DECIDE);
                MenuCursor.Push(true);
                m_nStep = 2;
                return 0;
            }
            if (camp::Cancelled()) {
                PlaySe(SE_CANCEL);
                BackToMenu();
                return 0;
            }
            DrawGridScreen(false);
            return 0;
        case 2: {
            MoveOnGrid();
            if (camp::Decided()) {
                const int32_t second = PartyGridIndex(MenuCursor.Current());
                // Step 2 is reached only through the push in step 1, so the entry below the
                // current one is the first pick.
                const int32_t first = PartyGridIndex(*MenuCursor.Previous());
                // First cell 2 and second cell 5 exchange vecParty[2] and vecParty[5], even if one
                // of them is free. Cell 2 twice opens the skills of its member, or is refused if
                // the cell is empty.
                if (first != second) {
                    PlaySe(SE_DECIDE);
                    SwapPartyUnits(first, second);
                    BackToStep(1, 2);  // on the second cell
                } else if (GetPartyUnitAtCursor(MenuCursor.Current())) {
                    PlaySe(SE_DECIDE);
                    m_nSelected = second;
                    // This is the second push since step 1, so leaving the skill list for the grid
                    // takes two pops.
                    MenuCursor.Push(false);
                    m_nListTop = 0;
                    m_nStep = 3;
                } else {
                    PlaySe(SE_REFUSE);
                    BackToStep(1);
                }
                return 0;
            }
            if (camp::Cancelled()) {
                PlaySe(SE_CANCEL);
                BackToStep(1);
                return 0;
            }
            DrawGridScreen(true);
            return 0;
        }
        default: {
            // Looked up each frame; with no member there is nothing to list, and the command ends.
            FriendUnit* unit = SelectedMember();
            if (!unit) {
                BackToMenu();
                return 0;
            }
            const bool second = m_nStep == 4;
            RunSkillList(*unit, m_nListTop, second);
            if (camp::Decided()) {
                PlaySe(SE_DECIDE);
                if (second) {
                    // A member without skills can get here too. No row is in range then, and
                    // SwapSkills does nothing.
                    SwapSkills(*unit, MenuCursor.Previous()->m_nRow, MenuCursor.Current().m_nRow);
                    BackToStep(3);
                } else {
                    MenuCursor.Push(true);
                    m_nStep = 4;
                }
                return 0;
            }
            if (camp::Cancelled()) {
                PlaySe(SE_CANCEL);
                if (second) {
                    BackToStep(3);
                } else {
                    // Out of the list and past the first pick, onto the grid.
                    MenuCursor.Pop(1);
                    BackToStep(1);
                }
                return 0;
            }
            DrawSkillScreen(*unit, m_nListTop, second);
            return 0;
        }
    }
}

// Step 1 picks the member, step 2 the equipment slot (row 0 weapon, row 1 armour), step 3 the item
// for it.
int CampScene::StateEquip() {
    switch (m_nStep) {
        case 0:
            BeginCommand();
            [[fallthrough]];
        case 1:
            return PickMember(0);
        case 2: {
            FriendUnit* unit = SelectedMember();
            MoveOnMenu(kEquipRowsX, kEquipRowsY, 2);
            const int32_t slot = MenuCursor.Current().m_nRow;
            if (camp::Decided()) {
                PlaySe(SE_DECIDE);
                // Filled once on the way into step 3, not every frame: the rows there index this
                // list, so it has to stay the same while the player chooses.
                Play.GetItemsOfKind(m_vecChoice, slot == 0 ? ITEM_WEAPON : ITEM_ARMOUR, true);
                m_nListTop = 0;
                MenuCursor.Push(false);
                m_nStep = 3;
                return 0;
            }
            // Held, so it acts every frame; an empty slot has nothing to
            // take off.
            if (camp::ThirdButtonDown() && unit) {
                // Once the item is off, the slot is empty and the next frames get Failed, which
                // has no sound: holding the button gives a single decide sound. Drawing goes on in
                // this frame, so the panel already shows the result.
                const CampResult taken = UnequipSlot(*unit, slot);
                if (taken == CampResult::Done) PlaySe(SE_DECIDE);
                if (taken == CampResult::Refused) PlaySe(SE_REFUSE);
            }
            if (camp::Cancelled()) {
                PlaySe(SE_CANCEL);
                BackToStep(1);
                return 0;
            }
            DrawMemberScreen(unit);
            if (unit) {
                const ItemSlot& worn = slot == 0 ? unit->m_Weapon : unit->m_Armour;
                worn.DrawDescription(BackBuffer, 16, kEquipDescriptionY);
            }
            DrawListCursor();
            return 0;
        }
        default: {
            FriendUnit* unit = SelectedMember();
            const int32_t total = m_vecChoice.Size();
            m_nListRows = std::min(total, kChoiceRows);
            MoveOnList(m_nListTop, kChoiceListX, kChoiceListY, m_nListRows, total, false);
            const int32_t row = MenuCursor.Current().m_nRow;
            if (camp::Decided()) {
                // In step 3 the slot is no longer the current row. It is the row left on the slot
                // menu, one entry down the cursor stack.
                const int32_t slot = MenuCursor.Previous()->m_nRow;
                // The tests run in this order: the range check has to pass before the list is
                // indexed, which also covers an empty list. When Equip declines, the list stays
                // open for another choice.
                if (unit && m_vecChoice.InRange(row) && unit->Equip(slot, m_vecChoice[row])) {
                    PlaySe(SE_EQUIP);
                    BackToStep(2);
                } else {
                    PlaySe(SE_REFUSE);
                }
                return 0;
            }
            if (camp::Cancelled()) {
                PlaySe(SE_CANCEL);
                BackToStep(2);
                return 0;
            }
            DrawMemberScreen(unit);
            DrawItemWindow(BackBuffer, kChoiceListX, kChoiceListY, m_vecChoice, m_nListTop,
                           m_nListRows, true, ITEM_PRICE_NONE, nullptr,
                           camp::UnequipLabel().c_str());
            if (m_vecChoice.InRange(row))
                m_vecChoice[row].DrawDescription(BackBuffer, 16, kEquipDescriptionY);
            // Marks the slot being filled, while the cursor stands in the item list.
            DrawListTag();
            DrawListCursor();
            return 0;
        }
    }
}

// A single step without a push of its own, so the one pop in BackToMenu restores the main menu's
// cursor.
int CampScene::StateLeader() {
    if (m_nStep == 0) BeginCommand();
    MoveOnGrid();
    if (camp::Decided()) {
        PlaySe(SE_DECIDE);
        if (!GetPartyUnitAtCursor(MenuCursor.Current())) {
            PlaySe(SE_REFUSE);
            return 0;
        }
        // SetLeader does not check its index; the test above has made sure that the cell holds a
        // member.
        SetLeader(PartyGridIndex(MenuCursor.Current()));
        BackToMenu();
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        BackToMenu();
        return 0;
    }
    DrawGridScreen(false);
    return 0;
}

// Step 1 picks the member and step 2 asks for confirmation. The question starts on row 1, so a
// repeated decide press backs out and dismisses nobody.
int CampScene::StateDismiss() {
    if (m_nStep == 0) BeginCommand();
    if (m_nStep == 1) return PickMember(1);  // on "もどる"
    MoveOnMenu(kDismissMenuX, kDismissMenuY, 2);
    if (camp::Decided()) {
        if (MenuCursor.Current().m_nRow == 0) {
            // Refused and Failed are treated alike: the buzzer sounds and the question stays open.
            // DismissMember makes its checks before it changes anything, so the member is still
            // whole.
            if (DismissMember(m_nSelected) != CampResult::Done) {
                PlaySe(SE_REFUSE);
                return 0;
            }
            PlaySe(SE_CLEAR);
        } else {
            PlaySe(SE_DECIDE);
        }
        BackToStep(1);
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        BackToStep(1);
        return 0;
    }
    FriendUnit* unit = SelectedMember();
    DrawMemberScreen(unit);
    // The amount shown is the one DismissMember pays out, from the same function.
    if (unit && unit->m_nClass != 0) DrawPriceWindow(kPriceX, kPriceY, unit->GetReleaseValue());
    DrawMenuWindow(kDismissMenuY, "ほうしゅつ\nもどる");
    DrawListCursor();
    return 0;
}

// Picking the first and the second entry share this one path, and second tells them apart. The bag
// is moved through, swapped and drawn directly, without a copy.
int CampScene::StateItems() {
    if (m_nStep == 0) BeginCommand();
    ItemSlotList& bag = Play.m_vecItemBag;
    const int32_t total = bag.Size();
    m_nListRows = std::min(total, kItemRows);
    const bool second = m_nStep == 2;
    MoveOnList(m_nListTop, kItemListX, kItemListY, m_nListRows, total, second);
    const int32_t row = MenuCursor.Current().m_nRow;
    // With an empty bag decide is ignored without a sound. SwapStockItems does not check its
    // indices, so this test keeps row 0 of an empty bag away from it.
    if (camp::Decided() && total > 0) {
        PlaySe(SE_DECIDE);
        if (second) {
            SwapStockItems(MenuCursor.Previous()->m_nRow, row);
            BackToStep(1, 2);  // on the second entry
        } else {
            MenuCursor.Push(true);
            m_nStep = 2;
        }
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        if (second)
            BackToStep(1);
        else
            BackToMenu();
        return 0;
    }
    DDClear(BackBuffer, 16);
    DrawItemWindow(BackBuffer, kItemListX, kItemListY, bag, m_nListTop, m_nListRows, true,
                   ITEM_PRICE_NONE, nullptr, nullptr);
    DrawDescriptionAbove(bag, row, kItemListY);
    DrawMoney(BackBuffer, kMoneyX, kMoneyY);
    // The tag goes under the cursor, which is drawn last and stays visible when both are on one
    // entry.
    if (second) DrawListTag();
    DrawListCursor();
    return 0;
}
