// Preparation (states 1 to 8): the menu, deploying, swapping and removing
// party members on the deployment squares, looking at the map, starting the
// battle phase and going back to the world map (the conditions window is
// stage_conditions.cpp).
//
// A frame that moves to another state or step draws nothing: the back buffer
// keeps the previous picture until the new step draws.

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/input/globals.h"
#include "platform/sjis.h"
#include "play/menu_keys.h"
#include "play/party_grid.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_scene.h"

using namespace menu_keys;
using namespace stage_layout;

// Runs the screens before the battle, one frame per call: the menu opens a state, and that state
// changes who stands on the deployment squares or only looks at the map, then cancels back to the
// menu. The first functions are shared steps for moving the map cursor, going back and asking a
// yes or no question; the player phase uses some of them too. Placement is kept on the units and
// the map, not in a list, until StateStart gathers the party members on the map into m_vecAllies
// and moves on to state 9. Each state sets itself up in step 0, and a later return to step 1 keeps
// what the player had chosen.
Unit* StageScene::MapCursorStep(const PadState& pad) {
    if (MoveCursor(pad)) PlaySe(SE_CURSOR);
    return GetUnitAtCursor();
}

// Undoes one push, so it fits only a screen opened with a single one. Passing m_nState as the
// state goes back a step within the same state. The 0 lets a caller return the call directly.
int StageScene::CancelTo(int32_t state, int32_t step) {
    PlaySe(SE_CANCEL);
    MenuCursor.Pop(1);
    m_nState = state;
    m_nStep = step;
    return 0;
}

// True means yes was chosen, and then the cursor entry and the state are left to the caller. False
// means either that the question is still open and was drawn, or that it was declined and the
// state has already changed; in both cases the caller must just return. The caller moves the
// cursor before calling.
bool StageScene::ConfirmChoice(const char* utf8Text, int32_t stateOnNo) {
    if (Decided()) {
        PlaySe(SE_DECIDE);
        // Row 0 is yes; any other row goes on to the same exit as cancel.
        if (MenuCursor.Current().m_nRow == 0) return true;
    } else if (Cancelled()) {
        PlaySe(SE_CANCEL);
    } else {
        DrawMap();
        DrawUnits();
        DrawCentredChoice(utf8Text);
        DrawHandAtCursor();
        return false;
    }
    MenuCursor.Pop(1);
    m_nState = stateOnNo;
    m_nStep = 0;
    return false;
}

int StageScene::StatePrepMenu() {
    if (m_nStep == 0) m_nStep = 1;
    MenuCursor.MoveGrid(Pad().m_wDirection, kPrepMenu.x, kPrepMenu.y, 0, 16, 1, m_nPrepCount);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        // Rows count only enabled entries, so they are turned into ids first: with entries 0, 2
        // and 5 enabled, row 1 is id 2 and opens state 4. At least one entry is kept at load time,
        // so row 0 has an id.
        const int32_t id = m_anPrepIds[static_cast<size_t>(MenuCursor.Current().m_nRow)];
        OpenMenuEntry(id + 2, id == 4);
        return 0;
    }
    DrawMap();
    DrawUnits();
    DrawPartyGrid(BackBuffer, kPartyGrid.x, kPartyGrid.y, 1);
    DrawMoney(BackBuffer, kMoney.x, kMoney.y);
    DrawDeployMenu();
    DrawHandAtCursor();
    return 0;
}

