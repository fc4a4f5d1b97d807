// The preview and the effect of one action.
#include <algorithm>
#include <array>

#include "data/globals.h"
#include "engine/sound/sound_effects.h"
#include "engine/util/format.h"
#include "engine/util/game_math.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "play/battle/battle.h"
#include "play/battle_rules.h"

namespace {

// Clamps in 64 bits before narrowing, so sums and products of 32-bit values cannot wrap. lo must
// not exceed hi, which is why callers pass an upper bound such as max(base, 0).
int32_t Within(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}
int32_t ToInt(int64_t v) { return Within(v, INT32_MIN, INT32_MAX); }

// These kinds act on a combatant's HP, so their previews need a target unit.
bool IsUnitEffect(int32_t kind) {
    return kind == SKILL_WEAPON_ATTACK || kind == SKILL_MAGIC_ATTACK || kind == SKILL_HEAL ||
           kind == SKILL_GUARD || kind == SKILL_SUPPORT;
}

// A heal or a loss: negative amounts through the heal limit, positive ones
// through the damage limit, 0 stays.
int32_t LimitSigned(const BattleUnit& target, int32_t amount, int32_t attribute) {
    if (amount < 0) return LimitHeal(target, amount, attribute);
    if (amount > 0) return LimitDamage(target, amount, attribute);
    return 0;
}

// A negative amount heals, with the heal popup; a positive one takes HP but
// never the last.
void ApplyHealOrLoss(BattleUnit& target, int32_t amount) {
    if (amount < 0) {
        ApplyHeal(target, amount);
        target.m_Popup.m_nKind = POPUP_HEAL;
    } else if (amount > 0) {
        ApplyNonLethalLoss(target, amount);
    }
}

// A hit value of 0 in the skill means that the actor's weapon decides.
int32_t SkillHit(const BattleUnit& actor, const SkillData& skill) {
    return skill.m_nHit != 0 ? skill.m_nHit : actor.WeaponHit();
}

// The order must follow the STAT_ indices, because ChangeStat looks names up by stat number.
const std::array<std::string, STAT_COUNT>& StatNames() {
    static const std::array<std::string, STAT_COUNT> names = {
        sjis::SJ("HP"),     sjis::SJ("SP"),       sjis::SJ("こうげき"),
        sjis::SJ("まもり"), sjis::SJ("まりょく"), sjis::SJ("ていこう"),
        sjis::SJ("わざ"),   sjis::SJ("はんのう"), sjis::SJ("はやさ"),
    };
    return names;
}

}  // namespace

// --- amounts -------------------------------------------------------------

int32_t AttributeRate(const BattleUnit& unit, int32_t amount, int32_t attribute) {
    // Attribute 0 means none and leaves the amount unscaled. Otherwise the class's percentage
    // applies, cut toward zero: -15 at 50 percent gives -7.
    if (attribute == 0) return amount;
    const int32_t cls = unit.m_lpUnit ? unit.m_lpUnit->m_nClass : unit.m_nClass;
    const int32_t percent = vecClass[cls].m_vecAttributeRate[attribute];
    return ToInt(static_cast<int64_t>(amount) * percent / 100);
}

int32_t LimitDamage(const BattleUnit& target, int32_t amount, int32_t attribute) {
    // The guard comes off before the attribute rate, and the floor of 0 keeps a large guard from
    // turning damage into healing. An amount of 120 against guard 30 at 150 percent gives 90, then
    // 135.
    int32_t x = Within(static_cast<int64_t>(amount) - target.m_nGuard, 0, 999);
    return Clamp(AttributeRate(target, x, attribute), 0, 999);
}

// Healing is negative throughout, so a positive amount is cut to 0 here. The attribute rate
// applies first, then the global heal rate: -40 at 100 and 50 percent gives -20.
int32_t LimitHeal(const BattleUnit& target, int32_t amount, int32_t attribute) {
    int32_t x = AttributeRate(target, std::min(amount, 0), attribute);
    x = PercentOf(x, SysData.m_nHealRate);
    return Clamp(x, -999, 0);
}

int32_t LimitStatChange(const BattleUnit& target, int32_t amount, int32_t attribute) {
    return Clamp(AttributeRate(target, amount, attribute), -999, 999);
}

