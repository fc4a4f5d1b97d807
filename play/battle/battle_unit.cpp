/*
 * Copies a stage unit into a combatant, adjusts the copy during the fight and hands the outcome
 * back at the end. The Init methods fill the copy and keep a pointer to the stage unit, which must
 * therefore outlive the combatant. ApplyLand then shifts the current stats while the bases stay
 * put, and the hit, critical and gauge formulas read those shifted values together with the system
 * data's rates. WriteBack returns HP, SP and the death state, so land modifiers never reach the
 * stage unit.
 */
#include "play/battle/battle_unit.h"

#include <algorithm>

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "engine/util/game_math.h"
#include "play/stage_link.h"

namespace {

// value + change held within 0..999.
int32_t StatWithin999(int32_t value, int64_t change) {
    return static_cast<int32_t>(std::clamp<int64_t>(value + change, 0, 999));
}

// A land modifier as the change of a stat: the value itself, or that
// percentage of the stat's base.
int32_t LandChange(const LandData& land, int32_t stat, int32_t base) {
    const int32_t m = land.m_nModifier[stat];
    return land.m_bPercent ? PercentOf(base, m) : m;
}

}  // namespace

BattleUnit::BattleUnit() {
    for (int32_t i = 0; i < STAT_COUNT; ++i) m_Stat[i].m_nStat = i;
}

void BattleUnit::Reset() { *this = BattleUnit(); }

void BattleUnit::InitFromFriend(Unit& u) {
    m_lpUnit = &u;
    m_strName = u.m_strName;
    m_nSide = u.m_nSide;
    m_bLeader = u.m_bLeader;
    m_nClass = u.m_nClass;
    for (int32_t i = 0; i < STAT_COUNT; ++i) {
        const StatBlock& from = u.m_Stat[i];
        const bool pool = i == STAT_HP || i == STAT_SP;
        m_Stat[i].m_nStat = i;
        // HP and SP keep their maximum as base. The other stats take the current value, so a stat
        // of 40 raised to 55 on the stage has base 55 here, and land percentages are taken from
        // 55.
        m_Stat[i].m_nBase = pool ? from.m_nBase : from.m_nValue;
        m_Stat[i].m_nValue = from.m_nValue;
    }
    m_Weapon = u.m_Weapon;
    m_Armour = u.m_Armour;
    m_vecSkill = u.m_vecSkill;
}

void BattleUnit::InitFromEnemy(Unit& e) {
    InitFromFriend(e);
    if (const auto* enemy = dynamic_cast<const EnemyUnit*>(&e)) m_vecAction = enemy->m_vecAction;
}

void BattleUnit::RestoreHpSp() {
    for (int32_t i : {STAT_HP, STAT_SP}) m_Stat[i].m_nValue = m_Stat[i].m_nBase;
}

void BattleUnit::ApplyLand(int32_t newLand, const LandData* oldLand) {
    const LandData& land = vecLand[newLand];
    for (int32_t i = STAT_ATTACK; i < STAT_COUNT; ++i) {
        StatBlock& s = m_Stat[i];
        // The old land comes off before the new one goes on. Percentages use the base, which the
        // land never changes, so 20 percent of a base of 50 is 10 both when added and when
        // removed.
        if (oldLand && oldLand->m_nModifier[i] != 0) {
            s.m_nValue = StatWithin999(s.m_nValue,
                                       -static_cast<int64_t>(LandChange(*oldLand, i, s.m_nBase)));
        }
        if (land.m_nModifier[i] != 0) {
            s.m_nValue = StatWithin999(s.m_nValue, LandChange(land, i, s.m_nBase));
        }
    }
}

int32_t BattleUnit::HitRate(int32_t base, int32_t r) const {
    const double skill = static_cast<double>(Current(STAT_SKILL)) - static_cast<double>(r);
    return TruncToInt(static_cast<double>(base) + skill * SysData.m_dHitRate);
}

int32_t BattleUnit::CriticalRate(int32_t base, int32_t r) const {
    // A base of 0 means no critical hits at all, however large the skill advantage.
    if (base == 0) return 0;
    const double skill = static_cast<double>(Current(STAT_SKILL)) - static_cast<double>(r);
    return TruncToInt(static_cast<double>(base) + skill * SysData.m_dCriticalRate);
}

// The rate is asked of the stage unit rather than worked out from the copied weapon; 90 is
// returned here only without a stage unit.
int32_t BattleUnit::WeaponHit() const { return m_lpUnit ? m_lpUnit->GetWeaponHitRate() : 90; }

int32_t BattleUnit::WeaponCritical() const {
    return m_Weapon.m_nItem == 0 ? 0 : vecItem[m_Weapon.m_nItem].m_nCritical;
}

int32_t BattleUnit::WeaponAttribute() const {
    return m_Weapon.m_nItem == 0 ? 0 : vecItem[m_Weapon.m_nItem].m_nAttribute;
}

int32_t BattleUnit::GaugeGain(int32_t otherSpeed) const {
    const int32_t ownRate = SysData.m_anSpeedRate[m_bFirst ? 0 : 1];
    const int32_t otherRate = SysData.m_anSpeedRate[m_bFirst ? 1 : 0];
    // The sum times the rate is an integer product; the hundredth is taken
    // in double precision and truncated.
    auto scaled = [](int32_t speed, int32_t rate) {
        // With speed 23, a speed base of 10 and a rate of 150, the product is 4950 and the scaled
        // speed 49.
        const int64_t product = (static_cast<int64_t>(speed) + SysData.m_nSpeedBase) * rate;
        return TruncToInt(static_cast<double>(product) * 0.01);
    };
    const int32_t own = scaled(Current(STAT_SPEED), ownRate);
    const int32_t other = scaled(otherSpeed, otherRate);
    // A side whose scaled speed is not positive gains nothing against one whose speed is, and the
    // other takes the full 200; this also keeps the division below from giving a negative gain.
    if (own > 0 && other <= 0) return 200;
    if (own <= 0 && other > 0) return 0;
    const int64_t sum = static_cast<int64_t>(own) + other;
    if (sum == 0) return 100;
    // Divide first: 23 against 17 gives 114, not the 115 of exact arithmetic.
    return TruncToInt(static_cast<double>(own) / static_cast<double>(sum) * 200.0);
}

int32_t BattleUnit::PendingSlots() const {
    return static_cast<int32_t>(std::count_if(m_vecSlot.begin(), m_vecSlot.end(),
                                              [](const TimelineSlot& s) { return !s.m_bUsed; }));
}

void BattleUnit::WriteBack(StageLink* stage) {
    if (!m_lpUnit) return;
    Unit& u = *m_lpUnit;
    u.m_bFallen = m_nDead;
    u.m_Stat[STAT_HP].m_nValue = Current(STAT_HP);
    u.m_Stat[STAT_SP].m_nValue = Current(STAT_SP);
    if (!IsDead()) return;
    if (m_nSide == SIDE_PARTY && SysData.m_bAutoRevive == 0) {
        // The copy is taken after HP, SP and the fallen flag are written and before the class is
        // cleared, so the fallen list keeps the member's class and final state. A unit that is not
        // a FriendUnit fills only the Unit part of the record.
        FriendUnit fallen;
        if (const auto* member = dynamic_cast<const FriendUnit*>(&u))
            fallen = *member;
        else
            static_cast<Unit&>(fallen) = u;
        fallen.m_bLeader = 0;
        Play.AddFallenUnit(fallen);
        u.m_nClass = 0;
    }
    if (stage) stage->RemoveUnitFromMap(u);
}
