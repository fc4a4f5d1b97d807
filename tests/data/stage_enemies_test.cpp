/*
 * Takes enemies from a table built in memory to finished units: the table is saved as Enemy.dat in
 * a temporary game folder and read back through LoadStageEnemies() or LoadEnemyTable(), while the
 * last tests call Generate() on a single unit without any file. The fixture refills the global
 * tables, SysData and Play before each test, so a test changes just the values it is about.
 * Failures are observed from outside, by the count of close requests and the text of
 * Report_Game.txt. Where chance matters the random source is scripted, and the number of draws is
 * part of the expected result.
 */
#include "data/stage_enemies.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parentheses select the constructor that takes a count and a value; braces would ask for a
// list made of the two numbers.
std::vector<int> Repeat(int value, int n) {
    return std::vector<int>(static_cast<size_t>(n), value);
}

// Reset() comes first, so that everything but the kind and the skill holds its reset value when
// the entry is used.
ActionEntry Action(int32_t kind, int32_t skill) {
    ActionEntry a;
    a.Reset();
    a.m_nKind = kind;
    a.m_nSkill = skill;
    return a;
}

MapAIRule Rule(int32_t target, int32_t group) {
    MapAIRule r;
    r.m_nTarget = target;
    r.m_nPosGroup = group;
    return r;
}

EnemyPlacement Placement(int32_t enemy, int32_t x, int32_t y, int32_t group,
                         CheckedVector<MapAIRule> rules) {
    EnemyPlacement p;
    p.m_nEnemy = enemy;
    p.m_nX = x;
    p.m_nY = y;
    p.m_nGroup = group;
    p.m_vecAIRule = std::move(rules);
    return p;
}

// Class 1 grows every stat from 10 at level 1 to 40 at level 4 but はやさ;
// class 2 never grows: HP 33, こうげき 55, the others 10, highest level 5.
// Six skills; skill 1 is of category 0, which class 1 has a point in.
// Every enemy percentage 100 and no difficulty steps unless a test sets them.
class StageEnemies : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON});
        // The numbers are the highest levels of classes 0, 1 and 2. The class records have to
        // exist before the loop below writes into vecClass[1] and vecClass[2].
        game_tables::SetClasses({10, 4, 5});
        for (int i = 0; i < 9; ++i) {
            vecClass[1].m_nBaseStat[i] = 10;
            vecClass[1].m_nMaxStat[i] = 40;
            vecClass[2].m_nBaseStat[i] = 10;
        }
        // A maximum of 0 turns growth off: the stat stays at its base of 10 on higher levels too.
        // The scripted test relies on this to send 26 draws where they change nothing.
        vecClass[1].m_nMaxStat[STAT_SPEED] = 0;
        // One entry per skill category: a point in category 0, none in category 1.
        vecClass[1].m_vecSkillPoints = {1, 0};
        vecClass[2].m_nBaseStat[STAT_HP] = 33;
        vecClass[2].m_nBaseStat[STAT_ATTACK] = 55;
        vecClass[2].m_vecSkillPoints = {0, 0};
        game_tables::SetSkillCount(6);
        for (int s = 1; s < 6; ++s) vecSkill[s].m_nCategory = 1;
        vecSkill[1].m_nCategory = 0;
        // With class 1's single point the chance to learn is 10 + 20 x 1 = 30. The level bounds 2
        // and 3 leave two levels to draw from.
        vecSkill[1].m_nLearnRate = 10;
        vecSkill[1].m_nLearnRatePerPoint = 20;
        vecSkill[1].m_nLearnLevelMin = 2;
        vecSkill[1].m_nLearnLevelMax = 3;
        vecSkill[1].m_dLearnLevelCut = 0;

        // A rate of 0 would scale the class's stats down to 0, so 100 is the neutral value here;
        // for the difficulty steps below it is 0.
        for (int32_t& rate : SysData.m_anEnemyRate) rate = 100;
        for (int32_t& step : SysData.m_anDifficultyStep) step = 0;
        SysData.m_bDifficultyPercent = 1;
        // Equal bounds pin the bonus: minimum + draw % (maximum - minimum + 1) is 1 + draw % 1 = 1
        // whatever is drawn.
        SysData.m_nBonusMin = 1;
        SysData.m_nBonusMax = 1;
        SysData.m_dBonusPerScout = 0.25;
        SysData.m_bBonusCap = 0;
        for (double& w : SysData.m_adBonusWeight) w = 1.0;
        SysData.m_bScout = 1;
        Play.m_nScout = 40;  // not for the enemy side
        Play.m_nDifficulty = 0;
        platform::GameFolder().ForgetAll();
        // The tests of failing loads search this report for its error text, so it has to be open
        // before any of them loads a table.
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    }

    // An enemy of class 2 with none of the random parts: generating it draws
    // nothing.
    static EnemyUnit Fixed(const char* name) {
        EnemyUnit e;
        e.m_nClass = 2;
        // At level 1 no growth is added, so the base stats of class 2 come through as they are: HP
        // 33 and こうげき 55, the numbers that many checks below start from.
        e.m_nLevel = 1;
        e.m_strName = name;
        e.Validate();
        return e;
    }

    // Ten records; record 3 is "orc\r\n" with a rule of its own.
    static CheckedVector<EnemyUnit> Table() {
        CheckedVector<EnemyUnit> table(10, EnemyPrototype());
        for (int i = 0; i < 10; ++i) table[i] = Fixed("other");
        table[3] = Fixed("orc\r\n");
        table[3].m_nIndex = 77;  // what the file stored; a placed unit takes the placement's
        table[3].m_vecAIRule = {Rule(AI_TARGET_SELF, 0)};
        // Nothing random teaches this record a skill. Generate() takes skill 2 from the action
        // list, and the placement test looks for it in the first slot.
        table[3].m_vecAction = {Action(ACTION_SKILL, 2)};
        return table;
    }

    // Each write of a game file in these tests is followed by ForgetAll(), so that the next load
    // works on the new content. Keep the two together when adding a case.
    void WriteEnemyFile(CheckedVector<EnemyUnit> table) {
        game.Write("data/database/Enemy.dat", SaveTableToBytes(table));
        platform::GameFolder().ForgetAll();
    }

    // The groups themselves stay at their defaults; only their number matters, because a rule is
    // linked when its group index exists in the stage.
    static StageData StageWithGroups(int32_t groups) {
        StageData stage;
        stage.m_vecPosGroup.assign(static_cast<size_t>(groups), PosGroup{});
        return stage;
    }

    // As a member it is constructed before SetUp() runs, so the temporary folder is there when the
    // report is created, and each test gets a folder of its own.
    TempGameFolder game;
};

