// The sample game's record files: each loads as gamedata check loads it and
// gives its own bytes back, the player's own loaders take them, and nothing
// the sample builds is repaired on its way to the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "data/database_tables.h"
#include "data/enemy_unit.h"
#include "data/globals.h"
#include "data/stage_data.h"
#include "data/stage_enemies.h"
#include "data/world_map.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/sample/sample_game_data.h"
#include "tools/gamedata/json_visitor.h"
#include "tools/gamedata/kinds.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/records_database.h"
#include "tools/gamedata/sample/records_events.h"
#include "tools/gamedata/sample/records_stages.h"
#include "tools/gamedata/sample/records_system.h"
#include "tools/gamedata/sample/records_world.h"
#include "tools/gamedata/sample/sample_names.h"

namespace {

using sample_test::InSampleGame;
using sample_test::ReadSampleFile;

// Holds the sample's record files against three views of them: gamedata's loaders, chosen by file
// name, the player's own loaders, and the builders that supply the records. Loaded files are saved
// again and compared as bytes, or dumped to JSON and compared with what was built. The player's
// loaders fill shared objects such as SysData, Stage and WorldMap, so a test loads the system data
// first, then the database tables, and only then stages and enemies. The fixture keeps the
// resolver on the sample folder for the length of each test.
struct RecordFile {
    const char* path;  // relative to the game folder
    const char* kind;
};

// Both versions of Stage01 are listed by path, because a load by stage link reaches only the
// higher number.
const RecordFile kRecordFiles[] = {
    {"data/database/System.dat", "system"},     {"data/database/Land.dat", "land"},
    {"data/database/Skill.dat", "skill"},       {"data/database/Item.dat", "item"},
    {"data/database/Class.dat", "class"},       {"data/database/Friend.dat", "friend"},
    {"data/database/WorldMap.dat", "worldmap"}, {"data/database/StartEvent.dat", "startevent"},
    {"data/stg/Stage01.stg_000", "stage"},      {"data/stg/Stage01.stg_001", "stage"},
    {"data/stg/Stage02.stg_000", "stage"},      {"data/database/Enemy.dat", "enemy"},
};

// Loads a file as gamedata check does: by its kind, against what the game
// folder's files before it give.
std::unique_ptr<LoadedFile> LoadAsGamedata(const std::string& relative, const FileKind& kind,
                                           std::string& error) {
    // The context must be in place before kind.load runs. A failure is recorded with EXPECT
    // because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(LoadGameContext(sample_test::SampleGame().string(), kind.name)) << relative;
    return kind.load(ReadSampleFile(relative), error);
}

nlohmann::ordered_json Dump(LoadedFile& file) {
    JsonVisitor v;
    file.Visit(v);
    return v.Result();
}

nlohmann::ordered_json Dump(DataRecord& record) {
    JsonVisitor v;
    record.Visit(v);
    return v.Result();
}

// A bare table is no DataRecord, so it is visited as a list under a name. That name has to match
// the one a loaded table file gives, or the comparison with the built tables would fail.
template <class T>
nlohmann::ordered_json Dump(CheckedVector<T>& table) {
    JsonVisitor v;
    VisitRecordList(v, "records", table);
    return v.Result();
}

class SampleRecords : public testing::Test {
protected:
    // Built before each test body and destroyed after it, so the previous root comes back even
    // when an ASSERT leaves the test early.
    InSampleGame game;
};

TEST_F(SampleRecords, EveryFileLoadsAsGamedataChecksItAndRoundTripsByteForByte) {
    for (const RecordFile& file : kRecordFiles) {
        SCOPED_TRACE(file.path);
        const FileKind* kind =
            FindKindForFile(std::filesystem::path(file.path).filename().string());
        // Fatal, because kind is dereferenced from here on.
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->name, file.kind);
        std::string error;
        auto loaded = LoadAsGamedata(file.path, *kind, error);
        ASSERT_NE(loaded, nullptr) << error;
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two
        // whole files.
        EXPECT_TRUE(loaded->Save() == ReadSampleFile(file.path)) << "gamedata roundtrip differs";
    }
}

