// The conditions window (state 6, and state 18 of the map menu): the
// victory, defeat and other conditions in rows, the cursor that skips empty
// rows, the map cursor sent to a condition's target and the skill list of a
// unit found there.
//
// A frame that moves to another step draws nothing.

#include "data/globals.h"
#include "engine/input/globals.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_scene.h"

using namespace menu_keys;
using namespace stage_layout;

namespace {

// Three blocks of six rows: a heading, four conditions and a blank. Conditions thus sit in rows 1
// to 4, 7 to 10 and 13 to 16.
constexpr int32_t kConditionRows = 18;

}  // namespace

void StageScene::BuildConditionRows() {
    // The rows point into Stage's own lists, so they hold only while those lists keep their
    // elements; step 0 of StateConditions rebuilds them at each opening.
    m_apConditionRows.fill(nullptr);
    const CheckedVector<StageCondition>* lists[3] = {&Stage.m_vecWinCond, &Stage.m_vecLoseCond,
                                                     &Stage.m_vecOtherCond};
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < 4 && i < lists[k]->Size(); ++i)
            m_apConditionRows[static_cast<size_t>(1 + 6 * k + i)] = &(*lists[k])[i];
    }
    m_bNoConditions = Stage.m_vecWinCond.empty() && Stage.m_vecLoseCond.empty() && Stage.m_vecOtherCond.empty();
}

void StageScene::CursorToCondition(const StageCondition& cond) {
    switch (cond.m_nKind) {
        case COND_TARGET_LEADER:
            if (IsUnitPresent(m_lpLeader))
                SetCursor(m_lpLeader->m_nX, m_lpLeader->m_nY);
            else
                CursorToView();
            break;
        case COND_TARGET_ENEMY: {
            // By the placement: placements that placed nothing hold no enemy.
            const int32_t p = cond.m_nPlacement;
            // m_vecPlacementEnemy turns a placement number into an index of m_vecEnemies, negative
            // when nothing was placed. A miss leaves enemy null, which fails the presence test and
            // falls back to CursorToView.
            const bool placed = p >= 0 && static_cast<size_t>(p) < m_vecPlacementEnemy.size() &&
                                m_vecPlacementEnemy[static_cast<size_t>(p)] >= 0;
            Unit* enemy = placed ? m_vecEnemies[static_cast<size_t>(m_vecPlacementEnemy[static_cast<size_t>(p)])] : nullptr;
            if (IsUnitPresent(enemy))
                SetCursor(enemy->m_nX, enemy->m_nY);
            else
                CursorToView();
            break;
        }
        case COND_TARGET_POS_GROUP: {
            const PosGroup& group = Stage.m_vecPosGroup[cond.m_nGroup];
            SetCursor(group.m_nX, group.m_nY);
            break;
        }
        case COND_TARGET_CELL: SetCursor(cond.m_nX, cond.m_nY); break;
        default: break;  // the pushed entry stays zeroed: cell (0, 0)
    }
}

void StageScene::OpenMenuEntry(int32_t state, bool conditions) {
    // The state and step must be saved before they are overwritten below; StateConditions hands
    // them to CancelTo when the window is cancelled.
    if (conditions) {
        m_nSavedState = m_nState;
        m_nSavedStep = m_nStep;
    }
    m_nState = state;
    m_nStep = 0;
    MenuCursor.Push(false);
}

// Step 0 sets up, step 1 runs the window, and a chosen condition leads to step 3, the default
// case, where the map cursor roams. Cancelling there goes to step 1, cancelling in step 1 to the
// saved state.
int StageScene::StateConditions() {
    switch (m_nStep) {
        case 0:
            BuildConditionRows();
            MenuCursor.Current() = CursorEntry{};
            m_nStep = 1;
            return 0;
        case 1: {
            MenuCursor.MoveGrid(Pad().m_wDirection, kConditions.x, kConditions.y + 32, 0, 16, 1, kConditionRows);
            if (MovedVertically()) PlaySe(SE_CURSOR);
            CursorEntry& c = MenuCursor.Current();
            // Also covers the first frame, when the cursor starts on heading row 0. Past this
            // point the row holds a condition unless there are none at all, and the decision below
            // relies on that.
            if (!m_bNoConditions && !m_apConditionRows[static_cast<size_t>(c.m_nRow)]) {
                // Off the empty rows, one row at a time the way the cursor went.
                const int32_t dir = (Pad().m_wDirection & PAD_UP) ? -1 : 1;
                // Ends because a non-empty list fills at least its first row. Adding
                // kConditionRows keeps the remainder from going negative: up from row 0 gives (0 -
                // 1 + 18) % 18 = 17.
                while (!m_apConditionRows[static_cast<size_t>(c.m_nRow)])
                    c.m_nRow = (c.m_nRow + dir + kConditionRows) % kConditionRows;
                c.m_nY = kConditions.y + 32 + c.m_nRow * 16;
                return 0;
            }
            if (Decided()) {
                const StageCondition* cond = m_apConditionRows[static_cast<size_t>(c.m_nRow)];
                if (m_bNoConditions) {
                    // nothing to choose
                } else if (!cond->IsSet()) {
                    PlaySe(SE_REFUSE);
                } else {
                    PlaySe(SE_DECIDE);
                    // A new entry for the map cursor keeps the window's row beneath it.
                    MenuCursor.Push(false);
                    m_lpChosenCondition = cond;
                    CursorToCondition(*cond);
                    m_nStep = 3;
                    return 0;
                }
            } else if (Cancelled()) {
                return CancelTo(m_nSavedState, m_nSavedStep);
            }
            DrawMap();
            DrawUnits();
            DrawConditions();
            DrawHandAtCursor();
            return 0;
        }
        case 2:
            return LookAtSkillList(3);
        default: {
            m_lpUnit = MapCursorStep(Pad());
            if (Decided()) {
                PlaySe(SE_DECIDE);
                // When no skill list opens, the frame goes on and draws the map as usual.
                if (OpenSkillList()) return 0;
            } else if (Cancelled()) {
                return CancelTo(m_nState, 1);
            }
            const StageCondition* cond = m_lpChosenCondition;
            DrawMapWithSquares(
                cond && cond->m_nGroupOld != 0 ? &Stage.m_vecPosGroup[cond->m_nGroupOld] : nullptr);
            DrawCursorAndPanels(m_lpUnit, Pad());
            return 0;
        }
    }
}