TEST_F(StageEnemies, EachPlacementTakesACopyOfItsRecord) {
    WriteEnemyFile(Table());
    StageData stage = StageWithGroups(3);
    // The table has records 0 to 9. Of the five placements only the two for record 3 yield a unit:
    // 0 is the empty record, 99 and -1 lie outside the table. These three are passed over without
    // making the load fail.
    stage.m_vecPlacement = {
        Placement(3, 1, 2, 1, {Rule(AI_TARGET_NEAREST_POINT, 2)}), Placement(0, 5, 5, 0, {}),
        Placement(99, 5, 5, 0, {}), Placement(-1, 5, 5, 0, {}),
        Placement(3, 4, 5, 2, {Rule(AI_TARGET_LEADER, 0), Rule(AI_TARGET_NEAREST_POINT, 1)})};
    // A unit from before the call must be gone afterwards, since loading replaces the list and
    // does not append to it.
    CheckedVector<EnemyUnit> units = {Fixed("left over")};
    ASSERT_TRUE(LoadStageEnemies(units, stage));

    ASSERT_EQ(units.size(), 2u);
    // One row for each surviving placement, in placement order: the first and the fifth.
    struct {
        int32_t x, y, group;
        std::vector<int32_t> ruleGroups;
    } const expected[] = {{1, 2, 1, {2}}, {4, 5, 2, {0, 1}}};
    for (size_t i = 0; i < 2; ++i) {
        const EnemyUnit& u = units[static_cast<long long>(i)];
        EXPECT_EQ(u.m_strName, "orc\n") << i;  // carriage returns stripped
        EXPECT_EQ(u.m_nIndex, 3) << i;
        EXPECT_EQ(u.m_nX, expected[i].x) << i;
        EXPECT_EQ(u.m_nY, expected[i].y) << i;
        EXPECT_EQ(u.m_nGroup, expected[i].group) << i;
        // The placement's rules in place of the record's own, each linked.
        ASSERT_EQ(u.m_vecAIRule.size(), expected[i].ruleGroups.size()) << i;
        for (size_t k = 0; k < expected[i].ruleGroups.size(); ++k) {
            EXPECT_EQ(u.m_vecAIRule[static_cast<long long>(k)].m_nPosGroup,
                      expected[i].ruleGroups[k]);
            EXPECT_EQ(u.m_vecAIRule[static_cast<long long>(k)].m_nPosGroupLink,
                      expected[i].ruleGroups[k]);
        }
        // Generated: the battle AI's skill learnt, full HP.
        EXPECT_EQ(u.m_vecSkill[0].m_nSkill, 2) << i;
        EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 33) << i;
    }
    // Both units come from record 3, yet the first rule of one aims at the nearest point and that
    // of the other at the leader. Linking or changing one unit's rules must not reach into the
    // other's.
    EXPECT_NE(units[0].m_vecAIRule[0].m_nTarget, units[1].m_vecAIRule[0].m_nTarget);
}

