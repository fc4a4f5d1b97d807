// Preparation (states 1 to 8): the menu, deploying, swapping and removing
// party members on the deployment squares, looking at the map and at the
// conditions, starting the battle phase and going back to the world map.
//
// A frame that moves to another state or step draws nothing: the back buffer
// keeps the previous picture until the new step draws.

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/input/globals.h"
#include "platform/sjis.h"
#include "play/party_grid.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_scene.h"

using namespace stage_layout;

namespace {

const PadState& Pad() { return PadList.At(0); }
bool Decided() { return (Pad().m_wButtons & 1) != 0; }
bool Cancelled() { return (Pad().m_wButtons & 2) != 0; }
bool MovedVertically() { return (Pad().m_wDirection & (PAD_UP | PAD_DOWN)) != 0; }
bool Moved() { return Pad().m_wDirection != 0; }

constexpr int32_t kConditionRows = 18;

}  // namespace

Unit* StageScene::MapCursorStep(const PadState& pad) {
    if (MoveCursor(pad)) PlaySe(SE_CURSOR);
    return GetUnitAtCursor();
}

int StageScene::StatePrepMenu() {
    if (m_nStep == 0) m_nStep = 1;
    MenuCursor.MoveGrid(Pad().m_wDirection, kPrepMenu.x, kPrepMenu.y, 0, 16, 1, m_nPrepCount);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        const int32_t id = m_anPrepIds[static_cast<size_t>(MenuCursor.Current().m_nRow)];
        if (id == 4) {
            m_nSavedState = m_nState;
            m_nSavedStep = m_nStep;
        }
        m_nState = id + 2;
        m_nStep = 0;
        MenuCursor.Push(false);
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

int StageScene::StateDeploy() {
    const PosGroup* squares = DeployGroup();
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{};
        m_nStep = 1;
        return 0;
    }
    if (m_nStep == 1) {
        MenuCursor.MoveGrid(Pad().m_wDirection, kPartyGrid.x, kPartyGrid.y, kCell, kCell,
                            PARTY_GRID_COLUMNS, PARTY_GRID_COLUMNS);
        if (Moved()) PlaySe(SE_CURSOR);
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
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(1);
            m_nState = 1;
            m_nStep = 0;
            return 0;
        }
        DrawMap();
        DrawUnits();
        DrawPartyGrid(BackBuffer, kPartyGrid.x, kPartyGrid.y, 1);
        DrawMoney(BackBuffer, kMoney.x, kMoney.y);
        DrawDeployMenu();
        DrawStatusOf(m_lpPicked);
        if (const CursorEntry* menu = MenuCursor.Previous()) DrawHand(menu->m_nX, menu->m_nY, false);
        DrawMapCursor();
        return 0;
    }
    m_lpUnit = MapCursorStep(Pad());
    if (Decided()) {
        PlaySe(DeployUnitAtCursor(m_lpPicked) ? SE_DECIDE : SE_REFUSE);
    } else if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nStep = 1;
        return 0;
    }
    DrawMap();
    if (squares) DrawPositionOverlay(squares->m_vecPoint);
    DrawUnits();
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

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
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(1);
            m_nState = 1;
            m_nStep = 0;
            return 0;
        }
    } else {
        if (Decided()) {
            if (usable) {
                PlaySe(SE_DECIDE);
                const CursorEntry first = *MenuCursor.Previous();
                const GridPoint a{first.m_nCol, first.m_nRow}, b{here.m_nCol, here.m_nRow};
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
    DrawMap();
    if (const PosGroup* squares = DeployGroup()) DrawPositionOverlay(squares->m_vecPoint);
    DrawUnits();
    if (m_nStep == 2) {
        const CursorEntry* first = MenuCursor.Previous();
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
        if (m_lpUnit && m_lpUnit->m_nSide == SIDE_PARTY) {
            PlaySe(SE_DECIDE);
            UndeployUnit(m_lpUnit);
        } else {
            PlaySe(SE_REFUSE);
        }
    } else if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    DrawMap();
    if (const PosGroup* squares = DeployGroup()) DrawPositionOverlay(squares->m_vecPoint);
    DrawUnits();
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

int StageScene::StateViewMap() {
    if (m_nStep == 0) {
        CursorToView();
        m_nStep = 1;
        return 0;
    }
    if (m_nStep == 2) {
        if (Cancelled()) {
            PlaySe(SE_CANCEL);
            MenuCursor.Pop(1);
            m_nStep = 1;
            return 0;
        }
        MoveSkillList(*m_lpUnit);
        DrawSkillListScreen(*m_lpUnit);
        return 0;
    }
    m_lpUnit = MapCursorStep(Pad());
    if (Decided()) {
        PlaySe(SE_DECIDE);
        if (IsUnitPresent(m_lpUnit)) {
            m_nListTop = 0;
            MenuCursor.Push(false);
            m_nStep = 2;
            return 0;
        }
    } else if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    DrawMap();
    DrawUnits();
    DrawCursorAndPanels(m_lpUnit, Pad());
    return 0;
}

void StageScene::BuildConditionRows() {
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
            if (!m_bNoConditions && !m_apConditionRows[static_cast<size_t>(c.m_nRow)]) {
                // Off the empty rows, one row at a time the way the cursor went.
                const int32_t dir = (Pad().m_wDirection & PAD_UP) ? -1 : 1;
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
                    MenuCursor.Push(false);
                    m_lpChosenCondition = cond;
                    CursorToCondition(*cond);
                    m_nStep = 3;
                    return 0;
                }
            } else if (Cancelled()) {
                PlaySe(SE_CANCEL);
                MenuCursor.Pop(1);
                m_nState = m_nSavedState;
                m_nStep = m_nSavedStep;
                return 0;
            }
            DrawMap();
            DrawUnits();
            DrawConditions();
            DrawHandAtCursor();
            return 0;
        }
        case 2:
            if (Cancelled()) {
                PlaySe(SE_CANCEL);
                MenuCursor.Pop(1);
                m_nStep = 3;
                return 0;
            }
            MoveSkillList(*m_lpUnit);
            DrawSkillListScreen(*m_lpUnit);
            return 0;
        default: {
            m_lpUnit = MapCursorStep(Pad());
            if (Decided()) {
                PlaySe(SE_DECIDE);
                if (IsUnitPresent(m_lpUnit)) {
                    m_nListTop = 0;
                    MenuCursor.Push(false);
                    m_nStep = 2;
                    return 0;
                }
            } else if (Cancelled()) {
                PlaySe(SE_CANCEL);
                MenuCursor.Pop(1);
                m_nStep = 1;
                return 0;
            }
            DrawMap();
            const StageCondition* cond = m_lpChosenCondition;
            if (cond && cond->m_nGroupOld != 0)
                DrawPositionOverlay(Stage.m_vecPosGroup[cond->m_nGroupOld].m_vecPoint);
            DrawUnits();
            DrawCursorAndPanels(m_lpUnit, Pad());
            return 0;
        }
    }
}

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
    if (Decided()) {
        PlaySe(SE_DECIDE);
        if (MenuCursor.Current().m_nRow == 0) {
            m_vecAllies.clear();
            for (int32_t i = 0; i < PARTY_SLOTS && i < vecParty.Size(); ++i)
                if (vecParty[i].m_bOnMap) m_vecAllies.push_back(&vecParty[i]);
            LinkEventHolders();
            if (RunTurnStartEvents(0)) return 0;
            m_nState = 9;
            m_nStep = 0;
            return 0;
        }
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    DrawMap();
    DrawUnits();
    DrawCentredChoice("こうりゃくかいし\nやっぱりやめる");
    DrawHandAtCursor();
    return 0;
}

int StageScene::StateGoBack() {
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{0, 1, 0, 0};
        m_nStep = 2;
        return 0;
    }
    MenuCursor.MoveGrid(Pad().m_wDirection, kChoice.x, kChoice.y, 0, 16, 1, 2);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        if (MenuCursor.Current().m_nRow == 0) {
            Play.m_bRetreated = 1;
            SceneMgr.m_nNextScene = SCENE_WORLDMAP;
            m_nState = 29;
            m_nStep = 0;
            return 0;
        }
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    DrawMap();
    DrawUnits();
    DrawCentredChoice("ひきかえす\nやっぱりやめる");
    DrawHandAtCursor();
    return 0;
}