// Scales the amount by a random percentage between the two settings, both included: 90 and 110
// give a range of 21 values. If the maximum is below the minimum, the minimum is used and no
// random number is drawn.
int32_t RandomSpread(int32_t amount) {
    const int32_t lo = SysData.m_nSpreadMin, hi = SysData.m_nSpreadMax;
    int32_t percent = lo;
    if (hi >= lo) {
        const int64_t range = static_cast<int64_t>(hi) - lo + 1;
        percent = ToInt(lo + platform::Rand() % range);
    }
    return PercentOf(amount, percent);
}

// Applies the random spread, then takes the result from HP. The popup shows the damage dealt
// rather than the HP lost, so 12 damage to a unit with 5 HP shows 12. The popup kind is left to
// the caller.
int32_t ApplyDamage(BattleUnit& target, int32_t amount) {
    const int32_t x = Clamp(RandomSpread(amount), 0, 999);
    StatBlock& hp = target.m_Stat[STAT_HP];
    hp.m_nValue = Within(static_cast<int64_t>(hp.m_nValue) - x, 0, std::max(hp.m_nBase, 0));
    if (hp.m_nValue == 0) target.m_nDead = DIED_NOW;
    target.m_Popup.m_nValue = x;
    target.m_Popup.m_bActive = 1;
    return x;
}

// Subtracting the negative amount raises HP, up to its base. The popup shows the full heal: -50 at
// 90 of 100 HP gives 100 HP and a popup of 50. A heal of 0 starts no popup, and the caller sets
// the kind.
void ApplyHeal(BattleUnit& target, int32_t amount) {
    const int32_t x = Clamp(amount, -999, 0);
    StatBlock& hp = target.m_Stat[STAT_HP];
    hp.m_nValue = Within(static_cast<int64_t>(hp.m_nValue) - x, 0, std::max(hp.m_nBase, 0));
    if (hp.m_nValue == 0) target.m_nDead = DIED_NOW;
    if (x != 0) {
        target.m_Popup.m_nValue = -x;
        target.m_Popup.m_bActive = 1;
    }
}

// Applies no spread and leaves at least 1 HP. Unlike ApplyDamage, the popup shows the real loss:
// 20 taken from 5 HP leaves 1 and shows 4.
void ApplyNonLethalLoss(BattleUnit& target, int32_t amount) {
    StatBlock& hp = target.m_Stat[STAT_HP];
    const int32_t before = hp.m_nValue;
    hp.m_nValue = Within(static_cast<int64_t>(before) - amount, 1, std::max(hp.m_nBase, 1));
    target.m_Popup.m_nValue = ToInt(static_cast<int64_t>(before) - hp.m_nValue);
    target.m_Popup.m_nKind = POPUP_DAMAGE;
    target.m_Popup.m_bActive = 1;
}

void ShowMiss(BattleUnit& target) {
    target.m_Popup.m_nValue = 0;
    target.m_Popup.m_nKind = POPUP_MISS;
    target.m_Popup.m_bActive = 1;
}

// --- who and what ----------------------------------------------------------

BattleUnit* Battle::UnitOfSide(int32_t side) {
    if (side == SIDE_ALLY_UNIT) return &m_Ally;
    if (side == SIDE_ENEMY_UNIT) return &m_Enemy;
    return nullptr;
}

// Attacks go to the other side, while skills and items name their side in their data relative to
// the user's. The id must be a valid index for the given kind; for an attack it is not read.
int32_t Battle::GetTargetSide(const BattleUnit& unit, int32_t kind, int32_t id) const {
    switch (kind) {
        case BATTLE_ATTACK:
            return unit.m_nSide == 0 ? SIDE_ENEMY_UNIT : SIDE_ALLY_UNIT;
        case BATTLE_SKILL:
        case BATTLE_QUICK:
            return vecSkill[id].GetTargetSide(unit.m_nSide);
        case BATTLE_ITEM:
            return vecItem[id].GetTargetSide(unit.m_nSide);
        default:
            return SIDE_ALLY_UNIT;
    }
}

int32_t Battle::SkillCost(const SkillData& skill) { return skill.m_nCost; }

// Skill 0 marks an empty slot. SP equal to the cost is enough, and quickOnly also demands that the
// skill is marked quick.
bool Battle::CanUseSkill(const BattleUnit& unit, const SkillSlot& slot, bool quickOnly) const {
    if (slot.m_nSkill == 0) return false;
    const SkillData& skill = vecSkill[slot.m_nSkill];
    if (quickOnly && !skill.m_bQuick) return false;
    return unit.Current(STAT_SP) >= SkillCost(skill);
}

