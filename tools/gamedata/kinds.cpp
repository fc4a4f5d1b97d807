/*
 * Recognises the game's data files by name and loads them, and prepares the global data a file is
 * checked against. FileKinds pairs each file-name test with a loader that returns the file as an
 * object of its own, while LoadGameContext fills the shared system data, tables and world map.
 * Repairs made during loading read those globals, so LoadGameContext has to run for a kind before
 * that kind's loader.
 */
#include "tools/gamedata/kinds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/data_paths.h"
#include "data/database_tables.h"
#include "data/save_file.h"
#include "data/stage_enemies.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "platform/paths.h"

namespace {

std::string Lower(std::string s) {
    // tolower takes a non-negative value; the unsigned char keeps CP932 bytes above 127 from
    // arriving as negative ones.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::function<bool(const std::string&)> NamedExactly(std::string name) {
    return [lower = Lower(std::move(name))](const std::string& f) { return Lower(f) == lower; };
}

// A numbered stage file: "<name>.stg_DDD".
bool IsNumberedStageFile(const std::string& fileName) {
    std::string f = Lower(fileName);
    // The suffix is 8 characters; a shorter name would make size() - 8 wrap round.
    if (f.size() < 8) return false;
    std::string tail = f.substr(f.size() - 8);
    return tail.compare(0, 5, ".stg_") == 0 && std::isdigit(static_cast<unsigned char>(tail[5])) &&
           std::isdigit(static_cast<unsigned char>(tail[6])) && std::isdigit(static_cast<unsigned char>(tail[7]));
}

// A save file: "SaveDataNN.dat", two digits.
bool IsSaveFile(const std::string& fileName) {
    std::string f = Lower(fileName);
    // The length is tested first, so the indexes stay inside the name: 8 letters, 2 digits and 4
    // characters of extension.
    return f.size() == 14 && f.compare(0, 8, "savedata") == 0 && std::isdigit(static_cast<unsigned char>(f[8])) &&
           std::isdigit(static_cast<unsigned char>(f[9])) && f.compare(10, 4, ".dat") == 0;
}

// A save read as the title reads it, into the progress and the party pool
// of a program just started.
std::unique_ptr<LoadedFile> LoadSaveFile(const std::vector<uint8_t>& bytes, std::string& error) {
    // The object owns its progress and pool, so Visit shows and Save writes the data that was
    // loaded, apart from the global Play and vecParty.
    struct File : LoadedFile {
        PlayData play;
        CheckedVector<FriendUnit> pool;
        void Visit(RecordVisitor& v) override {
            v.BeginRecord("Play");
            play.Visit(v);
            v.EndRecord();
            VisitRecordList(v, "vecParty", pool);
        }
        std::vector<uint8_t> Save() override { return SaveGameToBytes(play, pool); }
    };
    auto f = std::make_unique<File>();
    // The pool starts as PARTY_SLOTS units of class 0, a free slot, because the loader is handed a
    // pool already at full size.
    FriendUnit free;
    free.m_nClass = 0;
    f->pool.assign(PARTY_SLOTS, free);
    if (!LoadGameFromBytes(bytes, f->play, f->pool, &error)) return nullptr;
    return f;
}

// The database tables in the order the game reads them: each one's repairs
// read the system data and the tables before it.
struct TableStep {
    // Lower case, since LoadGameContext compares it with a lowered name.
    const char* kind;
    DataFileIndex file;
    bool (*load)(const char* path);
};

// These loaders fill the program's global tables, while the ones in FileKinds return the file as a
// separate object.
const TableStep kTableOrder[] = {
    {"land", DATAFILE_LAND,
     [](const char* p) { return LoadTableFile(p, vecLand, LandPrototype(), NumberTableRecords<LandData>); }},
    {"skill", DATAFILE_SKILL,
     [](const char* p) { return LoadTableFile(p, vecSkill, SkillPrototype(), NumberTableRecords<SkillData>); }},
    {"item", DATAFILE_ITEM,
     [](const char* p) { return LoadTableFile(p, vecItem, ItemPrototype(), NumberTableRecords<ItemData>); }},
    {"class", DATAFILE_CLASS,
     [](const char* p) { return LoadTableFile(p, vecClass, ClassPrototype(), NumberTableRecords<ClassData>); }},
    {"friend", DATAFILE_FRIEND,
     [](const char* p) { return LoadTableFile(p, vecFriend, FriendPrototype(), FinishFriendTable); }},
};

void WarnContext(const char* path) {
    std::fprintf(stderr, "gamedata: %s of the game folder does not load; checking without it\n", path);
}

}  // namespace

