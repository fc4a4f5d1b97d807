/*
 * Fills the global tables at start-up, one file after another, each table's records starting from
 * its prototype. LoadSystemData has to succeed first, because the class prototype sizes its lists
 * from SysData. LoadDatabaseTables then stops at the first table that fails, and the tables read
 * before it stay in the globals.
 */
#include "data/database_tables.h"

#include "data/data_paths.h"

bool LoadSystemData() { return SysData.LoadFile(DataFileName[DATAFILE_SYSTEM], true); }

LandData LandPrototype() { return LandData(); }

SkillData SkillPrototype() {
    SkillData skill;
    skill.SetDefaults();
    return skill;
}

ItemData ItemPrototype() { return ItemData(); }

ClassData ClassPrototype() {
    ClassData cls;
    cls.SetDefaults();
    return cls;
}

FriendUnit FriendPrototype() { return FriendUnit(); }

void FinishFriendTable(CheckedVector<FriendUnit>& table) {
    // Numbers are positions: the third record gets m_nIndex 2, whatever number the file stored.
    NumberTableRecords(table);
    // Friend.dat number 0 is an empty record whatever the file holds (an
    // empty file fails the index test here).
    table[0].m_nClass = 0;
}

namespace {

// Returns false in either case, so a caller can name the path and give up in one statement; a null
// failedPath is skipped.
bool Failed(const char* path, std::string* failedPath) {
    if (failedPath) *failedPath = path;
    return false;
}

}  // namespace

bool LoadDatabaseTables(std::string* failedPath) {
    const char* path = DataFileName[DATAFILE_LAND];
    if (!LoadTableFile(path, vecLand, LandPrototype(), NumberTableRecords<LandData>))
        return Failed(path, failedPath);
    path = DataFileName[DATAFILE_SKILL];
    if (!LoadTableFile(path, vecSkill, SkillPrototype(), NumberTableRecords<SkillData>))
        return Failed(path, failedPath);
    path = DataFileName[DATAFILE_ITEM];
    if (!LoadTableFile(path, vecItem, ItemPrototype(), NumberTableRecords<ItemData>))
        return Failed(path, failedPath);
    path = DataFileName[DATAFILE_CLASS];
    if (!LoadTableFile(path, vecClass, ClassPrototype(), NumberTableRecords<ClassData>))
        return Failed(path, failedPath);
    // The Friend.dat prototype validates against the tables just loaded.
    path = DataFileName[DATAFILE_FRIEND];
    if (!LoadTableFile(path, vecFriend, FriendPrototype(), FinishFriendTable)) return Failed(path, failedPath);
    return true;
}