TEST_F(SampleRecords, EveryPlacedEnemyIsSetUpAtItsStagesStart) {
    ASSERT_TRUE(LoadSystemData());
    ASSERT_TRUE(LoadDatabaseTables());
    CheckedVector<EnemyUnit> table;
    ASSERT_TRUE(LoadEnemyTable(table));
    ASSERT_EQ(table.Size(), sample::kEnemyCount);
    // Gathered over the whole table: no single enemy has to use all three, but each must occur
    // somewhere.
    bool skill = false, quick = false, conditional = false;
    // Starts at 1, so record 0 may be without a class or actions.
    for (int32_t i = 1; i < table.Size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(table[i].m_nClass, 0);
        EXPECT_EQ(table[i].m_nSide, SIDE_ENEMY);
        ASSERT_FALSE(table[i].m_vecAction.empty());
        for (const ActionEntry& a : table[i].m_vecAction) {
            skill |= a.m_nKind == ACTION_SKILL;
            quick |= a.m_nKind == ACTION_QUICK;
            conditional |= !a.m_vecCondition.empty();
            // A plain attack needs no skill; any other kind of action must name one.
            if (a.m_nKind != ACTION_ATTACK) {
                EXPECT_NE(a.m_nSkill, 0) << "a skill entry names a skill";
            }
        }
    }
    EXPECT_TRUE(skill && quick && conditional);
    // Every placement names a record, so every one becomes a unit with the
    // skills its battle AI uses.
    for (const char* link : {sample::kForestStageLink, sample::kFortStageLink}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(LoadStageFile(link));
        CheckedVector<EnemyUnit> units;
        // Builds units from the placements in Stage, so the stage file has to be loaded just
        // before.
        ASSERT_TRUE(LoadStageEnemies(units, Stage));
        // Equal sizes show that no placement was dropped on the way.
        ASSERT_EQ(units.size(), Stage.m_vecPlacement.size());
        for (const EnemyUnit& u : units) {
            EXPECT_GT(u.m_Stat[STAT_HP].m_nValue, 0);
            for (const ActionEntry& a : u.m_vecAction) {
                if (a.m_nKind == ACTION_ATTACK) continue;
                // Looks for the action's skill among the unit's own slots, so an enemy cannot plan
                // a skill it does not have.
                EXPECT_TRUE(
                    std::any_of(u.m_vecSkill.begin(), u.m_vecSkill.end(),
                                [&](const SkillSlot& s) { return s.m_nSkill == a.m_nSkill; }))
                    << "skill " << a.m_nSkill;
            }
        }
    }
}

TEST_F(SampleRecords, ThePlayersLoadersTakeEveryFile) {
    ASSERT_TRUE(LoadSystemData());
    EXPECT_EQ(SysData.m_strTitle, sample::kTitleWords);
    std::string failed;
    // The name of a table that fails goes into the message, since one call loads them all.
    ASSERT_TRUE(LoadDatabaseTables(&failed)) << failed;
    EXPECT_EQ(vecLand.Size(), sample::kLandCount);
    EXPECT_EQ(vecSkill.Size(), sample::kSkillCount);
    EXPECT_EQ(vecItem.Size(), sample::kItemCount);
    EXPECT_EQ(vecClass.Size(), sample::kClassCount);
    EXPECT_EQ(vecFriend.Size(), sample::kFriendCount);
    ASSERT_TRUE(LoadWorldMapData());
    EXPECT_EQ(WorldMap.m_vecPlace.size(), 4u);
    // Emptied first, so the start event is loaded with no earlier stage's data in place.
    Stage.Reset();
    ASSERT_TRUE(LoadStartEvent());
    EXPECT_FALSE(StartEvent.m_vecPage[0].m_vecAct.empty());
}

// Stage01 exists as .stg_000 and .stg_001, and the link must lead to the second. Stage02 has only
// .stg_000, which shows that the search also settles for the lowest number.
TEST_F(SampleRecords, TheNumberedSearchTakesTheHigherNumber) {
    ASSERT_TRUE(LoadSystemData());
    ASSERT_TRUE(LoadDatabaseTables());
    std::string loaded;
    ASSERT_TRUE(LoadStageFile(sample::kForestStageLink, &loaded));
    // The loader reports the path with backslashes, unlike the '/' paths used to read the files
    // here.
    EXPECT_EQ(loaded, "data\\stg\\Stage01.stg_001");
    // The second version: seven enemies, the wolves among them.
    EXPECT_EQ(Stage.m_vecPlacement.size(), 7u);
    EXPECT_EQ(Stage.m_nReward, 300);
    ASSERT_TRUE(LoadStageFile(sample::kFortStageLink, &loaded));
    EXPECT_EQ(loaded, "data\\stg\\Stage02.stg_000");
    EXPECT_EQ(Stage.m_strName, sjis::SJ("北の砦"));
}