void Battle::PlaySe(int32_t n) const {
    // The sound callback is optional; without one the battle runs silently.
    if (m_fnPlaySe) m_fnPlaySe(n);
}

// Tells whether the last preview has a target and an HP amount. DrawPreview relies on it before it
// reads the target.
bool Battle::PreviewHasAmount() const {
    if (!m_Result.m_lpTarget) return false;
    if (m_nActionKind == BATTLE_SKILL || m_nActionKind == BATTLE_QUICK)
        return IsUnitEffect(vecSkill[m_nSkill].m_nEffectKind);
    return true;
}

// --- previews ----------------------------------------------------------------

void Battle::CalcPreview(ActionResult& result) {
    // Works from the action now stored in the battle, so kind, skill and item must be set first.
    // An unknown kind leaves the result as it was.
    BattleUnit& actor = Actor();
    switch (m_nActionKind) {
        case BATTLE_ATTACK:
            PreviewAttack(result, actor, Opponent());
            break;
        case BATTLE_SKILL:
        case BATTLE_QUICK:
            PreviewSkill(result, actor, vecSkill[m_nSkill]);
            break;
        case BATTLE_ITEM:
            PreviewItem(result, actor, vecItem[m_nItem]);
            break;
        default:
            break;
    }
}

// A plain attack uses the weapon's hit, critical and attribute, and passes 0 where the skill
// previews pass their power and fixed value.
void Battle::PreviewAttack(ActionResult& r, BattleUnit& actor, BattleUnit& opponent) {
    r.m_lpActor = &actor;
    r.m_lpTarget = &opponent;
    const int32_t reaction = opponent.Current(STAT_REACTION);
    r.m_nHit = actor.HitRate(actor.WeaponHit(), reaction);
    r.m_nCritical = actor.CriticalRate(actor.WeaponCritical(), reaction);
    r.m_nAttribute = actor.WeaponAttribute();
    const int32_t base =
        CalcDamageBase(actor.Current(STAT_ATTACK), opponent.Current(STAT_DEFENCE), 0, 0);
    r.m_nAmount = LimitDamage(opponent, base, r.m_nAttribute);
}

// Sets actor and target before branching, because the previews it calls fill in only the numbers.
// The target is null when the skill aims at the time line or the land.
void Battle::PreviewSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill) {
    r.m_lpActor = &actor;
    BattleUnit* target = UnitOfSide(GetTargetSide(actor, m_nActionKind, m_nSkill));
    r.m_lpTarget = target;
    const int32_t kind = skill.m_nEffectKind;
    // A unit effect aimed at the time line or the land, and an effect kind
    // the game does not know, have no amount.
    if (IsUnitEffect(kind) && !target) return PreviewNoAmount(r, actor, skill, target);
    switch (kind) {
        case SKILL_WEAPON_ATTACK:
            return PreviewWeaponSkill(r, actor, skill, target);
        case SKILL_MAGIC_ATTACK:
            return PreviewMagicSkill(r, actor, skill, target);
        case SKILL_HEAL:
            return PreviewHealSkill(r, actor, skill, target);
        case SKILL_GUARD:
        case SKILL_SUPPORT:
            return PreviewFixedAmount(r, actor, skill, target);
        default:
            return PreviewNoAmount(r, actor, skill, target);
    }
}

// The target must not be null, which PreviewSkill checks beforehand. The critical rate starts from
// the skill alone, while hit and attribute fall back to the weapon when the skill has 0.
void Battle::PreviewWeaponSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                                BattleUnit* target) {
    const int32_t reaction = target->Current(STAT_REACTION);
    r.m_nHit = actor.HitRate(SkillHit(actor, skill), reaction);
    r.m_nCritical = actor.CriticalRate(skill.m_nCritical, reaction);
    r.m_nAttribute = skill.m_nAttribute != 0 ? skill.m_nAttribute : actor.WeaponAttribute();
    const int32_t base = CalcDamageBase(actor.Current(STAT_ATTACK), target->Current(STAT_DEFENCE),
                                        skill.m_nPower, skill.m_nValue[STAT_HP]);
    r.m_nAmount = LimitDamage(*target, base, r.m_nAttribute);
}

