// System.dat, the database tables, Enemy.dat, the game progress of a save,
// whole save files, stage files, WorldMap.dat and StartEvent.dat from
// untrusted bytes. The first byte
// picks the kind of file, the rest is the file. A file that loads must write
// back to bytes that load again into the same bytes: the repairs settle in
// one read.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/database_tables.h"
#include "data/globals.h"
#include "data/save_file.h"
#include "data/stage_enemies.h"

namespace {

// A small game for the records to be checked against: 4 attributes, 3 skill
// and 3 item categories, 6 skills, items of every kind, classes whose
// highest levels include 1 and a large one, 4 lands and 3 characters.
bool SetUpGame() {
    SysData.m_vecAttribute.resize(4);
    SysData.m_vecSkillCategory.resize(3);
    SysData.m_vecItemCategory.resize(3);
    vecSkill.assign(6, SkillPrototype());
    vecSkill[2].m_nEffectKind = SKILL_MAGIC_ATTACK;
    vecItem.assign(5, ItemPrototype());
    for (int i = 0; i < 5; ++i) vecItem[i].m_nKind = i % 4;
    vecItem[1].m_bPercent = 1;
    vecItem[1].m_nValue[STAT_ATTACK] = -250;
    vecClass.assign(4, ClassPrototype());
    vecClass[1].m_nMaxLevel = 1;
    vecClass[2].m_nMaxLevel = 0;
    vecClass[3].m_nMaxLevel = 400;
    vecLand.assign(4, LandPrototype());
    vecFriend.assign(3, FriendPrototype());
    return true;
}

void Settles(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
    if (first != second) std::abort();
}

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

void CheckProgress(std::span<const uint8_t> bytes) {
    PlayData progress;
    if (!progress.LoadFromBytes(bytes, false)) return;
    std::vector<uint8_t> written = progress.SaveToBytes();
    PlayData again;
    if (!again.LoadFromBytes(written, false)) std::abort();
    Settles(written, again.SaveToBytes());
}

// A save file, read as the title reads one: into the progress and the pool
// of a program just started. A failed read must leave both as they were.
void CheckSaveFile(std::span<const uint8_t> bytes) {
    FriendUnit free;
    free.m_nClass = 0;
    const CheckedVector<FriendUnit> freshPool(PARTY_SLOTS, free);
    PlayData progress;
    CheckedVector<FriendUnit> pool = freshPool;
    if (!LoadGameFromBytes(bytes, progress, pool)) {
        PlayData untouched;
        CheckedVector<FriendUnit> untouchedPool = freshPool;
        if (SaveGameToBytes(progress, pool) != SaveGameToBytes(untouched, untouchedPool)) std::abort();
        return;
    }
    if (pool.size() != PARTY_SLOTS) std::abort();
    std::vector<uint8_t> written = SaveGameToBytes(progress, pool);
    PlayData again;
    CheckedVector<FriendUnit> againPool = freshPool;
    if (!LoadGameFromBytes(written, again, againPool)) std::abort();
    Settles(written, SaveGameToBytes(again, againPool));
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
    static const bool ready = SetUpGame();
    (void)ready;
    if (size < 1) return 0;
    std::span<const uint8_t> file(data + 1, size - 1);
    switch (data[0] % 12) {
    case 0: CheckSystem(file); break;
    case 1: CheckTable(file, LandPrototype(), NumberTableRecords<LandData>); break;
    case 2: CheckTable(file, SkillPrototype(), NumberTableRecords<SkillData>); break;
    case 3: CheckTable(file, ItemPrototype(), NumberTableRecords<ItemData>); break;
    case 4: CheckTable(file, ClassPrototype(), NumberTableRecords<ClassData>); break;
    case 5: CheckTable(file, FriendPrototype(), FinishFriendTable); break;
    case 6: CheckTable(file, EnemyPrototype(), FinishEnemyTable); break;
    case 7: CheckProgress(file); break;
    case 8: CheckRecord<StageData>(file); break;
    case 9: CheckRecord<WorldMapData>(file); break;
    case 10: CheckRecord<MapEvent>(file); break;  // StartEvent.dat, against the reset Stage
    case 11: CheckSaveFile(file); break;
    }
    return 0;
}