TEST_F(SampleRecords, TheSystemDataHoldsTheKeysMenusListsAndMusic) {
    ASSERT_TRUE(LoadSystemData());
    ASSERT_EQ(SysData.m_vecIniKey.size(), 8u);
    // Compared by position, so the order of the keys has to match the defaults table as well as
    // their names and values.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(SysData.m_vecIniKey[i].m_strKey, kIniKeyDefaults[i].key);
        EXPECT_EQ(SysData.m_vecIniKey[i].m_nDefault, kIniKeyDefaults[i].value);
    }
    // Pairs each menu with its expected length; pointers avoid copying the lists.
    const std::pair<const CheckedVector<MenuFlag>*, size_t> menus[] = {
        {&SysData.m_vecCampMenu, 12},
        {&SysData.m_vecPrepMenu, 7},
        {&SysData.m_vecUnitMenu, 5},
        {&SysData.m_vecMapMenu, 4},
        {&SysData.m_vecBattleMenu, 4}};
    for (const auto& [menu, size] : menus) {
        ASSERT_EQ(menu->size(), size);
        for (const MenuFlag& flag : *menu) EXPECT_EQ(flag.m_bEnabled, 1);
    }
    EXPECT_EQ(SysData.m_vecAttribute.Size(), sample::kAttributeCount);
    EXPECT_EQ(SysData.m_vecSkillCategory.Size(), sample::kSkillCategoryCount);
    EXPECT_EQ(SysData.m_vecItemCategory.Size(), sample::kItemCategoryCount);
    // Four different music files, each written by the sample, both players
    // in use.
    std::set<std::string> names(std::begin(SysData.m_strBgm), std::end(SysData.m_strBgm));
    // A set drops repeats, so four names here mean that no two entries share a file.
    EXPECT_EQ(names.size(), 4u);
    std::set<std::string> extensions;
    for (const std::string& name : SysData.m_strBgm) {
        EXPECT_TRUE(platform::GameFileExists(name)) << name;
        extensions.insert(name.substr(name.rfind('.')));
    }
    // Both endings must occur and no other, whatever the split between them.
    EXPECT_EQ(extensions, (std::set<std::string>{".mid", ".ogg"}));
}

// What the sample builds is what the file holds: no writer had a reference
// to repair, a parameter to clamp or a list to resize. (The units are built
// against the tables; their stored choices are compared in the content
// tests.)
TEST_F(SampleRecords, NothingBuiltIsRepairedOnTheWayToTheFile) {
    struct Case {
        std::string path;  // relative to the game folder
        nlohmann::ordered_json built;
    };
    // The built objects are kept in named variables because Dump takes a non-const reference,
    // which a temporary cannot bind to.
    SystemData system = sample::SampleSystemData();
    auto lands = sample::SampleLands();
    auto skills = sample::SampleSkills();
    auto items = sample::SampleItems();
    auto classes = sample::SampleClasses();
    WorldMapData world = sample::SampleWorldMap();
    MapEvent start = sample::SampleStartEvent();
    std::vector<Case> cases = {
        {"data/database/System.dat", Dump(system)},    {"data/database/Land.dat", Dump(lands)},
        {"data/database/Skill.dat", Dump(skills)},     {"data/database/Item.dat", Dump(items)},
        {"data/database/Class.dat", Dump(classes)},    {"data/database/WorldMap.dat", Dump(world)},
        {"data/database/StartEvent.dat", Dump(start)},
    };
    for (const sample::StageFile& file : sample::SampleStageFiles()) {
        StageData stage = file.build();
        std::string path = file.gamePath;
        // Turned to '/' because ReadSampleFile expects it, and because a backslash does not
        // separate folders for std::filesystem outside Windows, where filename() would return the
        // whole path.
        std::replace(path.begin(), path.end(), '\\', '/');
        cases.push_back({path, Dump(stage)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileKind* kind = FindKindForFile(std::filesystem::path(c.path).filename().string());
        ASSERT_NE(kind, nullptr);
        std::string error;
        auto loaded = LoadAsGamedata(c.path, *kind, error);
        ASSERT_NE(loaded, nullptr) << error;
        // Compares every visited field, so a value changed while being written or loaded shows up
        // under the file's path.
        EXPECT_EQ(Dump(*loaded), c.built);
    }
}

}  // namespace
