/*
 * Checks how the enemy picks its action in ChooseEnemyAction(). StartWith() puts a list of entries
 * on the enemy and starts the battle, then Choose() scripts the raw random numbers and makes the
 * choice, whose result is read from m_battle. Entries that fail their conditions, cost or kind
 * drop out, the highest priority among the rest wins, and its weights share out the tickets of a
 * draw. With no entry left the enemy attacks with skill 0 and nothing is drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/variables.h"
#include "tests/battle/battle_fixture.h"

namespace battle_test {
namespace {

// Values set on m_enemy or m_ally belong before StartWith(), as the battle works on its own
// m_Enemy and m_Ally from then on; later changes go to those.
class AiTest : public BattleRulesTest {
protected:
    static ActionEntry Entry(int32_t kind, int32_t skill, int32_t priority, int32_t weight,
                             std::vector<ActionCondition> conditions = {}) {
        ActionEntry e;
        e.Reset();
        e.m_nKind = kind;
        e.m_nSkill = skill;
        e.m_nPriority = priority;
        e.m_nWeight = weight;
        e.m_vecCondition.assign(conditions.begin(), conditions.end());
        return e;
    }
    // Side 0 is the unit that chooses and 1 its opponent. With percent set, the value is compared
    // with a percentage instead of the number itself.
    static ActionCondition Condition(int32_t side, int32_t param, int32_t compare, int32_t value,
                                     int32_t percent = 0) {
        ActionCondition c;
        c.m_nSide = side;
        c.m_nParam = param;
        c.m_nCompare = compare;
        c.m_nValue = value;
        c.m_bPercent = percent;
        return c;
    }
    // The enemy's turn with these entries.
    void StartWith(std::vector<ActionEntry> entries) {
        m_enemy.m_vecAction.assign(entries.begin(), entries.end());
        Start(true);
        m_battle.m_bAllyActs = 0;
    }
    // Each raw number is taken modulo the total weight to give the ticket. Draws() counts from the
    // latest Choose().
    void Choose(std::vector<int> raw) {
        Script(std::move(raw));
        m_battle.ChooseEnemyAction(m_battle.m_Enemy, m_battle.m_Ally);
    }
    bool Holds(ActionCondition c) {
        CheckedVector<ActionCondition> list;
        list.push_back(c);
        return m_battle.TestAiConditions(m_battle.m_Enemy, list, m_battle.m_Ally);
    }
};

TEST_F(AiTest, TheDefaultEntryAlwaysAttacks) {
    StartWith({Entry(ACTION_ATTACK, 1, 1, 10)});
    // A leftover value that the choice has to overwrite, so the attack seen below must come from
    // this call.
    m_battle.m_nActionKind = BATTLE_ITEM;
    Choose({9});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);
    EXPECT_EQ(m_battle.m_nSkill, 1);  // the entry's skill field, unused by an attack
    EXPECT_EQ(Draws(), 1u);           // no quick entry: only the normal draw
}

struct TicketCase {
    int raw;
    int32_t skill;
};

TEST_F(AiTest, TicketsFollowTheWeightsWithinTheHighestPriority) {
    const int32_t a = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    const int32_t b = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 6);
    const int32_t c = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 7);
    // Weights 10 and 30 at priority 2, and a lower priority that never plays.
    const TicketCase cases[] = {{0, a}, {9, a}, {10, b}, {39, b}, {40, a}, {32759, b}, {32767, a}};
    // The total is 40, as skill c's 1000 at priority 1 is left out: tickets 0 to 9 are a's and 10
    // to 39 are b's. Raw 40 wraps to 0, 32759 to 39 and 32767 to 7.
    for (const TicketCase& t : cases) {
        StartWith({Entry(ACTION_SKILL, a, 2, 10), Entry(ACTION_SKILL, c, 1, 1000),
                   Entry(ACTION_SKILL, b, 2, 30)});
        Choose({t.raw});
        EXPECT_EQ(m_battle.m_nActionKind, BATTLE_SKILL) << t.raw;
        EXPECT_EQ(m_battle.m_nSkill, t.skill) << t.raw;
        EXPECT_EQ(Draws(), 1u);
    }
    // A single entry of a higher priority is always chosen.
    StartWith({Entry(ACTION_SKILL, a, 3, 10), Entry(ACTION_SKILL, b, 3, 30),
               Entry(ACTION_SKILL, c, 5, 1)});
    Choose({31});
    EXPECT_EQ(m_battle.m_nSkill, c);
}

TEST_F(AiTest, NegativePrioritiesNeverPlayAndPriorityZeroOnlyWithoutPositiveOnes) {
    const int32_t s = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    StartWith({Entry(ACTION_SKILL, s, -1, 10), Entry(ACTION_SKILL, s, -5, 10)});
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);
    EXPECT_EQ(m_battle.m_nSkill, 0);
    EXPECT_EQ(Draws(), 0u);
    StartWith({Entry(ACTION_SKILL, s, -1, 10), Entry(ACTION_SKILL, s, 0, 10)});
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_SKILL);
}

TEST_F(AiTest, WeightsBelowOneTakeNoTickets) {
    const int32_t a = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    const int32_t b = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 6);
    // The total stays 10: neither -5 nor 0 changes it, so the first, a middle and the last ticket
    // are all b's.
    for (int raw : {0, 5, 9}) {
        StartWith({Entry(ACTION_SKILL, a, 1, -5), Entry(ACTION_SKILL, a, 1, 0),
                   Entry(ACTION_SKILL, b, 1, 10)});
        Choose({raw});
        EXPECT_EQ(m_battle.m_nSkill, b) << raw;
    }
    StartWith({Entry(ACTION_SKILL, a, 1, 0)});
    Choose({0});
    // A total of 0 has to be caught before the draw, since a remainder by 0 is undefined.
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(AiTest, TheDrawKeepsTheFifteenBitRangeOfLargeTotals) {
    const int32_t a = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    const int32_t b = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 6);
    const int32_t c = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 7);
    // The weights add up to 2147543647, more than a signed 32-bit integer holds, so the total must
    // not be kept in one. Raw numbers end at 32767, which lies in b's tickets from 30000 up; 29999
    // is the last of a's.
    StartWith({Entry(ACTION_SKILL, a, 1, 30000), Entry(ACTION_SKILL, b, 1, INT32_MAX),
               Entry(ACTION_SKILL, c, 1, 30000)});
    Choose({32767});
    EXPECT_EQ(m_battle.m_nSkill, b);  // the last 30000 tickets cannot be drawn
    Choose({29999});
    EXPECT_EQ(m_battle.m_nSkill, a);
}

TEST_F(AiTest, SkillEntriesNeedTheSpAndQuickEntriesAQuickSkill) {
    const int32_t dear = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    vecSkill[dear].m_nCost = 21;  // the enemy has 20 SP
    StartWith({Entry(ACTION_SKILL, dear, 5, 10), Entry(ACTION_ATTACK, 0, 1, 10)});
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);
    // The entry's skill need not be one the unit holds.
    vecSkill[dear].m_nCost = 20;
    // A cost equal to the SP can be paid: 20 of 20 lets priority 5 win, where 21 fell through to
    // the attack.
    StartWith({Entry(ACTION_SKILL, dear, 5, 10), Entry(ACTION_ATTACK, 0, 1, 10)});
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_SKILL);
    EXPECT_EQ(m_battle.m_nSkill, dear);
    // A skill entry naming skill 0 is never usable.
    StartWith({Entry(ACTION_SKILL, 0, 5, 10)});
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);
}

TEST_F(AiTest, AQuickEntryPlaysOncePerTurnThenTheNormalOnes) {
    const int32_t quick = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    const int32_t slow = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 6);
    vecSkill[quick].m_bQuick = 1;
    StartWith({Entry(ACTION_QUICK, quick, 1, 10), Entry(ACTION_QUICK, slow, 9, 10),
               Entry(ACTION_SKILL, slow, 1, 10)});
    // Two numbers are scripted but one is used: a quick choice ends the call before the normal
    // entries are drawn.
    Choose({0, 0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_QUICK);
    EXPECT_EQ(m_battle.m_nSkill, quick);  // the slow skill is no quick skill
    EXPECT_EQ(m_battle.m_Enemy.m_bQuickUsed, 1);
    EXPECT_EQ(Draws(), 1u);
    // There is no StartWith() in between, so m_bQuickUsed is still 1 and the quick entries are
    // passed over.
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_SKILL);
    EXPECT_EQ(m_battle.m_nSkill, slow);
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(AiTest, EntryKindsOutsideTheThreeAreNeverCandidates) {
    StartWith({Entry(3, 0, 9, 10), Entry(-1, 0, 9, 10)});
    m_battle.m_nItem = 5;
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);
    EXPECT_EQ(m_battle.m_nItem, 0);
    EXPECT_EQ(Draws(), 0u);
}

struct ConditionCase {
    const char* what;
    ActionCondition c;
    bool holds;
};

TEST_F(AiTest, ConditionsOfEveryParameterAndComparison) {
    m_enemy.m_Stat[STAT_HP].m_nValue = 49;
    m_enemy.m_Stat[STAT_SKILL].m_nValue = 15;  // of a base of 15 as it entered
    m_ally.m_Stat[STAT_SPEED].m_nValue = 30;
    m_enemy.m_nLevel = 7;
    // Makes land 2, set below, a valid index.
    vecLand.resize(3);
    StartWith({});
    m_battle.m_Enemy.m_Stat[STAT_SKILL].m_nValue = 12;  // lowered in the battle
    m_battle.m_Enemy.m_nActionsTaken = 1;
    m_battle.m_nClock = 9;
    m_battle.m_nLand = 2;
    const int32_t pending = m_battle.m_Enemy.PendingSlots();
    ASSERT_GT(pending, 0);
    // The skill of 12 is 80 percent of the 15 it entered with, and clock 9 of a length of 27 is
    // 33.3 percent. Land 2 is compared as 3. An unknown comparison or parameter makes a condition
    // fail. Side 2 names no unit, so a stat condition counts as met, while the clock belongs to
    // the battle and is compared all the same.
    const ConditionCase cases[] = {
        {"HP below half", Condition(0, STAT_HP, CMP_BELOW, 50, 1), true},
        {"HP percent equal 49", Condition(0, STAT_HP, CMP_EQUAL, 49, 1), true},
        {"HP value", Condition(0, STAT_HP, CMP_AT_LEAST, 49), true},
        {"HP value above", Condition(0, STAT_HP, CMP_ABOVE, 49), false},
        {"skill percent of its entry value", Condition(0, STAT_SKILL, CMP_EQUAL, 80, 1), true},
        {"opponent's speed", Condition(1, STAT_SPEED, CMP_AT_MOST, 30), true},
        {"opponent's speed below", Condition(1, STAT_SPEED, CMP_BELOW, 30), false},
        {"class", Condition(0, COND_CLASS, CMP_EQUAL, kEnemyClass), true},
        {"opponent's class", Condition(1, COND_CLASS, CMP_NOT_EQUAL, kPartyClass), false},
        {"level", Condition(0, COND_LEVEL, CMP_EQUAL, 7), true},
        {"turns taken", Condition(0, COND_TURNS_TAKEN, CMP_EQUAL, 1), true},
        {"turns pending", Condition(0, COND_TURNS_PENDING, CMP_EQUAL, pending), true},
        {"clock", Condition(0, COND_CLOCK, CMP_EQUAL, 9), true},
        {"clock percent", Condition(0, COND_CLOCK, CMP_BELOW, 34, 1), true},  // 33.3...
        {"clock percent not below 33", Condition(0, COND_CLOCK, CMP_BELOW, 33, 1), false},
        {"land plus one", Condition(0, COND_LAND, CMP_EQUAL, 3), true},
        {"comparison code 6", Condition(0, STAT_HP, 6, 49), false},
        {"parameter 15", Condition(0, 15, CMP_EQUAL, 0), false},
        {"no side: a stat is skipped", Condition(2, STAT_HP, CMP_EQUAL, 12345), true},
        {"no side: the clock is still read", Condition(2, COND_CLOCK, CMP_EQUAL, 12345), false},
        {"no side: parameter 15", Condition(2, 15, CMP_EQUAL, 0), false},
    };
    for (const ConditionCase& c : cases) EXPECT_EQ(Holds(c.c), c.holds) << c.what;
}

TEST_F(AiTest, PercentagesOfAZeroBaseOrAZeroLengthFail) {
    m_enemy.m_Stat[STAT_MAGIC].m_nBase = 0;
    m_enemy.m_Stat[STAT_MAGIC].m_nValue = 0;
    StartWith({});
    // Any computed percentage here would be at least 0, so a false result shows that a base of 0
    // fails the condition outright. The plain comparison of 0 with 0 still holds.
    EXPECT_FALSE(Holds(Condition(0, STAT_MAGIC, CMP_AT_LEAST, 0, 1)));
    EXPECT_TRUE(Holds(Condition(0, STAT_MAGIC, CMP_AT_LEAST, 0)));
    m_battle.m_nLength = 0;
    EXPECT_FALSE(Holds(Condition(0, COND_CLOCK, CMP_AT_LEAST, 0, 1)));
}

TEST_F(AiTest, EveryConditionOfAnEntryMustHold) {
    const int32_t s = AddSkill(SKILL_MAGIC_ATTACK, SKILL_TARGET_OTHER_SIDE, 5);
    m_enemy.m_Stat[STAT_HP].m_nValue = 30;
    StartWith(
        {Entry(ACTION_SKILL, s, 2, 10,
               {Condition(0, STAT_HP, CMP_BELOW, 50, 1), Condition(1, STAT_HP, CMP_BELOW, 50, 1)}),
         Entry(ACTION_ATTACK, 0, 1, 10)});
    // The enemy at 30 HP meets the first condition but the second fails, so the priority 2 entry
    // drops out and the attack at priority 1 is left.
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_ATTACK);  // the party member is at full HP
    // Only the second condition changes. Conditions are tested anew on each choice, so no new
    // battle is needed.
    m_battle.m_Ally.m_Stat[STAT_HP].m_nValue = 40;
    Choose({0});
    EXPECT_EQ(m_battle.m_nActionKind, BATTLE_SKILL);
}

}  // namespace
}  // namespace battle_test