TEST_F(StageEnemies, EnemyDatIsReadAgainAtEveryStageStart) {
    CheckedVector<EnemyUnit> table = Table();
    WriteEnemyFile(table);
    StageData stage = StageWithGroups(2);
    stage.m_vecPlacement = {Placement(3, 0, 0, 0, {})};
    CheckedVector<EnemyUnit> units;
    ASSERT_TRUE(LoadStageEnemies(units, stage));
    EXPECT_EQ(units[0].m_Stat[STAT_ATTACK].m_nBase, 55);

    // A unit's own base stat takes the place of the class's value, so 70 instead of 55 proves that
    // the second call read the rewritten file.
    table[3].m_nOwnBaseStat[STAT_ATTACK] = 70;
    WriteEnemyFile(table);
    ASSERT_TRUE(LoadStageEnemies(units, stage));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].m_Stat[STAT_ATTACK].m_nBase, 70);
}

TEST_F(StageEnemies, TableRecordZeroIsEmpty) {
    CheckedVector<EnemyUnit> table = Table();
    // Record 0 is given a real class so that the check means something: the loader has to reset it
    // to class 0, while its neighbour keeps class 2.
    table[0].m_nClass = 2;
    WriteEnemyFile(table);
    CheckedVector<EnemyUnit> loaded;
    ASSERT_TRUE(LoadEnemyTable(loaded));
    ASSERT_EQ(loaded.size(), 10u);
    EXPECT_EQ(loaded[0].m_nClass, 0);
    EXPECT_EQ(loaded[1].m_nClass, 2);
    EXPECT_EQ(loaded[3].m_nIndex, 77);  // Enemy.dat's records are not renumbered
    EXPECT_EQ(loaded[3].m_strName, "orc\n");
}

TEST_F(StageEnemies, MissingOrDamagedEnemyDatClosesAndKeepsTheList) {
    TempFolder logs;
    const std::string boxes = (logs.Path() / "boxes.txt").string();
    platform::SetEnv("GAME_BOX_LOG", boxes);
    StageData stage = StageWithGroups(2);
    stage.m_vecPlacement = {Placement(3, 0, 0, 0, {})};
    CheckedVector<EnemyUnit> table = Table();
    // A valid table with its last 3 bytes cut off, so that the data ends before the records do.
    std::vector<uint8_t> damaged = SaveTableToBytes(table);
    damaged.resize(damaged.size() - 3);

    // Round 0 runs with no Enemy.dat in the folder, round 1 with the shortened one. Both have to
    // fail alike: false is returned, one close request is posted, and the caller's list stays as
    // it was.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            game.Write("data/database/Enemy.dat", damaged);
            platform::GameFolder().ForgetAll();
        }
        CheckedVector<EnemyUnit> units = {Fixed("kept")};
        // The count is taken just before the call and compared as a difference, since requests of
        // the earlier round are included in it.
        const uint64_t closes = platform::CloseRequestsPosted();
        EXPECT_FALSE(LoadStageEnemies(units, stage)) << round;
        EXPECT_EQ(platform::CloseRequestsPosted(), closes + 1) << round;
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0].m_strName, "kept");
    }
    platform::UnsetEnv("GAME_BOX_LOG");
    const std::string shown = logs.Read("boxes.txt");
    EXPECT_NE(shown.find("data\\database\\Enemy.dat のロードに失敗！"), std::string::npos) << shown;
    EXPECT_NE(game.Read("Report_Game.txt").find("Enemy.dat : damaged file"), std::string::npos);
}

