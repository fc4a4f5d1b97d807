#include "tools/gamedata/sample/record_files.h"

#include "data/data_paths.h"
#include "data/globals.h"
#include "tools/gamedata/sample/records_database.h"
#include "tools/gamedata/sample/records_events.h"
#include "tools/gamedata/sample/records_stages.h"
#include "tools/gamedata/sample/records_system.h"
#include "tools/gamedata/sample/records_units.h"
#include "tools/gamedata/sample/records_world.h"

namespace sample {
namespace {

// The writers check each record against the system data, the tables and the
// stage that the game has loaded when it reads the record. The sample's own
// take their place while it is written, in the order the game loads them;
// the program's are put back at the end.
class SampleContextScope {
public:
    SampleContextScope()
        : m_sys(SysData),
          m_land(vecLand),
          m_skill(vecSkill),
          m_item(vecItem),
          m_class(vecClass),
          m_friend(vecFriend),
          m_stage(Stage),
          m_world(WorldMap),
          m_start(StartEvent) {}
    ~SampleContextScope() {
        SysData = m_sys;
        vecLand = m_land;
        vecSkill = m_skill;
        vecItem = m_item;
        vecClass = m_class;
        vecFriend = m_friend;
        Stage = m_stage;
        WorldMap = m_world;
        StartEvent = m_start;
    }
    SampleContextScope(const SampleContextScope&) = delete;
    SampleContextScope& operator=(const SampleContextScope&) = delete;

private:
    SystemData m_sys;
    CheckedVector<LandData> m_land;
    CheckedVector<SkillData> m_skill;
    CheckedVector<ItemData> m_item;
    CheckedVector<ClassData> m_class;
    CheckedVector<FriendUnit> m_friend;
    StageData m_stage;
    WorldMapData m_world;
    MapEvent m_start;
};

bool Failed(const char* path, std::string& error) {
    error = std::string(path) + ": cannot be written";
    return false;
}

template <class T>
bool WriteTable(DataFileIndex file, CheckedVector<T>& table, std::string& error) {
    const char* path = DataFileName[file];
    return SaveTableFile(path, table) || Failed(path, error);
}

bool WriteRecord(const char* path, DataRecord& record, std::string& error) {
    return record.SaveFile(path) || Failed(path, error);
}

}  // namespace

bool WriteSampleRecords(std::string& error) {
    SampleContextScope scope;
    SysData = SampleSystemData();
    if (!WriteRecord(DataFileName[DATAFILE_SYSTEM], SysData, error)) return false;
    vecLand = SampleLands();
    vecSkill = SampleSkills();
    vecItem = SampleItems();
    vecClass = SampleClasses();
    if (!WriteTable(DATAFILE_LAND, vecLand, error) ||
        !WriteTable(DATAFILE_SKILL, vecSkill, error) ||
        !WriteTable(DATAFILE_ITEM, vecItem, error) || !WriteTable(DATAFILE_CLASS, vecClass, error))
        return false;
    // Units check their class, equipment and skills against the tables.
    vecFriend = SampleFriends();
    if (!WriteTable(DATAFILE_FRIEND, vecFriend, error)) return false;
    CheckedVector<EnemyUnit> enemies = SampleEnemies();
    if (!WriteTable(DATAFILE_ENEMY, enemies, error)) return false;

    // The start event is read at start-up, against a reset stage.
    Stage.Reset();
    StartEvent = SampleStartEvent();
    if (!WriteRecord(DataFileName[DATAFILE_START_EVENT], StartEvent, error)) return false;
    WorldMap = SampleWorldMap();
    if (!WriteRecord(DataFileName[DATAFILE_WORLD_MAP], WorldMap, error)) return false;

    // Each stage is built in the global Stage, as the world map loads it.
    for (const StageFile& file : SampleStageFiles()) {
        Stage = file.build();
        if (!WriteRecord(file.gamePath, Stage, error)) return false;
    }
    return true;
}

}  // namespace sample
