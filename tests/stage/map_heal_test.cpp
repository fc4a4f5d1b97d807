// Heals on the map: the tests of who may be healed, what a heal costs and
// what it does, with the random rolls scripted.
#include "play/stage/map_heal.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "platform/random.h"
#include "tests/support/game_tables.h"

namespace {

// Checks healing on the map at three depths: ApplyHeal with its numbers passed in directly, the
// yes-or-no tests for user and target, and UseHealSkill and UseHealItem, which also charge SP or
// take an item from the bag. The fixture refills the global class, skill, item and bag tables
// before each test, so a test may change them freely. Tests that heal script the random draws
// first: the first draw decides the hit, and after a hit a second one decides the doubling. Within
// a test the state carries over from one check to the next, so the order of the checks matters.
constexpr int32_t kHeal = 1, kFire = 2;
// These index vecItem. Index 0 gets no name because a bag slot whose item is 0 counts as free.
constexpr int32_t kHerb = 1, kPotion = 2, kSword = 3;

// Roll values that PercentChance(n) passes for n >= p and fails below: the
// draw d passes when d % 100 + 1 <= n.
int Roll(int p) { return p - 1; }

class MapHeal : public ::testing::Test {
protected:
    void SetUp() override {
        game_tables::SetClasses({1, 99});
        // Indexed by attribute: 0 leaves a heal as it is, 1 raises it by half, 2 cancels it. Both
        // units get class 1 below, so ApplyHeal finds these rates through the target.
        vecClass[1].m_vecAttributeRate = {100, 150, 0};
        game_tables::SetSkillCount(3);
        SkillData& heal = vecSkill[kHeal];
        heal.m_nEffectKind = SKILL_HEAL;
        heal.m_nTargetKind = SKILL_TARGET_OWN_SIDE;
        heal.m_nCost = 4;
        heal.m_nPower = 10;
        heal.m_nHit = 80;
        // With no SP value the skill can only restore HP, so a target at full HP gains nothing
        // from it. SkillTests raises this value later to open the SP case.
        heal.m_nValue[STAT_SP] = 0;
        vecSkill[kFire].m_nEffectKind = SKILL_MAGIC_ATTACK;
        game_tables::SetItems({ITEM_MEDICINE, ITEM_MEDICINE, ITEM_MEDICINE, ITEM_WEAPON});
        vecItem[kHerb].m_nValue[STAT_HP] = 30;
        vecItem[kHerb].m_nHit = 100;
        vecItem[kPotion].m_nValue[STAT_HP] = 25;  // percent of the maximum
        vecItem[kPotion].m_nValue[STAT_SP] = 50;
        vecItem[kPotion].m_bPercent = 1;
        vecItem[kPotion].m_nHit = 100;
        for (ItemData& item : vecItem) item.m_nStackMax = 99;
        // Slot 0 stays empty for the refusal checks. In slots 1 to 3 the slot number equals the
        // item number, but the heal functions are given the slot.
        Play.m_vecItemBag.assign(4, ItemSlot{});
        Play.m_vecItemBag[1] = {};
        Play.m_vecItemBag[1].m_nItem = kHerb;
        Play.m_vecItemBag[1].m_nCount = 2;
        Play.m_vecItemBag[2].m_nItem = kPotion;
        Play.m_vecItemBag[2].m_nCount = 1;
        Play.m_vecItemBag[3].m_nItem = kSword;
        Play.m_vecItemBag[3].m_nCount = 1;
        SysData.m_dAttackRate = 1.0;
        m_groupOn.assign(101, 0);
        m_groupOn[0] = 1;
        // Both start at HP 20 of 50 and SP 10 of 10, so at first the target has only HP to gain,
        // and the user can pay the cost of 4 twice but not three times.
        for (Unit* u : {&m_user, &m_target}) {
            u->m_nClass = 1;
            u->m_nSide = SIDE_PARTY;
            u->m_bOnMap = 1;
            u->m_Stat[STAT_HP].m_nBase = 50;
            u->m_Stat[STAT_HP].m_nValue = 20;
            u->m_Stat[STAT_SP].m_nBase = 10;
            u->m_Stat[STAT_SP].m_nValue = 10;
        }
        m_user.m_vecSkill.assign(2, SkillSlot{});
        m_user.m_vecSkill[1].m_nSkill = kHeal;
        m_user.m_Stat[STAT_MAGIC].m_nValue = 6;
    }
    // Seeding takes the shared generator off the script, so that leftover scripted rolls do not
    // reach a test that runs later.
    void TearDown() override { platform::GameRandom().Seed(1); }

