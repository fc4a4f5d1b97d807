#pragma once
// Start-up loading of System.dat and the database tables. The tables are
// read in the order Land, Skill, Item, Class, Friend, after System.dat,
// because each record's repairs read the system data's lists and the tables
// before it.

#include <string>

#include "data/friend_unit.h"
#include "data/globals.h"

// Loads data\database\System.dat into SysData (carriage returns stripped).
bool LoadSystemData();

// Loads the five tables into the globals, stopping at the first that fails;
// failedPath then names it.
bool LoadDatabaseTables(std::string* failedPath = nullptr);

// The default record each table's records start from.
LandData LandPrototype();
SkillData SkillPrototype();
ItemData ItemPrototype();
ClassData ClassPrototype();
FriendUnit FriendPrototype();

// What the loaders do to a whole table after reading it: each record takes
// its position as its number; Friend.dat's record 0 becomes an empty record.
template <class T>
void NumberTableRecords(CheckedVector<T>& table) {
    for (int32_t i = 0; i < table.Size(); ++i) table[i].m_nIndex = i;
}
void FinishFriendTable(CheckedVector<FriendUnit>& table);
