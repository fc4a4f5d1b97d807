#pragma once
// The records that steer enemies: the battle AI's candidate actions with
// their conditions, and the map AI's movement rules.

#include "data/record.h"

enum ActionKind {
    ACTION_ATTACK = 0,
    ACTION_SKILL = 1,
    ACTION_QUICK = 2,  // a quick skill
};

// What a condition tests: 0..8 the stats in stat order, then these.
enum ConditionParam {
    COND_CLASS = 9,
    COND_LEVEL = 10,
    COND_TURNS_TAKEN = 11,
    COND_TURNS_PENDING = 12,
    COND_CLOCK = 13,
    COND_LAND = 14,  // the battle land's number + 1
};

// One test of a battle situation.
struct ActionCondition : Record<ActionCondition> {
    int32_t m_nSide = 0;  // 0 the enemy itself, 1 its opponent
    int32_t m_nParam = 0;
    int32_t m_nValue = 0;
    int32_t m_nCompare = 0;  // a comparison code, the tested value on the left
    int32_t m_bPercent = 0;  // stats and the clock: compare the percentage

    void RegisterMembers(Layout& L, int nVersion) override;
};

// One candidate action of the battle AI; usable when all its conditions hold.
struct ActionEntry : Record<ActionEntry> {
    int32_t m_nKind = 0;
    int32_t m_nSkill = 0;  // kinds 1 and 2
    int32_t m_nPriority = 0;
    int32_t m_nWeight = 0;  // of the draw among the entries of one priority
    CheckedVector<ActionCondition> m_vecCondition;

    void RegisterMembers(Layout& L, int nVersion) override;

    // An attack with skill 1, priority 1, weight 10, no conditions.
    void Reset();
    // A skill or quick entry naming no skill record names skill 0.
    void Validate();
};

enum MapAIRange {
    AI_RANGE_MAP = 0,
    AI_RANGE_REACH = 1,       // within this turn's reach
    AI_RANGE_NEIGHBOURS = 2,  // own cell and its four neighbours
};

enum MapAITarget {
    AI_TARGET_NEAREST_ALLY = 0,
    AI_TARGET_WEAPON_BEST_ALLY = 1,
    AI_TARGET_MAGIC_BEST_ALLY = 2,
    AI_TARGET_WEAKEST_ALLY = 3,  // lowest HP
    AI_TARGET_LEADER = 4,
    AI_TARGET_NEAREST_ENEMY = 5,
    AI_TARGET_MOST_HURT_ENEMY = 6,
    AI_TARGET_SELF = 7,
    AI_TARGET_NEAREST_POINT = 8,  // a cell of a position group
};

enum MapAIMode {
    AI_MODE_MOVE = 0,
    AI_MODE_FIGHT = 1,
    AI_MODE_HEAL = 2,  // use the rule's skill on the target
};

// One rule of the map AI.
struct MapAIRule : Record<MapAIRule> {
    int32_t m_nRange = 0;
    int32_t m_nTarget = 0;
    int32_t m_nMode = 0;
    int32_t m_nSkill = 0;     // mode 2
    int32_t m_nPosGroup = 0;  // target 8
    // Not stored: the linked position group of the running stage (its index
    // there), set when the enemy is placed; -1 while unlinked.
    int32_t m_nPosGroupLink = -1;

    void RegisterMembers(Layout& L, int nVersion) override;
    // Skill numbers outside the skill table and position groups outside the
    // stage's nPosGroups groups become 0.
    void Validate(int32_t nPosGroups);
};

// The two AI lists of an enemy, read as its record reads them (action
// entries start reset).
bool ReadActionEntries(RecordReader& r, CheckedVector<ActionEntry>& list);
bool ReadMapAIRules(RecordReader& r, CheckedVector<MapAIRule>& list);