// Step 1 picks a party member from the grid, step 2 puts that member on the map.
int StageScene::StateDeploy() {
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{};
        m_nStep = 1;
        return 0;
    }
    if (m_nStep == 1) {
        MenuCursor.MoveGrid(Pad().m_wDirection, kPartyGrid.x, kPartyGrid.y, kCell, kCell,
                            PARTY_GRID_COLUMNS, PARTY_GRID_COLUMNS);
        if (Moved()) PlaySe(SE_CURSOR);
        // Taken anew each frame in step 1 and then left alone, so step 2 still knows who was
        // picked while its cursor moves over other units.
        m_lpPicked = GetPartyUnitAtCursor(MenuCursor.Current());
        if (Decided()) {
            if (m_lpPicked) {
                PlaySe(SE_DECIDE);
                MenuCursor.Push(false);
                CursorToView();
                m_nStep = 2;
                return 0;
            }
            PlaySe(SE_REFUSE);
        } else if (Cancelled()) {
            return CancelTo(1, 0);
        }
        DrawMap();
        DrawUnits();
        DrawPartyGrid(BackBuffer, kPartyGrid.x, kPartyGrid.y, 1);
        DrawMoney(BackBuffer, kMoney.x, kMoney.y);
        DrawDeployMenu();
        DrawStatusOf(m_lpPicked);
        // The entry below the grid's cursor belongs to the preparation menu; its hand stays
        // visible there.
        if (const CursorEntry* menu = MenuCursor.Previous()) DrawHand(menu->m_nX, menu->m_nY, false);
        DrawMapCursor();
        return 0;
    }
    m_lpUnit = MapCursorStep(Pad());
    if (Decided()) {
        // Success or not, the step stays 2, so the same member can be put on another square until
        // the player cancels.
        PlaySe(DeployUnitAtCursor(m_lpPicked) ? SE_DECIDE : SE_REFUSE);
    } else if (Cancelled()) {
        // Back to step 1, since step 0 would reset the cursor in the party grid.
        return CancelTo(m_nState, 1);
    }
    DrawMapWithSquares(DeployGroup());
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

