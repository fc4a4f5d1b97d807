// The player phase (states 9 to 13): the map cursor, moving a unit and its
// command menu, the special command, choosing the opponent of a fight and
// the end of an action; and the skill list that several states show.
//
// A frame that moves to another state or step draws nothing, unless the
// state goes on in the same frame.

#include <algorithm>

#include "data/globals.h"
#include "engine/draw/draw_state.h"
#include "engine/input/globals.h"
#include "play/list_window.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_scene.h"

using namespace menu_keys;
using namespace stage_layout;

namespace {

// Drives the player's half of a turn as a small state machine in which m_nState names the screen
// and m_nStep its stage, and each call handles one frame. Control runs from picking a unit on the
// map (9) through its move and command menu (10) to the chosen command, and ends in 13, which
// returns to 9 or hands over to the enemy phase (22). m_lpUnit carries the acting unit through all
// of these, and m_vecMoveGrid the cells it may go to, so both must be set before state 10 is
// entered. Screens stack their cursors on MenuCursor, so a way back has to undo the push that
// opened the screen.
constexpr int32_t kSkillRows = 10;

}  // namespace

// --- the skill list ---

int32_t StageScene::CommentLines(const Unit& u) const {
    if (u.m_strComment.empty()) return 0;
    // Counts line breaks plus one: "a\nb" gives 2, which pushes the skill list down by 32 pixels.
    return static_cast<int32_t>(std::count(u.m_strComment.begin(), u.m_strComment.end(), '\n')) + 1;
}

void StageScene::MoveSkillList(const Unit& u) {
    const int32_t top = kSkillList.y + CommentLines(u) * 16;
    const int32_t slots = u.m_vecSkill.Size();
    // Slots beyond the tenth are reached by scrolling: with 14 slots 10 rows show, and m_nListTop
    // says which comes first.
    m_nListRows = std::min(slots, kSkillRows);
    MoveListWindow(m_nListTop, kSkillList.x, top, m_nListRows, slots);
    if (MovedVertically()) PlaySe(SE_CURSOR);
}

void StageScene::DrawSkillListScreen(const Unit& u) {
    const int32_t top = kSkillList.y + CommentLines(u) * 16;
    DrawMap();
    DrawUnits();
    DrawStatusOf(&u);
    u.DrawSkillList(BackBuffer, kSkillList.x, top, m_nListTop, m_nListRows);
    const int32_t row = MenuCursor.Current().m_nRow;
    DrawDescriptionAbove(u.m_vecSkill, row, top);
    DrawHandAtCursor();
}

// Returns false without touching step or cursor when no unit is present, so the caller goes on to
// draw its map. On success the calling state must treat step 2 as the skill list.
bool StageScene::OpenSkillList() {
    if (!IsUnitPresent(m_lpUnit)) return false;
    m_nListTop = 0;
    MenuCursor.Push(false);
    m_nStep = 2;
    return true;
}

// Needs the unit that OpenSkillList checked. Callers run this before MapCursorStep, which would
// replace m_lpUnit with whatever the cursor is on.
int StageScene::LookAtSkillList(int32_t stepOnCancel) {
    if (Cancelled()) {
        return CancelTo(m_nState, stepOnCancel);
    }
    MoveSkillList(*m_lpUnit);
    DrawSkillListScreen(*m_lpUnit);
    return 0;
}

// --- state 9: the map cursor ---

