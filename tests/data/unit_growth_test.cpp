#include <gtest/gtest.h>

#include "data/globals.h"
#include "platform/random.h"
#include "tests/support/game_tables.h"

namespace {

// Classes are set per test through SetClass; none of the units here take a
// random name, so no file is read.
class UnitGrowth : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR});
        game_tables::SetClasses({10, 10});
        game_tables::SetSkillCount(4);
        platform::GameRandom().Seed(1);
    }

    // Class 1: every stat from start to target over maxLevel levels.
    static void SetClass(int32_t start, int32_t target, int32_t maxLevel) {
        ClassData& cls = vecClass[1];
        cls.m_nMaxLevel = maxLevel;
        for (int i = 0; i < 9; ++i) {
            cls.m_nBaseStat[i] = start;
            cls.m_nMaxStat[i] = target;
        }
    }

    // A fixed-growth party member of class 1 with no random parts.
    static FriendUnit Fixed(int32_t level) {
        FriendUnit u;
        u.m_nClass = 1;
        u.m_nLevel = level;
        u.m_bRandomName = 0;
        u.m_bRandomGrowth = 0;
        u.m_bRandomSkills = 0;
        return u;
    }

    static FriendUnit Generated(int32_t level) {
        FriendUnit u = Fixed(level);
        u.Generate();
        return u;
    }
};

TEST_F(UnitGrowth, FixedGrowthEndsOnItsTargets) {
    SetClass(10, 50, 5);
    const int32_t expected[] = {10, 20, 30, 40, 50};
    for (int32_t level = 1; level <= 5; ++level) {
        FriendUnit u = Generated(level);
        EXPECT_EQ(u.m_nLevel, level);
        EXPECT_EQ(u.m_nExp, 0);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(u.m_Stat[i].m_nBase, expected[level - 1]) << level << " " << i;
        EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, expected[level - 1]);
        EXPECT_EQ(u.m_vecGrowth[3], (CheckedVector<int32_t>{0, 1000, 1000, 1000, 1000}));
    }
    EXPECT_EQ(platform::GameRandom().Draws(), 0u);

    // The same through EX, one level at a time.
    FriendUnit u = Generated(1);
    for (int32_t level = 2; level <= 5; ++level) {
        u.m_nExp += 100;
        u.LevelUp();
        EXPECT_EQ(u.m_nLevel, level);
        EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nBase, expected[level - 1]);
    }
}

TEST_F(UnitGrowth, HundredthsCarryFromLevelToLevel) {
    // D = 100 over 3 levels: 33 a level; from a carry of 50 the sums are 83,
    // 116, and the highest level takes the target.
    SetClass(10, 11, 4);
    FriendUnit u = Generated(1);
    EXPECT_EQ(u.m_vecGrowth[0], (CheckedVector<int32_t>{0, 33, 33, 33}));
    u.m_nExp = 100;
    u.LevelUp();
    EXPECT_EQ(u.m_Stat[0].m_nBase, 10);
    EXPECT_EQ(u.m_nGrowthCarry[0], 83);
    u.m_nExp = 100;
    u.LevelUp();
    EXPECT_EQ(u.m_Stat[0].m_nBase, 11);
    EXPECT_EQ(u.m_nGrowthCarry[0], 16);
    u.m_nExp = 100;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 4);
    EXPECT_EQ(u.m_Stat[0].m_nBase, 11);
    EXPECT_EQ(u.m_nExp, 0);
}

TEST_F(UnitGrowth, GrowthPerLevelIsRoundedInDouble) {
    struct {
        int32_t start, target, maxLevel, perLevel;
    } const cases[] = {
        {10, 12, 4, 67},     // 200 / 3 = 66.67: not the integer division's 66
        {50, 10, 5, -999},   // -4000 / 4 + 0.5 = -999.5, toward zero
        {10, 11, 4, 33},     {10, 10, 6, 0}, {0, 999, 2, 99900},
        {10, 13, 3, 150},
        {10, 50, 1, 0},      // a highest level of 1 has no growth
    };
    for (const auto& c : cases) {
        SetClass(c.start, c.target, c.maxLevel);
        FriendUnit u = Fixed(1);
        u.CreateFromClass(0, 0);
        ASSERT_EQ(u.m_vecGrowth[5].size(), static_cast<size_t>(c.maxLevel));
        EXPECT_EQ(u.m_vecGrowth[5][0], 0);
        for (int32_t level = 1; level < c.maxLevel; ++level)
            EXPECT_EQ(u.m_vecGrowth[5][level], c.perLevel) << c.start << "->" << c.target << " over " << c.maxLevel;
    }
}

