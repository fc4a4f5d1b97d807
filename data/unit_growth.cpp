// How a unit is built from its class and how it grows: growth in hundredths
// of a point per level, carried from one level to the next, with random
// carries and bonus points for random growth and skills learnt at random
// levels from the class's category points.
//
// The random draws happen in the order of the steps below, and their number
// is part of the behaviour (the same seed must give the same party). A range
// of width 0 or below would divide by zero: it draws nothing and gives its
// minimum. A range of width 1 still draws.
#include "data/globals.h"
#include "data/unit.h"
#include "engine/util/game_math.h"
#include "platform/random.h"

namespace {

constexpr int32_t kStatMax = 999;
// One 27th of the bonus goes to a stat each time the stat is drawn.
constexpr double kBonusShare = 0.037037037037037035;

// lo + rand() % (hi - lo + 1).
int32_t DrawInRange(int32_t lo, int32_t hi) {
    int32_t width = wrap::Add(wrap::Sub(hi, lo), 1);
    if (width <= 0) return lo;
    return wrap::Add(lo, platform::Rand() % width);
}

// The random amount b plus the scout points' share, capped at the maximum
// when the system data says so.
int32_t RandomPoints(int32_t lo, int32_t hi, double perScout, int32_t bCap, int32_t nScout) {
    int32_t b = DrawInRange(lo, hi);
    int32_t points = TruncToInt(static_cast<double>(b) + static_cast<double>(nScout) * perScout);
    if (bCap && points > hi) points = hi;
    return points;
}

}  // namespace

void Unit::Generate() {
    int32_t level = m_nLevel;
    if (m_bRandomName) SetRandomName();
    CreateFromClass(m_bRandomGrowth, m_nSide == SIDE_PARTY ? Play.m_nScout : 0);
    m_nLevel = level;
    ResetToLevel(level);
}

void Unit::InitGrowthFractions() {
    bool random = m_nSide == SIDE_PARTY && m_bRandomGrowth;
    for (int32_t& carry : m_nGrowthCarry) carry = random ? platform::Rand() % 91 : 50;
}

void Unit::CreateFromClass(int32_t bRandomGrowth, int32_t nScout) {
    if (!SysData.m_bScout) nScout = 0;
    m_nLevel = 1;
    const ClassData& cls = vecClass[m_nClass];
    for (int i = 0; i < STAT_COUNT; ++i) {
        // The unit's own values win over the class's, each on its own.
        if (m_nOwnBaseStat[i] != 0) {
            m_nStartStat[i] = m_nOwnBaseStat[i];
            m_bGrows[i] = m_nOwnMaxStat[i] != 0;
            m_nTargetStat[i] = m_bGrows[i] ? m_nOwnMaxStat[i] : m_nStartStat[i];
        } else {
            m_nStartStat[i] = cls.m_nBaseStat[i];
            m_bGrows[i] = cls.m_nMaxStat[i] != 0;
            m_nTargetStat[i] = m_bGrows[i] ? cls.m_nMaxStat[i] : cls.m_nBaseStat[i];
        }
        m_Stat[i].m_nBase = m_nStartStat[i];
    }
    int32_t maxLevel = cls.m_nMaxLevel;
    if (maxLevel < 1) maxLevel = 1;
    if (maxLevel > UNIT_LEVEL_LIMIT) maxLevel = UNIT_LEVEL_LIMIT;
    m_nMaxLevel = maxLevel;
    for (auto& growth : m_vecGrowth) growth.resize(static_cast<size_t>(maxLevel), 0);

    InitGrowthFractions();

    for (int i = 0; i < STAT_COUNT; ++i) {
        // In double: a difference of 200 over 3 levels grows 67 a level, not 66.
        int32_t diff = wrap::Mul(wrap::Sub(m_nTargetStat[i], m_nStartStat[i]), 100);
        int32_t perLevel =
            maxLevel == 1 ? 0 : TruncToInt(static_cast<double>(diff) / static_cast<double>(maxLevel - 1) + 0.5);
        for (int32_t level = 1; level < maxLevel; ++level) m_vecGrowth[i][level] = perLevel;
    }

    if (bRandomGrowth) {
        int32_t points = RandomPoints(SysData.m_nBonusMin, SysData.m_nBonusMax, SysData.m_dBonusPerScout,
                                      SysData.m_bBonusCap, nScout);
        int32_t counters[STAT_COUNT] = {};
        // The 27 stat draws happen even when no stat grows or there are no points.
        for (int n = 0; n < 27; ++n) {
            int i = platform::Rand() % STAT_COUNT;
            if (m_bGrows[i])
                counters[i] = wrap::Add(
                    counters[i],
                    TruncToInt(static_cast<double>(wrap::Mul(points, 100)) * SysData.m_adBonusWeight[i] * kBonusShare));
        }
        if (maxLevel > 1)
            for (int i = 0; i < STAT_COUNT; ++i)
                for (int32_t n = 0; n < counters[i]; ++n) {
                    int32_t level = platform::Rand() % (maxLevel - 1) + 1;
                    m_vecGrowth[i][level] = wrap::Add(m_vecGrowth[i][level], 1);
                }
    }

    m_vecSkillPoints = cls.m_vecSkillPoints;
    if (m_bRandomSkills) {
        if (m_nSide == SIDE_PARTY) {
            int32_t points = RandomPoints(SysData.m_nSkillPointMin, SysData.m_nSkillPointMax,
                                          SysData.m_dSkillPointPerScout, SysData.m_bSkillPointCap, nScout);
            int32_t categories = SysData.m_vecSkillCategory.Size();
            // With no categories there is nothing to give the points to.
            if (categories > 0)
                for (int32_t n = 0; n < points; ++n) {
                    int32_t c = platform::Rand() % categories;
                    m_vecSkillPoints[c] = wrap::Add(m_vecSkillPoints[c], 1);
                }
        }
        for (int32_t s = 1; s < vecSkill.Size(); ++s) {
            const SkillData& skill = vecSkill[s];
            // A System.dat with no skill categories leaves the class without
            // points: no category, no points, no draw.
            int32_t p = m_vecSkillPoints.InRange(skill.m_nCategory) ? m_vecSkillPoints[skill.m_nCategory] : 0;
            if (p == 0) continue;
            if (!PercentChance(wrap::Add(wrap::Mul(p, skill.m_nLearnRatePerPoint), skill.m_nLearnRate))) continue;
            int32_t level = DrawInRange(skill.m_nLearnLevelMin, skill.m_nLearnLevelMax);
            level = TruncToInt(static_cast<double>(level) - static_cast<double>(p) * skill.m_dLearnLevelCut);
            if (level < 2) level = 2;
            LearnableSkill learnable;
            learnable.m_nSkill = s;
            learnable.m_nLevel = level;
            m_vecLearnable.push_back(learnable);
        }
    }

    m_vecSkill.assign(vecSkill.size(), SkillSlot{});
    LearnSkillsUpTo(1);
    Recompute();
}

