#include <gtest/gtest.h>

#include <map>

#include "data/database_tables.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/json_visitor.h"
#include "tools/gamedata/kinds.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A game folder whose records use what only its own System.dat allows: item
// category 4, attribute 3, skill category 2; texts keep their CR LF.
class Gamedata : public testing::Test {
protected:
    void SetUp() override {
        SystemData sys;
        sys.m_vecAttribute.resize(4);
        sys.m_vecSkillCategory.resize(3);
        sys.m_vecItemCategory.resize(5);
        sys.m_strTitle = "title\r\nline";
        sys.m_strBgm[2] = "bgm\\world.mid";
        sys.m_vecAttribute[3].m_strName = "\x89\xCE";  // 火
        Write("System.dat", sys.SaveToBytes());
        SysData = sys;  // so that the writers below keep the references

        CheckedVector<LandData> lands(3);
        for (int i = 0; i < 3; ++i) lands[i].m_nIndex = i;
        lands[2].m_strInfo = "a\r\nb";
        Write("Land.dat", SaveTableToBytes(lands));

        CheckedVector<SkillData> skills(4, SkillPrototype());
        for (int i = 0; i < 4; ++i) skills[i].m_nIndex = i;
        skills[1].m_nCategory = 2;
        skills[1].m_nAttribute = 3;
        skills[2].m_nEffectKind = SKILL_MAGIC_ATTACK;
        Write("Skill.dat", SaveTableToBytes(skills));

        CheckedVector<ItemData> items(3);
        for (int i = 0; i < 3; ++i) items[i].m_nIndex = i;
        items[1].m_nKind = ITEM_WEAPON;
        items[1].m_nCategory = 4;
        items[1].m_nAttribute = 3;
        items[1].m_nValue[STAT_ATTACK] = 5;
        items[2].m_strDescription = "x\r\ny";
        vecItem = items;
        Write("Item.dat", SaveTableToBytes(items));

        CheckedVector<ClassData> classes(3, ClassPrototype());
        for (int i = 0; i < 3; ++i) classes[i].m_nIndex = i;
        classes[2].m_nMaxLevel = 15;
        classes[2].m_vecAttributeRate = {100, 100, 100, 50};
        vecClass = classes;
        Write("Class.dat", SaveTableToBytes(classes));

        vecSkill = skills;
        CheckedVector<FriendUnit> friends(3);
        for (int i = 0; i < 3; ++i) friends[i].m_nIndex = i;
        friends[0].m_nClass = 0;
        friends[2].m_nClass = 2;
        friends[2].m_Weapon.m_nItem = 1;
        friends[2].m_vecSkill.resize(4);
        friends[2].m_vecSkill[3].m_nSkill = 3;
        friends[2].m_strComment = "c\r\n";
        Write("Friend.dat", SaveTableToBytes(friends));

        // gamedata starts from the built-in system data and empty tables.
        SysData = SystemData();
        vecItem.clear();
        vecClass.clear();
        vecSkill.clear();
        platform::GameFolder().ForgetAll();
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        game.Write("data/database/" + name, bytes);
        files[name] = bytes;
    }

    std::unique_ptr<LoadedFile> Load(const std::string& name, std::string& error) {
        const FileKind* kind = FindKindForFile(name);
        EXPECT_NE(kind, nullptr) << name;
        if (!kind) return nullptr;
        return kind->load(files[name], error);
    }

    ScopedGameData keep;
    TempGameFolder game;
    std::map<std::string, std::vector<uint8_t>> files;
};

TEST_F(Gamedata, KnowsTheKinds) {
    std::vector<std::string> names;
    for (const auto& k : FileKinds()) names.push_back(k.name);
    EXPECT_EQ(names, (std::vector<std::string>{"system", "land", "skill", "item", "class", "friend"}));
    EXPECT_EQ(FindKindForFile("ITEM.DAT"), FindKindByName("Item"));
    EXPECT_EQ(FindKindForFile("Enemy.dat"), nullptr);
    EXPECT_EQ(FindKindByName("stage"), nullptr);
}