TEST_F(UnitGrowth, OneLevelUpPerStat) {
    struct {
        int32_t carry, growth, base, wantBase, wantCarry;
    } const cases[] = {
        {50, -150, 10, 8, 100},  // an exact negative multiple of 100 keeps a carry of 100
        {50, -51, 10, 9, 99},    {0, -1, 10, 9, 99},      {50, 50, 10, 11, 0},   {99, 0, 10, 10, 99},
        {0, 250, 10, 12, 50},    {50, -500, 3, 0, 50},     // clamped at 0
        {0, 50000, 998, 999, 0},                            // and at 999
        {100, 0, 10, 11, 0},
    };
    SetClass(10, 10, 3);
    for (const auto& c : cases) {
        FriendUnit u = Generated(1);
        u.m_nGrowthCarry[STAT_MAGIC] = c.carry;
        u.m_vecGrowth[STAT_MAGIC][1] = c.growth;
        u.m_Stat[STAT_MAGIC].m_nBase = c.base;
        u.m_nExp = 100;
        u.LevelUp();
        EXPECT_EQ(u.m_nLevel, 2);
        EXPECT_EQ(u.m_Stat[STAT_MAGIC].m_nBase, c.wantBase) << c.carry << " + " << c.growth;
        EXPECT_EQ(u.m_nGrowthCarry[STAT_MAGIC], c.wantCarry) << c.carry << " + " << c.growth;
        EXPECT_EQ(u.m_Stat[STAT_MAGIC].m_nValue, c.wantBase);
    }
}

TEST_F(UnitGrowth, LevelUpTurnsExIntoLevels) {
    SetClass(10, 28, 10);  // 2 points a level
    FriendUnit u = Generated(1);
    u.m_vecLearnable.resize(2);
    u.m_vecLearnable[0].m_nSkill = 2;
    u.m_vecLearnable[0].m_nLevel = 3;
    u.m_vecLearnable[1].m_nSkill = 3;
    u.m_vecLearnable[1].m_nLevel = 4;
    u.m_nExp = 250;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 3);
    EXPECT_EQ(u.m_nExp, 50);
    EXPECT_EQ(u.m_Stat[STAT_DEFENCE].m_nBase, 14);
    EXPECT_EQ(u.FindSkillSlot(2), 0);
    EXPECT_EQ(u.CountSkills(), 1);  // the skill of level 3, not yet that of 4
    ASSERT_EQ(u.m_vecLearnable.size(), 1u);

    // Below 100 EX nothing grows, but the values are recomputed: HP is full.
    u.m_Stat[STAT_HP].m_nValue = 1;
    u.m_nExp = 99;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 3);
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 14);

    // A big gain stops at the highest level with EX 0.
    u.m_nExp = 5000;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 10);
    EXPECT_EQ(u.m_nExp, 0);
    EXPECT_EQ(u.m_Stat[STAT_DEFENCE].m_nBase, 28);
    EXPECT_EQ(u.CountSkills(), 2);
}

TEST_F(UnitGrowth, AtTheHighestLevelLevelUpOnlyResetsEx) {
    SetClass(10, 28, 10);
    FriendUnit u = Generated(10);
    u.m_Stat[STAT_HP].m_nValue = 3;  // damage from a battle
    u.m_Stat[STAT_ATTACK].m_nBase = 40;
    u.m_nExp = 250;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 10);
    EXPECT_EQ(u.m_nExp, 0);
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 3);         // not recomputed
    EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 28);    // still the old value in effect
    u.m_nLevel = 12;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 10);
}

TEST_F(UnitGrowth, RandomGrowthKeepsItsBasesAtTheHighestLevel) {
    SetClass(10, 20, 3);  // 500 a level
    FriendUnit u = Fixed(1);
    u.m_bRandomGrowth = 1;
    u.Generate();
    for (int i = 0; i < 9; ++i) {
        u.m_vecGrowth[i] = {0, 0, 0};
        u.m_nGrowthCarry[i] = 0;
    }
    u.m_nExp = 200;
    u.LevelUp();
    EXPECT_EQ(u.m_nLevel, 3);
    EXPECT_EQ(u.m_Stat[STAT_SKILL].m_nBase, 10);  // not the target 20
}

