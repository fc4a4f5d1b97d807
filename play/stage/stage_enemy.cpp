// The enemy phase (states 22 and 23), the battle start (state 21), the turn
// ends and the two ends of the stage (states 27 and 28).

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_frame.h"
#include "engine/draw/font.h"
#include "engine/input/globals.h"
#include "engine/util/game_math.h"
#include "engine/util/thread.h"
#include "platform/clock.h"
#include "platform/close_request.h"
#include "platform/sjis.h"
#include "play/command_effects.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_layout.h"
#include "play/stage/stage_ranges.h"
#include "play/stage/stage_scene.h"

using namespace menu_keys;
using namespace stage_layout;

namespace {

constexpr int32_t kEnemyStepFrames = 12;  // at 60 frames per second
constexpr int32_t kClearEffect = 240;
constexpr int32_t kGameOverEffect = 200;
constexpr int32_t kAutoTurnEndPauseMs = 1000;

// One frame's decrease of an ending's effect value: 2 at 60 frames per second.
int32_t Decreased(int32_t value) {
    // A frame rate of 0 or less counts as 60. At 30 the value falls by 4 a frame; at 144 the step
    // of 0.83 still costs a whole unit, because the fraction is cut off. At 60, kClearEffect lasts
    // 120 frames and kGameOverEffect 100.
    const int32_t fps = SceneMgr.m_nFps > 0 ? SceneMgr.m_nFps : 60;
    return TruncToInt(value - 2.0 * 60 / fps);
}

}  // namespace

// Readies the side whose turn ends for its next one, hands the phase over, then runs the turn-end
// events. A return of 1 means RunEvents reported an event, and the caller then leaves its own
// remaining steps, as StateEnemyPhase does.
int StageScene::EndTurn(int32_t side) {
    if (side == 0) {
        for (int32_t i = 0; i < PARTY_SLOTS && i < vecParty.Size(); ++i)
            if (vecParty[i].m_nClass != 0) vecParty[i].m_bActed = 0;
        m_bPlayerPhase = 0;
        if (RunEvents(nullptr, TRIGGER_ALLY_TURN_END)) return 1;
        if (RunEvents(nullptr, TRIGGER_ANY_TURN_END)) return 1;
        return 0;
    }
    for (Unit* e : m_vecEnemies) e->m_bActed = 0;
    m_bPlayerPhase = 1;
    if (RunEvents(nullptr, TRIGGER_ENEMY_TURN_END)) return 1;
    if (RunEvents(nullptr, TRIGGER_ANY_TURN_END)) return 1;
    // Only the end of the enemy's half raises the count, so one turn covers both sides.
    ++m_nTurn;
    return 0;
}

// The automatic turn end shows the map for a second. The game thread only
// waits: the window stays with its own thread, and a close ends the wait.
void StageScene::AutoTurnEndPause() {
    DrawMap();
    DrawUnits();
    SceneMgr.Present();
    // Unsigned subtraction from this start gives the right span even if the millisecond clock
    // wraps during the wait.
    const uint32_t start = platform::TimeMs();
    while (platform::TimeMs() - start < kAutoTurnEndPauseMs && !Thread::ShouldQuit()) platform::SleepMs(1);
    DrawMap();
    DrawUnits();
    SceneMgr.Present();
}

int StageScene::StateBattleStart() {
    if (RunEvents(m_lpUnit, TRIGGER_BATTLE_START)) return 0;
    if (RunEvents(m_lpUnit, TRIGGER_HOLDER_BATTLE_START)) return 0;
    // A battle-start page may have taken either fighter off the map: then
    // there is no fight, and the action simply ends.
    if (!IsUnitPresent(m_lpBattleAlly) || !IsUnitPresent(m_lpBattleEnemy)) {
        m_nStep = 0;
        if (m_bPlayerPhase) {
            m_nState = 13;
            return 0;
        }
        // These are the closing steps of StateEnemyAction, repeated here because the battle start
        // has already left that state.
        if (RunActionEndEvents(m_lpActingEnemy)) return 0;
        MenuCursor.Reset();
        m_nState = 22;
        return 0;
    }
    SceneMgr.m_nNextScene = SCENE_BATTLE;
    m_nState = 29;
    m_nStep = 0;
    return 0;
}

