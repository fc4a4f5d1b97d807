/*
 * Runs a battle as a state machine, where m_nState selects the handler and m_nStep the phase
 * inside it, with 0 for a fresh start. Init prepares surfaces, land and combatants, Enter fades
 * in, and the timeline then gives the turn to the command menus or to the enemy's choice. Both
 * meet in StartAction, followed by effect, popups, messages and death marking. StateAfterAction
 * then returns to the timeline, lets the user of a quick skill continue, or ends the battle. After
 * the result messages the combatants are written back to the stage and Leave fades out.
 */
#include "play/battle/battle_scene.h"

#include <algorithm>

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/surface_table.h"
#include "engine/input/globals.h"
#include "engine/sound/bgm_manager.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/sjis.h"
#include "play/battle/battle_anim.h"
#include "play/battle_rules.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"

namespace {

using namespace battle_layout;
using namespace menu_keys;

// What the battle loads and releases; the background comes with the land.
constexpr int32_t BattleSurfaceList[] = {SURF_ALLY_SHEET, SURF_TIMELINE, SURF_EFFECT,
                                         SURF_WORK,       SURF_NUMBERS,  SURF_BACKGROUND};

// A frame count written for 60 frames per second, at the running rate.
double Frames(double count60) { return count60 * SceneMgr.m_dFpsScale; }

}  // namespace

// The order must match the STATE_ numbers, since the state is the index. StateSkill stands twice,
// for the skill and the quick skill command.
const StateTable<BattleScene, BattleScene::kStateCount> BattleScene::kStates({
    &BattleScene::Enter,
    &BattleScene::StateTimeline,
    &BattleScene::StateCommand,
    &BattleScene::StateAttack,
    &BattleScene::StateSkill,
    &BattleScene::StateSkill,
    &BattleScene::StateItem,
    &BattleScene::StateAiAction,
    &BattleScene::StateEffect,
    &BattleScene::StatePopups,
    &BattleScene::StateMessages,
    &BattleScene::StateDeath,
    &BattleScene::StateAfterAction,
    &BattleScene::StateResult,
    &BattleScene::Leave,
});

BattleScene::BattleScene() {
    // -1 is no entry of the state table; Leave sets it again when the battle is over.
    m_nState = -1;
    m_nStep = 0;
    m_Battle.m_fnPlaySe = [](int32_t n) { PlaySe(n); };
    m_EffectAnim.sequences = BattleEffectTable();
}

// The action sound belongs to a global group that would outlive the scene, so it is released here
// along with the surfaces.
BattleScene::~BattleScene() {
    for (int32_t n : BattleSurfaceList) DDReleaseSurface(Surfaces.At(n));
    ReleaseBattleActionSound();
}

void BattleScene::RestoreAllyHpSp() { m_Battle.m_Ally.RestoreHpSp(); }

void BattleScene::Init() {
    PlayMusic(BGMCH_BATTLE, BGM_BATTLE, Play.m_strBgm[BGMNAME_BATTLE], 100);
    // A failure asks the program to close, but the rest of Init still runs.
    if (!DDLoadSurfaces(Surfaces,
                        {SURF_ALLY_SHEET, SURF_TIMELINE, SURF_EFFECT, SURF_WORK, SURF_NUMBERS})) {
        ErrorBox(sjis::SJ("ビットマップの読み込みに失敗！").c_str());
        platform::PostCloseRequest();
    }
    StageLink* stage = SceneMgr.RunningStage();
    // Without a running stage the pair stays empty and is caught by the check for missing
    // combatants below.
    const BattlePair pair = stage ? stage->GetBattlePair() : BattlePair{};
    m_bReplay = pair.m_bReplay != 0;
    LoadBackground(pair.m_nBattleLand);
    ReadCommands();
    if (!pair.m_lpBattleAlly || !pair.m_lpBattleEnemy) {
        // The exception skips the clearing at the end of Init, so the cursor is cleared here
        // first.
        MenuCursor.Clear();
        throw SceneError{"Battle : no battle pair on the stage"};
    }
    m_Battle.Setup(*pair.m_lpBattleAlly, *pair.m_lpBattleEnemy, pair.m_nBattleLand,
                   pair.m_bPlayerPhase != 0);
    PlaceCombatants();
    MenuCursor.Clear();
}

void BattleScene::ReadCommands() {
    // Only the four rows of the menu: a longer list in the system data does
    // not make more commands.
    m_nCommandCount = 0;
    const auto& menu = SysData.m_vecBattleMenu;
    for (int32_t i = 0; i < std::min(menu.Size(), kCommandRows); ++i) {
        // Packs the enabled commands together: with only entries 0 and 3 enabled the array starts
        // 0, 3 and the count is 2.
        if (menu[i].m_bEnabled) m_anCommand[m_nCommandCount++] = i;
    }
    // Keeps at least one row in the menu, even when the system data enables none.
    if (m_nCommandCount == 0) {
        m_anCommand[0] = BATTLE_ATTACK;
        m_nCommandCount = 1;
    }
}

