/*
 * Runs the camp as a state machine: m_nState picks a handler from the table, and m_nStep tells how
 * far that command has got. Init prepares music, surfaces and the command list, Enter fades in,
 * and the main menu turns the chosen row into a command's state. Commands return through
 * BackToMenu, except the sortie, which goes on to Leave and the next scene. MenuCursor is a stack
 * shared by all of them: going deeper pushes an entry, and coming back has to pop it, or the menus
 * above get the wrong row.
 */
#include "play/camp/camp_scene.h"

#include <algorithm>

#include "data/globals.h"
#include "data/save_slots.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/font.h"
#include "engine/draw/surface_table.h"
#include "engine/input/globals.h"
#include "engine/sound/bgm_manager.h"
#include "platform/close_request.h"
#include "play/camp/camp_input.h"
#include "play/camp/camp_layout.h"
#include "play/list_window.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"

// The order is the state number. After Enter and the main menu, the commands follow in CampCommand
// order: CAMP_STATUS (0) at index 2, CAMP_QUIT (11) at index 13. A new command has to be added at
// the same place in both.
const StateTable<CampScene, 15> CampScene::kStates({
    &CampScene::Enter,
    &CampScene::StateMainMenu,
    &CampScene::StateStatus,
    &CampScene::StateEquip,
    &CampScene::StateLeader,
    &CampScene::StateShop,
    &CampScene::StateHire,
    &CampScene::StateRevive,
    &CampScene::StateDismiss,
    &CampScene::StateItems,
    &CampScene::StateSave,
    &CampScene::StateSortie,
    &CampScene::StateDifficulty,
    &CampScene::StateQuit,
    &CampScene::Leave,
});

// State -1 lies outside the table; Leave sets it again once the scene is over.
CampScene::CampScene() : m_Shop(CampShopSite()) { m_nState = -1; }

// Goes through the same list that Init loads, so a surface added to kCampSurfaces is released as
// well.
CampScene::~CampScene() {
    for (int32_t n : kCampSurfaces) DDReleaseSurface(Surfaces.At(n));
}

void CampScene::Init() {
    PlayMusic(BGMCH_FIELD, BGM_WORLDMAP, Play.m_strBgm[BGMNAME_WORLD], 100);
    // If the pictures cannot be loaded the program is asked to close, but the set-up below still
    // runs.
    if (!DDLoadSurfaces(Surfaces, {kCampSurfaces.begin(), kCampSurfaces.end()})) {
        platform::PostCloseRequest();
    }
    m_vecCommands = CampCommands(SysData.m_vecCampMenu);
    for (FriendUnit& unit : vecParty) unit.ClearActionFlags();
    // Drops whatever an earlier user of the shared cursor left; Enter then places the first entry.
    MenuCursor.Clear();
    m_nStep = 0;
}

int CampScene::Enter() {
    // No key moves it yet: this only places the cursor on its menu row.
    MenuCursor.MoveGrid(0, kMenuX, kMenuY, 0, 16, 1, static_cast<int32_t>(m_vecCommands.size()));
    DrawBase();
    DrawListCursor();
    // The screen is drawn again every frame, and the menu takes over only when the fade reports
    // its end.
    if (DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false))
        m_nState = STATE_MENU;
    return 0;
}

int CampScene::Leave() {
    DrawBase();
    // The scene changes only after the fade is complete. m_nNextScene was set by StateSortie, and
    // the old scene is noted before the new one replaces it.
    if (DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) {
        DDClear(BackBuffer, 16);
        SceneMgr.m_nPrevScene = SCENE_CAMP;
        SceneMgr.m_nScene = SceneMgr.m_nNextScene;
        m_nState = -1;
    }
    return 0;
}

// --- the menu and what every command shares ----------------------------------

