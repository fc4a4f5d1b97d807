#pragma once
// The rules of one battle, without its pictures: the two combatants, the
// time line that orders their turns, the chosen action with its preview and
// its effect, the enemy's choice of action and the outcome. The battle scene
// drives it frame by frame; the gamedata tool runs one exchange with it.
//
// Random numbers come from the game's generator, in a fixed order per action
// that the tests pin: the hit roll, the critical roll (attack, damage skill,
// guard, support skill and item), then the spread of damage.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/util/checked_vector.h"
#include "play/battle/battle_unit.h"

class ItemData;
class SkillData;
class StageLink;

// What the acting combatant does (the AI's entry kinds 0..2, and the bag).
enum BattleAction : int32_t {
    BATTLE_ATTACK = 0,
    BATTLE_SKILL = 1,
    BATTLE_QUICK = 2,  // a skill as the one extra action of a turn
    BATTLE_ITEM = 3,
};

// What the time line or a target side names.
enum BattleSide : int32_t {
    SIDE_ALLY_UNIT = 0,
    SIDE_ENEMY_UNIT = 1,
    SIDE_TIME = 2,
    SIDE_LAND = 3,
};

// NextActor's answers.
enum TurnResult : int32_t {
    TURN_NONE = 0,
    TURN_ALLY = 1,
    TURN_ENEMY = 2,
    TURN_TIME_UP = 3,
};

// The preview of an action, and what its effect works from.
struct ActionResult {
    BattleUnit* m_lpActor = nullptr;
    BattleUnit* m_lpTarget = nullptr;  // null for the time line and the land
    int32_t m_nHit = 0;                // percent, may lie outside 0..100
    int32_t m_nCritical = 0;
    int32_t m_nAmount = 0;  // HP lost by the target; negative: HP gained
    int32_t m_nAttribute = 0;
};

// What one group's draw of the battle AI saw (for tests and the tools).
struct AiPick {
    bool quick = false;
    std::vector<int32_t> candidates;  // entries that passed their tests, by position
    int32_t priority = 0;             // the highest of their priorities (at least 0)
    int64_t tickets = 0;              // the weights of 1 or more at that priority
    int64_t ticket = -1;              // the ticket drawn; -1 when nothing was drawn
    int32_t chosen = -1;              // the entry drawn, by position
};

class Battle {
public:
    Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // --- set-up and turns (battle_timeline.cpp) ---

    // The combatants copied from the stage's pair, the first one by the
    // phase, the land's modifiers applied, the length by the land, the clock
    // at 0 and the projection built.
    void Setup(Unit& ally, Unit& enemy, int32_t land, bool playerPhase);
    // The start of a combatant's turn.
    void BeginTurn(BattleUnit& unit);

    // --- the time line (battle_timeline.cpp) ---

    int32_t NextActor();
    int32_t TakeTurn();
    void BuildTimeline(int32_t drop);
    void ClearPendingSlots(BattleUnit& unit, int32_t drop);
    // The time skill's jump along the user's turns; false (and a debug box)
    // when the user has no turn at the clock.
    bool ShiftTime(int32_t n, BattleUnit& user);

    // --- the calculation (battle_calc.cpp) ---

    BattleUnit& Actor() { return m_bAllyActs ? m_Ally : m_Enemy; }
    BattleUnit& Opponent() { return m_bAllyActs ? m_Enemy : m_Ally; }
    // The combatant of side 0 or 1; null for the time line and the land.
    BattleUnit* UnitOfSide(int32_t side);

    int32_t GetTargetSide(const BattleUnit& unit, int32_t kind, int32_t id) const;
    bool CanUseSkill(const BattleUnit& unit, const SkillSlot& slot, bool quickOnly) const;
    bool IsQuickSkill(int32_t, int32_t) const { return true; }
    bool CanTarget(const BattleUnit&, const SkillSlot&, const BattleUnit&) const { return true; }
    static int32_t SkillCost(const SkillData& skill);

    // The preview of the chosen action (no random draws).
    void CalcPreview(ActionResult& result);
    // Carries the chosen action out into m_Result and the combatants.
    void CalcApply();
    // Whether the preview window shows an HP line for the chosen action.
    bool PreviewHasAmount() const;

    // --- the enemy's choice (battle_ai.cpp) ---

    // picks, when given, receives every group's draw in order.
    void ChooseEnemyAction(BattleUnit& unit, BattleUnit& opponent,
                           std::vector<AiPick>* picks = nullptr);
    bool PickAiAction(BattleUnit& unit, BattleUnit& opponent, bool quick, AiPick* pick = nullptr);
    bool TestAiConditions(const BattleUnit& unit, const CheckedVector<ActionCondition>& conditions,
                          const BattleUnit& opponent) const;