void Unit::ResetToLevel(int32_t nLevel) {
    // Levels below 1 are taken as 1: a level of 0 would leave EX at -100, and
    // the first level-up would then cost 200.
    int32_t level = nLevel > m_nMaxLevel ? m_nMaxLevel : nLevel;
    if (level < 1) level = 1;
    InitGrowthFractions();
    for (int i = 0; i < STAT_COUNT; ++i) m_Stat[i].m_nBase = m_nStartStat[i];
    m_nLevel = 1;
    m_nExp = wrap::Sub(wrap::Mul(level, 100), 100);
    LevelUp();
}

void Unit::GrowOneLevel() {
    for (int i = 0; i < STAT_COUNT; ++i) {
        int32_t sum = wrap::Add(m_nGrowthCarry[i], m_vecGrowth[i][m_nLevel]);
        int32_t& base = m_Stat[i].m_nBase;
        if (sum >= 0) {
            base = Clamp(wrap::Add(base, sum / 100), 0, kStatMax);
            m_nGrowthCarry[i] = sum % 100;
        } else {
            // One point more comes off and the carry stays positive, so that
            // base x 100 + carry stays exact: -100 takes 2 points and leaves 100.
            base = Clamp(wrap::Add(base, sum / 100 - 1), 0, kStatMax);
            m_nGrowthCarry[i] = sum % 100 + 100;
        }
    }
    m_nLevel += 1;
    m_nExp = wrap::Sub(m_nExp, 100);
    LearnSkillsUpTo(m_nLevel);
}

void Unit::LevelUp() {
    if (m_nLevel >= m_nMaxLevel) {
        m_nLevel = m_nMaxLevel;
        m_nExp = 0;
        return;
    }
    if (m_nExp < 100) {
        Recompute();
        return;
    }
    for (;;) {
        GrowOneLevel();
        if (m_nLevel >= m_nMaxLevel) break;
        if (m_nExp < 100) {
            Recompute();
            return;
        }
    }
    m_nExp = 0;
    m_nLevel = m_nMaxLevel;
    // A fixed-growth unit ends exactly on its targets.
    if (!m_bRandomGrowth)
        for (int i = 0; i < STAT_COUNT; ++i) m_Stat[i].m_nBase = Clamp(m_nTargetStat[i], 0, kStatMax);
    Recompute();
}

void Unit::ScaleStats(const int32_t anPercent[STAT_COUNT]) {
    for (int i = 0; i < STAT_COUNT; ++i) {
        // A stat with its own level-1 value is the unit's own and stays.
        if (m_nOwnBaseStat[i] != 0) continue;
        int32_t& base = m_Stat[i].m_nBase;
        base = Clamp(RoundHalfAway(static_cast<double>(wrap::Mul(base, anPercent[i])) * 0.01), 0, kStatMax);
    }
    Recompute();
}