int CampScene::StateMainMenu() {
    const int32_t rows = static_cast<int32_t>(m_vecCommands.size());
    MenuCursor.MoveGrid(camp::Direction(), kMenuX, kMenuY, 0, 16, 1, rows);
    if (camp::MovedVertically()) PlaySe(SE_CURSOR);
    if (camp::Decided()) {
        const int32_t row = MenuCursor.Current().m_nRow;
        const int32_t command = m_vecCommands[static_cast<size_t>(row)];
        // Refused here, so hiring and reviving always open with at least one entry. The list can
        // still run empty while the command is open.
        if ((command == CAMP_HIRE && Play.m_vecHire.empty()) ||
            (command == CAMP_REVIVE && Play.m_vecFallen.empty())) {
            PlaySe(SE_REFUSE);
            return 0;
        }
        PlaySe(SE_DECIDE);
        m_nMenuRow = row;
        m_nState = StateOf(command);
        m_nStep = 0;
        // The command gets a cursor entry of its own, and the menu's stays below it for BackToMenu
        // to uncover.
        MenuCursor.Push(false);
        return 0;
    }
    if (camp::Cancelled()) {
        // Cancel sorties even when the sortie command is hidden: it is the
        // only way out of the camp then.
        PlaySe(SE_CANCEL);
        // Nothing is pushed, as StateSortie never comes back to the menu and has no pop to match.
        m_nState = StateOf(CAMP_SORTIE);
        m_nStep = 0;
        return 0;
    }
    DrawBase();
    DrawListCursor();
    return 0;
}

// Expects the entry that StateMainMenu has just pushed and resets it, leaving the menu's own
// below. Step 1 keeps the set-up from running again on the next frame.
void CampScene::BeginCommand() {
    MenuCursor.Current() = CursorEntry{};
    m_nListTop = 0;
    m_nStep = 1;
}

// Pops one entry only, so a command that is deeper has to pop its other entries first.
void CampScene::BackToMenu() {
    MenuCursor.Pop(1);
    m_nState = STATE_MENU;
    m_nStep = 0;
}

// The mode goes on to Pop. Callers pass 2 after a swap, so that the cursor stays on the second
// pick.
void CampScene::BackToStep(int32_t step, int mode) {
    MenuCursor.Pop(mode);
    m_nStep = step;
}

void CampScene::MoveOnGrid() {
    MenuCursor.MoveGrid(camp::Direction(), kGridX, kGridY, 32, 32, PARTY_GRID_COLUMNS,
                        PARTY_GRID_COLUMNS);
    // Any direction sounds on the grid, while lists and menus sound only for up and down.
    if (camp::Direction() & camp::kDirections) PlaySe(SE_CURSOR);
}

void CampScene::MoveOnList(int32_t& top, int32_t x, int32_t y, int32_t rows, int32_t total,
                           bool tagFollows) {
    // The tag is drawn at the pixels stored in its entry, which go stale when the list scrolls.
    // While a second pick is made, the first one's entry is handed along to be kept in place.
    MoveListWindow(top, x, y, rows, total, tagFollows ? MenuCursor.Previous() : nullptr);
    if (camp::MovedVertically()) PlaySe(SE_CURSOR);
}

void CampScene::MoveOnMenu(int32_t x, int32_t y, int32_t rows) {
    MenuCursor.MoveGrid(camp::Direction(), x, y, 0, 16, 1, rows);
    if (camp::MovedVertically()) PlaySe(SE_CURSOR);
}

// m_nSelected is an index whose list depends on the state: hire list, fallen list or party. The
// pointer is good only until that list changes, so callers fetch it again each frame and test it
// for null.
FriendUnit* CampScene::SelectedMember() {
    if (m_nState == StateOf(CAMP_HIRE))
        return Play.m_vecHire.InRange(m_nSelected) ? &Play.m_vecHire[m_nSelected] : nullptr;
    if (m_nState == StateOf(CAMP_REVIVE))
        return Play.m_vecFallen.InRange(m_nSelected) ? &Play.m_vecFallen[m_nSelected] : nullptr;
    return vecParty.InRange(m_nSelected) ? &vecParty[m_nSelected] : nullptr;
}

// --- the commands without a screen of their own --------------------------------

int CampScene::StateShop() {
    // The goods are handed over once on entry; the shop then runs in this same frame and keeps
    // running until Run returns true.
    if (m_nStep == 0) {
        BeginCommand();
        m_Shop.SetGoods(Play.m_vecShopGoods);
    }
    if (m_Shop.Run()) BackToMenu();
    return 0;
}

// Has no screen: it names the destination and passes on to Leave, which reads it after the fade.
int CampScene::StateSortie() {
    SceneMgr.m_nNextScene = SCENE_WORLDMAP;
    m_nState = STATE_LEAVE;
    m_nStep = 0;
    return 0;
}

