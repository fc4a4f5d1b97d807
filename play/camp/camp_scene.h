#pragma once
// The camp: the party's menu between stages, reached from the title and the
// world map and left by "しゅつげき" for the world map. Its commands show
// and reorder the party, equip members, choose the leader, open the shop,
// hire, revive and dismiss members, reorder the item bag, save, set the
// difficulty and end the program; the system data's camp list says which
// appear. Every change acts on Play and the party pool at once, so nothing
// stays in the scene when it is left.
//
// State 1 is the menu and command k runs in state k + 2. A command state
// starts at step 0 with its cursor entry pushed over the menu's; going back
// to the menu pops it, keeping the menu row.

#include <cstdint>
#include <vector>

#include "data/item_slots.h"
#include "play/camp/camp_rules.h"
#include "play/scene.h"
#include "play/shop.h"

class FriendUnit;

class CampScene final : public Scene {
public:
    CampScene();
    ~CampScene() override;

    void Init() override;
    int Enter() override;
    int Leave() override;

    static constexpr int32_t STATE_MENU = 1;
    static constexpr int32_t STATE_LEAVE = 14;
    static constexpr int32_t StateOf(int32_t command) { return command + 2; }

    // What tests look at.
    const std::vector<int32_t>& Commands() const { return m_vecCommands; }
    int32_t SelectedIndex() const { return m_nSelected; }
    const ItemSlotList& ChoiceList() const { return m_vecChoice; }
    const Shop& GetShop() const { return m_Shop; }

private:
    int RunState(int32_t state) override { return kStates.Call(*this, state); }
    int StateMainMenu();
    int StateStatus();
    int StateEquip();
    int StateLeader();
    int StateShop();
    int StateHire();
    int StateRevive();
    int StateDismiss();
    int StateItems();
    int StateSave();
    int StateSortie();
    int StateDifficulty();
    int StateQuit();

    // Step 0 of every command: its entry zeroed, the list at its start.
    void BeginCommand();
    void BackToMenu();
    // Back to step, the entry of the step left popped (mode as Cursor::Pop).
    void BackToStep(int32_t step, int mode = 1);
    // The cursor on the party grid; the cursor-move sound on any move.
    void MoveOnGrid();
    // A list window at (x, y) (play/list_window.h), the cursor-move sound
    // on a vertical move; with tagFollows the first pick's tag follows.
    void MoveOnList(int32_t& top, int32_t x, int32_t y, int32_t rows, int32_t total,
                    bool tagFollows);
    // A menu of rows at (x, y), 16 pixels apart.
    void MoveOnMenu(int32_t x, int32_t y, int32_t rows);

    // Step 1 of a command on one party member: the grid, where decide on a
    // member picks it (m_nSelected) and opens step 2 with its cursor on row.
    int PickMember(int32_t row);
    // The cursor on the skill list of unit (party order and hire or revive),
    // top its first visible row; with tagFirst the first pick's tag follows.
    void RunSkillList(const FriendUnit& unit, int32_t& top, bool tagFirst);
    // Hire and revive alike, on the hire list or the fallen list.
    struct CandidateKind;
    int RunCandidates(const CandidateKind& kind);

    FriendUnit* SelectedMember();

    // camp_draw.cpp
    void DrawBase();
    void DrawMenu();
    void DrawGridScreen(bool firstPick);
    void DrawMemberScreen(const FriendUnit* unit);
    void DrawSkillScreen(const FriendUnit& unit, int32_t top, bool tagFirst);
    void DrawListCursor();
    void DrawListTag();
    void DrawGridCursor();
    void DrawCommandTag();
    void DrawPriceWindow(int32_t x, int32_t y, int32_t price);
    void DrawMenuWindow(int32_t y, const char* utf8Text);

    static const StateTable<CampScene, 15> kStates;

    std::vector<int32_t> m_vecCommands;
    int32_t m_nMenuRow = 0;  // the menu row of the running command
    int32_t m_nListTop = 0;
    int32_t m_nSkillTop = 0;  // of a candidate's skill list
    int32_t m_nListRows = 0;
    int32_t m_nSelected = -1;  // party slot, or hire or fallen list entry
    ItemSlotList m_vecChoice;
    Shop m_Shop;
    int32_t m_nOldDifficulty = 0;
};
