/*
 * Checks who acts when in a battle, using the rules alone without scene or drawing. Speeds, start
 * gauges and land are set first and Start() then sets up the battle from them, so a later change
 * needs another Start(). NextActor() moves the clock and reports whose turn has come, and
 * BuildTimeline() must follow it to bring the slots up to date: used slots are turns taken, the
 * others are the projection. The expected ticks follow from one rule: a turn comes at 1000 on the
 * gauge and costs 1000, and two units of equal speed gain 100 a tick.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/battle/battle_fixture.h"

namespace battle_test {
namespace {

using TimelineTest = BattleRulesTest;
using Turns = std::vector<std::pair<int32_t, int32_t>>;  // (clock, who: 1 ally, 2 enemy)

// With used set this returns the turns already taken, otherwise those still projected, in the
// order of the slots; a tick appears twice if the unit acts twice on it.
std::vector<int32_t> Ticks(const BattleUnit& unit, bool used) {
    std::vector<int32_t> ticks;
    for (const TimelineSlot& s : unit.m_vecSlot)
        if ((s.m_bUsed != 0) == used) ticks.push_back(s.m_nTick);
    return ticks;
}

// Every step until the time is up, as the scene's state 1 does it: the
// projection is rebuilt after every step.
Turns RunToTheEnd(Battle& battle, int32_t maxSteps = 1000) {
    // Steps that bring nobody a turn are left out of the result but count towards maxSteps, so a
    // small limit stops the battle at a chosen clock.
    Turns turns;
    for (int32_t i = 0; i < maxSteps; ++i) {
        const int32_t r = battle.NextActor();
        battle.BuildTimeline(0);
        if (r == TURN_TIME_UP) break;
        if (r != TURN_NONE) turns.emplace_back(battle.m_nClock, r);
    }
    return turns;
}

// The rates are percentages applied to the speeds, and the gain is the unit's share of 200: 10 at
// 150 against 10 at 50 is 15 against 5, three quarters, so 150.
struct GainCase {
    int32_t own, other;
    int32_t ownRate, otherRate, base;
    int32_t gain;
};

// The order of the arithmetic is part of the rule. For 23 against 17, dividing first gives just
// under 115, which truncates to 114; multiplying first would give 4600 / 40, exactly 115.
TEST_F(TimelineTest, GaugeGainDividesBeforeItMultiplies) {
    const GainCase cases[] = {
        {23, 17, 100, 100, 0, 114},  // 0.575 x 200 is 114.99999999999999
        {17, 23, 100, 100, 0, 85},   {10, 10, 100, 100, 0, 100},   {30, 10, 100, 100, 0, 150},
        {10, 30, 100, 100, 0, 50},   {0, 10, 100, 100, 0, 0},   // no speed against some
        {10, 0, 100, 100, 0, 200},   {0, 0, 100, 100, 0, 100},  // nobody has speed: equal shares
        {-10, 10, 100, 100, 0, 0},   {-30, -10, 100, 100, 0, 150},  // two negative values with a
                                                                    // sum
        {-10, 10, 100, 100, 20, 50},  // the base is added first: 10 against 30
        {10, 10, 150, 50, 0, 150},    // the first's rate 150, the second's 50
        {3, 3, 50, 100, 0, 50},       // 1.5 truncated: 1 against 3
    };
    for (const GainCase& c : cases) {
        SysData.m_anSpeedRate[0] = c.ownRate;
        SysData.m_anSpeedRate[1] = c.otherRate;
        SysData.m_nSpeedBase = c.base;
        m_ally.m_Stat[STAT_SPEED].m_nValue = c.own;
        Start();
        // The other speed is passed in raw: its base and rate are applied inside the call, as the
        // case with base 20 shows.
        EXPECT_EQ(m_battle.m_Ally.GaugeGain(c.other), c.gain) << c.own << " vs " << c.other;
    }
}

TEST_F(TimelineTest, EqualSpeedsActAtFiveFifteenAndTwentyFiveAgainstTenAndTwenty) {
    Start();
    // The first to act behaves as if it started at 500 and needs five gains of 100 for its first
    // turn; the second starts from 0 and needs ten.
    EXPECT_EQ(Ticks(m_battle.m_Ally, false), (std::vector<int32_t>{5, 15, 25}));
    EXPECT_EQ(Ticks(m_battle.m_Enemy, false), (std::vector<int32_t>{10, 20}));
    const Turns turns = RunToTheEnd(m_battle);
    EXPECT_EQ(turns, (Turns{{5, 1}, {10, 2}, {15, 1}, {20, 2}, {25, 1}}));
    EXPECT_EQ(m_battle.m_nClock, 27);
    // What was projected is what happened.
    EXPECT_EQ(Ticks(m_battle.m_Ally, true), (std::vector<int32_t>{5, 15, 25}));
    EXPECT_EQ(Ticks(m_battle.m_Enemy, true), (std::vector<int32_t>{10, 20}));
}

TEST_F(TimelineTest, TheEnemyPhaseMakesTheEnemyFirst) {
    Start(true);
    // The head start belongs to whoever is first, not to the party's side, so the ticks are those
    // of the player phase with the two sides exchanged.
    EXPECT_EQ(m_battle.m_lpFirst, &m_battle.m_Enemy);
    EXPECT_EQ(RunToTheEnd(m_battle), (Turns{{5, 2}, {10, 1}, {15, 2}, {20, 1}, {25, 2}}));
}

TEST_F(TimelineTest, FasterUnitsTakeMoreTurnsAndTheProjectionFollowsTheSteps) {
    m_ally.m_Stat[STAT_SPEED].m_nValue = 30;  // 150 against 50
    Start();
    const std::vector<int32_t> projectedAlly = Ticks(m_battle.m_Ally, false);
    const std::vector<int32_t> projectedEnemy = Ticks(m_battle.m_Enemy, false);
    EXPECT_EQ(projectedAlly, (std::vector<int32_t>{4, 10, 17, 24}));
    // From 500 at 150 a tick the ally has 1100 at tick 4 and keeps 100, reaches 1000 exactly at
    // 10, 1050 at 17 and 1100 at 24. The enemy needs twenty gains of 50.
    EXPECT_EQ(projectedEnemy, (std::vector<int32_t>{20}));
    RunToTheEnd(m_battle);
    EXPECT_EQ(Ticks(m_battle.m_Ally, true), projectedAlly);
    EXPECT_EQ(Ticks(m_battle.m_Enemy, true), projectedEnemy);
}

TEST_F(TimelineTest, WhenBothReachATurnTogetherTheSecondActsOneTickLater) {
    // Without the head start both gauges are full at tick 10; the first takes that tick and the
    // second's turn waits for the next.
    SysData.m_anStartGauge[0] = 0;
    Start();
    EXPECT_EQ(Ticks(m_battle.m_Ally, false), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(Ticks(m_battle.m_Enemy, false), (std::vector<int32_t>{11, 21}));
    EXPECT_EQ(RunToTheEnd(m_battle), (Turns{{10, 1}, {11, 2}, {20, 1}, {21, 2}}));
}

TEST_F(TimelineTest, AGaugeOfTwoThousandGivesTwoTurnsAtOneTick) {
    SysData.m_anStartGauge[0] = 2300;
    Start();
    // 2300 pays for two turns at once and leaves 300, so 700 more are needed: tick 7, then 17. The
    // next would fall on 27, when the battle is over.
    EXPECT_EQ(Ticks(m_battle.m_Ally, false), (std::vector<int32_t>{0, 0, 7, 17}));
    const Turns turns = RunToTheEnd(m_battle);
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[0], std::make_pair(0, 1));
    EXPECT_EQ(turns[1], std::make_pair(0, 1));
}

TEST_F(TimelineTest, ZeroSpeedNeverActsUnlessItStartsWithATurn) {
    m_enemy.m_Stat[STAT_SPEED].m_nValue = 0;
    Start();
    EXPECT_TRUE(Ticks(m_battle.m_Enemy, false).empty());
    // Against speed 0 the ally gets the whole 200, so from 500 it has 1100 at tick 3 and then
    // needs five ticks a turn.
    EXPECT_EQ(Ticks(m_battle.m_Ally, false),
              (std::vector<int32_t>{3, 8, 13, 18, 23}));  // 200 a tick
    SysData.m_anStartGauge[1] = 1000;
    Start();
    // The second combatant starts with a turn at tick 0.
    EXPECT_EQ(Ticks(m_battle.m_Enemy, false), (std::vector<int32_t>{0}));
    EXPECT_EQ(RunToTheEnd(m_battle).front(), std::make_pair(0, 2));
}

TEST_F(TimelineTest, WaitingForTheFirstHoldsTheSecondGaugeUntilTheFirstTurn) {
    SysData.m_bWaitForFirst = 1;
    Start();
    EXPECT_EQ(Ticks(m_battle.m_Ally, false), (std::vector<int32_t>{5, 15, 25}));
    // The wait moves the enemy's turns from 10 and 20 to 16 and 26.
    EXPECT_EQ(Ticks(m_battle.m_Enemy, false), (std::vector<int32_t>{16, 26}));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_battle.NextActor(), TURN_NONE);
        EXPECT_EQ(m_battle.m_Enemy.m_nGauge, 0);
    }
    EXPECT_EQ(m_battle.NextActor(), TURN_ALLY);
    EXPECT_EQ(m_battle.m_nClock, 5);
    m_battle.BuildTimeline(0);
    EXPECT_EQ(RunToTheEnd(m_battle), (Turns{{15, 1}, {16, 2}, {25, 1}, {26, 2}}));
}

TEST_F(TimelineTest, ALandOfHalfLengthEndsTheBattleAtFourteen) {
    vecLand[kPlain].m_nEffect = LAND_EFFECT_BATTLE_LENGTH;
    vecLand[kPlain].m_nEffectValue = 50;
    Start();
    // Half of 27 is 13.5 and the length is 14, so the fraction is not cut off.
    EXPECT_EQ(m_battle.m_nLength, 14);
    RunToTheEnd(m_battle);
    EXPECT_EQ(m_battle.m_nClock, 14);
    vecLand[kPlain].m_nEffectValue = 0;
    Start();
    // With a length of 0 the time is up at the first step, before anybody acts.
    EXPECT_EQ(m_battle.NextActor(), TURN_TIME_UP);
}

TEST_F(TimelineTest, ShiftTimeJumpsAlongTheUsersTurns) {
    Start();
    ASSERT_EQ(m_battle.NextActor(), TURN_NONE);
    // Five steps in all, one tick each, bring the clock to the ally's turn at 5. ShiftTime needs a
    // turn of the user at the current clock to start from.
    for (int32_t i = 0; i < 4; ++i) m_battle.NextActor();
    ASSERT_EQ(m_battle.m_nClock, 5);
    m_battle.BuildTimeline(0);
    BattleUnit& ally = m_battle.m_Ally;
    // Slots: 5 used, 15 and 25 pending. One forward: the turn at 15.
    ASSERT_TRUE(m_battle.ShiftTime(1, ally));
    EXPECT_EQ(m_battle.m_nClock, 15);
    // The turn at 15 has been jumped to but not taken, so it is not among the used ones.
    EXPECT_EQ(Ticks(ally, true), (std::vector<int32_t>{5}));

    Start();
    for (int32_t i = 0; i < 5; ++i) m_battle.NextActor();
    m_battle.BuildTimeline(0);
    ASSERT_TRUE(m_battle.ShiftTime(9, m_battle.m_Ally));  // past the last slot
    // A jump past the last slot goes to the end of the battle, not to the last turn at 25.
    EXPECT_EQ(m_battle.m_nClock, 27);
    EXPECT_EQ(m_battle.NextActor(), TURN_TIME_UP);
}

TEST_F(TimelineTest, ShiftTimeBackRemovesTheTurnsAfterTheNewClock) {
    Start();
    RunToTheEnd(m_battle, 15);  // through the ally's turn at 15
    ASSERT_EQ(m_battle.m_nClock, 15);
    ASSERT_EQ(Ticks(m_battle.m_Ally, true), (std::vector<int32_t>{5, 15}));
    ASSERT_EQ(Ticks(m_battle.m_Enemy, true), (std::vector<int32_t>{10}));
    ASSERT_TRUE(m_battle.ShiftTime(-1, m_battle.m_Ally));
    EXPECT_EQ(m_battle.m_nClock, 5);
    // The turn at 5 goes too, although the clock now stands on it. That is why the next call finds
    // no turn to start from and returns false.
    EXPECT_EQ(Ticks(m_battle.m_Ally, true), (std::vector<int32_t>{}));
    EXPECT_EQ(Ticks(m_battle.m_Enemy, true), (std::vector<int32_t>{}));
    ASSERT_TRUE(m_battle.ShiftTime(0, m_battle.m_Ally) == false);  // no turn left at the clock
    ASSERT_TRUE(m_battle.ShiftTime(INT32_MIN, m_battle.m_Ally) == false);
}

TEST_F(TimelineTest, ShiftTimeWithoutATurnAtTheClockChangesNothing) {
    Start();
    const std::vector<int32_t> before = Ticks(m_battle.m_Ally, false);
    // Right after Start() the clock is 0 and the ally's first turn is at 5, so there is nothing to
    // jump from.
    EXPECT_FALSE(m_battle.ShiftTime(1, m_battle.m_Ally));
    EXPECT_EQ(m_battle.m_nClock, 0);
    EXPECT_EQ(Ticks(m_battle.m_Ally, false), before);
}

TEST_F(TimelineTest, ATimeSkillAsAnActionActsAgainAtOnceAndAsAQuickOneDoesNot) {
    const int32_t haste = AddSkill(SKILL_TIME, SKILL_TARGET_TIME_LINE, 1);
    for (int32_t kind : {BATTLE_SKILL, BATTLE_QUICK}) {
        Start();
        for (int32_t i = 0; i < 5; ++i) m_battle.NextActor();
        m_battle.BuildTimeline(0);
        ASSERT_EQ(m_battle.m_nClock, 5);
        Choose(kind, haste);
        // Set by hand so that the jump can be seen to clear it, for both kinds of use.
        m_battle.m_Ally.m_bQuickUsed = 1;
        Script({0});
        m_battle.CalcApply();
        EXPECT_EQ(Draws(), 1u) << kind;
        EXPECT_EQ(m_battle.m_nClock, 15) << kind;
        EXPECT_EQ(m_battle.m_Ally.m_bQuickUsed, 0) << kind;
        // The jump from 5 to 15 passes over the enemy's turn at 10, which is lost.
        EXPECT_EQ(Ticks(m_battle.m_Enemy, false), (std::vector<int32_t>{20})) << kind;
        if (kind == BATTLE_SKILL) {
            // The gauge gets its 1000 back: the next step is the ally's turn.
            EXPECT_EQ(Ticks(m_battle.m_Ally, false), (std::vector<int32_t>{15, 25}));
            EXPECT_EQ(m_battle.NextActor(), TURN_ALLY);
            EXPECT_EQ(m_battle.m_nClock, 15);
        } else {
            // After a quick use the ally simply goes on with its turn at the new clock, so 15 is
            // no longer pending.
            EXPECT_EQ(Ticks(m_battle.m_Ally, false), (std::vector<int32_t>{25}));
        }
    }
}

TEST_F(TimelineTest, BeginTurnClearsTheTurnsStateAndCountsIt) {
    Start();
    BattleUnit& ally = m_battle.m_Ally;
    ally.m_bQuickUsed = 1;
    ally.m_nGuard = 30;
    m_battle.m_vecMessage.push_back("x");
    m_battle.m_nMessage = 1;
    m_battle.BeginTurn(ally);
    // A second call shows that the count adds up from turn to turn while the rest is reset.
    m_battle.BeginTurn(ally);
    EXPECT_EQ(ally.m_bQuickUsed, 0);
    EXPECT_EQ(ally.m_nGuard, 0);
    EXPECT_TRUE(m_battle.m_vecMessage.empty());
    EXPECT_EQ(m_battle.m_nMessage, 0);
    EXPECT_EQ(ally.m_nActionsTaken, 2);
}

}  // namespace
}  // namespace battle_test
