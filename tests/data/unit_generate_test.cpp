#include <gtest/gtest.h>

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<int> Repeat(int value, int n) { return std::vector<int>(static_cast<size_t>(n), value); }

// Class 1: highest level 4, every stat from 10 to 40 but はやさ, which does
// not grow; skill points {1, 0} for two categories. Skills 1 and 3 are of
// category 0, 2 and 4 of category 1. Scout points 4 count a quarter each
// for the bonus.
class UnitGenerate : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON});
        vecItem[1].m_nValue[STAT_ATTACK] = 5;
        game_tables::SetClasses({10, 4});
        ClassData& cls = vecClass[1];
        for (int i = 0; i < 9; ++i) {
            cls.m_nBaseStat[i] = 10;
            cls.m_nMaxStat[i] = 40;
        }
        cls.m_nMaxStat[STAT_SPEED] = 0;
        cls.m_vecSkillPoints = {1, 0};

        SysData.m_bScout = 1;
        SysData.m_nBonusMin = 0;
        SysData.m_nBonusMax = 0;
        SysData.m_dBonusPerScout = 0.25;
        SysData.m_bBonusCap = 0;
        for (double& w : SysData.m_adBonusWeight) w = 1.0;
        SysData.m_nSkillPointMin = 1;
        SysData.m_nSkillPointMax = 2;
        SysData.m_dSkillPointPerScout = 0;
        SysData.m_bSkillPointCap = 0;

        game_tables::SetSkillCount(5);
        SetLearning(1, 0, 10, 20, 3, 6, 0.5);
        SetLearning(2, 1, 10, 20, 3, 6, 0.5);
        SetLearning(3, 0, 10, 20, 2, 2, 0.5);
        SetLearning(4, 1, 10, 20, 4, 3, 0.5);  // a range of width 0

        Play.m_nScout = 4;
        game.Write("data/RandomName.txt", std::string_view("Alpha\r\nBravo\r\nCharlie\r\n"));
        platform::GameFolder().ForgetAll();
    }

    static void SetLearning(int s, int32_t category, int32_t rate, int32_t perPoint, int32_t lo, int32_t hi,
                            double cut) {
        SkillData& skill = vecSkill[s];
        skill.m_nCategory = category;
        skill.m_nLearnRate = rate;
        skill.m_nLearnRatePerPoint = perPoint;
        skill.m_nLearnLevelMin = lo;
        skill.m_nLearnLevelMax = hi;
        skill.m_dLearnLevelCut = cut;
    }

    static FriendUnit Member(int32_t level) {
        FriendUnit u;  // random name, growth and skills
        u.m_nClass = 1;
        u.m_nLevel = level;
        u.m_strName = "before";
        u.m_Weapon.m_nItem = 1;
        u.m_Weapon.m_nCount = 1;
        return u;
    }

    TempGameFolder game;
};