// Differs from the weapon skill in pitting magic against resistance and in having no weapon
// attribute to fall back on: attribute 0 stays 0 and leaves the damage unscaled.
void Battle::PreviewMagicSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                               BattleUnit* target) {
    const int32_t reaction = target->Current(STAT_REACTION);
    r.m_nHit = actor.HitRate(SkillHit(actor, skill), reaction);
    r.m_nCritical = actor.CriticalRate(skill.m_nCritical, reaction);
    r.m_nAttribute = skill.m_nAttribute;
    const int32_t base = CalcDamageBase(actor.Current(STAT_MAGIC), target->Current(STAT_RESISTANCE),
                                        skill.m_nPower, skill.m_nValue[STAT_HP]);
    r.m_nAmount = LimitDamage(*target, base, r.m_nAttribute);
}

// Hit and critical are taken as they stand, with no reaction from the target. The base is negated
// because negative amounts heal; a negative base would therefore come out as a loss.
void Battle::PreviewHealSkill(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                              BattleUnit* target) {
    r.m_nHit = SkillHit(actor, skill);
    r.m_nCritical = skill.m_nCritical;
    r.m_nAttribute = skill.m_nAttribute;
    const int32_t heal =
        CalcHealBase(actor.Current(STAT_MAGIC), skill.m_nPower, skill.m_nValue[STAT_HP]);
    r.m_nAmount = LimitSigned(*target, ToInt(-static_cast<int64_t>(heal)), r.m_nAttribute);
}

// The amount comes from the skill's HP value alone, not from the actor's stats. A value of 30
// becomes -30, a heal, and a value of -30 becomes a loss of 30 before the limits.
void Battle::PreviewFixedAmount(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                                BattleUnit* target) {
    r.m_nHit = SkillHit(actor, skill);
    r.m_nCritical = skill.m_nCritical;
    r.m_nAttribute = skill.m_nAttribute;
    r.m_nAmount =
        LimitSigned(*target, ToInt(-static_cast<int64_t>(skill.m_nValue[STAT_HP])), r.m_nAttribute);
}

void Battle::PreviewNoAmount(ActionResult& r, BattleUnit& actor, const SkillData& skill,
                             BattleUnit*) {
    r.m_nHit = SkillHit(actor, skill);
    r.m_nCritical = skill.m_nCritical;
    r.m_nAttribute = skill.m_nAttribute;
    r.m_nAmount = 0;
}

// An item acts on its user. With a base HP of 200, a percentage item of value 30 heals 60, stored
// as -60. Other item kinds leave the result untouched, so its target may be stale or null.
void Battle::PreviewItem(ActionResult& r, BattleUnit& actor, const ItemData& item) {
    if (item.m_nKind != ITEM_MEDICINE) return;
    r.m_lpActor = &actor;
    r.m_lpTarget = &actor;
    r.m_nHit = item.m_nHit;
    r.m_nCritical = item.m_nCritical;
    r.m_nAttribute = item.m_nAttribute;
    const int32_t value = item.m_nValue[STAT_HP];
    const int32_t heal = item.m_bPercent ? PercentOf(actor.Base(STAT_HP), value) : value;
    r.m_nAmount = LimitHeal(actor, ToInt(-static_cast<int64_t>(heal)), r.m_nAttribute);
}

// --- effects -----------------------------------------------------------------

bool Battle::RollHit() {
    // The outcome is stored as well as returned; StruckAmount and DealDamage later read the
    // critical flag set the same way.
    m_bRolledHit = PercentChance(m_Result.m_nHit) ? 1 : 0;
    return m_bRolledHit != 0;
}

bool Battle::RollCritical() {
    m_bRolledCritical = PercentChance(m_Result.m_nCritical) ? 1 : 0;
    return m_bRolledCritical != 0;
}

// Recalculates the preview first, so the rolls use the stats of this moment. The critical is
// rolled even after a miss, so its flag can be set without a hit and callers must go by the return
// value.
bool Battle::RollStrike(BattleUnit& missShownOn) {
    CalcPreview(m_Result);
    const bool hit = RollHit();
    RollCritical();
    if (!hit) ShowMiss(missShownOn);
    return hit;
}

// Doubles after the preview's limit, so the result can reach 1998. ApplyDamage and ApplyHeal cut
// it back to 999.
int32_t Battle::StruckAmount() const {
    const int32_t amount = m_Result.m_nAmount;
    return m_bRolledCritical ? ToInt(static_cast<int64_t>(amount) * 2) : amount;
}

