// System.dat, the database tables, Enemy.dat, stage files, WorldMap.dat and
// StartEvent.dat from untrusted bytes (save files have a target of their
// own: a save is large, and would slow this one down). The first byte picks
// the kind of file, the rest is the file. A file that loads must write back
// to bytes that load again into the same bytes: the repairs settle in one
// read.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/database_tables.h"
#include "data/stage_enemies.h"
#include "fuzz/small_game.h"

namespace {

using fuzz::Settles;

template <class T>
void CheckTable(std::span<const uint8_t> bytes, const T& prototype, std::type_identity_t<TableFinish<T>> finish) {
    CheckedVector<T> table;
    if (!LoadTableFromBytes(bytes, table, prototype, nullptr, finish)) return;
    std::vector<uint8_t> written = SaveTableToBytes(table);
    CheckedVector<T> again;
    if (!LoadTableFromBytes(written, again, prototype, nullptr, finish)) std::abort();
    Settles(written, SaveTableToBytes(again));
}

void CheckSystem(std::span<const uint8_t> bytes) {
    SystemData sys;
    if (!sys.LoadFromBytes(bytes, true)) return;
    std::vector<uint8_t> written = sys.SaveToBytes();
    SystemData again;
    if (!again.LoadFromBytes(written, true)) std::abort();
    Settles(written, again.SaveToBytes());
}

// A single-record file; each read starts from a fresh record, as a stage
// file read after start-up starts from the reset Stage.
template <class T>
void CheckRecord(std::span<const uint8_t> bytes) {
    T first;
    if (!first.LoadFromBytes(bytes, true)) return;
    std::vector<uint8_t> written = first.SaveToBytes();
    T again;
    if (!again.LoadFromBytes(written, true)) std::abort();
    Settles(written, again.SaveToBytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = fuzz::SetUpGame();
    (void)ready;
    if (size < 1) return 0;
    std::span<const uint8_t> file(data + 1, size - 1);
    switch (data[0] % 10) {
    case 0: CheckSystem(file); break;
    case 1: CheckTable(file, LandPrototype(), NumberTableRecords<LandData>); break;
    case 2: CheckTable(file, SkillPrototype(), NumberTableRecords<SkillData>); break;
    case 3: CheckTable(file, ItemPrototype(), NumberTableRecords<ItemData>); break;
    case 4: CheckTable(file, ClassPrototype(), NumberTableRecords<ClassData>); break;
    case 5: CheckTable(file, FriendPrototype(), FinishFriendTable); break;
    case 6: CheckTable(file, EnemyPrototype(), FinishEnemyTable); break;
    case 7: CheckRecord<StageData>(file); break;
    case 8: CheckRecord<WorldMapData>(file); break;
    case 9: CheckRecord<MapEvent>(file); break;  // StartEvent.dat, against the reset Stage
    }
    return 0;
}