int StageScene::StatePlayerPhase() {
    if (m_nStep == 0) {
        MenuCursor.Clear();
        CursorToView();
        m_nStep = 1;
    }
    // Steps 2 and 3 return before the cursor code below, which keeps m_lpUnit and the range grid
    // on the unit being looked at.
    if (m_nStep == 2) return LookAtSkillList(1);
    if (m_nStep == 3) {
        if (Cancelled()) {
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(2);
            m_nStep = 1;
            return 0;
        }
        DrawMoveRange();
        return 0;
    }
    m_lpUnit = MapCursorStep(Pad());
    if (Decided()) {
        if (!IsUnitPresent(m_lpUnit)) {
            PlaySe(SE_DECIDE);
            MenuCursor.Push(false);
            m_nState = 16;
            m_nStep = 0;
            return 0;
        }
        if (m_lpUnit->m_nSide == SIDE_ENEMY) {
            PlaySe(SE_DECIDE);
            // For an enemy the range is only shown; step 3 draws this grid and offers nothing but
            // cancel.
            CalcMoveRange(*m_lpUnit, m_lpUnit->m_nX, m_lpUnit->m_nY);
            MenuCursor.Push(true);
            m_nStep = 3;
            return 0;
        }
        if (CanAct(m_lpUnit)) {
            PlaySe(SE_DECIDE);
            // State 10 does not work out the range itself: it draws this grid and passes it to
            // MoveUnit as the limit of the move.
            CalcMoveRange(*m_lpUnit, m_lpUnit->m_nX, m_lpUnit->m_nY);
            MenuCursor.Push(true);
            m_nState = 10;
            m_nStep = 0;
            return 0;
        }
        PlaySe(SE_REFUSE);
    } else if (Cancelled()) {
        PlaySe(SE_DECIDE);
        if (OpenSkillList()) return 0;
    }
    DrawMap();
    DrawUnits();
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

// --- state 10: move, then the unit command menu ---

void StageScene::DrawMoveRange() {
    DrawMap();
    DrawUnits();
    DrawRangeGrid(m_vecMoveGrid);
    DrawLandInfo(Pad());
    DrawMapCursor();
}

int StageScene::StateMove() {
    if (m_nStep == 0) {
        CursorToView();
        m_nStep = 1;
        return 0;
    }
    if (m_nStep == 1) {
        // The acting unit stays m_lpUnit while the cursor looks for its cell.
        if (MoveCursor(Pad())) PlaySe(SE_CURSOR);
        if (Decided()) {
            PlaySe(SE_DECIDE);
            const CursorEntry& c = MenuCursor.Current();
            // A refused cell leaves the unit and the step as they are, so the player can pick
            // another. The command list is built only after a successful move.
            if (MoveUnit(*m_lpUnit, c.m_nCol, c.m_nRow, &m_vecMoveGrid)) {
                MenuCursor.Push(false);
                m_nStep = 2;
                BuildUnitCommands(*m_lpUnit);
                return 0;
            }
            PlaySe(SE_REFUSE);
        } else if (Cancelled()) {
            return CancelTo(9, 0);
        }
        DrawMoveRange();
        return 0;
    }
    // An empty menu answers only cancel.
    const int32_t entries = static_cast<int32_t>(m_vecUnitCmds.size());
    if (entries > 0) {
        MenuCursor.MoveGrid(Pad().m_wDirection, kUnitMenu.x, kUnitMenu.y, 0, 16, 1, entries);
        if (MovedVertically()) PlaySe(SE_CURSOR);
    }
    if (Decided() && entries > 0) {
        PlaySe(SE_DECIDE);
        // Command ids follow the order of the state table from 11 on: id 1 opens the fight (12),
        // id 3 the skills (14). The row must be read before the push below, which opens a new
        // cursor entry.
        m_nState = m_vecUnitCmds[static_cast<size_t>(MenuCursor.Current().m_nRow)] + 11;
        m_nStep = 0;
        MenuCursor.Push(false);
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        // Back to the cell it stood on (inside its move grid), the cursor with it.
        const CursorEntry before = *MenuCursor.Previous();
        MoveUnit(*m_lpUnit, before.m_nCol, before.m_nRow, &m_vecMoveGrid);
        MenuCursor.Current() = before;
        SetViewFromCursor(MenuCursor.Current());
        m_nStep = 1;
        return 0;
    }
    DrawMap();
    DrawUnits();
    DrawUnitCommandMenu();
    if (entries > 0) DrawHandAtCursor();
    return 0;
}

int StageScene::StateSpecialCommand() {
    // While an event call returns true the state stays 11 and this line is asked again on the next
    // frame. The holder events get their turn only once the first call returns false, and the
    // action ends after both.
    if (RunEvents(m_lpUnit, TRIGGER_ALLY_SPECIAL)) return 0;
    if (RunEvents(m_lpUnit, TRIGGER_HOLDER_SPECIAL)) return 0;
    m_nState = 13;
    m_nStep = 0;
    return 0;
}

// --- state 12: the opponent of a fight ---

bool StageScene::TargetInReach() const {
    const CursorEntry& c = MenuCursor.Current();
    // The reach grid includes the unit's own cell, so being in reach is not enough; StateFight
    // also asks IsOpponent.
    return m_lpTarget && IsInGrid(m_vecReachGrid, c.m_nCol, c.m_nRow);
}

void StageScene::DrawAim() {
    DrawMap();
    DrawUnits();
    DrawRangeGrid(m_vecReachGrid);
    DrawCursorAndPanels(m_lpTarget, Pad());
}

int StageScene::StateFight() {
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{};
        // Marks the unit's cell and its neighbours inside the map: from (5,3) these are (5,2),
        // (5,4), (4,3) and (6,3).
        CalcReach(*m_lpUnit, m_lpUnit->m_nX, m_lpUnit->m_nY, true);
        SetCursor(m_lpUnit->m_nX, m_lpUnit->m_nY);
        m_nStep = 3;
        return 0;
    }
    // The unit under the cursor goes to m_lpTarget, because m_lpUnit must remain the attacker.
    m_lpTarget = MapCursorStep(Pad());
    if (Decided()) {
        if (TargetInReach() && IsOpponent(m_lpTarget, m_lpUnit)) {
            PlaySe(SE_DECIDE);
            // Enter later tells a return from a fight by this pair being filled, and reads from it
            // who fell. The land is that of the target's cell, not the attacker's.
            m_lpBattleAlly = m_lpUnit;
            m_lpBattleEnemy = m_lpTarget;
            m_nBattleLand = GetCellLand(m_lpTarget->m_nX, m_lpTarget->m_nY);
            m_nState = 21;
            m_nStep = 0;
            return 0;
        }
        PlaySe(SE_REFUSE);
    } else if (Cancelled()) {
        // Step 2 goes straight back to the command menu; step 0 would ask for a move the unit has
        // already made.
        return CancelTo(10, 2);
    }
    DrawAim();
    return 0;
}