// The keys change the value in Play directly, so decide has nothing left to store. Cancel puts
// back the value noted on entry.
int CampScene::StateDifficulty() {
    if (m_nStep == 0) {
        BeginCommand();
        m_nOldDifficulty = Play.m_nDifficulty;
    }
    if (camp::Direction() & camp::kDirections) {
        Play.m_nDifficulty =
            StepDifficulty(Play.m_nDifficulty, SysData.m_nMaxDifficulty, camp::Direction());
        PlaySe(SE_CURSOR);
    }
    if (camp::Decided()) {
        PlaySe(SE_DECIDE);
        BackToMenu();
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        Play.m_nDifficulty = m_nOldDifficulty;
        BackToMenu();
        return 0;
    }
    DDClear(BackBuffer, 16);
    Fonts[0].DrawStringInFrame(BackBuffer, kCentred, kCentred, 0, 0,
                               camp::DifficultyText(Play.m_nDifficulty), 16);
    CursorEntry& cursor = MenuCursor.Current();
    // No move function runs on this screen, so the cursor's pixels are set by hand before it is
    // drawn.
    cursor.m_nX = kDifficultyCursorX;
    cursor.m_nY = kDifficultyCursorY;
    DrawListCursor();
    return 0;
}

int CampScene::StateQuit() {
    if (m_nStep == 0) {
        BeginCommand();
        MenuCursor.Current().m_nRow = 1;  // "やっぱりやめる" first
    }
    MoveOnMenu(kQuitX, kQuitY, 2);
    if (camp::Decided()) {
        PlaySe(SE_DECIDE);
        // The state is left as it is, so the window goes on being shown until the request is acted
        // on.
        if (MenuCursor.Current().m_nRow == 0)
            platform::PostCloseRequest();
        else
            BackToMenu();
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        BackToMenu();
        return 0;
    }
    DDClear(BackBuffer, 16);
    DrawMenuWindow(kCentred, "ゲームしゅうりょう\nやっぱりやめる");
    DrawListCursor();
    return 0;
}

// Step 1 is the slot list and step 2 the question, which starts on the row that goes back, so that
// a repeated press does not overwrite a save.
int CampScene::StateSave() {
    if (m_nStep == 0) {
        BeginCommand();
        // A save file may name any row.
        const int32_t row = ClampSaveCursor(Play.m_nSaveCursor, vecSaveSlot.Size());
        MenuCursor.Current().m_nRow = row;
        // The list opens at the stored row. MoveOnList still runs on it in this frame, before
        // anything is drawn.
        m_nListTop = row;
        ScanSaveSlots(vecSaveSlot);
    }
    const int32_t slots = vecSaveSlot.Size();
    m_nListRows = std::min(slots, kSaveRows);
    if (m_nStep == 1) {
        MoveOnList(m_nListTop, kSaveListX, kSaveListY, m_nListRows, slots, false);
        if (camp::Decided() && slots > 0) {
            PlaySe(SE_DECIDE);
            MenuCursor.PushAt(0, 1);  // on "もどる"
            m_nStep = 2;
            return 0;
        }
        if (camp::Cancelled()) {
            PlaySe(SE_CANCEL);
            BackToMenu();
            return 0;
        }
        DDClear(BackBuffer, 16);
        DrawSaveList(BackBuffer, kSaveListX, kSaveListY, vecSaveSlot, m_nListTop, m_nListRows);
        DrawMoney(BackBuffer, kMoneyX, kMoneyY);
        DrawListCursor();
        return 0;
    }
    MoveOnMenu(kSaveMenuX, kSaveMenuY, 2);
    if (camp::Decided()) {
        if (MenuCursor.Current().m_nRow == 0) {
            // The current row belongs to the question now; the slot is the row left in the list,
            // one entry down.
            const int32_t slot = MenuCursor.Previous()->m_nRow;
            // Kept so that a failed save leaves Play as it was.
            const int32_t before = Play.m_nSaveCursor;
            // The row is part of what is saved.
            Play.m_nSaveCursor = slot;
            if (SaveToSlot(slot)) {
                PlaySe(SE_CLEAR);
            } else {
                Play.m_nSaveCursor = before;
                PlaySe(SE_REFUSE);
            }
        } else {
            PlaySe(SE_DECIDE);
        }
        // Reached after a save, a failed save and a "no" alike; only the sound tells them apart.
        BackToStep(1);
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        BackToStep(1);
        return 0;
    }
    DDClear(BackBuffer, 16);
    DrawSaveList(BackBuffer, kSaveListX, kSaveListY, vecSaveSlot, m_nListTop, m_nListRows);
    DrawMoney(BackBuffer, kMoneyX, kMoneyY);
    DrawMenuWindow(kSaveMenuY, "セーブする\nもどる");
    // The tag marks the slot in the list behind the question, while the cursor is on the question
    // itself.
    DrawListTag();
    DrawListCursor();
    return 0;
}