    // --- the outcome (battle_outcome.cpp) ---

    // The result messages; EX, level-up and regeneration happen here.
    void ReportResult(CheckedVector<std::string>& list, bool replay);
    void Regenerate(BattleUnit& unit);

    BattleUnit m_Ally;
    BattleUnit m_Enemy;
    BattleUnit* m_lpFirst = &m_Ally;
    BattleUnit* m_lpSecond = &m_Enemy;
    int32_t m_nClock = 0;
    int32_t m_nLength = 0;
    int32_t m_bAllyActs = 0;
    int32_t m_bLastActed = 0;  // the first combatant has just taken a turn
    int32_t m_nLand = 0;
    int32_t m_nActionKind = BATTLE_ATTACK;
    int32_t m_nSkill = 0;
    int32_t m_nItem = 0;
    ActionResult m_Result;
    // The rolls of the last effect (an effect without a roll leaves them 0).
    int32_t m_bRolledHit = 0;
    int32_t m_bRolledCritical = 0;
    // The stat changes of the current action.
    CheckedVector<std::string> m_vecMessage;
    int32_t m_nMessage = 0;
    // A land skill changed the land: the background is to be loaded again.
    bool m_bLandChanged = false;
    // Sound effects of the rules (the critical hit); none when unset.
    std::function<void(int32_t)> m_fnPlaySe;

private:
    // Preview handlers by effect kind.
    void PreviewAttack(ActionResult& r, BattleUnit& actor, BattleUnit& opponent);
    void PreviewSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill);
    void PreviewItem(ActionResult& r, BattleUnit& actor, const ItemData& item);
    void PreviewWeaponSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                            BattleUnit* target);
    void PreviewMagicSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                           BattleUnit* target);
    void PreviewHealSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                          BattleUnit* target);
    void PreviewFixedAmount(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                            BattleUnit* target);
    void PreviewNoAmount(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                         BattleUnit* target);

    // Apply handlers: 1 when the action took place, 0 when it missed.
    void ApplyAttack(BattleUnit& actor, BattleUnit& target);
    void ApplySkill(BattleUnit& actor, const SkillData& skill);
    void ApplyItem(BattleUnit& actor, const ItemData& item, BattleUnit& user);
    int32_t ApplyDamageSkill(BattleUnit& actor, const SkillData& skill, BattleUnit* target);
    int32_t ApplyGuardSkill(BattleUnit& actor, const SkillData& skill, BattleUnit* target);
    int32_t ApplySupportSkill(BattleUnit& actor, const SkillData& skill, BattleUnit* target);
    int32_t ApplyTimeSkill(BattleUnit& actor, const SkillData& skill, BattleUnit* target);
    int32_t ApplyLandSkill(BattleUnit& actor, const SkillData& skill, BattleUnit* target);

    void ApplySkillStatChanges(const SkillData& skill, BattleUnit& target);
    void ApplyItemStatChanges(const ItemData& item, BattleUnit& target);
    void ChangeStat(BattleUnit& unit, int32_t stat, int32_t change, int32_t cap);
    void PlaySe(int32_t n) const;
    // The hit roll and, with critical, the critical roll, in that order.
    bool RollHit();
    bool RollCritical();
    // What the effects that can miss begin with: the preview, then both
    // rolls, in that order, whatever the hit; a miss is shown on
    // missShownOn. Whether it hit.
    bool RollStrike(BattleUnit& missShownOn);
    // The preview's amount, doubled by a critical hit.
    int32_t StruckAmount() const;
    // That amount as damage to target (a critical hit with its sound).
    void DealDamage(BattleUnit& target);

    // The value a condition parameter reads; false when it has none.
    bool ConditionValue(const BattleUnit* side, const ActionCondition& c, double& value) const;
};

// --- the amounts (battle_calc.cpp), free so the tests can table them ---

int32_t AttributeRate(const BattleUnit& unit, int32_t amount, int32_t attribute);
int32_t LimitDamage(const BattleUnit& target, int32_t amount, int32_t attribute);
int32_t LimitHeal(const BattleUnit& target, int32_t amount, int32_t attribute);
int32_t LimitStatChange(const BattleUnit& target, int32_t amount, int32_t attribute);
// The spread percentage drawn from the system data's range (one draw; none
// when the range is empty, which takes its minimum).
int32_t RandomSpread(int32_t amount);
// Returns the damage dealt after the spread (0..999).
int32_t ApplyDamage(BattleUnit& target, int32_t amount);
void ApplyHeal(BattleUnit& target, int32_t amount);
// HP loss that leaves at least 1 HP; the popup shows what was really lost.
void ApplyNonLethalLoss(BattleUnit& target, int32_t amount);
void ShowMiss(BattleUnit& target);