// The kind is set here because ApplyDamage fills in only the popup's value and active flag.
void Battle::DealDamage(BattleUnit& target) {
    if (m_bRolledCritical) PlaySe(SE_CRITICAL);
    ApplyDamage(target, StruckAmount());
    target.m_Popup.m_nKind = POPUP_DAMAGE;
}

// Carries out the stored action. Both flags are cleared first because some paths never roll, and
// an old critical would otherwise double a later amount.
void Battle::CalcApply() {
    m_bRolledHit = 0;
    m_bRolledCritical = 0;
    BattleUnit& actor = Actor();
    switch (m_nActionKind) {
        case BATTLE_ATTACK:
            ApplyAttack(actor, Opponent());
            break;
        case BATTLE_SKILL:
        case BATTLE_QUICK:
            ApplySkill(actor, vecSkill[m_nSkill]);
            break;
        case BATTLE_ITEM:
            ApplyItem(actor, vecItem[m_nItem], actor);
            break;
        default:
            break;
    }
}

void Battle::ApplyAttack(BattleUnit&, BattleUnit& target) {
    if (RollStrike(target)) DealDamage(target);
}

// Each handler returns 1 when the skill took effect and 0 on a miss or without a target. SP is
// paid afterwards, so a skill that changes its user's own SP does so before the cost is taken.
void Battle::ApplySkill(BattleUnit& actor, const SkillData& skill) {
    BattleUnit* target = UnitOfSide(GetTargetSide(actor, m_nActionKind, m_nSkill));
    int32_t done = 0;
    switch (skill.m_nEffectKind) {
        case SKILL_WEAPON_ATTACK:
        case SKILL_MAGIC_ATTACK:
            done = ApplyDamageSkill(actor, skill, target);
            break;
        case SKILL_HEAL:
        case SKILL_SUPPORT:
            done = ApplySupportSkill(actor, skill, target);
            break;
        case SKILL_GUARD:
            done = ApplyGuardSkill(actor, skill, target);
            break;
        case SKILL_TIME:
            done = ApplyTimeSkill(actor, skill, target);
            break;
        case SKILL_LAND:
            done = ApplyLandSkill(actor, skill, target);
            break;
        default:
            break;  // a kind the game does not know does nothing
    }
    // With this setting a skill that did nothing is free; that covers unknown kinds as well as
    // misses.
    if (done == 0 && SysData.m_bNoCostOnMiss) return;
    StatBlock& sp = actor.m_Stat[STAT_SP];
    sp.m_nValue =
        Within(static_cast<int64_t>(sp.m_nValue) - SkillCost(skill), 0, std::max(sp.m_nBase, 0));
}

// The stat changes follow only a hit, and they apply even when the damage has brought the target
// to 0 HP.
int32_t Battle::ApplyDamageSkill(BattleUnit&, const SkillData& skill, BattleUnit* target) {
    if (!target || !RollStrike(*target)) return 0;
    DealDamage(*target);
    ApplySkillStatChanges(skill, *target);
    return 1;
}

// Guard adds up over repeated uses: guard 10 with power 15 and a critical gives 40. The HP amount
// was fixed by the preview inside RollStrike, so the new guard does not reduce it.
int32_t Battle::ApplyGuardSkill(BattleUnit&, const SkillData& skill, BattleUnit* target) {
    if (!target || !RollStrike(*target)) return 0;
    // A critical hit doubles the guard, not the amount.
    const int64_t power =
        m_bRolledCritical ? static_cast<int64_t>(skill.m_nPower) * 2 : skill.m_nPower;
    target->m_nGuard = ToInt(target->m_nGuard + power);
    ApplyHealOrLoss(*target, m_Result.m_nAmount);
    ApplySkillStatChanges(skill, *target);
    return 1;
}

// Here a critical doubles the HP amount, while the stat changes stay single.
int32_t Battle::ApplySupportSkill(BattleUnit&, const SkillData& skill, BattleUnit* target) {
    if (!target || !RollStrike(*target)) return 0;
    ApplyHealOrLoss(*target, StruckAmount());
    ApplySkillStatChanges(skill, *target);
    return 1;
}

// Only the hit is rolled, after CalcPreview has refreshed its chance, and a miss shows no popup
// because no combatant is the target. Clearing m_bQuickUsed lets the actor take a quick action
// again. The time line is rebuilt last, once the shift and the gauge are in place.
int32_t Battle::ApplyTimeSkill(BattleUnit& actor, const SkillData& skill, BattleUnit*) {
    CalcPreview(m_Result);
    if (!RollHit()) return 0;
    ShiftTime(skill.m_nPower, actor);
    actor.m_bQuickUsed = 0;
    if (m_nActionKind == BATTLE_QUICK) {
        BuildTimeline(0);
    } else {
        actor.m_nGauge = ToInt(static_cast<int64_t>(actor.m_nGauge) + 1000);
        BuildTimeline(1);
    }
    return 1;
}