int StageScene::StateEnemyPhase() {
    // Starts at the front on every call and takes one enemy, so the order of m_vecEnemies is the
    // order of action. The turn ends once CanAct refuses them all.
    for (Unit* e : m_vecEnemies) {
        if (!CanAct(e)) continue;
        m_lpUnit = m_lpActingEnemy = e;
        SetCursor(e->m_nX, e->m_nY);
        m_nState = 23;
        m_nStep = 0;
        return 0;
    }
    if (EndTurn(1)) return 0;
    MenuCursor.Reset();
    if (IsUnitPresent(m_lpLeader)) SetCursor(m_lpLeader->m_nX, m_lpLeader->m_nY);
    if (RunTurnStartEvents(0)) return 0;
    m_nState = 9;
    m_nStep = 0;
    return 0;
}

int StageScene::StateEnemyAction() {
    // m_vecEnemies holds the stage's enemies only.
    EnemyUnit& enemy = static_cast<EnemyUnit&>(*m_lpActingEnemy);
    if (m_nStep == 0) {
        m_lpTarget = nullptr;
        m_nEnemyStepCount = 0;
        CursorToView();
        // The grids are taken from the cell before the move, because the choice and MoveUnit
        // depend on them in step 1. There is no return after this block: the first frame of step 1
        // follows at once.
        CalcMoveRange(enemy, enemy.m_nX, enemy.m_nY);
        CalcAttackRange(enemy, enemy.m_nX, enemy.m_nY);
        CalcReach(enemy, enemy.m_nX, enemy.m_nY, true);
        m_nStep = 1;
    }
    // Each step shows for 12 frames' worth at 60 frames per second; the frame
    // that reaches the count does the step's work instead of drawing.
    ++m_nEnemyStepCount;
    // With scale 1, counts 1 to 11 draw and count 12 works, so steps 1 to 4 take 48 frames in all.
    if (SceneMgr.m_dFpsScale * kEnemyStepFrames > m_nEnemyStepCount) {
        DrawMap();
        DrawUnits();
        if (m_nStep == 1) DrawRangeGrid(m_vecMoveGrid);
        if (m_nStep == 3 && m_lpTarget) DrawRangeGrid(m_vecReachGrid);
        DrawMapCursor();
        return 0;
    }
    m_nEnemyStepCount = 0;
    switch (m_nStep) {
        case 1:
            // The choice also sets m_nAiDestX and m_nAiDestY, so it must come before the move.
            m_lpTarget = ChooseAiAction(enemy);
            MoveUnit(enemy, enemy.m_nAiDestX, enemy.m_nAiDestY, &m_vecMoveGrid);
            SetCursor(enemy.m_nX, enemy.m_nY);
            CursorToView();
            m_nStep = 2;
            return 0;
        case 2:
            if (m_lpTarget) {
                SetCursor(m_lpTarget->m_nX, m_lpTarget->m_nY);
                // Overwrites m_vecReachGrid with the reach taken at the target's cell, which step
                // 3 shows. A waiting enemy has no target, so both the cursor jump and the overlay
                // drop out.
                if (m_nAiKind == 1) CalcReach(enemy, m_lpTarget->m_nX, m_lpTarget->m_nY, true);
                if (m_nAiKind == 2) CalcReach(enemy, m_lpTarget->m_nX, m_lpTarget->m_nY, false);
            }
            m_nStep = 3;
            return 0;
        case 3: m_nStep = 4; return 0;
        default:
            // A true result goes on to StateBattleStart; otherwise the action is over and state 22
            // looks for the next enemy.
            if (ExecuteAction(enemy, m_lpTarget)) {
                m_nState = 21;
                m_nStep = 0;
                return 0;
            }
            if (RunActionEndEvents(&enemy)) return 0;
            MenuCursor.Reset();
            m_nState = 22;
            m_nStep = 0;
            return 0;
    }
}

