#pragma once
// The enemies of a stage, built anew at every stage start: Enemy.dat is read
// again each time, each enemy placement of the stage takes a copy of the
// record it names, with the placement's cell, group and map rules, and the
// copy is generated (EnemyUnit::Generate). The table itself is discarded.
//
// The stage scene owns the list and reaches its enemies by their position in
// it; the list is not appended to while the stage runs.

#include <string>

#include "data/enemy_unit.h"
#include "data/stage_data.h"

// The default record of Enemy.dat's records: a new enemy.
EnemyUnit EnemyPrototype();
// After the table is read and its texts stripped of carriage returns:
// record 0 becomes an empty record (class 0) whatever the file holds; an
// empty table fails the index test here. The records keep their stored
// numbers: a placed enemy takes its placement's.
void FinishEnemyTable(CheckedVector<EnemyUnit>& table);

// Reads data\database\Enemy.dat into table. A file that is missing or does
// not load shows "<path> のロードに失敗！", asks the program to close and
// returns false with table unchanged.
bool LoadEnemyTable(CheckedVector<EnemyUnit>& table);

// units := one generated copy of table's record for every placement that
// names a record other than 0 inside the table, in placement order. Each
// takes the placement's number, cell and group, and the placement's rules in
// place of its own, each rule linked to its position group in groups.
void PlaceStageEnemies(CheckedVector<EnemyUnit>& units, const CheckedVector<EnemyUnit>& table,
                       const CheckedVector<EnemyPlacement>& placements,
                       const CheckedVector<PosGroup>& groups);

// The stage start's enemy set-up: Enemy.dat, then the placements and groups
// of stage. False (units unchanged) when Enemy.dat does not load.
bool LoadStageEnemies(CheckedVector<EnemyUnit>& units, const StageData& stage);