TEST_F(UnitGenerate, EveryDrawInItsOrder) {
    std::vector<int> script = Concat({
        {4},                    // the name: 4 % 3 = 1
        {0, 1, 2, 3, 4, 5, 6, 7, 8},  // the first carries, overwritten later
        {12345},                // the bonus amount: r % 1 still draws; b = 0, P = trunc(0 + 4 x 0.25) = 1
        {0, 1},                 // the first two of the 27 stat draws pick HP and SP...
        Repeat(8, 25),          // ...the rest はやさ, which does not grow
        {0, 1, 1},              // HP's 3 hundredths (trunc(100 / 27)) on levels 1, 2, 2
        {2, 2, 0},              // SP's on levels 3, 3, 1
        {1},                    // skill points: b = 1 + 1 % 2 = 2
        {1, 1},                 // both to category 1: points {1, 2}
        {29, 7},                // skill 1: p 1, chance 30: 30 <= 30; level 3 + 7 % 4 = 6, trunc(6 - 0.5) = 5
        {50},                   // skill 2: p 2, chance 50: 51 fails, no level drawn
        {0, 12345},             // skill 3: chance holds; r % 1; trunc(2 - 0.5) = 1, at least 2
        {0},                    // skill 4: chance holds; width 0: no draw, 4 - 2 x 0.5 = 3
        {10, 20, 30, 40, 50, 60, 70, 80, 90},  // the carries of ResetToLevel
    });
    ASSERT_EQ(script.size(), 62u);
    platform::GameRandom().Script(script);
    FriendUnit u = Member(3);
    u.Generate();
    EXPECT_EQ(platform::GameRandom().Draws(), 62u);

    EXPECT_EQ(u.m_strName, "Bravo");
    EXPECT_EQ(u.m_nLevel, 3);
    EXPECT_EQ(u.m_nMaxLevel, 4);
    EXPECT_EQ(u.m_nExp, 0);
    EXPECT_EQ(u.m_vecGrowth[STAT_HP], (CheckedVector<int32_t>{0, 1001, 1002, 1000}));
    EXPECT_EQ(u.m_vecGrowth[STAT_SP], (CheckedVector<int32_t>{0, 1001, 1000, 1002}));
    EXPECT_EQ(u.m_vecGrowth[STAT_ATTACK], (CheckedVector<int32_t>{0, 1000, 1000, 1000}));
    EXPECT_EQ(u.m_vecGrowth[STAT_SPEED], (CheckedVector<int32_t>{0, 0, 0, 0}));
    // Level 1 -> 2 -> 3 from the second carries.
    const int32_t carries[9] = {13, 21, 30, 40, 50, 60, 70, 80, 90};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(u.m_nGrowthCarry[i], carries[i]) << i;
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nBase, 30);
    EXPECT_EQ(u.m_Stat[STAT_SP].m_nBase, 30);
    EXPECT_EQ(u.m_Stat[STAT_REACTION].m_nBase, 30);
    EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nBase, 10);
    EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 35);  // the weapon stays on
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 30);

    EXPECT_EQ(u.m_vecSkillPoints, (CheckedVector<int32_t>{1, 2}));
    // Skill 3 at level 2 and skill 4 at level 3 are learnt on the way; skill 1 waits for level 5.
    ASSERT_EQ(u.m_vecSkill.size(), 5u);
    EXPECT_EQ(u.m_vecSkill[0].m_nSkill, 3);
    EXPECT_EQ(u.m_vecSkill[1].m_nSkill, 4);
    EXPECT_EQ(u.CountSkills(), 2);
    ASSERT_EQ(u.m_vecLearnable.size(), 1u);
    EXPECT_EQ(u.m_vecLearnable[0].m_nSkill, 1);
    EXPECT_EQ(u.m_vecLearnable[0].m_nLevel, 5);
}

TEST_F(UnitGenerate, WithoutRandomPartsNothingIsDrawn) {
    FriendUnit u = Member(3);
    u.m_bRandomName = 0;
    u.m_bRandomGrowth = 0;
    u.m_bRandomSkills = 0;
    platform::GameRandom().Seed(99);
    u.Generate();
    EXPECT_EQ(platform::GameRandom().Draws(), 0u);
    EXPECT_EQ(u.m_strName, "before");
    EXPECT_EQ(u.m_Stat[STAT_DEFENCE].m_nBase, 30);
    EXPECT_EQ(u.m_vecSkillPoints, (CheckedVector<int32_t>{1, 0}));
    EXPECT_TRUE(u.m_vecLearnable.empty());
    EXPECT_EQ(u.CountSkills(), 0);
}

