#pragma once
// The battle: the side-view fight between the stage's battle pair on the
// land of the defender's cell. The time line orders the turns; the party
// member's turn opens the command menu (attack, skill, quick skill, item),
// the enemy's turn asks its battle AI; each action plays its effect, its
// sound and its popups, then its messages. When one side dies or the time is
// up the result is reported and confirmed, both units are written back, and
// the stage, which stayed alive meanwhile, takes over again.

#include <cstdint>
#include <string>

#include "engine/sound/sound_effects.h"
#include "engine/util/anim_pattern.h"
#include "engine/util/checked_vector.h"
#include "engine/util/cursor.h"
#include "play/battle/battle.h"
#include "play/scene.h"
#include "play/stage_link.h"

// The fixed screen points of the battle (x 10000: centred).
namespace battle_layout {
constexpr int32_t kAllyX = 64, kAllyY = 192;
constexpr int32_t kEnemyX = 480, kEnemyY = 192;
constexpr int32_t kCommandX = 160, kCommandY = 224;
constexpr int32_t kListX = 216, kListY = 104;
constexpr int32_t kTimelineX = 70, kTimelineY = 40;
constexpr int32_t kLandInfoX = 10000, kLandInfoY = 300;
constexpr int32_t kPreviewX = 184, kPreviewY = 224;
constexpr int32_t kActionNameX = 256, kActionNameY = 80;
constexpr int32_t kMessageX = 10000, kMessageY = 80;
constexpr int32_t kResultX = 144, kResultY = 104;
}  // namespace battle_layout

// The surfaces the battle loads and releases.
enum BattleSurface : int32_t {
    SURF_WINDOW = 2,
    SURF_ACCESSORY = 6,
    SURF_ENEMY_SHEET = 7,
    SURF_ALLY_SHEET = 8,  // the character sheet with every cell mirrored
    SURF_TIMELINE = 16,
    SURF_EFFECT = 17,
    SURF_WORK = 18,  // the effect cell and the popups
    SURF_NUMBERS = 19,
    SURF_BACKGROUND = 21,
};

// The counters that carry on from one battle to the next: the clock pin's
// blink and the colour cycling of effects and popups.
struct BattleCycles {
    int32_t m_nBlink = 0;
    int32_t m_nEffectTimer = 0;
    int32_t m_nEffectStep = 0;
    int32_t m_nPopupTimer = 0;
    int32_t m_nPopupStep = 0;
};
BattleCycles& BattleCycleCounters();

class BattleScene final : public Scene, public BattleLink {
public:
    static constexpr int32_t kStateCount = 15;
    static constexpr int32_t kCommandRows = 4;  // rows of the command menu
    enum State : int32_t {
        STATE_ENTER = 0,
        STATE_TIMELINE = 1,
        STATE_COMMAND = 2,
        STATE_ATTACK = 3,
        STATE_SKILL = 4,
        STATE_QUICK = 5,
        STATE_ITEM = 6,
        STATE_AI_ACTION = 7,
        STATE_EFFECT = 8,
        STATE_POPUPS = 9,
        STATE_MESSAGES = 10,
        STATE_DEATH = 11,
        STATE_AFTER_ACTION = 12,
        STATE_RESULT = 13,
        STATE_LEAVE = 14,
    };

    BattleScene();
    ~BattleScene() override;

    void Init() override;
    int Enter() override;
    int Leave() override;

    BattleLink* AsBattle() override { return this; }
    void RestoreAllyHpSp() override;

    // What tests and the harness read of the fight.
    const Battle& Rules() const { return m_Battle; }
    Battle& Rules() { return m_Battle; }
    int32_t CommandCount() const { return m_nCommandCount; }
    int32_t Command(int32_t row) const { return m_anCommand[row & 3]; }
    const CheckedVector<std::string>& ResultMessages() const { return m_vecResult; }

private:
    int RunState(int32_t state) override { return kStates.Call(*this, state); }
    int StateTimeline();
    int StateCommand();
    int StateAttack();
    int StateSkill();
    int StateItem();
    int StateAiAction();
    int StateEffect();
    int StatePopups();
    int StateMessages();
    int StateDeath();
    int StateAfterAction();
    int StateResult();

    // The skill and item lists and the target every command ends on: the
    // list opens on row for an action of kind (step 1) and is moved, giving
    // the row under the cursor; a usable row aims the action, id, at its
    // target (step 2), where decide starts it and cancel goes back to the
    // list, or, for the attack, to the commands.
    void BackToCommands();
    void OpenActionList(int32_t kind, int32_t row);
    int32_t MoveActionList(int32_t total);
    int AimAction(int32_t id);
    int ConfirmTarget();

    void ReadCommands();
    void PlaceCombatants();
    void StartAction();  // acting animation and effect, then state 8
    void ReportOutcome();

    // --- drawing (battle_draw.cpp) ---
    void Draw();
    void DrawTimeline(int32_t x, int32_t y);
    void DrawLandInfo();
    void DrawCommandMenu();
    void DrawMenuCursor();
    void DrawTargetCursor();
    void DrawPreview();
    void DrawActionName();
    void DrawMessage(const CheckedVector<std::string>& list, int32_t index);
    void DrawResultMessage(const CheckedVector<std::string>& list, int32_t index);
    void SetTargetCursor(CursorEntry& cursor, const BattleUnit& actor, int32_t kind, int32_t id);

    // --- effects, popups and sound (battle_effect.cpp) ---
    void LoadBackground(int32_t land);
    void SetupEffect(const BattleUnit& actor, int32_t kind, int32_t id);
    void PrepareEffectCell(SurfaceData& work, int32_t palette);
    int32_t DrawEffect();
    int32_t DrawPopups();
    // 8-bit modes: palette entries first..last of the display from the
    // working palette.
    void ShowWorkingColours(int32_t first, int32_t last);
    // One step of a colour cycle (the effect's and the popups' count their
    // own steps): the cycling blocks rotated, then shown on an 8-bit display
    // or put into the cell at (x, 0), w x h, of the work surface.
    void CycleColours(int32_t& step, SurfaceData& work, int32_t x, int32_t w, int32_t h);
    void PlayActionSound();

    static const StateTable<BattleScene, kStateCount> kStates;

    int32_t m_nCommandCount = 1;
    int32_t m_anCommand[kCommandRows] = {};
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
    Battle m_Battle;
    int32_t m_bQuickList = 0;
    AnimPattern m_EffectAnim;
    int32_t m_nEffectFrame = 0;
    int32_t m_nEffectX = 0;
    int32_t m_nEffectY = 0;
    int32_t m_nEffectCellX = 0;
    int32_t m_nEffectCellY = 0;
    int32_t m_nEffectWidth = 128;
    int32_t m_nEffectHeight = 96;
    int32_t m_nEffectSheet = SURF_EFFECT;
    int32_t m_bCycling = 0;
    CheckedVector<std::string> m_vecResult;
    int32_t m_nResult = 0;
    bool m_bReplay = false;
    // Reset where their states begin.
    int32_t m_nPause = 0;
    int32_t m_bSoundPlayed = 0;
    int32_t m_nMessageFrames = 0;
};

// The action sound of skills, items and weapons that bring their own file.
SoundBufferGrope& BattleActionSound();
// Shut-down: the action sound's voice goes before the sound layer.
void ReleaseBattleActionSound();