    CheckedVector<int32_t> m_groupOn;
    FriendUnit m_user, m_target;
};

TEST_F(MapHeal, ApplyHealRollsAttributesAndLimits) {
    // The rolls list is also the expected number of draws. A result of 1 means the hit roll
    // passed, even if the heal then changed nothing.
    struct Case {
        const char* name;
        int32_t hp, sp, hit, doubling, attribute;
        std::vector<int> rolls;
        int result;
        int32_t hpAfter, spAfter;  // from HP 20 / 50, SP 4 / 10
    };
    // For the truncated case, 150 percent of 11 is 16.5, cut to 16, so HP goes from 20 to 36; 150
    // percent of 3 is 4.5, cut to 4, so SP goes from 4 to 8. In the doubling case HP gains 2x10
    // but SP only 3. A negative heal leaves at least 1 HP, while SP may drop to 0.
    const Case cases[] = {
        {"a miss changes nothing", 10, 3, 50, 0, 0, {Roll(51)}, 0, 20, 4},
        {"a hit", 10, 3, 50, 0, 0, {Roll(50), Roll(100)}, 1, 30, 7},
        {"the attribute's percentage, truncated", 11, 3, 100, 0, 1, {0, Roll(100)}, 1, 36, 8},
        {"an attribute of 0 percent", 11, 3, 100, 0, 2, {0, Roll(100)}, 1, 20, 4},
        {"the double roll doubles HP only", 10, 3, 100, 30, 0, {0, Roll(30)}, 1, 40, 7},
        {"HP stops at the maximum", 90, 0, 100, 0, 0, {0, Roll(100)}, 1, 50, 4},
        {"a negative heal never kills", -40, -9, 100, 0, 0, {0, Roll(100)}, 1, 1, 0},
        {"SP stops at its maximum", 0, 30, 100, 0, 0, {0, Roll(100)}, 1, 20, 10},
    };
    for (const Case& c : cases) {
        // The target is shared by all cases, so both values go back to the start that the expected
        // results count from.
        m_target.m_Stat[STAT_HP].m_nValue = 20;
        m_target.m_Stat[STAT_SP].m_nValue = 4;
        platform::GameRandom().Script(c.rolls);
        EXPECT_EQ(ApplyHeal(m_target, c.hp, c.sp, c.hit, c.doubling, c.attribute), c.result) << c.name;
        EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, c.hpAfter) << c.name;
        EXPECT_EQ(m_target.m_Stat[STAT_SP].m_nValue, c.spAfter) << c.name;
        // Catches a change in the number of draws, which would shift the later rolls of the game:
        // a miss must stop after one draw, and a hit takes the doubling draw even when the chance
        // is 0.
        EXPECT_EQ(platform::GameRandom().Draws(), c.rolls.size()) << c.name;
    }
}

TEST_F(MapHeal, SkillTests) {
    EXPECT_TRUE(CanUseHealSkill(m_user, 1));
    EXPECT_FALSE(CanUseHealSkill(m_user, 0));  // an empty slot
    m_user.m_Stat[STAT_SP].m_nValue = 3;
    EXPECT_FALSE(CanUseHealSkill(m_user, 1));  // costs 4
    // The slot now holds another skill while its number stays 1, which shows that the argument is
    // a slot and not a skill number. SP goes back to 10 so that the cost cannot be the reason for
    // the refusal.
    m_user.m_vecSkill[1].m_nSkill = kFire;
    m_user.m_Stat[STAT_SP].m_nValue = 10;
    EXPECT_FALSE(CanUseHealSkill(m_user, 1));  // not a recovery

    m_user.m_vecSkill[1].m_nSkill = kHeal;
    EXPECT_TRUE(IsHealSkillTarget(&m_target, m_user, 1, m_groupOn));
    m_target.m_Stat[STAT_HP].m_nValue = 50;
    EXPECT_FALSE(IsHealSkillTarget(&m_target, m_user, 1, m_groupOn));  // full HP, no SP value
    vecSkill[kHeal].m_nValue[STAT_SP] = 2;
    // HP is still full from the check before; the single missing SP point alone makes the target
    // valid.
    m_target.m_Stat[STAT_SP].m_nValue = 9;
    EXPECT_TRUE(IsHealSkillTarget(&m_target, m_user, 1, m_groupOn));  // SP to gain
    m_target.m_nSide = SIDE_ENEMY;
    EXPECT_FALSE(IsHealSkillTarget(&m_target, m_user, 1, m_groupOn));  // the other side
    m_target.m_nSide = SIDE_PARTY;
    m_target.m_bFallen = 1;
    EXPECT_FALSE(IsHealSkillTarget(&m_target, m_user, 1, m_groupOn));  // not present
    EXPECT_FALSE(IsHealSkillTarget(nullptr, m_user, 1, m_groupOn));
}