// The list is built on the first call and kept, so the pointers handed out by the two finders stay
// valid until the program ends.
const std::vector<FileKind>& FileKinds() {
    static const std::vector<FileKind> kinds = {
        {"system", NamedExactly("System.dat"), LoadSingleRecord<SystemData>},
        {"land", NamedExactly("Land.dat"),
         [](const std::vector<uint8_t>& b, std::string& e) {
             return LoadRecordTable(b, e, LandPrototype(), NumberTableRecords<LandData>);
         }},
        {"skill", NamedExactly("Skill.dat"),
         [](const std::vector<uint8_t>& b, std::string& e) {
             return LoadRecordTable(b, e, SkillPrototype(), NumberTableRecords<SkillData>);
         }},
        {"item", NamedExactly("Item.dat"),
         [](const std::vector<uint8_t>& b, std::string& e) {
             return LoadRecordTable(b, e, ItemPrototype(), NumberTableRecords<ItemData>);
         }},
        {"class", NamedExactly("Class.dat"),
         [](const std::vector<uint8_t>& b, std::string& e) {
             return LoadRecordTable(b, e, ClassPrototype(), NumberTableRecords<ClassData>);
         }},
        {"friend", NamedExactly("Friend.dat"),
         [](const std::vector<uint8_t>& b, std::string& e) {
             return LoadRecordTable(b, e, FriendPrototype(), FinishFriendTable);
         }},
        // Read after the tables, as at start-up; the start event against the
        // reset Stage, a stage file into a copy of a reset one.
        {"worldmap", NamedExactly("WorldMap.dat"), LoadSingleRecord<WorldMapData>},
        {"startevent", NamedExactly("StartEvent.dat"), LoadSingleRecord<MapEvent>},
        {"stage", IsNumberedStageFile, LoadSingleRecord<StageData>},
        // Read at a stage's start, against every table.
        {"enemy", NamedExactly("Enemy.dat"),
         [](const std::vector<uint8_t>& b, std::string& e) {
             return LoadRecordTable(b, e, EnemyPrototype(), FinishEnemyTable);
         }},
        // Normalised against the tables and the world map.
        {"savedata", IsSaveFile, LoadSaveFile},
    };
    return kinds;
}

const FileKind* FindKindByName(const std::string& name) {
    for (const auto& k : FileKinds())
        if (Lower(k.name) == Lower(name)) return &k;
    return nullptr;
}

const FileKind* FindKindForFile(const std::string& fileName) {
    for (const auto& k : FileKinds())
        if (k.matches(fileName)) return &k;
    return nullptr;
}

// Returns false only when System.dat is missing, and the game root has been switched even then.
// Files that exist but do not load give a warning and the rest goes on.
bool LoadGameContext(const std::string& gameDir, const std::string& forKind) {
    platform::SetGameRoot(gameDir);
    const char* systemPath = DataFileName[DATAFILE_SYSTEM];
    if (!platform::GameFileExists(systemPath)) return false;
    if (Lower(forKind) == "system") return true;  // nothing is read before it
    if (!LoadSystemData()) WarnContext(systemPath);
    for (const TableStep& step : kTableOrder) {
        // Stops at the table being checked, since its repairs read only the earlier ones: item has
        // land and skill loaded first. A kind with no table here, such as stage or the empty one,
        // gets all five.
        if (Lower(forKind) == step.kind) break;
        const char* path = DataFileName[step.file];
        // A table that is absent is passed over without a warning.
        if (platform::GameFileExists(path) && !step.load(path)) WarnContext(path);
    }
    // A save's progress checks its world position against the world map.
    const char* worldPath = DataFileName[DATAFILE_WORLD_MAP];
    if (Lower(forKind) == "savedata" && platform::GameFileExists(worldPath) && !WorldMap.LoadFile(worldPath, true))
        WarnContext(worldPath);
    return true;
}
