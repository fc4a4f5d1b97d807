/*
 * Writes the data tables of a small made-up game into a temporary folder and has BuildUnit turn a
 * class, level and seed into a unit, returned as JSON. The fixture saves the tables before each
 * test and then empties the globals it filled on the way, so a test does not start with them
 * already loaded. One test checks the fields of a built unit and that equal seeds give equal
 * results; the other checks that impossible requests fail, mostly with a text naming the cause.
 */
#include <gtest/gtest.h>

#include "data/database_tables.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/unit_command.h"

namespace {

// A game whose class 1 grows from 5 to 50 over 10 levels with random
// growth, skills and names; two skill categories, three skills.
class UnitCommand : public testing::Test {
protected:
    void SetUp() override {
        SystemData sys;
        sys.m_vecSkillCategory.resize(2);
        sys.m_nBonusMin = 2;
        sys.m_nBonusMax = 6;
        for (double& w : sys.m_adBonusWeight) w = 1.0;
        game.Write("data/database/System.dat", sys.SaveToBytes());
        SysData = sys;
        CheckedVector<LandData> lands(1);
        game.Write("data/database/Land.dat", SaveTableToBytes(lands));
        CheckedVector<SkillData> skills(3, SkillPrototype());
        for (int i = 0; i < 3; ++i) {
            skills[i].m_nIndex = i;
            skills[i].m_nLearnRate = 100;
            skills[i].m_nLearnLevelMin = 2;
            skills[i].m_nLearnLevelMax = 8;
        }
        game.Write("data/database/Skill.dat", SaveTableToBytes(skills));
        CheckedVector<ItemData> items(2);
        game.Write("data/database/Item.dat", SaveTableToBytes(items));
        CheckedVector<ClassData> classes(2, ClassPrototype());
        classes[1].m_nIndex = 1;
        classes[1].m_nMaxLevel = 10;
        // One entry for each of the two skill categories set up above.
        classes[1].m_vecSkillPoints = {1, 0};
        for (int i = 0; i < 9; ++i) {
            classes[1].m_nBaseStat[i] = 5;
            classes[1].m_nMaxStat[i] = 50;
        }
        game.Write("data/database/Class.dat", SaveTableToBytes(classes));
        vecClass = classes;
        CheckedVector<FriendUnit> friends(1);
        game.Write("data/database/Friend.dat", SaveTableToBytes(friends));
        // The names end in CR LF, yet the test accepts only the bare names, so a line end left on
        // a name would fail it.
        game.Write("data/RandomName.txt", std::string_view("Ann\r\nBea\r\nCid\r\nDee\r\n"));
        // The globals were only filled while writing the tables; left as they are, they could hide
        // a build that does not load its files.
        SysData = SystemData();
        vecClass.clear();
        platform::GameFolder().ForgetAll();
    }

    UnitRequest Request(int32_t cls, int32_t level, uint32_t seed) const {
        UnitRequest r;
        r.gameDir = game.Path().string();
        r.nClass = cls;
        r.nLevel = level;
        r.seed = seed;
        return r;
    }

    TempGameFolder game;
};

TEST_F(UnitCommand, BuildsTheUnitOfAClassAtALevel) {
    std::string error;
    auto json = BuildUnit(Request(1, 5, 42), error);
    ASSERT_TRUE(json) << error;
    const auto& unit = (*json)["unit"];
    EXPECT_EQ(unit["m_nClass"], 1);
    EXPECT_EQ(unit["m_nLevel"], 5);
    EXPECT_EQ(unit["m_nMaxLevel"], 10);
    EXPECT_EQ(unit["m_nExp"], 0);
    const std::string name = unit["m_strName"];
    EXPECT_TRUE(name == "Ann" || name == "Bea" || name == "Cid" || name == "Dee") << name;
    EXPECT_EQ(unit["m_vecGrowth"].size(), 9u);
    EXPECT_EQ(unit["m_vecGrowth"][0].size(), 10u);
    EXPECT_EQ(unit["m_vecSkill"].size(), 3u);
    int hp = unit["m_Stat"][0]["m_nBase"];
    // Level 5 is four steps above level 1 and a step is worth (50 - 5) / 9 = 5 points, so the stat
    // must reach at least 25.
    EXPECT_GE(hp, 5 + 4 * 5);  // at least the growth of 500 hundredths a level, from carries of 0 or more
    EXPECT_EQ(unit["m_Stat"][0]["m_nValue"], hp);
    // Name, two sets of carries, the bonus, the 27 stat draws, the bonus
    // points' levels, the skill points and the learning.
    EXPECT_GT((*json)["draws"].get<uint64_t>(), 1u + 9u + 1u + 27u + 9u);

    // The same seed builds the same unit; another seed another one.
    auto again = BuildUnit(Request(1, 5, 42), error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->dump(), json->dump());
    auto other = BuildUnit(Request(1, 5, 43), error);
    ASSERT_TRUE(other);
    // Only the unit is compared here, so a difference elsewhere in the JSON cannot make this pass.
    EXPECT_NE((*other)["unit"].dump(), unit.dump());
}

TEST_F(UnitCommand, RefusesWhatItCannotBuild) {
    std::string error;
    EXPECT_FALSE(BuildUnit(Request(0, 1, 1), error));
    EXPECT_NE(error.find("class 0"), std::string::npos) << error;
    // The class table has two entries, so index 2 is the first one past its end.
    EXPECT_FALSE(BuildUnit(Request(2, 1, 1), error));
    TempFolder empty;
    UnitRequest r = Request(1, 1, 1);
    r.gameDir = empty.Path().string();
    EXPECT_FALSE(BuildUnit(r, error));
    EXPECT_NE(error.find("System.dat"), std::string::npos) << error;
}

}  // namespace
