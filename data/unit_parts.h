#pragma once
// The member records of a unit: one stat, an item slot, a skill slot, a skill
// still to be learnt.

#include "data/record.h"

struct SurfaceData;

enum StatIndex {
    STAT_HP = 0,
    STAT_SP = 1,
    STAT_ATTACK = 2,      // こうげき
    STAT_DEFENCE = 3,     // まもり
    STAT_MAGIC = 4,       // まりょく
    STAT_RESISTANCE = 5,  // ていこう
    STAT_SKILL = 6,       // わざ
    STAT_REACTION = 7,    // はんのう
    STAT_SPEED = 8,       // はやさ
    STAT_COUNT = 9,
};

// One stat of a unit. For HP and SP: the maximum and the current value; for
// the seven others: the base and the value in effect (base plus equipment).
struct StatBlock : Record<StatBlock> {
    int32_t m_nStat = 0;
    int32_t m_nBase = 0;
    int32_t m_nValue = 0;

    void RegisterMembers(Layout& L, int nVersion) override;
};

// An item number (0: empty) and how many are held.
struct ItemSlot : Record<ItemSlot> {
    int32_t m_nItem = 0;
    int32_t m_nCount = 0;

    void RegisterMembers(Layout& L, int nVersion) override;
    // Drawing and the menus see a slot as empty unless it holds an item at
    // least once; the list operations (item_slots.h) look at the item alone.
    bool IsUsed() const { return m_nItem != 0 && m_nCount > 0; }

    // The item's line (ItemData::Draw) with, when bShowCount is set, the
    // count where the price would stand (or after the price); nothing for a
    // slot not in use (item_draw.cpp).
    void Draw(SurfaceData& dst, int32_t x, int32_t y, bool bShowCount, int32_t priceMode) const;
    void DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const;
};

// A skill number (0: empty).
struct SkillSlot : Record<SkillSlot> {
    int32_t m_nSkill = 0;

    void RegisterMembers(Layout& L, int nVersion) override;
    // The skill's description (skill_draw.cpp).
    void DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const;
};

// A skill the unit learns on reaching a level.
struct LearnableSkill : Record<LearnableSkill> {
    int32_t m_nSkill = 1;
    int32_t m_nLevel = 0;

    void RegisterMembers(Layout& L, int nVersion) override;
};