TEST_F(MapHeal, ASkillHealPaysItsSPHitOrMiss) {
    // Heal 6 magic + 10 power = 16.
    platform::GameRandom().Script({Roll(80), Roll(100)});
    EXPECT_EQ(UseHealSkill(&m_target, m_user, 1, m_groupOn), 1);
    EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, 36);
    EXPECT_EQ(m_user.m_Stat[STAT_SP].m_nValue, 6);
    platform::GameRandom().Script({Roll(81)});
    // A miss still returns 1, because the result says that the skill was used and not that it
    // healed. SP falls from 6 to 2 while HP stays at 36.
    EXPECT_EQ(UseHealSkill(&m_target, m_user, 1, m_groupOn), 1);
    EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, 36);
    EXPECT_EQ(m_user.m_Stat[STAT_SP].m_nValue, 2);
    // Now the user cannot pay: refused, nothing drawn.
    platform::GameRandom().Script({});
    EXPECT_EQ(UseHealSkill(&m_target, m_user, 1, m_groupOn), 0);
    EXPECT_EQ(platform::GameRandom().Draws(), 0u);
}

TEST_F(MapHeal, ASkillWithoutHitRateUsesTheWeapons) {
    // A hit rate of 0 on the skill means none of its own. The rolls 91 and 90 sit on either side
    // of the bare-handed rate, so together they pin it to exactly 90.
    vecSkill[kHeal].m_nHit = 0;
    platform::GameRandom().Script({Roll(91)});  // bare-handed: 90
    UseHealSkill(&m_target, m_user, 1, m_groupOn);
    EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, 20);
    platform::GameRandom().Script({Roll(90), Roll(100)});
    UseHealSkill(&m_target, m_user, 1, m_groupOn);
    EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, 36);
}

TEST_F(MapHeal, ItemsTakeOneFromTheBag) {
    EXPECT_TRUE(IsHealItemTarget(&m_target, m_user, 1, m_groupOn));
    platform::GameRandom().Script({0, Roll(100)});
    // The herb's 30 takes HP from 20 to exactly 50. Roll(100) fails any doubling chance below 100.
    EXPECT_EQ(UseHealItem(&m_target, m_user, 1, m_groupOn), 1);
    EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, 50);
    EXPECT_EQ(Play.m_vecItemBag[1].m_nCount, 1);
    // Percent values of the target's maxima, to the nearest: 25% of 50 is
    // 12.5, 13; 50% of SP 10 is 5.
    m_target.m_Stat[STAT_HP].m_nValue = 20;
    m_target.m_Stat[STAT_SP].m_nValue = 2;
    platform::GameRandom().Script({0, Roll(100)});
    EXPECT_EQ(UseHealItem(&m_target, m_user, 2, m_groupOn), 1);
    EXPECT_EQ(m_target.m_Stat[STAT_HP].m_nValue, 33);
    EXPECT_EQ(m_target.m_Stat[STAT_SP].m_nValue, 7);
    EXPECT_EQ(Play.m_vecItemBag[2].m_nItem, 0);  // the last one: the slot is free
    // A weapon is not used; neither is an empty slot.
    EXPECT_EQ(UseHealItem(&m_target, m_user, 3, m_groupOn), 0);
    EXPECT_EQ(UseHealItem(&m_target, m_user, 0, m_groupOn), 0);
    // A refused use must leave the bag as it was.
    EXPECT_EQ(Play.m_vecItemBag[3].m_nCount, 1);
}

TEST_F(MapHeal, ItemTargetsAreOnTheUsersSideWithSomethingToGain) {
    m_target.m_Stat[STAT_HP].m_nValue = 50;
    EXPECT_FALSE(IsHealItemTarget(&m_target, m_user, 1, m_groupOn));  // herb: HP only
    // HP stays full, so only the potion's SP part can make the target valid.
    m_target.m_Stat[STAT_SP].m_nValue = 3;
    EXPECT_TRUE(IsHealItemTarget(&m_target, m_user, 2, m_groupOn));  // potion: SP too
    m_target.m_nSide = SIDE_ENEMY;
    EXPECT_FALSE(IsHealItemTarget(&m_target, m_user, 2, m_groupOn));
}

}  // namespace