TEST_F(StageEnemies, EmptyEnemyDatIsTheIndexErrorAndPlacesNothing) {
    // A table of no records is a readable file, so the load still returns true. Emptying record 0
    // is what goes wrong: index 0 of an empty list is reported as an index error and posts one
    // close request.
    WriteEnemyFile({});
    StageData stage = StageWithGroups(2);
    stage.m_vecPlacement = {Placement(1, 0, 0, 0, {})};
    CheckedVector<EnemyUnit> units = {Fixed("left over")};
    const uint64_t closes = platform::CloseRequestsPosted();
    ASSERT_TRUE(LoadStageEnemies(units, stage));
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(platform::CloseRequestsPosted(), closes + 1);
    // The report holds Shift-JIS text, so the Japanese message is converted before it is searched
    // for.
    EXPECT_NE(game.Read("Report_Game.txt").find(sjis::SJ("err Vector外参照 [0] ( 0 , 16 )")),
              std::string::npos);
}

TEST_F(StageEnemies, RuleOfAStageWithoutGroupsStaysUnlinked) {
    CheckedVector<EnemyUnit> units;
    const uint64_t closes = platform::CloseRequestsPosted();
    // Calls the placing step directly, with an empty group list. Group 0 does not exist then: the
    // link stays at -1 and one close request is posted, but the unit is placed all the same.
    PlaceStageEnemies(units, Table(), {Placement(3, 0, 0, 0, {Rule(AI_TARGET_NEAREST_POINT, 0)})},
                      {});
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].m_vecAIRule[0].m_nPosGroupLink, -1);
    EXPECT_EQ(platform::CloseRequestsPosted(), closes + 1);
}

TEST_F(StageEnemies, GenerateDrawsAsTheUnitDoesWithoutScoutPoints) {
    game.Write("data/RandomName.txt", std::string_view("Alpha\nBravo\n"));
    platform::GameFolder().ForgetAll();
    EnemyUnit e;
    e.m_nClass = 1;
    e.m_nLevel = 3;
    e.m_bRandomName = 1;
    e.m_bRandomGrowth = 1;
    e.m_bRandomSkills = 1;
    // Skill 4 appears under two kinds of action and must be learnt once; the attack and the skill
    // action with skill 0 must add nothing.
    e.m_vecAction = {Action(ACTION_SKILL, 4), Action(ACTION_QUICK, 4), Action(ACTION_ATTACK, 0),
                     Action(ACTION_SKILL, 0)};
    std::vector<int> script = Concat({
        {1},            // the name: 1 % 2 picks Bravo
        {5},            // the bonus amount: 1 + 5 % 1; no scout share for an enemy: P = 1
        {0},            // the first of the 27 stat draws picks HP...
        Repeat(8, 26),  // ...the others はやさ, which does not grow
        {0, 1, 2},      // HP's 3 hundredths (trunc(100 / 27)) on levels 1, 2, 3
        {0, 0},         // skill 1 (1 point): chance 30 holds; level 2 + 0 % 2 = 2
    });
    // Guards the script itself: 1 + 1 + 1 + 26 + 3 + 2 = 34. The same number of draws is expected
    // afterwards, so one draw more or less in Generate() fails the test.
    ASSERT_EQ(script.size(), 34u);
    platform::GameRandom().Script(script);
    e.Generate();
    // No growth carries and no skill points are drawn for the enemy side.
    EXPECT_EQ(platform::GameRandom().Draws(), 34u);

    EXPECT_EQ(e.m_strName, "Bravo");
    EXPECT_EQ(e.m_nLevel, 3);
    // Indexed by level, with entry 0 unused. In hundredths a level brings (40 - 10) x 100 / 3 =
    // 1000, and the bonus adds 1 on each of levels 1 to 3.
    EXPECT_EQ(e.m_vecGrowth[STAT_HP], (CheckedVector<int32_t>{0, 1001, 1001, 1001}));
    // 10, then (50 + 1001) / 100 = 10 a level from carries of 50.
    EXPECT_EQ(e.m_Stat[STAT_HP].m_nBase, 30);
    EXPECT_EQ(e.m_Stat[STAT_HP].m_nValue, 30);
    EXPECT_EQ(e.m_Stat[STAT_SPEED].m_nBase, 10);
    EXPECT_EQ(e.m_vecSkillPoints, (CheckedVector<int32_t>{1, 0}));
    // Skill 1, learnt at level 2, is dropped: only the battle AI's skill 4, once.
    ASSERT_EQ(e.m_vecSkill.size(), 6u);
    // The list keeps a slot for each of the six skills, so its size says nothing about what was
    // learnt; CountSkills() does.
    EXPECT_EQ(e.m_vecSkill[0].m_nSkill, 4);
    EXPECT_EQ(e.CountSkills(), 1);
}