int StageScene::StateStageClear() {
    SurfaceData& word = Surfaces.At(SURF_WORD);
    if (m_nStep == 0) {
        PlaySe(SE_CLEAR);
        m_nClearEffect = kClearEffect;
        // A repeat clear pays a percentage: reward 500 with m_nRewardRepeat 30 gives 150. The
        // money is added in step 0, so cutting the effect short does not change it.
        m_nClearReward = m_bReplay
                             ? RoundHalfAway(static_cast<double>(Stage.m_nRewardRepeat) * Stage.m_nReward * 0.01)
                             : Stage.m_nReward;
        AddClamp(Play.m_nMoney, m_nClearReward, 0, 999999);
        m_nStep = 1;
        return 0;
    }
    if (m_nStep == 1) {
        // A decision cuts the effect short; leaving the stage needs Decided again in step 2.
        if (!Decided() && m_nClearEffect > 0) {
            m_nClearEffect = Decreased(m_nClearEffect);
            DrawMap();
            DrawUnits();
            DDStripeBlt(BackBuffer, 160, 176, 320, 128, 8, m_nClearEffect, word, 0, 0, 1, 0);
            return 0;
        }
        m_nStep = 2;
        return 0;
    }
    if (Decided()) {
        PlaySe(SE_DECIDE);
        Play.m_vecFlag[Play.m_nClearFlag] = 1;
        // The place is checked before its links are indexed; a link out of range counts as
        // ENDING_NONE.
        const bool linked = WorldMap.m_vecPlace.InRange(Play.m_nLinkPlace) &&
                            WorldMap.m_vecPlace[Play.m_nLinkPlace].m_vecLink.InRange(Play.m_nLinkIndex);
        const int32_t ending = linked ? WorldMap.m_vecPlace[Play.m_nLinkPlace].m_vecLink[Play.m_nLinkIndex].m_nEnding
                                      : ENDING_NONE;
        if (ending == ENDING_NEXT_CYCLE) Play.StartNextCycle();
        // The close request does not end the method: the next scene and state 29 are still set
        // below.
        if (ending == ENDING_GAME_END) platform::PostCloseRequest();
        SceneMgr.m_nNextScene = SCENE_WORLDMAP;
        m_nState = 29;
        m_nStep = 0;
        return 0;
    }
    DrawMap();
    DrawUnits();
    DDBlt(BackBuffer, 160, 176, 320, 128, word, 0, 0, 1);
    if (m_nClearReward >= 1)
        Fonts[0].PrintfInFrame(BackBuffer, kCentred, 320, 0, 0, "+%dS", m_nClearReward);
    return 0;
}

int StageScene::StateGameOver() {
    SurfaceData& word = Surfaces.At(SURF_WORD);
    if (m_nStep == 0) {
        m_nGameOverEffect = kGameOverEffect;
        m_nStep = 1;
        return 0;
    }
    if (m_nStep == 1) {
        if (!Decided() && m_nGameOverEffect > 0) {
            m_nGameOverEffect = Decreased(m_nGameOverEffect);
            DrawMap();
            DrawUnits();
            DDWaveBlt(BackBuffer, 160, 176, 320, 128, 5, m_nGameOverEffect, 0, 1, word, 0, 128, 1, 0);
            return 0;
        }
        m_nStep = 2;
        return 0;
    }
    if (Decided()) {
        // The state and step stay as they are, so later frames go on drawing the picture until the
        // program closes.
        platform::PostCloseRequest();
        return 0;
    }
    DrawMap();
    DrawUnits();
    DDBlt(BackBuffer, 160, 176, 320, 128, word, 0, 128, 1);
    return 0;
}