TEST_F(UnitGenerate, EnemySideDrawsNoCarriesAndNoSkillPoints) {
    EnemyUnit e;
    e.m_nClass = 1;
    e.m_nLevel = 2;
    e.m_bRandomGrowth = 1;
    e.m_bRandomSkills = 1;
    vecClass[1].m_vecSkillPoints = {0, 0};
    Play.m_nScout = 1000;  // not used for the enemy side
    SysData.m_nBonusMax = 2;
    for (int32_t& rate : SysData.m_anEnemyRate) rate = 100;  // the enemy set-up's scaling keeps the stats
    platform::GameRandom().Script(Concat({{2}, Repeat(8, 27)}));
    e.Generate();
    // The bonus amount and the 27 stat draws; no points went anywhere.
    EXPECT_EQ(platform::GameRandom().Draws(), 28u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(e.m_nGrowthCarry[i], 50) << i;  // 50 + 1000 or 50 + 0, no draw
    EXPECT_EQ(e.m_Stat[STAT_MAGIC].m_nBase, 20);
    EXPECT_EQ(e.m_vecSkillPoints, (CheckedVector<int32_t>{0, 0}));
}

TEST_F(UnitGenerate, ScoutPointsAndCaps) {
    // P bonus points give trunc(P x 100 / 27) hundredths for each of the 27
    // picks, and each hundredth is one draw of its level.
    struct {
        int32_t bScout, scout, bCap;
        uint64_t perPick;
    } const cases[] = {
        {1, 4, 0, 3},   // P = 0 + 4 x 0.25 = 1
        {0, 4, 0, 0},   // scout points unused: P = 0
        {1, 12, 0, 11},  // P = 3
        {1, 12, 1, 0},   // capped at the maximum 0
    };
    for (const auto& c : cases) {
        SysData.m_bScout = c.bScout;
        SysData.m_bBonusCap = c.bCap;
        Play.m_nScout = c.scout;
        FriendUnit u = Member(1);
        u.m_bRandomName = 0;
        u.m_bRandomSkills = 0;
        // Every stat draw picks HP.
        platform::GameRandom().Script(Concat({Repeat(0, 9), {0}, Repeat(0, 27)}));
        u.Generate();
        EXPECT_EQ(platform::GameRandom().Draws(), 9u + 1u + 27u + 27u * c.perPick + 9u) << c.scout << " " << c.bCap;
        int32_t extra = 0;
        for (int32_t g : u.m_vecGrowth[STAT_HP]) extra += g;
        EXPECT_EQ(extra, 3000 + static_cast<int32_t>(27 * c.perPick));
    }
}

TEST_F(UnitGenerate, RangesOfWidthZeroOrBelowDrawNothing) {
    struct {
        const char* what;
        int32_t bonusMin, bonusMax, pointMin, pointMax, categories;
        uint64_t draws;
    } const cases[] = {
        // carries 9, bonus, 27 stats, skill amount, Q category draws, chances of skills with points, carries 9
        {"widths of 1 draw", 3, 3, 2, 2, 2, 9 + 1 + 27 + 1 + 2 + 4 + 9},
        {"width 0", 3, 2, 2, 1, 2, 9 + 0 + 27 + 0 + 2 + 4 + 9},
        {"negative widths", 3, -5, 2, -1, 2, 9 + 0 + 27 + 0 + 2 + 4 + 9},
        {"no skill categories", 3, 3, 2, 2, 0, 9 + 1 + 27 + 1 + 0 + 0 + 9},
    };
    for (const auto& c : cases) {
        SysData.m_nBonusMin = c.bonusMin;
        SysData.m_nBonusMax = c.bonusMax;
        SysData.m_nSkillPointMin = c.pointMin;
        SysData.m_nSkillPointMax = c.pointMax;
        SysData.m_dBonusPerScout = 0;
        for (double& w : SysData.m_adBonusWeight) w = 0;  // no per-level draws
        SysData.m_vecSkillCategory.resize(static_cast<size_t>(c.categories));
        vecClass[1].m_vecSkillPoints = {1, 1};
        vecClass[1].Normalize();
        for (int s = 1; s < 5; ++s) {
            vecSkill[s].m_nLearnRate = -100;  // every chance fails: no level draws
            vecSkill[s].Validate();
        }
        FriendUnit u = Member(1);
        u.m_bRandomName = 0;
        platform::GameRandom().Seed(7);
        u.Generate();
        EXPECT_EQ(platform::GameRandom().Draws(), c.draws) << c.what;
        EXPECT_TRUE(u.m_vecLearnable.empty()) << c.what;
    }
}

TEST_F(UnitGenerate, LearnLevels) {
    // Every chance holds; the drawn level less the points' cut, at least 2.
    vecClass[1].m_vecSkillPoints = {3, 0};
    SetLearning(1, 0, 0, 0, 10, 12, 0.5);  // chance 0 always fails: 1 <= 0 is false
    SetLearning(3, 0, 100, 0, 10, 12, 0.5);
    FriendUnit u = Member(1);
    u.m_bRandomName = 0;
    u.m_bRandomGrowth = 0;
    u.m_nSide = SIDE_ENEMY;  // no skill points drawn
    platform::GameRandom().Script({0, 0, 2});
    u.Generate();
    EXPECT_EQ(platform::GameRandom().Draws(), 3u);
    ASSERT_EQ(u.m_vecLearnable.size(), 1u);
    EXPECT_EQ(u.m_vecLearnable[0].m_nSkill, 3);
    EXPECT_EQ(u.m_vecLearnable[0].m_nLevel, 10);  // trunc(12 - 3 x 0.5) = trunc(10.5)
}

}  // namespace
