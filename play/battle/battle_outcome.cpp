// The end of a battle: the result messages, regeneration, EX and level-ups.
#include <algorithm>

#include "data/globals.h"
#include "engine/util/format.h"
#include "engine/util/game_math.h"
#include "platform/sjis.h"
#include "play/battle/battle.h"

namespace {

// What a level-up report compares.
struct Growth {
    int32_t level = 0;
    int32_t base[STAT_COUNT] = {};
    int32_t skills = 0;
};

// A copy of the figures taken before and after LevelUp, so that the report can subtract one from
// the other.
Growth GrowthOf(const Unit& u) {
    Growth g;
    g.level = u.m_nLevel;
    for (int32_t i = 0; i < STAT_COUNT; ++i) g.base[i] = u.m_Stat[i].m_nBase;
    g.skills = u.CountSkills();
    return g;
}

// The report of a rise by at least one level, built by appending.
std::string LevelUpText(const std::string& name, const Growth& before, const Growth& after) {
    std::string text;
    std::string part;
    Format(part, sjis::SJ("%sのLVが%dあがった！\n").c_str(), name.c_str(),
           after.level - before.level);
    text += part;
    int32_t d[STAT_COUNT];
    for (int32_t i = 0; i < STAT_COUNT; ++i) d[i] = after.base[i] - before.base[i];
    // The labels are tied to the order of the stats: d[0] must be HP, d[1] SP and so on through
    // nine values.
    Format(
        part,
        sjis::SJ("HP   + %d  SP   + %d\nこうげき + %d  まもり  + %d\nまりょく + %d  ていこう + %d\n"
                 "わざ   + %d  はんのう + %d\nはやさ  + %d\n")
            .c_str(),
        d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8]);
    text += part;
    if (after.skills > before.skills) text += sjis::SJ("あらたにスキルをおぼえた！");
    return text;
}

// With percent set, value is a share of the maximum: 5 of 200 gives 10. Otherwise it is the amount
// itself, and a negative one drains.
int32_t Regained(int32_t maximum, int32_t value, int32_t percent) {
    return percent ? PercentOf(maximum, value) : value;
}

}  // namespace

// Adds up what weapon, armour and land give or take and applies the sum in one go, so a drain and
// a gain offset each other before the limits apply.
void Battle::Regenerate(BattleUnit& unit) {
    const LandData& land = vecLand[m_nLand];
    for (int32_t stat : {STAT_HP, STAT_SP}) {
        const int32_t maximum = unit.Base(stat);
        int64_t total = 0;
        for (const ItemSlot* slot : {&unit.m_Weapon, &unit.m_Armour}) {
            // An empty slot reads item record 0.
            const ItemData& item = vecItem[slot->m_nItem];
            total += Regained(maximum, item.m_nValue[stat], item.m_bPercent);
        }
        total += Regained(maximum, land.m_nModifier[stat], land.m_bPercent);
        // A drain never takes the last HP.
        const int64_t lowest = stat == STAT_HP ? 1 : 0;
        int32_t& value = unit.m_Stat[stat].m_nValue;
        // With 3 HP and a total of -10 the result is 1; with 95 of 100 and +20 it is 100. Raising
        // the upper limit to at least the lower keeps the clamp valid for a maximum of 0.
        value = static_cast<int32_t>(
            std::clamp<int64_t>(value + total, lowest, std::max<int64_t>(maximum, lowest)));
    }
}

// Does more than write messages: it regenerates the survivors, adds EX and levels up the ally's
// unit, so it must run once per battle.
void Battle::ReportResult(CheckedVector<std::string>& list, bool replay) {
    const bool allyDead = m_Ally.IsDead();
    const bool enemyDead = m_Enemy.IsDead();
    // If both have died, only the ally's death is reported.
    if (allyDead)
        AppendFormatLine(list, sjis::SJ("%sはしんだ…").c_str(), m_Ally.m_strName.c_str());
    else if (enemyDead)
        AppendFormatLine(list, sjis::SJ("%sをたおした！").c_str(), m_Enemy.m_strName.c_str());
    if (!allyDead) Regenerate(m_Ally);
    if (!enemyDead) Regenerate(m_Enemy);
    if (allyDead || !m_Ally.m_lpUnit) return;

    Unit& u = *m_Ally.m_lpUnit;
    const int32_t enemyLevel = m_Enemy.m_lpUnit ? m_Enemy.m_lpUnit->m_nLevel : 0;
    const int32_t gain = u.CalcExpGain(enemyLevel, enemyDead ? 1 : 0);
    int32_t ex = PercentOf(gain, replay ? Stage.m_nExRateRepeat : Stage.m_nExRate);
    // A unit at its top level gains nothing, but the message below still appears with 0.
    if (ex < 0 || u.m_nLevel >= u.m_nMaxLevel) ex = 0;
    // Added in 64 bits and held at INT32_MAX, so a large total does not wrap to a negative one.
    u.m_nExp =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(u.m_nExp) + ex, INT32_MAX));
    AppendFormatLine(list, sjis::SJ("EXを%dかくとく！").c_str(), ex);

    const Growth before = GrowthOf(u);
    u.LevelUp();
    const Growth after = GrowthOf(u);
    const int32_t levels = after.level - before.level;
    // The gain may not have been enough for a level; the rest applies only after a rise.
    if (levels <= 0) return;
    list.push_back(LevelUpText(m_Ally.m_strName, before, after));
    // Each level gained adds one, within 1 to 1000: 998 and 5 levels give 1000.
    Play.m_nScout = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(Play.m_nScout) + levels, 1, 1000));
    // The combatant keeps its own maxima; what it stands at follows the
    // unit's growth.
    const int64_t hpGrowth = static_cast<int64_t>(after.base[STAT_HP]) - before.base[STAT_HP];
    const int64_t spGrowth = static_cast<int64_t>(after.base[STAT_SP]) - before.base[STAT_SP];
    int32_t& hp = m_Ally.m_Stat[STAT_HP].m_nValue;
    int32_t& sp = m_Ally.m_Stat[STAT_SP].m_nValue;
    // Damage taken stays: 40 HP with a base growing from 100 to 108 becomes 48, never below 1 or
    // above the new base.
    hp = static_cast<int32_t>(
        std::clamp<int64_t>(hp + hpGrowth, 1, std::max(after.base[STAT_HP], 1)));
    sp = static_cast<int32_t>(
        std::clamp<int64_t>(sp + spGrowth, 0, std::max(after.base[STAT_SP], 0)));
}