TEST_F(StageEnemies, EnemyPercentagesScaleBeforeTheDifficulty) {
    EnemyUnit e = Fixed("scaled");
    e.m_nOwnBaseStat[STAT_MAGIC] = 20;  // its own level-1 value: never scaled
    // HP becomes 33 x 1.5 = 49.5, rounded to 50, and a rate of 0 takes SP down to 0. Only はぼうぎょ's
    // field, STAT_DEFENCE, also has a difficulty step, so the other results show the percentages
    // alone.
    SysData.m_anEnemyRate[STAT_HP] = 150;
    SysData.m_anEnemyRate[STAT_DEFENCE] = 200;
    SysData.m_anEnemyRate[STAT_MAGIC] = 200;
    SysData.m_anEnemyRate[STAT_SP] = 0;
    SysData.m_anDifficultyStep[STAT_DEFENCE] = 10;
    Play.m_nDifficulty = 1;
    e.Generate();
    EXPECT_EQ(e.m_Stat[STAT_HP].m_nBase, 50);  // near(49.5)
    EXPECT_EQ(e.m_Stat[STAT_HP].m_nValue, 50);
    EXPECT_EQ(e.m_Stat[STAT_SP].m_nValue, 0);
    EXPECT_EQ(e.m_Stat[STAT_DEFENCE].m_nBase, 22);  // 10 x 2, then + 10 %
    EXPECT_EQ(e.m_Stat[STAT_MAGIC].m_nBase, 20);
    EXPECT_EQ(e.m_Stat[STAT_ATTACK].m_nBase, 55);
}

TEST_F(StageEnemies, DifficultyStepsOnEveryStat) {
    // Every stat's step is the same; こうげき starts at 55, HP at 33.
    struct {
        int32_t bPercent, difficulty, step;
        int32_t attackBase, attackValue, hp;
    } const cases[] = {
        {1, 2, 10, 66, 66, 40},  // k = 20: 55 x 0.2 = 11; 33 x 0.2 = 6.6 -> 7
        {0, 2, 10, 75, 75, 53},  // + 20
        {1, 0, 10, 55, 55, 33},  // difficulty 0 changes nothing
        {0, 0, 10, 55, 55, 33},      {1, 1, -10, 49, 49, 30},  // near(-5.5) = -6, near(-3.3) = -3
        {1, 1, 50, 83, 83, 50},                                // near(27.5) = 28, near(16.5) = 17
        {1, 3, 5, 63, 63, 38},                                 // k = 15: 8.25 -> 8, 4.95 -> 5
        {0, 2, 500, 1055, 999, 999},  // the bases are not clamped but HP's and SP's
        {0, -2, 40, -25, 0, 0},
    };
    // Each case sets the mode, every step and the difficulty anew, so none depends on the one
    // before. The change is k = difficulty x step, taken as a percentage or added as points: -2 x
    // 40 = -80 gives 55 - 80 = -25 as the base, while the value stops at 0.
    for (const auto& c : cases) {
        SysData.m_bDifficultyPercent = c.bPercent;
        for (int32_t& step : SysData.m_anDifficultyStep) step = c.step;
        Play.m_nDifficulty = c.difficulty;
        EnemyUnit e = Fixed("stepped");
        e.Generate();
        SCOPED_TRACE(testing::Message() << c.bPercent << " " << c.difficulty << " " << c.step);
        EXPECT_EQ(e.m_Stat[STAT_ATTACK].m_nBase, c.attackBase);
        EXPECT_EQ(e.m_Stat[STAT_ATTACK].m_nValue, c.attackValue);
        EXPECT_EQ(e.m_Stat[STAT_HP].m_nBase, c.hp);
        EXPECT_EQ(e.m_Stat[STAT_HP].m_nValue, c.hp);  // full HP
    }
}

}  // namespace