void BattleScene::PlaceCombatants() {
    BattleUnit& ally = m_Battle.m_Ally;
    BattleUnit& enemy = m_Battle.m_Enemy;
    ally.m_rcSprite = Rect(kAllyX, kAllyY, kAllyX + 96, kAllyY + 96);
    // The hit rectangle is 32 pixels narrower than the sprite, cut on the right for the ally and
    // on the left for the enemy. SetupEffect centres effects on it.
    ally.m_rcHit = Rect(kAllyX, kAllyY, kAllyX + 64, kAllyY + 96);
    enemy.m_rcSprite = Rect(kEnemyX, kEnemyY, kEnemyX + 96, kEnemyY + 96);
    enemy.m_rcHit = Rect(kEnemyX + 32, kEnemyY, kEnemyX + 96, kEnemyY + 96);
    for (BattleUnit* u : {&ally, &enemy}) {
        u->m_Anim.sequences = BattleSpriteTable();
        SetAnimPattern(u->m_Anim, SPRITE_IDLE);
    }
    m_EffectAnim.sequences = BattleEffectTable();
    SetAnimPattern(m_EffectAnim, 0);
}

int BattleScene::Enter() {
    Draw();
    if (DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) {
        m_nState = STATE_TIMELINE;
        m_nStep = 0;
    }
    return 0;
}

// ReportResult also changes HP, SP and EX, so moving to STATE_RESULT at once matters: it keeps the
// outcome from being settled twice.
void BattleScene::ReportOutcome() {
    m_vecResult.clear();
    m_nResult = 0;
    m_Battle.ReportResult(m_vecResult, m_bReplay);
    m_nState = STATE_RESULT;
    m_nStep = 0;
}

// Step 1 waits, step 2 asks who acts next.
int BattleScene::StateTimeline() {
    if (m_nStep == 0) {
        MenuCursor.Clear();
        m_nPause = 0;
        m_nStep = 1;
    }
    if (m_nStep == 1) {
        ++m_nPause;
        // At a frame scale of 1 the thirteenth frame ends the wait.
        if (m_nPause > Frames(12)) m_nStep = 2;
    } else if (m_nStep == 2) {
        const int32_t r = m_Battle.NextActor();
        m_Battle.BuildTimeline(0);
        switch (r) {
            case TURN_NONE:
                // The pause counter is not reset, so the wait is already over and NextActor is
                // asked again on every second frame until someone can act.
                m_nStep = 1;
                break;
            case TURN_ALLY:
                m_Battle.BeginTurn(m_Battle.m_Ally);
                m_nState = STATE_COMMAND;
                m_nStep = 0;
                break;
            case TURN_ENEMY:
                m_Battle.BeginTurn(m_Battle.m_Enemy);
                m_nState = STATE_AI_ACTION;
                m_nStep = 0;
                break;
            default:
                ReportOutcome();
                break;
        }
    }
    Draw();
    return 0;
}

void BattleScene::StartAction() {
    BattleUnit& actor = m_Battle.Actor();
    SetAnimPattern(actor.m_Anim, SPRITE_ACTING);
    // An attack passes the skill number along too, but its effect is chosen from the weapon.
    const int32_t id = m_Battle.m_nActionKind == BATTLE_ITEM ? m_Battle.m_nItem : m_Battle.m_nSkill;
    SetupEffect(actor, m_Battle.m_nActionKind, id);
    m_nState = STATE_EFFECT;
    m_nStep = 0;
}

// The enemy's counterpart of the menus: choice, preview and start happen in one call, which draws
// nothing itself.
int BattleScene::StateAiAction() {
    m_Battle.ChooseEnemyAction(m_Battle.Actor(), m_Battle.Opponent());
    m_Battle.CalcPreview(m_Battle.m_Result);
    TraceLog("d");
    StartAction();
    return 0;
}

// Shows the acting pose for a short lead-in, then plays sound and effect, and only when the effect
// has ended applies the result.
int BattleScene::StateEffect() {
    if (m_nStep == 0) {
        m_bSoundPlayed = 0;
        m_nEffectFrame = 0;
        m_nStep = 1;
    }
    Draw();
    if (m_Battle.m_nActionKind != BATTLE_ATTACK) DrawActionName();
    // At a frame scale of 1 the counter passes 0 to 13 first, so the effect begins on the
    // fifteenth frame.
    if (m_nEffectFrame >= Frames(14)) {
        // This branch runs on every later frame, so the flag keeps the sound from restarting.
        if (!m_bSoundPlayed) {
            PlayActionSound();
            m_bSoundPlayed = 1;
        }
        if (DrawEffect()) {
            m_Battle.CalcApply();
            if (m_Battle.m_bLandChanged) {
                // Cleared as it is handled, so the background is loaded once per change.
                m_Battle.m_bLandChanged = false;
                LoadBackground(m_Battle.m_nLand);
            }
            m_nState = STATE_POPUPS;
            m_nStep = 0;
        }
    }
    ++m_nEffectFrame;
    return 0;
}

