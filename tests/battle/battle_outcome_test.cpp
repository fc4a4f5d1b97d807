/*
 * Checks what a finished battle pays and leaves behind. ReportResult lists deaths, EX and
 * level-ups, regenerates the living and raises the party member's EX and level on the stage unit.
 * WriteBack carries a combatant's HP, SP and death over to its stage unit and has a dead one taken
 * off the map. The tests set levels, land and equipment first, then call Start, and only then
 * change HP or call Kill, because Start makes the combatants anew from the stage units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"
#include "play/stage_link.h"
#include "tests/battle/battle_fixture.h"

namespace battle_test {
namespace {

// The stage as the write-back sees it: which units left the map.
class RecordingStage final : public StageLink {
public:
    BattlePair GetBattlePair() const override { return {}; }
    void DrawMap() override {}
    void DrawUnits() override {}
    // Keeps the address, so a test can tell that the stage unit was removed and not the combatant.
    void RemoveUnitFromMap(Unit& unit) override { removed.push_back(&unit); }
    void RequestStageClear() override {}
    std::vector<Unit*> removed;
};

class OutcomeTest : public BattleRulesTest {
protected:
    void SetUp() override {
        BattleRulesTest::SetUp();
        // A battle is worth 30 EX and 10 a level of difference, twice that
        // for a defeat.
        SysData.m_nExpBase = 30;
        SysData.m_dExpPerLevel = 10.0;
        SysData.m_dExpDefeatRate = 2.0;
        // In percent: a first play pays the full EX, a replay half of it.
        Stage.m_nExRate = 100;
        Stage.m_nExRateRepeat = 50;
        // Every stat of the party member grows a point a level; a skill
        // comes at level 6.
        for (auto& growth : m_ally.m_vecGrowth)
            growth.assign(static_cast<size_t>(m_ally.m_nMaxLevel), 100);
        // Growth is in percent, 100 being one point a level, and a carry of 0 keeps leftovers from
        // adding to it.
        for (int32_t& carry : m_ally.m_nGrowthCarry) carry = 0;
        m_skill = AddSkill(SKILL_HEAL, SKILL_TARGET_OWN_SIDE, 5);
        // The slots are sized after AddSkill, so there is one for the new skill as well.
        m_ally.m_vecSkill.assign(vecSkill.size(), SkillSlot{});
        LearnableSkill learnable;
        learnable.m_nSkill = m_skill;
        learnable.m_nLevel = 6;
        m_ally.m_vecLearnable.assign(1, learnable);
    }
    std::vector<std::string> Report(bool replay = false) {
        CheckedVector<std::string> list;
        m_battle.ReportResult(list, replay);
        return {list.begin(), list.end()};
    }
    static std::vector<std::string> Texts(std::initializer_list<const char*> utf8) {
        std::vector<std::string> out;
        for (const char* t : utf8) out.push_back(sjis::SJ(t));
        return out;
    }
    // Sets the death state by hand, because no action is applied here that would set it along with
    // the HP.
    void Kill(BattleUnit& u) {
        u.m_Stat[STAT_HP].m_nValue = 0;
        u.m_nDead = DEATH_SHOWN;
    }

    int32_t m_skill = 0;
};

TEST_F(OutcomeTest, TimeUpWithBothAliveRegeneratesBothAndPaysTheUndefeatedEx) {
    vecLand[kPlain].m_nModifier[STAT_HP] = 5;
    m_enemy.m_nLevel = 7;
    Start();
    m_battle.m_Ally.m_Stat[STAT_HP].m_nValue = 90;
    m_battle.m_Enemy.m_Stat[STAT_HP].m_nValue = 80;
    // 30 + 2 x 10 = 50 EX for an enemy two levels higher, short of the 100 a level takes.
    EXPECT_EQ(Report(), Texts({"EXを50かくとく！"}));
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 95);
    EXPECT_EQ(m_battle.m_Enemy.Current(STAT_HP), 85);
    EXPECT_EQ(m_ally.m_nExp, 50);
    EXPECT_EQ(m_ally.m_nLevel, 5);
}

TEST_F(OutcomeTest, ADefeatPaysTwiceAndReportsTheLevelUp) {
    vecLand[kPlain].m_nModifier[STAT_HP] = 5;
    m_enemy.m_nLevel = 7;
    Play.m_nScout = 10;
    Start();
    Kill(m_battle.m_Enemy);
    m_battle.m_Ally.m_Stat[STAT_HP].m_nValue = 50;
    const std::vector<std::string> report = Report();
    // The 50 EX for two levels of difference are doubled to 100, exactly one level, so the EX
    // restarts at 0. Level 6 also brings the skill, which adds the last line.
    EXPECT_EQ(report, Texts({"Enemyをたおした！", "EXを100かくとく！",
                             "AllyのLVが1あがった！\n"
                             "HP   + 1  SP   + 1\n"
                             "こうげき + 1  まもり  + 1\n"
                             "まりょく + 1  ていこう + 1\n"
                             "わざ   + 1  はんのう + 1\n"
                             "はやさ  + 1\n"
                             "あらたにスキルをおぼえた！"}));
    EXPECT_EQ(m_battle.m_Enemy.Current(STAT_HP), 0);  // the dead do not regenerate
    EXPECT_EQ(m_ally.m_nLevel, 6);
    EXPECT_EQ(m_ally.m_nExp, 0);
    EXPECT_EQ(Play.m_nScout, 11);
    // 50 + 5 regenerated, then the maximum's growth of 1.
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 56);
    EXPECT_EQ(m_battle.m_Ally.Base(STAT_HP), 100);  // the combatant keeps its maximum
}

TEST_F(OutcomeTest, ADeadPartyMemberGetsOnlyItsDeathLine) {
    vecLand[kPlain].m_nModifier[STAT_HP] = 5;
    Start();
    Kill(m_battle.m_Ally);
    m_battle.m_Enemy.m_Stat[STAT_HP].m_nValue = 10;
    Kill(m_battle.m_Enemy);  // both dead: the party member's death is told
    EXPECT_EQ(Report(), Texts({"Allyはしんだ…"}));
    // A new Start brings both combatants back alive, since the report wrote no death to the stage
    // units.
    Start();
    Kill(m_battle.m_Ally);
    m_battle.m_Enemy.m_Stat[STAT_HP].m_nValue = 10;
    EXPECT_EQ(Report(), Texts({"Allyはしんだ…"}));
    EXPECT_EQ(m_battle.m_Enemy.Current(STAT_HP), 15);
    // Neither battle paid, not even the first, in which the enemy died too.
    EXPECT_EQ(m_ally.m_nExp, 0);
}

TEST_F(OutcomeTest, TheHighestLevelEarnsNothingAndAReplayHalfTheEx) {
    m_ally.m_nLevel = 30;
    Start();
    EXPECT_EQ(Report(), Texts({"EXを0かくとく！"}));
    m_ally.m_nLevel = 5;
    Start();
    EXPECT_EQ(Report(true), Texts({"EXを15かくとく！"}));  // 30 at 50 percent
}

TEST_F(OutcomeTest, TwoLevelsAreOneMessageAndTheScoutPointsStopAtAThousand) {
    m_enemy.m_nLevel = 15;  // (10 x 10 + 30) x 2 = 260 EX
    Play.m_nScout = 999;
    // With nothing to learn, the message ends after the stats.
    m_ally.m_vecLearnable.clear();
    Start();
    Kill(m_battle.m_Enemy);
    const std::vector<std::string> report = Report();
    ASSERT_EQ(report.size(), 3u);
    // 260 EX buy two levels at 100 apiece and leave 60; the growth of both is summed into one
    // message.
    EXPECT_EQ(report[2], sjis::SJ("AllyのLVが2あがった！\n"
                                  "HP   + 2  SP   + 2\n"
                                  "こうげき + 2  まもり  + 2\n"
                                  "まりょく + 2  ていこう + 2\n"
                                  "わざ   + 2  はんのう + 2\n"
                                  "はやさ  + 2\n"));
    EXPECT_EQ(m_ally.m_nLevel, 7);
    EXPECT_EQ(m_ally.m_nExp, 60);
    EXPECT_EQ(Play.m_nScout, 1000);
}

TEST_F(OutcomeTest, TheCurrentHpFollowsTheGrowthOfTheMaximum) {
    SetStats(m_ally, {50, 20, 50, 20, 30, 10, 10, 10, 10});
    for (auto& growth : m_ally.m_vecGrowth) growth.assign(30, 0);
    // 500 percent is five points for the one level gained, so the maximum goes from 50 to 55 and
    // the current HP from 10 to 15 instead of being refilled.
    m_ally.m_vecGrowth[STAT_HP].assign(30, 500);
    m_enemy.m_nLevel = 7;
    Start();
    Kill(m_battle.m_Enemy);
    m_battle.m_Ally.m_Stat[STAT_HP].m_nValue = 10;
    Report();
    EXPECT_EQ(m_ally.m_Stat[STAT_HP].m_nBase, 55);
    EXPECT_EQ(m_battle.m_Ally.Current(STAT_HP), 15);
}

TEST_F(OutcomeTest, RegenerationSumsEquipmentAndLandAndNeverDrainsTheLastHp) {
    vecItem[kMail].m_nValue[STAT_HP] = 10;
    vecItem[kMail].m_nValue[STAT_SP] = -50;
    vecLand[kPlain].m_bPercent = 1;
    vecLand[kPlain].m_nModifier[STAT_HP] = 10;
    SetStats(m_ally, {200, 20, 50, 20, 30, 10, 10, 10, 10});
    m_ally.m_Armour = Held(kMail, 1);
    Start();
    BattleUnit& ally = m_battle.m_Ally;
    ally.m_Stat[STAT_HP].m_nValue = 100;
    m_battle.Regenerate(ally);
    // The land gives 10 percent of the maximum 200 and the mail a plain 10, so 100 becomes 130. SP
    // loses 50 from 20 and stops at 0, whereas HP stops at 1.
    EXPECT_EQ(ally.Current(STAT_HP), 130);
    EXPECT_EQ(ally.Current(STAT_SP), 0);
    vecLand[kPlain].m_nModifier[STAT_HP] = -90;
    ally.m_Stat[STAT_HP].m_nValue = 5;
    m_battle.Regenerate(ally);
    // 5 - 180 + 10 is far below 0, but regeneration leaves one HP.
    EXPECT_EQ(ally.Current(STAT_HP), 1);
    vecLand[kPlain].m_nModifier[STAT_HP] = 95;  // 1 + 190 + 10 stops at 200
    m_battle.Regenerate(ally);
    EXPECT_EQ(ally.Current(STAT_HP), 200);
}

TEST_F(OutcomeTest, WriteBackMovesADeadPartyMemberToTheFallenList) {
    vecItem[kSword].m_nStackMax = 99;
    m_ally.m_Weapon = Held(kSword, 1);
    m_ally.m_bLeader = 1;
    Start();
    Kill(m_battle.m_Ally);
    // SP is set low and HP is already 0, so full values on the fallen copy show that both were
    // refilled.
    m_battle.m_Ally.m_Stat[STAT_SP].m_nValue = 3;
    RecordingStage stage;
    SysData.m_bAutoRevive = 0;
    // The fallen list is global, so it is emptied first to make the count below this member's
    // alone.
    Play.m_vecFallen.clear();
    m_battle.m_Ally.WriteBack(&stage);
    ASSERT_EQ(Play.m_vecFallen.size(), 1u);
    const FriendUnit& fallen = Play.m_vecFallen[0];
    EXPECT_EQ(fallen.m_strName, "Ally");
    EXPECT_EQ(fallen.m_bLeader, 0);
    EXPECT_EQ(fallen.m_Weapon.m_nItem, 0);
    EXPECT_EQ(fallen.m_Stat[STAT_HP].m_nValue, fallen.m_Stat[STAT_HP].m_nBase);
    EXPECT_EQ(fallen.m_Stat[STAT_SP].m_nValue, fallen.m_Stat[STAT_SP].m_nBase);
    EXPECT_EQ(Play.GetItemCount(kSword), 1);  // the sword went back to the bag
    EXPECT_EQ(m_ally.m_nClass, 0);            // the party slot is free
    // The stage unit keeps its leader mark, although the copy in the fallen list lost it.
    EXPECT_EQ(m_ally.m_bLeader, 1);
    EXPECT_EQ(m_ally.m_bFallen, DEATH_SHOWN);
    EXPECT_EQ(stage.removed, (std::vector<Unit*>{&m_ally}));
}

TEST_F(OutcomeTest, WriteBackWithAutoReviveKeepsTheMemberAndWritesHpSpAndTheFlag) {
    RecordingStage stage;
    SysData.m_bAutoRevive = 1;
    Start();
    Kill(m_battle.m_Ally);
    m_battle.m_Enemy.m_Stat[STAT_HP].m_nValue = 12;
    m_battle.m_Enemy.m_Stat[STAT_SP].m_nValue = 4;
    Play.m_vecFallen.clear();
    m_battle.m_Ally.WriteBack(&stage);
    m_battle.m_Enemy.WriteBack(&stage);
    EXPECT_TRUE(Play.m_vecFallen.empty());
    EXPECT_EQ(m_ally.m_nClass, kPartyClass);
    EXPECT_EQ(m_ally.m_bFallen, DEATH_SHOWN);
    // There is no refill here: the 0 HP goes to the stage unit as it is.
    EXPECT_EQ(m_ally.m_Stat[STAT_HP].m_nValue, 0);
    EXPECT_EQ(m_enemy.m_bFallen, ALIVE);
    EXPECT_EQ(m_enemy.m_Stat[STAT_HP].m_nValue, 12);
    EXPECT_EQ(m_enemy.m_Stat[STAT_SP].m_nValue, 4);
    // Auto revive keeps the member in the party but not on the map; the living enemy is not
    // removed.
    EXPECT_EQ(stage.removed, (std::vector<Unit*>{&m_ally}));
}

}  // namespace
}  // namespace battle_test
