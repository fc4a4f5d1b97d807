/*
 * Decides who may receive a heal from a skill or a bag item on the map, takes the price and
 * applies the effect. The two Use functions run their own tests before they spend anything, so a
 * refusal returns 0 with SP, bag and target untouched. After payment both paths meet in ApplyHeal,
 * which rolls for the hit and heals the target. A result of 1 from them therefore means paid, not
 * healed.
 */
#include "play/stage/map_heal.h"

#include "data/globals.h"
#include "engine/util/game_math.h"
#include "play/battle_rules.h"
#include "play/stage/stage_board.h"

namespace {

const SkillData& SkillIn(const Unit& user, int32_t slot) {
    return vecSkill[user.m_vecSkill[slot].m_nSkill];
}

bool HasRoom(const StatBlock& stat) { return stat.m_nValue < stat.m_nBase; }

// value + add, below lo raised to lo, then above hi lowered to hi.
int32_t AddWithin(int32_t value, int32_t add, int32_t lo, int32_t hi) {
    // Adding in 64 bits keeps two large int32 values from overflowing before the bounds are
    // applied.
    int64_t sum = int64_t{value} + add;
    if (sum < lo) sum = lo;
    if (sum > hi) sum = hi;
    return static_cast<int32_t>(sum);
}

}  // namespace

bool CanUseHealSkill(const Unit& user, int32_t slot) {
    // Skill 0 marks an empty slot, so it is refused before any skill data is read.
    if (user.m_vecSkill[slot].m_nSkill == 0) return false;
    const SkillData& skill = SkillIn(user, slot);
    return skill.m_nEffectKind == SKILL_HEAL && user.m_Stat[STAT_SP].m_nValue >= skill.m_nCost;
}

bool IsHealSkillTarget(const Unit* target, const Unit& user, int32_t slot,
                       const CheckedVector<int32_t>& groupOn) {
    if (!IsUnitPresent(target, groupOn)) return false;
    const SkillData& skill = SkillIn(user, slot);
    const int32_t side = skill.GetTargetSide(user.m_nSide);
    if (side != SIDE_PARTY && side != SIDE_ENEMY) return false;
    if (target->m_nSide != side) return false;
    if (skill.m_nEffectKind != SKILL_HEAL) return true;
    // The heal is worked out from the user's magic just as UseHealSkill does it later; the two
    // calls must stay alike, or a target could pass here and then gain nothing.
    const int32_t heal = CalcHealBase(user.m_Stat[STAT_MAGIC].m_nValue, skill.m_nPower,
                                      skill.m_nValue[STAT_HP]);
    return (heal > 0 && HasRoom(target->m_Stat[STAT_HP])) ||
           (skill.m_nValue[STAT_SP] > 0 && HasRoom(target->m_Stat[STAT_SP]));
}

int UseHealSkill(Unit* target, Unit& user, int32_t slot, const CheckedVector<int32_t>& groupOn) {
    if (!CanUseHealSkill(user, slot) || !IsHealSkillTarget(target, user, slot, groupOn)) return 0;
    const SkillData& skill = SkillIn(user, slot);
    if (skill.m_nEffectKind != SKILL_HEAL) return 1;
    StatBlock& sp = user.m_Stat[STAT_SP];
    // Payment comes after the target test and before the hit roll. So a user at full HP and SP
    // cannot pick himself just because the cost would make room.
    sp.m_nValue = AddWithin(sp.m_nValue, wrap::Neg(skill.m_nCost), 0, sp.m_nBase);
    const int32_t hp = CalcHealBase(user.m_Stat[STAT_MAGIC].m_nValue, skill.m_nPower,
                                    skill.m_nValue[STAT_HP]);
    const int32_t hit = skill.m_nHit != 0 ? skill.m_nHit : user.GetWeaponHitRate();
    ApplyHeal(*target, hp, skill.m_nValue[STAT_SP], hit, skill.m_nCritical, skill.m_nAttribute);
    return 1;
}

bool IsHealItemTarget(const Unit* target, const Unit& user, int32_t bagEntry,
                      const CheckedVector<int32_t>& groupOn) {
    if (!IsUnitPresent(target, groupOn)) return false;
    const ItemData& item = vecItem[Play.m_vecItemBag[bagEntry].m_nItem];
    if (target->m_nSide != item.GetTargetSide(user.m_nSide)) return false;
    return (item.m_nValue[STAT_HP] > 0 && HasRoom(target->m_Stat[STAT_HP])) ||
           (item.m_nValue[STAT_SP] > 0 && HasRoom(target->m_Stat[STAT_SP]));
}

int UseHealItem(Unit* target, Unit& user, int32_t bagEntry, const CheckedVector<int32_t>& groupOn) {
    // A copy, not a reference: AddItem changes the bag below, and the item number is still needed
    // after it.
    const ItemSlot slot = Play.m_vecItemBag[bagEntry];
    if (!CanUseItem(slot) || !IsHealItemTarget(target, user, bagEntry, groupOn)) return 0;
    Play.AddItem(slot.m_nItem, -1);
    const ItemData& item = vecItem[slot.m_nItem];
    int32_t hp = item.m_nValue[STAT_HP];
    int32_t sp = item.m_nValue[STAT_SP];
    if (item.m_bPercent) {
        hp = RoundHalfAway(static_cast<double>(hp) * target->m_Stat[STAT_HP].m_nBase * 0.01);
        sp = RoundHalfAway(static_cast<double>(sp) * target->m_Stat[STAT_SP].m_nBase * 0.01);
    }
    ApplyHeal(*target, hp, sp, item.m_nHit, item.m_nCritical, item.m_nAttribute);
    return 1;
}

int ApplyHeal(Unit& target, int32_t hp, int32_t sp, int32_t hitRate, int32_t doubleRate,
              int32_t attribute) {
    if (!PercentChance(hitRate)) return 0;
    if (attribute != 0) {
        // The rate works on both amounts and before the doubling, which touches HP alone: 40 HP
        // and 10 SP at rate 50 become 20 and 5, and a successful double roll then gives 40 and 5.
        const int32_t rate = vecClass[target.m_nClass].m_vecAttributeRate[attribute];
        hp = wrap::Div(wrap::Mul(hp, rate), 100);
        sp = wrap::Div(wrap::Mul(sp, rate), 100);
    }
    if (PercentChance(doubleRate)) hp = wrap::Mul(hp, 2);
    StatBlock& h = target.m_Stat[STAT_HP];
    h.m_nValue = AddWithin(h.m_nValue, hp, 1, h.m_nBase);
    StatBlock& s = target.m_Stat[STAT_SP];
    s.m_nValue = AddWithin(s.m_nValue, sp, 0, s.m_nBase);
    return 1;
}