TEST_F(Gamedata, RoundTripOfEveryKindIsByteExact) {
    for (const char* name : {"System.dat", "Land.dat", "Skill.dat", "Item.dat", "Class.dat", "Friend.dat"}) {
        const FileKind* kind = FindKindForFile(name);
        ASSERT_NE(kind, nullptr);
        ASSERT_TRUE(LoadGameContext(game.Path().string(), kind->name));
        std::string error;
        auto loaded = kind->load(files[name], error);
        ASSERT_NE(loaded, nullptr) << name << ": " << error;
        EXPECT_EQ(loaded->Save(), files[name]) << name;
    }
}

TEST_F(Gamedata, WithoutTheGameFolderTheRepairsShow) {
    // The built-in system data has one item category: item 1's category 4 is repaired.
    std::string error;
    auto loaded = Load("Item.dat", error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_NE(loaded->Save(), files["Item.dat"]);
    TempFolder empty;
    EXPECT_FALSE(LoadGameContext(empty.Path().string(), "item"));
}

TEST_F(Gamedata, ContextReadsOnlyTheTablesBeforeTheKind) {
    ASSERT_TRUE(LoadGameContext(game.Path().string(), "item"));
    EXPECT_EQ(SysData.m_vecItemCategory.size(), 5u);
    EXPECT_EQ(SysData.m_strTitle, "title\nline");  // as the game reads it
    EXPECT_EQ(vecLand.size(), 3u);
    EXPECT_EQ(vecSkill.size(), 4u);
    EXPECT_TRUE(vecItem.empty());
    EXPECT_TRUE(vecClass.empty());
    ASSERT_TRUE(LoadGameContext(game.Path().string(), "friend"));
    EXPECT_EQ(vecItem.size(), 3u);
    EXPECT_EQ(vecClass.size(), 3u);
    EXPECT_TRUE(vecFriend.empty());
}

TEST_F(Gamedata, DumpShowsMembersByName) {
    ASSERT_TRUE(LoadGameContext(game.Path().string(), "friend"));
    std::string error;
    auto friends = Load("Friend.dat", error);
    ASSERT_NE(friends, nullptr) << error;
    JsonVisitor v;
    friends->Visit(v);
    const auto& records = v.Result()["records"];
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["m_nClass"], 0);
    EXPECT_EQ(records[2]["m_nClass"], 2);
    EXPECT_EQ(records[2]["m_nMaxLevel"], 15);
    EXPECT_EQ(records[2]["m_Weapon"]["m_nItem"], 1);
    EXPECT_EQ(records[2]["m_Stat"].size(), 9u);
    EXPECT_EQ(records[2]["m_vecGrowth"].size(), 9u);
    EXPECT_EQ(records[2]["m_vecGrowth"][0].size(), 15u);
    EXPECT_EQ(records[2]["m_vecSkill"][3]["m_nSkill"], 3);
    EXPECT_EQ(records[2]["m_strComment"], "c\r\n");

    ASSERT_TRUE(LoadGameContext(game.Path().string(), "system"));
    auto sys = Load("System.dat", error);
    ASSERT_NE(sys, nullptr) << error;
    JsonVisitor sv;
    sys->Visit(sv);
    const auto& s = sv.Result();
    ASSERT_TRUE(s["m_strBgm"].is_array());
    EXPECT_EQ(s["m_strBgm"].size(), 4u);
    EXPECT_EQ(s["m_strBgm"][2], "bgm\\world.mid");
    EXPECT_EQ(s["m_vecAttribute"][3]["m_strName"], "火");
    EXPECT_EQ(s["m_vecIniKey"][5]["m_strKey"], "FrameRate");
    EXPECT_EQ(s["m_anEnemyRate"].size(), 9u);
    EXPECT_EQ(s["m_nBattleLength"], 27);
}

TEST_F(Gamedata, CheckRefusesTruncatedFiles) {
    for (const char* name : {"System.dat", "Land.dat", "Skill.dat", "Item.dat", "Class.dat", "Friend.dat"}) {
        std::vector<uint8_t> cut = files[name];
        cut.resize(cut.size() - 2);
        const FileKind* kind = FindKindForFile(name);
        std::string error;
        EXPECT_EQ(kind->load(cut, error), nullptr) << name;
        EXPECT_NE(error.find("offset "), std::string::npos) << name << ": " << error;
    }
    std::string error;
    EXPECT_EQ(FindKindByName("land")->load(Bytes("\xC2\x01"), error), nullptr);
}

}  // namespace