TEST_F(UnitGrowth, ResetToLevelRebuildsFromLevelOne) {
    SetClass(10, 28, 10);
    FriendUnit u = Generated(6);
    EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nBase, 20);
    u.m_Stat[STAT_SPEED].m_nBase = 900;
    u.ResetToLevel(4);
    EXPECT_EQ(u.m_nLevel, 4);
    EXPECT_EQ(u.m_nExp, 0);
    EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nBase, 16);
    u.ResetToLevel(40);
    EXPECT_EQ(u.m_nLevel, 10);
    EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nBase, 28);
    // Levels below 1 give level 1 with EX 0, not EX -100.
    for (int32_t level : {0, -3}) {
        u.ResetToLevel(level);
        EXPECT_EQ(u.m_nLevel, 1);
        EXPECT_EQ(u.m_nExp, 0);
        EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nBase, 10);
    }
}

TEST_F(UnitGrowth, HighestLevelOne) {
    SetClass(10, 50, 1);
    FriendUnit u = Fixed(7);
    u.m_bRandomGrowth = 1;
    SysData.m_nBonusMin = 5;
    SysData.m_nBonusMax = 5;
    u.Generate();
    EXPECT_EQ(u.m_nLevel, 1);
    EXPECT_EQ(u.m_nExp, 0);
    EXPECT_EQ(u.m_vecGrowth[0], CheckedVector<int32_t>{0});
    // Carries, the bonus amount and the 27 stat draws; no per-level draw.
    EXPECT_EQ(platform::GameRandom().Draws(), 9u + 1u + 27u + 9u);
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nBase, 10);
}

TEST_F(UnitGrowth, OwnValuesWinOverTheClass) {
    SetClass(10, 28, 10);
    FriendUnit u = Fixed(5);
    u.m_nOwnBaseStat[STAT_SKILL] = 20;  // and no own highest-level value
    u.m_nOwnBaseStat[STAT_MAGIC] = 5;
    u.m_nOwnMaxStat[STAT_MAGIC] = 95;
    u.m_nOwnMaxStat[STAT_SPEED] = 500;  // without an own level-1 value: ignored
    u.Generate();
    EXPECT_EQ(u.m_bGrows[STAT_SKILL], 0);
    EXPECT_EQ(u.m_nTargetStat[STAT_SKILL], 20);
    EXPECT_EQ(u.m_Stat[STAT_SKILL].m_nBase, 20);
    EXPECT_EQ(u.m_Stat[STAT_MAGIC].m_nBase, 45);
    EXPECT_EQ(u.m_nTargetStat[STAT_SPEED], 28);
    u.ResetToLevel(10);
    EXPECT_EQ(u.m_Stat[STAT_SKILL].m_nBase, 20);
    EXPECT_EQ(u.m_Stat[STAT_MAGIC].m_nBase, 95);

    // A stat without a highest-level value of the class does not grow.
    vecClass[1].m_nMaxStat[STAT_SPEED] = 0;
    FriendUnit v = Generated(10);
    EXPECT_EQ(v.m_bGrows[STAT_SPEED], 0);
    EXPECT_EQ(v.m_Stat[STAT_SPEED].m_nBase, 10);
    EXPECT_EQ(v.m_bGrows[STAT_HP], 1);
}

TEST_F(UnitGrowth, ScaleStats) {
    SetClass(10, 10, 10);
    FriendUnit u = Generated(1);
    u.m_nOwnBaseStat[STAT_SKILL] = 7;
    const int32_t bases[9] = {100, 15, 30, 3, 998, 10, 10, 10, 10};
    const int32_t percent[9] = {150, 50, 101, -50, 200, 0, 300, 5, 15};
    for (int i = 0; i < 9; ++i) u.m_Stat[i].m_nBase = bases[i];
    u.m_Stat[STAT_HP].m_nValue = 1;
    u.ScaleStats(percent);
    // near(15 x 0.5) = 8, near(30.3) = 30, near(-1.5) -> 0 by the clamp,
    // 1996 -> 999, near(0.5) = 1, near(1.5) = 2; the own stat stays.
    const int32_t want[9] = {150, 8, 30, 0, 999, 0, 10, 1, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(u.m_Stat[i].m_nBase, want[i]) << i;
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 150);
}

}  // namespace