int32_t Battle::ApplyLandSkill(BattleUnit&, const SkillData& skill, BattleUnit*) {
    CalcPreview(m_Result);
    if (!RollHit()) return 0;
    // The skill's power is the land's number counted from 1, so 3 means index 2. A number outside
    // the table changes nothing but still returns 1, so the SP is spent.
    const int64_t next = static_cast<int64_t>(skill.m_nPower) - 1;
    if (next < 0 || next >= vecLand.Size()) return 1;
    // The old land is copied before m_nLand moves on, because both units' ApplyLand take the new
    // index together with the old land's data.
    const LandData old = vecLand[m_nLand];
    m_nLand = static_cast<int32_t>(next);
    m_bLandChanged = true;
    m_Ally.ApplyLand(m_nLand, &old);
    m_Enemy.ApplyLand(m_nLand, &old);
    const LandData& land = vecLand[m_nLand];
    // The length is a percentage of the standard one, not of the current one, so changes do not
    // pile up: 50 percent of 1000 is 500 whatever the land before. A land without this effect
    // restores the standard length, and rebuilds only if it differed.
    if (land.m_nEffect == LAND_EFFECT_BATTLE_LENGTH) {
        m_nLength = PercentOf(SysData.m_nBattleLength, land.m_nEffectValue);
        BuildTimeline(0);
    } else if (m_nLength != SysData.m_nBattleLength) {
        m_nLength = SysData.m_nBattleLength;
        BuildTimeline(0);
    }
    return 1;
}

// The item is used up only after a hit, so a miss keeps it. The target read below is the user, set
// by PreviewItem during RollStrike.
void Battle::ApplyItem(BattleUnit&, const ItemData& item, BattleUnit& user) {
    if (item.m_nKind != ITEM_MEDICINE || !RollStrike(user)) return;
    ApplyHeal(*m_Result.m_lpTarget, StruckAmount());
    m_Result.m_lpTarget->m_Popup.m_nKind = POPUP_HEAL;
    ApplyItemStatChanges(item, user);
    Play.AddItem(m_nItem, -1);
}

// --- stat changes ------------------------------------------------------------

void Battle::ApplySkillStatChanges(const SkillData& skill, BattleUnit& target) {
    // Starts at SP because the HP value has already gone into the amount. SP is capped at its
    // base, the other stats at 999.
    for (int32_t i = STAT_SP; i < STAT_COUNT; ++i) {
        const int32_t c = LimitStatChange(target, skill.m_nValue[i], m_Result.m_nAttribute);
        ChangeStat(target, i, c, i == STAT_SP ? target.Base(STAT_SP) : 999);
    }
}

void Battle::ApplyItemStatChanges(const ItemData& item, BattleUnit& target) {
    for (int32_t i = STAT_SP; i < STAT_COUNT; ++i) {
        int32_t change = item.m_nValue[i];
        // A percentage refers to the base stat, so earlier changes in the battle do not alter its
        // size.
        if (item.m_bPercent) change = PercentOf(target.Base(i), change);
        const int32_t c = LimitStatChange(target, change, m_Result.m_nAttribute);
        ChangeStat(target, i, c, i == STAT_SP ? target.Base(STAT_SP) : 999);
    }
}

// A change of 0 leaves the stat alone and adds no message. Otherwise the value stays between 0 and
// the cap: +20 at 990 with cap 999 gives 999, while the line says 20.
void Battle::ChangeStat(BattleUnit& unit, int32_t stat, int32_t change, int32_t cap) {
    if (change == 0) return;
    StatBlock& s = unit.m_Stat[stat];
    s.m_nValue = Within(static_cast<int64_t>(s.m_nValue) + change, 0, std::max(cap, 0));
    // The line reports the change asked for, not what the cap let through.
    static const std::string up = sjis::SJ("%s の %s + %d"), down = sjis::SJ("%s の %s - %d");
    AppendFormatLine(m_vecMessage, (change > 0 ? up : down).c_str(), unit.m_strName.c_str(),
                     StatNames()[stat].c_str(), change > 0 ? change : -change);
}