int BattleScene::StatePopups() {
    if (m_nStep == 0) {
        // Undoes the effect's block copies and rotations before the popups start cycling the same
        // entries.
        DisplayPalette = PaletteTable;
        const int32_t ally =
            m_Battle.m_Ally.m_Popup.Start(Surfaces.At(SURF_WORK), Surfaces.At(SURF_NUMBERS));
        const int32_t enemy =
            m_Battle.m_Enemy.m_Popup.Start(Surfaces.At(SURF_WORK), Surfaces.At(SURF_NUMBERS));
        // Both popups were started before this test, so neither side is skipped. With nothing to
        // show, the restored colours are put on the display here, because DrawPopups will not run.
        if (!ally && !enemy) {
            m_nState = STATE_MESSAGES;
            m_nStep = 0;
            Draw();
            ShowWorkingColours(192, 239);
            return 0;
        }
        m_nStep = 1;
    }
    Draw();
    if (DrawPopups()) {
        m_nState = STATE_MESSAGES;
        m_nStep = 0;
    }
    return 0;
}

// Shows the messages one after another, each for a fixed time and without a key press; an empty
// list goes straight on.
int BattleScene::StateMessages() {
    if (m_nStep == 0) {
        m_nMessageFrames = 0;
        m_nStep = 1;
    }
    CheckedVector<std::string>& list = m_Battle.m_vecMessage;
    if (list.empty()) {
        m_nState = STATE_DEATH;
        m_nStep = 0;
        Draw();
        return 0;
    }
    ++m_nMessageFrames;
    // Seventy frames per message at a frame scale of 1.
    if (m_nMessageFrames >= Frames(70)) {
        m_nMessageFrames = 0;
        ++m_Battle.m_nMessage;
        if (m_Battle.m_nMessage >= list.Size()) {
            m_Battle.m_nMessage = 0;
            m_nState = STATE_DEATH;
            m_nStep = 0;
            Draw();
        }
        // Otherwise the frame that moves to the next message draws nothing.
        return 0;
    }
    Draw();
    // Each message begins with one frame without it.
    if (m_nMessageFrames != 1) DrawMessage(list, m_Battle.m_nMessage);
    return 0;
}

int BattleScene::StateDeath() {
    Draw();
    for (BattleUnit* u : {&m_Battle.m_Ally, &m_Battle.m_Enemy}) {
        // Changed only after Draw, so one frame is still drawn with DIED_NOW.
        if (u->m_nDead == DIED_NOW) u->m_nDead = DEATH_SHOWN;
    }
    m_nState = STATE_AFTER_ACTION;
    m_nStep = 0;
    return 0;
}

int BattleScene::StateAfterAction() {
    // Checked before anything else, so a death ends the battle even after a quick skill.
    if (m_Battle.m_Enemy.IsDead() || m_Battle.m_Ally.IsDead()) {
        ReportOutcome();
        Draw();
        return 0;
    }
    m_Battle.m_vecMessage.clear();
    m_Battle.m_nMessage = 0;
    MenuCursor.Clear();
    if (m_Battle.m_nActionKind == BATTLE_QUICK) {
        m_Battle.BuildTimeline(0);
        // A quick skill does not go back through the timeline, so the end of the battle's length
        // has to be checked here.
        if (m_Battle.m_nClock >= m_Battle.m_nLength) {
            ReportOutcome();
        } else {
            // The same combatant goes on with its turn.
            m_nState = m_Battle.Actor().m_nSide == 0 ? STATE_COMMAND : STATE_AI_ACTION;
            m_nStep = 0;
        }
    } else {
        m_nState = STATE_TIMELINE;
        m_nStep = 0;
    }
    Draw();
    return 0;
}

int BattleScene::StateResult() {
    Draw();
    DrawResultMessage(m_vecResult, m_nResult);
    if (!Decided()) return 0;
    PlaySe(SE_DECIDE);
    // Each press moves on one message; only the press on the last one goes past this line.
    if (++m_nResult < m_vecResult.Size()) return 0;
    m_nResult = 0;
    StageLink* stage = SceneMgr.RunningStage();
    // Written back before the fade, so the stage has the final state when it takes over.
    m_Battle.m_Ally.WriteBack(stage);
    m_Battle.m_Enemy.WriteBack(stage);
    SceneMgr.m_nNextScene = SCENE_STAGE;
    m_nState = STATE_LEAVE;
    m_nStep = 0;
    return 0;
}

// Called each frame until the fade has finished; only then does the scene number change.
int BattleScene::Leave() {
    if (DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) {
        DDClear(BackBuffer, 16);
        SceneMgr.m_bKeepScenes = 0;
        m_nState = -1;
        SceneMgr.m_nScene = SceneMgr.m_nNextScene;
        // The stage's music resumes only after a battle.
        SceneMgr.m_nPrevScene = SCENE_BATTLE;
    }
    return 0;
}