// --- state 13: the end of an action ---

int StageScene::StateActionEnd() {
    if (RunActionEndEvents(m_lpUnit)) return 0;
    // Enter sets this after a won fight when the option is on. It must be used up before the count
    // below, so that a unit allowed to act again keeps the phase open.
    if (m_bActAgain) {
        m_bActAgain = 0;
        if (m_lpUnit) m_lpUnit->m_bActed = 0;
    }
    int32_t next = 9;
    // Only present party members count; other units in m_vecAllies do not hold up the turn. With
    // no party member present the result is true.
    const bool allActed = std::none_of(m_vecAllies.begin(), m_vecAllies.end(), [&](const Unit* u) {
        return IsUnitPresent(u) && u->m_nSide == SIDE_PARTY && !u->m_bActed;
    });
    if (SysData.m_bAutoTurnEnd && m_bPlayerPhase == 1 && allActed) {
        // The order matters: the turn ends, then the start events of the next one run, then comes
        // the pause. A true return from either of the first two leaves before the state changes
        // below.
        if (EndTurn(0)) return 0;
        if (RunTurnStartEvents(1)) return 0;
        AutoTurnEndPause();
        next = 22;
    }
    MenuCursor.Reset();
    m_nState = next;
    m_nStep = 0;
    return 0;
}

