/*
 * Loads the database tables from files in a temporary game folder and looks at the global tables
 * afterwards. The fixture writes and loads System.dat first, then writes the other tables with the
 * same writers the game data uses, so the globals must already fit what is written. The tests then
 * call LoadDatabaseTables, either on the complete files or after removing or shortening one of
 * them. Later tables are checked against earlier ones, which makes the order of loading matter.
 */
#include "data/database_tables.h"

#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"
#include "tests/support/temp_folder.h"

namespace {

// Works on a copy of the table, so repairs made by the writer do not reach the caller.
template <class T>
std::vector<uint8_t> TableOf(CheckedVector<T> table) {
    return SaveTableToBytes(table);
}

// Looks at the globals as program start leaves them, so it needs a process in which no earlier
// test has filled the tables.
TEST(GlobalData, StateBeforeStartUp) {
    ASSERT_EQ(vecParty.size(), static_cast<size_t>(PARTY_SLOTS));
    EXPECT_EQ(CountUnitsInUse(vecParty), 0);
    EXPECT_EQ(vecParty[63].m_nLevel, 1);
    EXPECT_TRUE(vecClass.empty());
    EXPECT_TRUE(vecFriend.empty());
    EXPECT_TRUE(vecSkill.empty());
    EXPECT_TRUE(vecItem.empty());
    EXPECT_TRUE(vecLand.empty());
    EXPECT_EQ(SysData.m_vecIniKey.size(), 8u);
    EXPECT_EQ(SysData.m_nBattleLength, 27);
}

// A small game: 4 attributes, 3 skill and 3 item categories; 6 skills,
// items 0..3 (1 a weapon), 3 classes, a Friend.dat of 3 records.
class DatabaseTables : public testing::Test {
protected:
    void SetUp() override {
        SystemData sys;
        sys.m_vecAttribute.resize(4);
        sys.m_vecSkillCategory.resize(3);
        sys.m_vecItemCategory.resize(3);
        sys.m_strTitle = "game";
        game.Write("data/database/System.dat", sys.SaveToBytes());
        // Loaded at once, because the writers below check references against these lists: category
        // 2 of a skill or an item needs three entries, or it would be stored as 0.
        ASSERT_TRUE(LoadSystemData());

        CheckedVector<LandData> lands(2);
        lands[1].m_nIndex = 9;
        lands[1].m_strName = "hill\r\n";
        game.Write("data/database/Land.dat", TableOf(lands));

        CheckedVector<SkillData> skills(6, SkillPrototype());
        skills[4].m_nCategory = 2;
        game.Write("data/database/Skill.dat", TableOf(skills));

        CheckedVector<ItemData> items(4);
        items[1].m_nKind = ITEM_WEAPON;
        items[2].m_nCategory = 2;
        game.Write("data/database/Item.dat", TableOf(items));

        CheckedVector<ClassData> classes(3, ClassPrototype());
        classes[2].m_nMaxLevel = 12;
        game.Write("data/database/Class.dat", TableOf(classes));

        // Written while the tables are loaded, so the writer keeps the references.
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_MEDICINE, ITEM_MEDICINE});
        game_tables::SetClasses({30, 30, 12});
        game_tables::SetSkillCount(6);
        CheckedVector<FriendUnit> friends(3);
        friends[2].m_nClass = 2;
        friends[2].m_nLevel = 8;
        friends[2].m_Weapon.m_nItem = 1;
        friends[2].m_vecSkill.resize(6);
        // Skill 5 is the last of six, so it is the highest reference that the check accepts.
        friends[2].m_vecSkill[0].m_nSkill = 5;
        game.Write("data/database/Friend.dat", TableOf(friends));
        vecClass.clear();
        vecItem.clear();
        vecSkill.clear();
        Changed();
    }

    // The files were written behind the resolver's back.
    static void Changed() { platform::GameFolder().ForgetAll(); }

    TempGameFolder game;
};

TEST_F(DatabaseTables, LoadInStartUpOrder) {
    std::string failed;
    ASSERT_TRUE(LoadDatabaseTables(&failed)) << failed;
    ASSERT_EQ(vecLand.size(), 2u);
    EXPECT_EQ(vecLand[1].m_nIndex, 1);
    EXPECT_EQ(vecLand[1].m_strName, "hill\n");
    EXPECT_EQ(vecSkill.size(), 6u);
    EXPECT_EQ(vecSkill[4].m_nCategory, 2);
    EXPECT_EQ(vecItem[2].m_nCategory, 2);
    EXPECT_EQ(vecClass[2].m_nMaxLevel, 12);
    ASSERT_EQ(vecFriend.size(), 3u);
    EXPECT_EQ(vecFriend[0].m_nClass, 0);
    EXPECT_EQ(vecFriend[1].m_nClass, 1);
    // Validated against the tables read before it.
    const FriendUnit& f = vecFriend[2];
    EXPECT_EQ(f.m_nIndex, 2);
    // The limit is that of class 2 in Class.dat, so the classes must be loaded before the friends.
    // Level 8 lies below 12 and stays.
    EXPECT_EQ(f.m_nMaxLevel, 12);
    EXPECT_EQ(f.m_nLevel, 8);
    EXPECT_EQ(f.m_Weapon.m_nItem, 1);
    EXPECT_EQ(f.m_vecSkill[0].m_nSkill, 5);
    EXPECT_EQ(f.m_vecSkillPoints.size(), 0u);
}

TEST_F(DatabaseTables, MissingTableStopsTheLoading) {
    // The load stops at the first file that fails: the lands were read before the skills and stay,
    // the items would have come after.
    std::filesystem::remove(game.Path() / "data/database/Skill.dat");
    Changed();
    std::string failed;
    EXPECT_FALSE(LoadDatabaseTables(&failed));
    EXPECT_EQ(failed, DataFileName[DATAFILE_SKILL]);
    EXPECT_EQ(vecLand.size(), 2u);
    EXPECT_TRUE(vecItem.empty());
    EXPECT_TRUE(vecFriend.empty());
}

TEST_F(DatabaseTables, DamagedTableFailsAndKeepsTheTable) {
    std::string item = game.Read("data/database/Item.dat");
    game.Write("data/database/Item.dat", item.substr(0, item.size() - 3));
    Changed();
    // One treasure item marks the old table; the file holds four items, so even a partial load
    // would show.
    game_tables::SetItems({ITEM_TREASURE});
    std::string failed;
    EXPECT_FALSE(LoadDatabaseTables(&failed));
    EXPECT_EQ(failed, DataFileName[DATAFILE_ITEM]);
    ASSERT_EQ(vecItem.size(), 1u);
    EXPECT_EQ(vecItem[0].m_nKind, ITEM_TREASURE);
}

TEST_F(DatabaseTables, DamagedSystemDataFailsAndKeepsTheDefaults) {
    std::string sys = game.Read("data/database/System.dat");
    game.Write("data/database/System.dat", sys.substr(0, 40));
    Changed();
    // The fixture has already loaded four attributes, so the defaults are put back first; two
    // attributes then prove that nothing was taken over.
    SysData = SystemData();
    EXPECT_FALSE(LoadSystemData());
    EXPECT_EQ(SysData.m_vecAttribute.size(), 2u);
    EXPECT_EQ(SysData.m_strTitle, "");
}

}  // namespace
