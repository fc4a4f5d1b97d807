/*
 * Checks the battle arithmetic from the bare formulas up to whole actions that change HP, SP,
 * guard, land and bag. A typical test edits records and stage units, calls Start to set up the
 * combatants, Choose to pick the action and Script to lay down raw random values, then runs
 * CalcPreview or CalcApply. In an ActionResult a positive amount is damage and a negative one a
 * heal. For the hit and critical rolls a raw value below 100 counts as one more, and the roll
 * succeeds when it is no greater than the chance.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/sound/sound_effects.h"
#include "platform/sjis.h"
#include "play/battle_rules.h"
#include "tests/battle/battle_fixture.h"

namespace battle_test {
namespace {

using CalcTest = BattleRulesTest;

struct BaseCase {
    int32_t a, d, power, hp;
    double attackRate, defenceRate;
    int32_t damage;
};

TEST_F(CalcTest, DamageBaseTruncatesTheDoubleSumAndNeverGoesBelowZeroBeforeTheHpValue) {
    // The second row works out as 50 - 20 + 5 = 35, less the HP value of 10 = 25. The HP value
    // comes off after the floor at 0, which is why the third row can end at -10.
    const BaseCase cases[] = {
        {10, 30, 0, 0, 1.0, 1.0, 0},  // a negative base counts as 0
        {50, 20, 5, 10, 1.0, 1.0, 25},
        {50, 20, 0, 40, 1.0, 1.0, -10},                      // the HP value may turn it into a heal
        {33, 10, 0, 0, 1.5, 0.5, 44},                        // 49.5 - 5 = 44.5, truncated
        {7, 3, 0, 0, 0.1, 0.1, 0},                           // 0.7 - 0.3 = 0.39999..., truncated
        {INT_MAX, -INT_MAX, 0, INT_MIN, 1.0, 1.0, INT_MAX},  // held within int32
    };
    for (const BaseCase& c : cases) {
        SysData.m_dAttackRate = c.attackRate;
        SysData.m_dDefenceRate = c.defenceRate;
        EXPECT_EQ(CalcDamageBase(c.a, c.d, c.power, c.hp), c.damage) << c.a << " " << c.d;
    }
}

// The result is positive for a heal, unlike the amounts in an ActionResult: 40 here becomes -40
// there, before the heal rate halves it.
TEST_F(CalcTest, HealBaseAddsTheHpValueAfterTheClamp) {
    EXPECT_EQ(CalcHealBase(30, 10, 0), 40);
    EXPECT_EQ(CalcHealBase(30, 5, 10), 45);
    EXPECT_EQ(CalcHealBase(-100, 0, 5), 5);
    SysData.m_dAttackRate = 1.5;
    EXPECT_EQ(CalcHealBase(31, 0, 0), 46);  // 46.5 truncated
    EXPECT_EQ(CalcHealBase(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
}

TEST_F(CalcTest, OnlyAMedicineOtherThanItemZeroIsUsable) {
    EXPECT_TRUE(CanUseItem(Held(kHerb, 1)));
    EXPECT_FALSE(CanUseItem(Held(kSword, 1)));
    EXPECT_FALSE(CanUseItem(Held(kMail, 1)));
    // With record 0 turned into a medicine, its kind can no longer be what refuses the empty slot.
    vecItem[0].m_nKind = ITEM_MEDICINE;
    EXPECT_FALSE(CanUseItem(ItemSlot{}));
}

struct AttackCase {
    int32_t weapon, skill, reaction;
    int32_t hit, critical;
};

// The hit chance is 90 + 5 x (skill - reaction), so 12 against 10 gives 100 and 0 against 30 gives
// -60. A critical rate above 0 gains or loses one for each point of advantage and stops at 0. Hit
// chances beyond 0 to 100 need no clamp, since a roll from 1 to 100 then always or never succeeds.
TEST_F(CalcTest, AttackPreviewChancesFollowTheSkillAdvantageWithoutAClamp) {
    const AttackCase cases[] = {
        {0, 10, 10, 90, 0},        // bare-handed: 90, no critical
        {0, 11, 10, 95, 0},        // 5 percent a point
        {0, 30, 10, 190, 0},       // no clamp above 100
        {0, 0, 30, -60, 0},        // nor below 0
        {0, 100, 0, 590, 0},       // a critical rate of 0 stays 0
        {kSword, 12, 10, 100, 7},  // the sword: hit 90, critical 5 + 1 a point
        {kSword, 5, 10, 65, 0},    // 5 - 5
    };
    for (const AttackCase& c : cases) {
        m_ally.m_Weapon = Held(c.weapon, c.weapon ? 1 : 0);
        m_ally.m_Stat[STAT_SKILL].m_nValue = c.skill;
        m_enemy.m_Stat[STAT_REACTION].m_nValue = c.reaction;
        Start();
        Choose(BATTLE_ATTACK);
        ActionResult r;
        m_battle.CalcPreview(r);
        EXPECT_EQ(r.m_nHit, c.hit) << c.weapon << " " << c.skill << " " << c.reaction;
        EXPECT_EQ(r.m_nCritical, c.critical) << c.weapon << " " << c.skill << " " << c.reaction;
        // Attack 50 less defence 20; the sword carries no attack value here, so the weapon does
        // not change the amount.
        EXPECT_EQ(r.m_nAmount, 30);
        // The pointers lead to the combatants inside m_battle, not to the stage units m_ally and
        // m_enemy.
        EXPECT_EQ(r.m_lpActor, &m_battle.m_Ally);
        EXPECT_EQ(r.m_lpTarget, &m_battle.m_Enemy);
    }
}

TEST_F(CalcTest, LimitsApplyGuardAttributeAndHealRateInTheirOrder) {
    Start();
    BattleUnit& ally = m_battle.m_Ally;
    EXPECT_EQ(LimitDamage(ally, 100, 0), 100);
    EXPECT_EQ(LimitDamage(ally, 100, 1), 150);  // the class takes 150 percent
    EXPECT_EQ(LimitDamage(ally, 100, 2), 0);    // and nothing of attribute 2
    EXPECT_EQ(LimitDamage(ally, 800, 1), 999);
    EXPECT_EQ(LimitDamage(ally, -50, 0), 0);
    ally.m_nGuard = 50;
    EXPECT_EQ(LimitDamage(ally, 40, 0), 0);   // the guard takes it all
    // Guard first gives (60 - 50) x 1.5 = 15; the attribute first would give 90 - 50 = 40.
    EXPECT_EQ(LimitDamage(ally, 60, 1), 15);  // guard first, then the attribute
    ally.m_nGuard = 0;
    EXPECT_EQ(LimitHeal(ally, -40, 0), -20);  // half of every heal
    EXPECT_EQ(LimitHeal(ally, -41, 0), -21);  // -20.5 away from zero
    EXPECT_EQ(LimitHeal(ally, -40, 1), -30);  // attribute before the rate
    // A positive amount is no heal, and LimitHeal turns it into 0 rather than letting it hurt.
    EXPECT_EQ(LimitHeal(ally, 10, 0), 0);
    EXPECT_EQ(LimitHeal(ally, -3000, 0), -999);
    // Stat changes drop the fraction on either side of zero, while heals round it away from zero,
    // so 7.5 becomes 7 here and not 8.
    EXPECT_EQ(LimitStatChange(ally, 5, 1), 7);  // 7.5 toward zero
    EXPECT_EQ(LimitStatChange(ally, -5, 1), -7);
    EXPECT_EQ(LimitStatChange(ally, 2000, 0), 999);
    // The rate is the stage unit's class's, not the combatant's copy.
    ally.m_nClass = kEnemyClass;
    EXPECT_EQ(AttributeRate(ally, 100, 1), 150);
    // One and a half times INT_MAX does not fit in int32, so the result is held at the limit.
    EXPECT_EQ(AttributeRate(ally, INT_MAX, 1), INT_MAX);
}

struct SkillCase {
    const char* what;
    int32_t effect, target, power, hpValue, hit;
    int32_t side;  // of the target; -1 none
    int32_t amount;
    bool hasAmount;
};

TEST_F(CalcTest, SkillPreviewByEffectKindAndTargetKind) {
    // The units' attack 50, defence 20, magic 30 and resistance 10 give the amounts: weapon 50 -
    // 20 + 5 = 35, magic 30 - 10 + 5 = 25, heal 30 + 10 = 40, halved to -20. With an HP value of
    // -100 the heal comes to -60 and turns into 60 damage, which is not halved. Guard and support
    // take their amount from the HP value alone.
    const SkillCase cases[] = {
        {"weapon at the enemy", SKILL_WEAPON_ATTACK, SKILL_TARGET_OTHER_SIDE, 5, 0, 100, 1, 35,
         true},
        {"weapon at oneself", SKILL_WEAPON_ATTACK, SKILL_TARGET_OWN_SIDE, 5, 0, 100, 0, 35, true},
        {"weapon with the weapon's hit", SKILL_WEAPON_ATTACK, SKILL_TARGET_OTHER_SIDE, 0, 0, 0, 1,
         30, true},
        {"magic at the enemy", SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5, 0, 100, 1, 25, true},
        {"heal", SKILL_HEAL, SKILL_TARGET_OWN_SIDE, 10, 0, 100, 0, -20, true},
        {"heal that hurts", SKILL_HEAL, SKILL_TARGET_OWN_SIDE, 10, -100, 100, 0, 60, true},
        {"guard with a heal", SKILL_GUARD, SKILL_TARGET_OWN_SIDE, 5, 10, 100, 0, -5, true},
        {"support with a loss", SKILL_SUPPORT, SKILL_TARGET_OWN_SIDE, 0, -30, 100, 0, 30, true},
        {"support without HP", SKILL_SUPPORT, SKILL_TARGET_OWN_SIDE, 0, 0, 100, 0, 0, true},
        {"time", SKILL_TIME, SKILL_TARGET_TIME_LINE, 1, 0, 100, -1, 0, false},
        {"time at oneself", SKILL_TIME, SKILL_TARGET_OWN_SIDE, 1, 0, 100, 0, 0, false},
        {"land", SKILL_LAND, SKILL_TARGET_LAND, 2, 0, 100, -1, 0, false},
        {"land at the enemy", SKILL_LAND, SKILL_TARGET_OTHER_SIDE, 2, 0, 100, 1, 0, false},
        {"weapon at the time line", SKILL_WEAPON_ATTACK, SKILL_TARGET_TIME_LINE, 5, 0, 100, -1, 0,
         false},
        {"heal at the land", SKILL_HEAL, SKILL_TARGET_LAND, 5, 0, 100, -1, 0, false},
        {"unknown kind", 7, SKILL_TARGET_OTHER_SIDE, 5, 0, 100, 1, 0, false},
    };
    for (const SkillCase& c : cases) {
        const int32_t id = AddSkill(c.effect, c.target, c.power, c.hpValue);
        // A skill hit of 0 makes the weapon's chance count, which is 90 for bare hands.
        Skill(id).m_nHit = c.hit;
        Start();
        Choose(BATTLE_SKILL, id);
        m_battle.m_Result.m_nAmount = 777;  // what an earlier preview left
        m_battle.CalcPreview(m_battle.m_Result);
        const ActionResult& r = m_battle.m_Result;
        // The time line and the land are not units, so a skill aimed at them must leave the target
        // null.
        BattleUnit* expected = c.side < 0 ? nullptr : m_battle.UnitOfSide(c.side);
        EXPECT_EQ(r.m_lpTarget, expected) << c.what;
        // Where the skill has no amount the preview must still write 0, or the 777 would show
        // through.
        EXPECT_EQ(r.m_nAmount, c.amount) << c.what;
        EXPECT_EQ(r.m_nHit, c.hit == 0 ? 90 : 100) << c.what;
        // Tells an amount of 0 from no amount: support without HP and time at oneself both preview
        // 0, but only the first has an amount.
        EXPECT_EQ(m_battle.PreviewHasAmount(), c.hasAmount) << c.what;
    }
}

TEST_F(CalcTest, WeaponSkillFallsBackToTheWeaponsAttributeAndMagicDoesNot) {
    // Both skills keep an attribute of 0, which lets the weapon's attribute 1 through for the
    // weapon skill.
    vecItem[kSword].m_nAttribute = 1;
    m_ally.m_Weapon = Held(kSword, 1);
    const int32_t slash = AddSkill(SKILL_WEAPON_ATTACK, SKILL_TARGET_OTHER_SIDE, 0);
    const int32_t spell = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 0);
    Start();
    Choose(BATTLE_SKILL, slash);
    m_battle.CalcPreview(m_battle.m_Result);
    EXPECT_EQ(m_battle.m_Result.m_nAttribute, 1);
    Choose(BATTLE_SKILL, spell);
    m_battle.CalcPreview(m_battle.m_Result);
    EXPECT_EQ(m_battle.m_Result.m_nAttribute, 0);
}

struct RollCase {
    const char* what;
    std::vector<int> raw;
    int32_t weapon;
    int32_t hp;  // the enemy's HP after
    int32_t popupKind, popupValue;
    uint64_t draws;
    bool critical;
};

TEST_F(CalcTest, AttackDrawsHitCriticalThenSpread) {
    // Raw 89 and 90 sit on either side of the hit chance of 90: roll 90 still hits and 91 misses.
    // Raw 4 and 5 do the same for the sword's critical chance of 5.
    const RollCase cases[] = {
        // 30 damage: hit roll 1 <= 90, critical roll, spread 90 + r % 21.
        {"low spread", {0, 0, 0}, 0, 73, POPUP_DAMAGE, 27, 3, false},
        {"middle spread", {0, 0, 10}, 0, 70, POPUP_DAMAGE, 30, 3, false},
        {"high spread", {89, 0, 20}, 0, 67, POPUP_DAMAGE, 33, 3, false},
        // A miss still draws the critical roll, and no spread.
        {"miss", {90, 0}, 0, 100, POPUP_MISS, 0, 2, false},
        // The sword's critical 5: roll 5 <= 5 doubles to 60.
        {"critical", {0, 4, 10}, kSword, 40, POPUP_DAMAGE, 60, 3, true},
        {"no critical", {0, 5, 10}, kSword, 70, POPUP_DAMAGE, 30, 3, false},
    };
    for (const RollCase& c : cases) {
        m_ally.m_Weapon = Held(c.weapon, c.weapon ? 1 : 0);
        // Setting up again brings the enemy back to 100 HP, from which the expected HP is counted.
        Start();
        Choose(BATTLE_ATTACK);
        // The sound list lasts for the whole test, so a critical in an earlier row would otherwise
        // still be in it.
        m_sounds.clear();
        Script(c.raw);
        m_battle.CalcApply();
        const BattleUnit& enemy = m_battle.m_Enemy;
        // The number of draws is part of the rules, as one more or less would shift the random
        // values that follow.
        EXPECT_EQ(Draws(), c.draws) << c.what;
        EXPECT_EQ(enemy.Current(STAT_HP), c.hp) << c.what;
        EXPECT_TRUE(enemy.m_Popup.m_bActive) << c.what;
        EXPECT_EQ(enemy.m_Popup.m_nKind, c.popupKind) << c.what;
        EXPECT_EQ(enemy.m_Popup.m_nValue, c.popupValue) << c.what;
        EXPECT_EQ(m_sounds, c.critical ? std::vector<int32_t>{SE_CRITICAL} : std::vector<int32_t>{})
            << c.what;
    }
}

TEST_F(CalcTest, SpreadRoundsHalvesAwayFromZeroAndAnEmptyRangeTakesItsMinimum) {
    Script({0});
    EXPECT_EQ(RandomSpread(25), 23);  // 22.5
    Script({1});
    EXPECT_EQ(RandomSpread(5), 5);  // 91 percent of 5 = 4.55
    EXPECT_EQ(Draws(), 1u);
    // Nothing is drawn for an empty range: 100 percent of 30 comes back and the count stays at 0.
    SysData.m_nSpreadMin = 100;
    SysData.m_nSpreadMax = 50;
    Script({7});
    EXPECT_EQ(RandomSpread(30), 30);
    EXPECT_EQ(Draws(), 0u);
    // This range holds 2^32 percentages, too many to count in 32 bits. An amount of 0 keeps the
    // answer at 0 whichever one is drawn.
    SysData.m_nSpreadMin = INT_MIN;
    SysData.m_nSpreadMax = INT_MAX;
    Script({0});
    EXPECT_EQ(RandomSpread(0), 0);  // a range wider than int32 draws without overflow
}

TEST_F(CalcTest, ACriticalOnTheLimitIsDoubledThenSpreadThenClamped) {
    m_ally.m_Stat[STAT_ATTACK].m_nValue = 999;
    m_enemy.m_Stat[STAT_DEFENCE].m_nValue = 0;
    m_ally.m_Weapon = Held(kSword, 1);
    Start();
    Choose(BATTLE_ATTACK);
    m_battle.CalcPreview(m_battle.m_Result);
    EXPECT_EQ(m_battle.m_Result.m_nAmount, 999);
    Script({0, 0, 0});  // hit, critical, 90 percent of 1998
    m_battle.CalcApply();
    const BattleUnit& enemy = m_battle.m_Enemy;
    // 1998 spreads to 1798 and is then cut to 999. Clamping before the spread would show 899
    // instead.
    EXPECT_EQ(enemy.m_Popup.m_nValue, 999);  // more than the HP left
    EXPECT_EQ(enemy.Current(STAT_HP), 0);
    EXPECT_EQ(enemy.m_nDead, DIED_NOW);
}

TEST_F(CalcTest, AGuardTakesDamageOffThePreviewAndTheDamagePopupShowsZero) {
    Start(true);  // the enemy attacks the party member
    m_battle.m_Ally.m_nGuard = 50;
    Choose(BATTLE_ATTACK, 0, false);
    Script({0, 99, 10});
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Result.m_nAmount, 0);
    // A hit that the guard of 50 swallows whole is still a hit, so the popup is damage of 0 and
    // not a miss.
    EXPECT_EQ(m_battle.m_Ally.m_Popup.m_nKind, POPUP_DAMAGE);
    EXPECT_EQ(m_battle.m_Ally.m_Popup.m_nValue, 0);
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 100);
}

TEST_F(CalcTest, AHealStopsAtTheMaximumButItsPopupShowsTheWholeHeal) {
    m_ally.m_Stat[STAT_HP].m_nValue = 90;
    // Magic 30 + power 10 = 40, halved to a heal of 20, which is ten more than the HP has room
    // for.
    const int32_t heal = AddSkill(SKILL_HEAL, SKILL_TARGET_OWN_SIDE, 10);
    Start();
    Choose(BATTLE_SKILL, heal);
    Script({0, 99});
    m_battle.CalcApply();
    const BattleUnit& ally = m_battle.m_Ally;
    EXPECT_EQ(ally.Current(STAT_HP), 100);
    EXPECT_EQ(ally.m_Popup.m_nKind, POPUP_HEAL);
    EXPECT_EQ(ally.m_Popup.m_nValue, 20);
    EXPECT_EQ(Draws(), 2u);  // a heal has no spread
    // A critical heal doubles (here to -40) without the critical sound.
    m_battle.m_Ally.m_Stat[STAT_HP].m_nValue = 10;
    vecSkill[heal].m_nCritical = 100;
    Script({0, 0});
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 50);
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(CalcTest, GuardAndSupportLossesNeverKill) {
    for (int32_t effect : {SKILL_SUPPORT, SKILL_GUARD}) {
        m_ally.m_Stat[STAT_HP].m_nValue = 10;
        // The loss asked for is 50 from 10 HP; the floor of 1 leaves 9 to lose. Power 7 becomes
        // the guard of a guard skill and leaves the guard at 0 for support.
        const int32_t id = AddSkill(effect, SKILL_TARGET_OWN_SIDE, 7, -50);
        Start();
        Choose(BATTLE_SKILL, id);
        Script({0, 99});
        m_battle.CalcApply();
        const BattleUnit& ally = m_battle.m_Ally;
        EXPECT_EQ(ally.Current(STAT_HP), 1) << effect;
        EXPECT_EQ(ally.m_nDead, ALIVE) << effect;
        EXPECT_EQ(ally.m_Popup.m_nKind, POPUP_DAMAGE) << effect;
        EXPECT_EQ(ally.m_Popup.m_nValue, 9) << effect;  // what was really lost
        EXPECT_EQ(ally.m_nGuard, effect == SKILL_GUARD ? 7 : 0) << effect;
    }
    // A critical guard doubles the guard, not the amount.
    const int32_t guard = AddSkill(SKILL_GUARD, SKILL_TARGET_OWN_SIDE, 7, 10);
    Start();
    Choose(BATTLE_SKILL, guard);
    m_battle.m_Ally.m_Stat[STAT_HP].m_nValue = 50;
    vecSkill[guard].m_nCritical = 100;
    Script({0, 0});
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Ally.m_nGuard, 14);
    // The HP value of 10 is halved to a heal of 5 and stays there; doubled by the critical it
    // would end at 60.
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 55);
}

struct CostCase {
    const char* what;
    int32_t noCostOnMiss;
    int32_t effect, target, power;
    std::vector<int> raw;
    int32_t sp;
};

TEST_F(CalcTest, SkillCostIsPaidUnlessTheSkillFailedAndTheGameSparesIt) {
    // A missed roll, an unknown kind or a target the effect cannot reach counts as failure and
    // costs nothing when the flag is 1. A land skill whose roll succeeds is paid for even when its
    // power of 0 names no land: 20 - 5 = 15.
    const CostCase cases[] = {
        {"hit", 1, SKILL_WEAPON_ATTACK, SKILL_TARGET_OTHER_SIDE, 0, {0, 99, 0}, 15},
        {"miss spared", 1, SKILL_WEAPON_ATTACK, SKILL_TARGET_OTHER_SIDE, 0, {99, 99}, 20},
        {"miss paid", 0, SKILL_WEAPON_ATTACK, SKILL_TARGET_OTHER_SIDE, 0, {99, 99}, 15},
        {"land outside the table", 1, SKILL_LAND, SKILL_TARGET_LAND, 0, {0}, 15},
        {"missed land", 1, SKILL_LAND, SKILL_TARGET_LAND, 2, {99}, 20},
        {"unknown kind spared", 1, 9, SKILL_TARGET_OTHER_SIDE, 0, {}, 20},
        {"unknown kind paid", 0, 9, SKILL_TARGET_OTHER_SIDE, 0, {}, 15},
        {"unit effect at the time line", 1, SKILL_HEAL, SKILL_TARGET_TIME_LINE, 0, {}, 20},
    };
    for (const CostCase& c : cases) {
        SysData.m_bNoCostOnMiss = c.noCostOnMiss;
        const int32_t id = AddSkill(c.effect, c.target, c.power);
        vecSkill[id].m_nCost = 5;
        vecSkill[id].m_nHit = 50;
        Start();
        Choose(BATTLE_SKILL, id);
        Script(c.raw);
        m_battle.CalcApply();
        EXPECT_EQ(m_battle.m_Ally.Current(STAT_SP), c.sp) << c.what;
        // The hit takes three draws, a missed attack two, a land skill one and the last three rows
        // none.
        EXPECT_EQ(Draws(), c.raw.size()) << c.what;
        if (c.raw.empty()) {
            EXPECT_FALSE(m_battle.m_Ally.m_Popup.m_bActive) << c.what;
            EXPECT_FALSE(m_battle.m_Enemy.m_Popup.m_bActive) << c.what;
        }
    }
}

TEST_F(CalcTest, StatChangesReportTheChangeAskedFor) {
    const int32_t id = AddSkill(SKILL_SUPPORT, SKILL_TARGET_OWN_SIDE, 0);
    vecSkill[id].m_nValue[STAT_ATTACK] = 5;
    vecSkill[id].m_nValue[STAT_SPEED] = -3;
    vecSkill[id].m_nValue[STAT_SP] = 50;
    // 997 + 5 would be 1002, so the stat stops at 999 while its message still tells of 5.
    m_ally.m_Stat[STAT_ATTACK].m_nValue = 997;
    Start();
    Choose(BATTLE_SKILL, id);
    Script({0, 99});
    m_battle.CalcApply();
    const BattleUnit& ally = m_battle.m_Ally;
    EXPECT_EQ(ally.Current(STAT_ATTACK), 999);
    EXPECT_EQ(ally.Current(STAT_SPEED), 7);
    EXPECT_EQ(ally.Current(STAT_SP), 20);  // SP stops at its maximum
    // Messages come in stat order, SP before attack before speed, not in the order the values were
    // set above; unchanged stats get none.
    ASSERT_EQ(m_battle.m_vecMessage.size(), 3u);
    EXPECT_EQ(m_battle.m_vecMessage[0], sjis::SJ("Ally の SP + 50"));
    EXPECT_EQ(m_battle.m_vecMessage[1], sjis::SJ("Ally の こうげき + 5"));
    EXPECT_EQ(m_battle.m_vecMessage[2], sjis::SJ("Ally の はやさ - 3"));
    EXPECT_FALSE(ally.m_Popup.m_bActive);  // no HP change, no popup
}

TEST_F(CalcTest, AMedicineHealsItsUserAndLeavesTheBagOnlyWhenItWorked) {
    Play.m_vecItemBag[kHerb] = Held(kHerb, 2);
    vecItem[kHerb].m_nValue[STAT_DEFENCE] = 2;
    Start();
    Choose(BATTLE_ITEM, kHerb);
    Script({0, 99});
    m_battle.CalcApply();
    const BattleUnit& ally = m_battle.m_Ally;
    // At full HP the heal still shows and the herb is used up.
    EXPECT_EQ(ally.Current(STAT_HP), 100);
    EXPECT_EQ(ally.m_Popup.m_nKind, POPUP_HEAL);
    EXPECT_EQ(ally.m_Popup.m_nValue, 20);
    EXPECT_EQ(ally.Current(STAT_DEFENCE), 22);
    EXPECT_EQ(Play.GetItemCount(kHerb), 1);
    vecItem[kHerb].m_nHit = 50;
    // Clearing the popup makes sure that the miss below comes from this use and not from the heal
    // before it.
    m_battle.m_Ally.m_Popup = DamagePopup{};
    Script({50, 0});  // 51 > 50: a miss on the user
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Ally.m_Popup.m_nKind, POPUP_MISS);
    EXPECT_TRUE(m_battle.m_Ally.m_Popup.m_bActive);
    EXPECT_EQ(Play.GetItemCount(kHerb), 1);
    // An item that is no medicine does nothing at all.
    Choose(BATTLE_ITEM, kSword);
    m_battle.m_Ally.m_Popup = DamagePopup{};
    Script({0, 0});
    m_battle.CalcApply();
    // The kind is checked before a roll is made, so a refused item leaves the random values where
    // they were.
    EXPECT_EQ(Draws(), 0u);
    EXPECT_FALSE(m_battle.m_Ally.m_Popup.m_bActive);
}

TEST_F(CalcTest, APercentMedicineHealsAShareOfTheMaximum) {
    vecItem[kHerb].m_bPercent = 1;
    vecItem[kHerb].m_nValue[STAT_HP] = 25;
    vecItem[kHerb].m_nValue[STAT_ATTACK] = 15;  // 7.5 of 50, away from zero
    Play.m_vecItemBag[kHerb] = Held(kHerb, 1);
    // HP is low so that a share of the current 10 cannot pass for a share of the maximum 100.
    m_ally.m_Stat[STAT_HP].m_nValue = 10;
    Start();
    Choose(BATTLE_ITEM, kHerb);
    m_battle.CalcPreview(m_battle.m_Result);
    EXPECT_EQ(m_battle.m_Result.m_nAmount, -13);  // 25 of 100 is 25, half of it -12.5
    EXPECT_EQ(m_battle.m_Result.m_lpTarget, &m_battle.m_Ally);
    Script({0, 99});
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 23);
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_ATTACK), 58);
    EXPECT_EQ(Play.GetItemCount(kHerb), 0);
}

TEST_F(CalcTest, ALandSkillChangesTheLandTheModifiersAndTheLength) {
    LandData swamp;
    swamp.m_nIndex = 2;
    swamp.m_bPercent = 1;
    swamp.m_nModifier[STAT_SPEED] = -50;
    swamp.m_nEffect = LAND_EFFECT_BATTLE_LENGTH;
    swamp.m_nEffectValue = 50;
    vecLand.push_back(swamp);
    // A land skill's power is the land's number plus one, which puts 0 outside the table; power 3
    // leads to the swamp at index 2.
    const int32_t toHill = AddSkill(SKILL_LAND, SKILL_TARGET_LAND, kHill + 1);
    const int32_t toSwamp = AddSkill(SKILL_LAND, SKILL_TARGET_LAND, 3);
    const int32_t toPlain = AddSkill(SKILL_LAND, SKILL_TARGET_LAND, kPlain + 1);
    Start();
    Choose(BATTLE_SKILL, toHill);
    Script({0});
    m_battle.CalcApply();
    EXPECT_EQ(Draws(), 1u);  // no critical roll
    EXPECT_EQ(m_battle.m_nLand, kHill);
    EXPECT_TRUE(m_battle.m_bLandChanged);
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_ATTACK), 60);
    EXPECT_EQ(m_battle.m_Enemy.Current(STAT_ATTACK), 60);
    EXPECT_EQ(m_battle.m_nLength, 27);
    Choose(BATTLE_SKILL, toSwamp);
    Script({0});
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_ATTACK), 50);  // the hill's 10 taken away
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_SPEED), 5);
    EXPECT_EQ(m_battle.m_nLength, 14);  // 13.5 away from zero
    // The old land's effects must go before the new ones count, or they would pile up: speed runs
    // 10, 5, 10 and the length 27, 14, 27.
    Choose(BATTLE_SKILL, toPlain);
    Script({0});
    m_battle.CalcApply();
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_SPEED), 10);
    EXPECT_EQ(m_battle.m_nLength, 27);
}

TEST_F(CalcTest, SetUpAppliesTheBattleLandToCurrentValuesOnly) {
    m_battle.Setup(m_ally, m_enemy, kHill, true);
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_ATTACK), 60);
    EXPECT_EQ(m_battle.m_Ally.Base(STAT_ATTACK), 50);
    EXPECT_EQ(m_ally.m_Stat[STAT_ATTACK].m_nValue, 50);  // the stage unit is untouched
}

TEST_F(CalcTest, SkillUseNeedsASkillTheQuickFlagWhereAskedAndTheSp) {
    const int32_t fire = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    // The cost equals the whole SP of 20, which is still enough; 21 is refused further down.
    vecSkill[fire].m_nCost = 20;
    Start();
    const BattleUnit& ally = m_battle.m_Ally;
    // The last argument asks for quick skills: when it is true, the record's m_bQuick must be set
    // as well.
    EXPECT_TRUE(m_battle.CanUseSkill(ally, SkillIn(fire), false));
    EXPECT_FALSE(m_battle.CanUseSkill(ally, SkillIn(fire), true));
    vecSkill[fire].m_bQuick = 1;
    EXPECT_TRUE(m_battle.CanUseSkill(ally, SkillIn(fire), true));
    vecSkill[fire].m_nCost = 21;
    EXPECT_FALSE(m_battle.CanUseSkill(ally, SkillIn(fire), false));
    EXPECT_FALSE(m_battle.CanUseSkill(ally, SkillSlot{}, false));
}

}  // namespace
}  // namespace battle_test