// Step 1 chooses the first square and step 2 the second; both must pass the same test. After a
// swap the state stays open for another one.
int StageScene::StateSwap() {
    if (m_nStep == 0) {
        CursorToView();
        m_nStep = 1;
        return 0;
    }
    m_lpUnit = MapCursorStep(Pad());
    const CursorEntry& here = MenuCursor.Current();
    // A deployment square that is empty or holds a party member.
    const bool usable = IsDeploySquare(here.m_nCol, here.m_nRow) &&
                        (!m_lpUnit || m_lpUnit->m_nSide == SIDE_PARTY);
    if (m_nStep == 1) {
        if (Decided()) {
            if (usable) {
                PlaySe(SE_DECIDE);
                MenuCursor.Push(true);
                m_nStep = 2;
                return 0;
            }
            PlaySe(SE_REFUSE);
        } else if (Cancelled()) {
            return CancelTo(1, 0);
        }
    } else {
        if (Decided()) {
            if (usable) {
                PlaySe(SE_DECIDE);
                const CursorEntry first = *MenuCursor.Previous();
                const GridPoint a{first.m_nCol, first.m_nRow}, b{here.m_nCol, here.m_nRow};
                // Both occupants are looked up before either is placed; once one has moved, a
                // lookup could find it on the other's square. Either can be null: with a unit on
                // (2,3) and nobody on (4,3), r goes to (4,3) and s is null.
                Unit* r = GetUnitAt(a.x, a.y);
                Unit* s = GetUnitAt(b.x, b.y);
                DeployUnit(s, a);
                DeployUnit(r, b);
                MenuCursor.Pop(2);
                m_nStep = 1;
                return 0;
            }
            PlaySe(SE_REFUSE);
        } else if (Cancelled()) {
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(2);
            m_nStep = 1;
            return 0;
        }
    }
    DrawMapWithSquares(DeployGroup());
    if (m_nStep == 2) {
        const CursorEntry* first = MenuCursor.Previous();
        // Map cells become screen pixels by taking off the view's corner: column 7 with the view
        // at 3 is drawn four cells from the left. Only step 2 has the first square's entry below
        // the current one.
        DDBlt(BackBuffer, (first->m_nCol - m_nViewX) * kCell, (first->m_nRow - m_nViewY) * kCell, kCell,
              kCell, Surfaces.At(SURF_ACCESSORY), kPickFrame.x, kPickFrame.y, 1);
    }
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

int StageScene::StateRemove() {
    if (m_nStep == 0) {
        CursorToView();
        m_nListTop = 0;
        m_nStep = 1;
        return 0;
    }
    m_lpUnit = MapCursorStep(Pad());
    if (Decided()) {
        // Other sides can stand on the map as well, and only party members may be taken off it.
        // The state stays open, so several can be removed in a row.
        if (m_lpUnit && m_lpUnit->m_nSide == SIDE_PARTY) {
            PlaySe(SE_DECIDE);
            UndeployUnit(m_lpUnit);
        } else {
            PlaySe(SE_REFUSE);
        }
    } else if (Cancelled()) {
        return CancelTo(1, 0);
    }
    DrawMapWithSquares(DeployGroup());
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

int StageScene::StateViewMap() {
    if (m_nStep == 0) {
        CursorToView();
        m_nStep = 1;
        return 0;
    }
    // Must come before MapCursorStep, so that the list keeps showing the unit it was opened for.
    if (m_nStep == 2) return LookAtSkillList(1);
    m_lpUnit = MapCursorStep(Pad());
    if (Decided()) {
        PlaySe(SE_DECIDE);
        // On an empty cell this fails and the frame goes on to draw the map as usual.
        if (OpenSkillList()) return 0;
    } else if (Cancelled()) {
        return CancelTo(1, 0);
    }
    DrawMap();
    DrawUnits();
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

// Step 0 branches: without a leader on the map step 1 shows a message that only the decide key
// closes, otherwise step 2 asks whether to begin.
int StageScene::StateStart() {
    if (m_nStep == 0) {
        if (FindDeployedLeader() >= 0) {
            MenuCursor.Current() = CursorEntry{0, 1, 0, 0};
            m_nStep = 2;
        } else {
            PlaySe(SE_REFUSE);
            m_nStep = 1;
        }
        return 0;
    }
    if (m_nStep == 1) {
        if (Decided()) {
            PlaySe(SE_DECIDE);
            MenuCursor.Pop(1);
            m_nState = 1;
            m_nStep = 0;
            return 0;
        }
        DrawMap();
        DrawUnits();
        DrawCentredChoice("リーダーをはいちしてください！");
        return 0;
    }
    MenuCursor.MoveGrid(Pad().m_wDirection, kStartChoice.x, kStartChoice.y, 0, 16, 1, 2);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (!ConfirmChoice("こうりゃくかいし\nやっぱりやめる", 1)) return 0;
    // Rebuilt from nothing, so no member is listed twice. The list holds addresses inside
    // vecParty, which must therefore not be resized while the battle uses them.
    m_vecAllies.clear();
    for (int32_t i = 0; i < PARTY_SLOTS && i < vecParty.Size(); ++i)
        if (vecParty[i].m_bOnMap) m_vecAllies.push_back(&vecParty[i]);
    // Comes after the list is complete and before the first turn's events run.
    LinkEventHolders();
    if (RunTurnStartEvents(0)) return 0;
    m_nState = 9;
    m_nStep = 0;
    return 0;
}

int StageScene::StateGoBack() {
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{0, 1, 0, 0};
        m_nStep = 2;
        return 0;
    }
    MenuCursor.MoveGrid(Pad().m_wDirection, kChoice.x, kChoice.y, 0, 16, 1, 2);
    // A no has already set state 1, so nothing below may run on false.
    if (!ConfirmChoice("ひきかえす\nやっぱりやめる", 1)) return 0;
    Play.m_bRetreated = 1;
    // Leave reads this after its fade; the world map makes it drop out of the stage instead of
    // keeping the scene alive as for a fight. It must be set before state 29 runs.
    SceneMgr.m_nNextScene = SCENE_WORLDMAP;
    m_nState = 29;
    m_nStep = 0;
    return 0;
}
