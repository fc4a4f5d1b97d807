/*
 * Checks the gamedata tool's readers and writers against a game folder that is built afresh for
 * each test. The fixture saves one file per kind and keeps the same bytes in memory. A test then
 * loads those bytes through the matching kind and compares what is saved again, or reads single
 * members through a JSON visitor. Loading depends on global tables such as SysData, vecLand and
 * vecItem, because references they do not cover are altered. So a test normally calls
 * LoadGameContext for a kind before loading that kind, and the tests that skip this call show what
 * changes without it.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/database_tables.h"
#include "data/save_file.h"
#include "data/stage_enemies.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/stage_builder.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/find_stage.h"
#include "tools/gamedata/json_visitor.h"
#include "tools/gamedata/kinds.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A game folder whose records use what only its own System.dat allows: item
// category 4, attribute 3, skill category 2; texts keep their CR LF.
class Gamedata : public testing::Test {
protected:
    // The order of the steps matters: a table is put into its global before records that refer to
    // it are saved, since the writers consult the globals too. Once everything is written, the
    // globals filled for this purpose are cleared or reset, so that a test sees only what
    // LoadGameContext brings back.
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

        // Skill 1 uses category 2 and attribute 3, the last indexes of the lists resized to 3 and
        // 4 above. They survive saving only because SysData already holds those lists.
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
        // The friends, the hired unit and the enemies written later use class 2, so this table
        // must be global before any of them is saved. Its maximum level of 15 is what the dumps
        // later show for those units, although no unit sets it here.
        vecClass = classes;
        Write("Class.dat", SaveTableToBytes(classes));

        vecSkill = skills;
        CheckedVector<FriendUnit> friends(3);
        for (int i = 0; i < 3; ++i) friends[i].m_nIndex = i;
        friends[0].m_nClass = 0;
        friends[2].m_nClass = 2;
        friends[2].m_Weapon.m_nItem = 1;
        friends[2].m_vecSkill.resize(4);
        // The list is resized to 4 and only the last slot names a skill, number 3, the highest
        // index in the skill table. A reader that shifted the slots or cut the list short would
        // fail the dump test.
        friends[2].m_vecSkill[3].m_nSkill = 3;
        friends[2].m_strComment = "c\r\n";
        Write("Friend.dat", SaveTableToBytes(friends));

        // The world map, the start event and stage files, written against
        // the game's own tables (three lands, items and characters) and the
        // reset Stage, as the game reads them.
        vecLand = lands;
        vecFriend = friends;
        Stage.Reset();
        WorldMapData world;
        world.SetMapSize(40, 30);  // wider than a new world map
        world.m_strName = "w\r\n";
        world.m_vecTerrain[2].m_nReserved = 9;
        world.m_vecPlace.resize(1);
        world.m_vecPlace[0].m_vecLink[0].m_strStageFile = "data\\stg\\Stage01.dat";
        Write("WorldMap.dat", world.SaveToBytes());
        MapEvent start;
        start.m_vecPage[0].m_vecAct = {StageAct(CMD_ITEM, {2, 5}), StageAct(CMD_PARTY, {2, 1}),
                                       StageAct(CMD_MESSAGE, {}, "a\r\nb")};
        Write("StartEvent.dat", start.SaveToBytes());
        StageData stage = RichStage();
        // RichStage may name lands beyond the three written here. The remainder keeps each cell
        // within 0 to 2, so a cell of 5 would become 2, and the stage can be read back without its
        // cells being altered.
        for (auto& cell : stage.m_vecCell) cell %= 3;
        EventAct& item = stage.m_vecMapEvent[0].m_vecPage[0].m_vecAct[4];
        // Parameters that name a record are set to 2, the last valid index of the three-record
        // tables. A larger number would not survive the byte-exact round trip.
        item.m_nValParam[0] = 2;
        stage.m_vecMapEvent[0].m_vecPage[0].m_vecAct[5].m_nValParam[0] = 2;
        // The reward marks which file was loaded: 3 in the file numbered 003 and 0 in the one
        // numbered 000. FindStage leaves the stage it loaded in the global Stage, so its test can
        // tell the two apart by this value.
        stage.m_nReward = 3;
        WriteStage("Stage01.stg_003", stage.SaveToBytes());
        stage.m_nReward = 0;
        WriteStage("Stage01.stg_000", stage.SaveToBytes());
        std::vector<uint8_t> damaged = stage.SaveToBytes();
        // One missing byte is enough to make number 007 unreadable. It has the highest number of
        // the three, so a search that trusted the name alone would pick it.
        damaged.resize(damaged.size() - 1);
        WriteStage("Stage01.stg_007", damaged);
        // Enemy.dat, against every table; a save, against the tables and the
        // world map: its avatar stands beyond a new world map's 20 columns.
        CheckedVector<EnemyUnit> enemies(3, EnemyPrototype());
        enemies[0].m_nClass = 0;
        enemies[2].m_nClass = 2;
        enemies[2].m_strName = "e\r\n";
        enemies[2].m_vecAction[0].m_nKind = ACTION_SKILL;
        enemies[2].m_vecAction[0].m_nSkill = 3;
        enemies[2].m_vecAction[0].m_vecCondition.resize(2);
        enemies[2].m_vecAIRule.resize(1);
        Write("Enemy.dat", SaveTableToBytes(enemies));
        // The save is written against the wide map, because column 33 is valid in its 40 columns
        // but not in a new map. The global goes back to a new map right after the save has been
        // written.
        WorldMap = world;
        PlayData play;
        play.m_nMoney = 1500;
        play.m_nWorldX = 33;
        play.m_vecHire = {friends[2]};
        // Slot 3 differs from its neighbours on purpose: the dump must show class 2 there and
        // class 0 in slot 4, which proves that the party keeps its order.
        CheckedVector<FriendUnit> pool(PARTY_SLOTS, friends[0]);
        pool[3] = friends[2];
        files["SaveData07.dat"] = SaveGameToBytes(play, pool);
        // Saves live in user_data and not in data/database, so the Write helper cannot be used and
        // the copy in files is made by hand.
        game.Write("user_data/SaveData07.dat", files["SaveData07.dat"]);
        WorldMap = WorldMapData();
        vecLand.clear();
        vecFriend.clear();

        // gamedata starts from the built-in system data and empty tables.
        SysData = SystemData();
        vecItem.clear();
        vecClass.clear();
        vecSkill.clear();
        platform::GameFolder().ForgetAll();
    }

    void WriteStage(const std::string& name, const std::vector<uint8_t>& bytes) {
        game.Write("data/stg/" + name, bytes);
        files[name] = bytes;
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        game.Write("data/database/" + name, bytes);
        files[name] = bytes;
    }

    // Parses the copy held in memory and not the file on disk; the disk matters only to
    // LoadGameContext and FindStage. The result depends on the global tables at the time of the
    // call. A null result means either an unknown kind, which also fails the test, or a refused
    // file, with the reason in error. A name that was never written would be loaded as an empty
    // file, because the map creates the missing entry.
    std::unique_ptr<LoadedFile> Load(const std::string& name, std::string& error) {
        const FileKind* kind = FindKindForFile(name);
        EXPECT_NE(kind, nullptr) << name;
        if (!kind) return nullptr;
        return kind->load(files[name], error);
    }

    TempGameFolder game;
    std::map<std::string, std::vector<uint8_t>> files;
};

TEST_F(Gamedata, KnowsTheKinds) {
    std::vector<std::string> names;
    for (const auto& k : FileKinds()) names.push_back(k.name);
    // The order is part of the check. The context for a kind is made of tables that come earlier
    // in this list, as the test for items and friends shows.
    EXPECT_EQ(names, (std::vector<std::string>{"system", "land", "skill", "item", "class", "friend", "worldmap",
                                               "startevent", "stage", "enemy", "savedata"}));
    // Both lookups ignore case. A save needs exactly two digits before .dat, and a stage needs a
    // base name followed by .stg_ and exactly three digits, so near misses such as one digit or a
    // trailing .tmp give null.
    EXPECT_EQ(FindKindForFile("ITEM.DAT"), FindKindByName("Item"));
    EXPECT_EQ(FindKindForFile("enemy.DAT"), FindKindByName("enemy"));
    EXPECT_EQ(FindKindForFile("SaveData01.dat"), FindKindByName("savedata"));
    EXPECT_EQ(FindKindForFile("savedata99.DAT"), FindKindByName("savedata"));
    for (const char* notSave : {"SaveData1.dat", "SaveData001.dat", "SaveDataAB.dat", "SaveData01.dat.tmp"})
        EXPECT_EQ(FindKindForFile(notSave), nullptr) << notSave;
    EXPECT_EQ(FindKindForFile("Stage01.STG_012"), FindKindByName("stage"));
    EXPECT_EQ(FindKindForFile("worldmap.dat"), FindKindByName("worldmap"));
    for (const char* notStage : {"Stage01.stg", "Stage01.stg_12", "Stage01.stg_0120", "Stage01.dat_012", "stg_012"})
        EXPECT_EQ(FindKindForFile(notStage), nullptr) << notStage;
}

TEST_F(Gamedata, RoundTripOfEveryKindIsByteExact) {
    for (const char* name : {"System.dat", "Land.dat", "Skill.dat", "Item.dat", "Class.dat", "Friend.dat",
                             "WorldMap.dat", "StartEvent.dat", "Stage01.stg_003", "Enemy.dat", "SaveData07.dat"}) {
        const FileKind* kind = FindKindForFile(name);
        ASSERT_NE(kind, nullptr);
        // The context is loaded anew for each kind, so that a record is read against the tables it
        // refers to. With a table missing, a reference could be altered on loading and the saved
        // bytes would differ.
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
    // A folder without the tables must be reported as a failure, so that a caller does not go on
    // with built-in data unawares.
    EXPECT_FALSE(LoadGameContext(empty.Path().string(), "item"));
}

TEST_F(Gamedata, ContextReadsOnlyTheTablesBeforeTheKind) {
    ASSERT_TRUE(LoadGameContext(game.Path().string(), "item"));
    EXPECT_EQ(SysData.m_vecItemCategory.size(), 5u);
    // The context holds texts as the game uses them, with CR LF turned into LF. A file loaded
    // through its kind keeps CR LF instead, which the byte-exact round trip needs.
    EXPECT_EQ(SysData.m_strTitle, "title\nline");  // as the game reads it
    EXPECT_EQ(vecLand.size(), 3u);
    EXPECT_EQ(vecSkill.size(), 4u);
    // The table of the requested kind stays empty, since it is the one about to be loaded, and so
    // does the class table, which comes later in the order.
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
    // The fixture never sets this on the friend. The 15 comes from class 2, and the growth lists
    // checked below have one entry per level, so their length is 15 as well.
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
    // The fixture leaves the ini keys and the battle length alone, so these values come from the
    // defaults of SystemData and pass through the file unchanged.
    EXPECT_EQ(s["m_vecIniKey"][5]["m_strKey"], "FrameRate");
    EXPECT_EQ(s["m_anEnemyRate"].size(), 9u);
    EXPECT_EQ(s["m_nBattleLength"], 27);
}

TEST_F(Gamedata, CheckRefusesTruncatedFiles) {
    for (const char* name : {"System.dat", "Land.dat", "Skill.dat", "Item.dat", "Class.dat", "Friend.dat",
                             "WorldMap.dat", "StartEvent.dat", "Stage01.stg_003", "Enemy.dat", "SaveData07.dat"}) {
        std::vector<uint8_t> cut = files[name];
        // Two bytes are cut from the end of each file. The loader must return null and name the
        // offset where reading stopped; a partly filled table would be worse, because saving it
        // would lose records.
        cut.resize(cut.size() - 2);
        const FileKind* kind = FindKindForFile(name);
        std::string error;
        EXPECT_EQ(kind->load(cut, error), nullptr) << name;
        EXPECT_NE(error.find("offset "), std::string::npos) << name << ": " << error;
    }
    std::string error;
    EXPECT_EQ(FindKindByName("land")->load(Bytes("\xC2\x01"), error), nullptr);
}

TEST_F(Gamedata, StageFilesAreReadAgainstTheGamesTables) {
    std::string error;
    // Without the game folder the cells name lands that do not exist.
    auto bare = Load("Stage01.stg_003", error);
    ASSERT_NE(bare, nullptr) << error;
    // The load succeeds even with no lands known, but cells get altered, so saving would not give
    // back the same file. This is why the context has to come first.
    EXPECT_NE(bare->Save(), files["Stage01.stg_003"]);

    ASSERT_TRUE(LoadGameContext(game.Path().string(), "stage"));
    EXPECT_EQ(vecLand.size(), 3u);
    EXPECT_EQ(vecFriend.size(), 3u);
    auto stage = Load("Stage01.stg_003", error);
    ASSERT_NE(stage, nullptr) << error;
    JsonVisitor v;
    stage->Visit(v);
    const auto& s = v.Result();
    EXPECT_EQ(s["m_nReward"], 3);
    EXPECT_EQ(s["m_vecCell"].size(), 144u);
    EXPECT_EQ(s["m_vecPosGroup"].size(), 5u);
    EXPECT_EQ(s["m_vecPosGroup"][1]["m_vecPoint"][0]["x"], 1);
    EXPECT_EQ(s["m_vecPlacement"][0]["m_vecAIRule"].size(), 2u);
    EXPECT_EQ(s["m_vecMapEvent"][0]["m_vecPage"][0]["m_vecAct"][1]["m_nValParam"].size(), 4u);
    EXPECT_EQ(s["m_vecMapEvent"][0]["m_vecPage"][0]["m_vecAct"][0]["m_vecStrParam"][0]["m_str"], "hi\r\nthere");
    EXPECT_EQ(s["m_vecOtherCond"].size(), 2u);
}

TEST_F(Gamedata, EnemyTablesAndSavesAreReadAsTheGameReadsThem) {
    ASSERT_TRUE(LoadGameContext(game.Path().string(), "enemy"));
    EXPECT_EQ(vecFriend.size(), 3u);  // every table
    std::string error;
    auto enemies = Load("Enemy.dat", error);
    ASSERT_NE(enemies, nullptr) << error;
    JsonVisitor ev;
    enemies->Visit(ev);
    const auto& records = ev.Result()["records"];
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2]["m_nMaxLevel"], 15);
    EXPECT_EQ(records[2]["m_strName"], "e\r\n");
    EXPECT_EQ(records[2]["m_vecAction"][0]["m_nSkill"], 3);
    EXPECT_EQ(records[2]["m_vecAction"][0]["m_vecCondition"].size(), 2u);
    EXPECT_EQ(records[2]["m_vecAIRule"].size(), 1u);

    // Without the game's world map, the avatar goes back to a new map's start.
    auto bare = Load("SaveData07.dat", error);
    ASSERT_NE(bare, nullptr) << error;
    // The enemy context read every table but not the world map, so the map is still a new one and
    // column 33 cannot stand. After the savedata context the width is 40 and the same bytes come
    // back unchanged.
    EXPECT_NE(bare->Save(), files["SaveData07.dat"]);
    ASSERT_TRUE(LoadGameContext(game.Path().string(), "savedata"));
    EXPECT_EQ(WorldMap.m_nWidth, 40);
    auto save = Load("SaveData07.dat", error);
    ASSERT_NE(save, nullptr) << error;
    EXPECT_EQ(save->Save(), files["SaveData07.dat"]);
    JsonVisitor sv;
    save->Visit(sv);
    const auto& s = sv.Result();
    EXPECT_EQ(s["Play"]["m_nMoney"], 1500);
    EXPECT_EQ(s["Play"]["m_nWorldX"], 33);
    EXPECT_EQ(s["Play"]["m_vecHire"].size(), 1u);
    ASSERT_EQ(s["vecParty"].size(), 64u);
    EXPECT_EQ(s["vecParty"][3]["m_nClass"], 2);
    EXPECT_EQ(s["vecParty"][4]["m_nClass"], 0);
}

TEST_F(Gamedata, FindStagePicksTheHighestNumberThatLoads) {
    // Three numbered files exist: 007 is higher but damaged, and 000 loads but is lower, so 003
    // wins. The answer keeps the folder and slashes of the question and replaces only the
    // extension.
    EXPECT_EQ(FindStage(game.Path().string(), "data\\stg\\Stage01.dat"), "data\\stg\\Stage01.stg_003");
    EXPECT_EQ(Stage.m_nReward, 3);
    EXPECT_EQ(FindStage(game.Path().string(), "data\\stg\\Stage02.dat"), std::nullopt);
    // In Shift-JIS the second byte of this character equals a backslash. Splitting the path on
    // such bytes would cut the name in two, so the test asks for the file by this name.
    game.Write("data/stg/ソ.stg_001", files["Stage01.stg_003"]);
    EXPECT_EQ(FindStage(game.Path().string(), "data/stg/ソ.dat"), "data/stg/ソ.stg_001");
}

}  // namespace
