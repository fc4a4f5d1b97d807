/*
 * Turns friend and enemy units into byte streams, reads them back and checks both the bytes and
 * the repairs made on the way. The usual path is StreamOf, then ReadBack; AsStored takes the place
 * of StreamOf where a bad value has to reach the reader unrepaired. Validation measures class,
 * level, item and skill numbers against global tables, so the fixture fills those tables before
 * each test, and the expected numbers follow from their sizes. Later tests cover recomputed stats,
 * flags and the loading of whole tables.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/database_tables.h"
#include "data/enemy_unit.h"
#include "data/friend_unit.h"
#include "platform/close_request.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"

namespace {

// Takes the record by a non-const reference because writing can change it: a unit that has been
// written has its HP and SP refilled. Callers that still need the old values must copy the unit
// first.
template <class T>
std::vector<uint8_t> StreamOf(T& rec) {
    RecordWriter w;
    rec.Write(w);
    return w.Take();
}

// Counts the blocks registered for one file version without writing anything. The same number
// stands at the front of a written record, so a changed count means a changed file format.
template <class T>
size_t BlockCount(T rec, int version) {
    Layout layout;
    rec.RegisterMembers(layout, version);
    return layout.Blocks().size();
}

// The record to read into comes in by value, so a test can preset fields and see which ones the
// read replaces. Besides success, it demands that no byte is left over; a reader that stops short
// of the writer's end would otherwise pass unnoticed.
template <class T>
T ReadBack(const std::vector<uint8_t>& bytes, int version = DATA_VERSION, T start = T{}) {
    RecordReader r(bytes, version);
    start.Read(r);
    EXPECT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(r.Remaining(), 0u);
    return start;
}

// The bytes of a unit as a damaged file holds them: written as it stands,
// without the writer's repairs.
struct AsStoredWriter : FriendUnit {
    // Works on a copy, so the caller's unit stays as it was.
    explicit AsStoredWriter(const FriendUnit& u) : FriendUnit(u) {}
    std::vector<uint8_t> Bytes() {
        RecordWriter w;
        // The qualified name calls the base version directly and so passes by the unit's own
        // Write, which would repair the values first. The tail has to follow by hand, in this
        // order, or the reader would run out of bytes.
        DataRecord::Write(w);
        WriteUnitTail(w);
        return w.Take();
    }
};

std::vector<uint8_t> AsStored(const FriendUnit& u) { return AsStoredWriter(u).Bytes(); }

class UnitRecords : public testing::Test {
protected:
    // Runs before each test, so a test may overwrite or clear the global tables without upsetting
    // the next one.
    void SetUp() override {
        game_tables::SetListSizes(3, 2, 2);
        // Items 1 and 3 are weapons, 2 and 4 armour.
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_WEAPON, ITEM_ARMOUR});
        // The highest levels of classes 0 to 4. They differ for classes 1, 2 and 4, so a wrong
        // class shows up in the level cap and in the length of the growth lists.
        game_tables::SetClasses({30, 30, 10, 20, 5});
        // Valid skill numbers are therefore 0 to 9.
        game_tables::SetSkillCount(10);
    }

    // A unit that needs no repair of its numbers: class, level, equipment and skills all fit the
    // fixture's tables, so a round trip can be compared byte for byte. Many fields get values that
    // differ from a new unit's, and the per-stat ones depend on the index, so skipped or swapped
    // fields tend to show.
    static FriendUnit SampleFriend() {
        FriendUnit u;
        u.m_nIndex = 3;
        u.m_strName = "\x83\x5C\x83\x41";
        u.m_bRandomName = 0;
        u.m_strComment = "comment";
        u.m_bLeader = 1;
        u.m_nClass = 2;
        u.m_nLevel = 5;
        u.m_nExp = 42;
        for (int i = 0; i < 9; ++i) {
            u.m_nOwnBaseStat[i] = i;
            u.m_nOwnMaxStat[i] = 2 * i;
            u.m_nStartStat[i] = 10 + i;
            u.m_nTargetStat[i] = 50 + i;
            u.m_nGrowthCarry[i] = 5 * i;
            u.m_bGrows[i] = i % 2;
            u.m_Stat[i].m_nBase = 20 + i;
            // Ten entries, one for each level of class 2. A new unit has 30 from class 1, and
            // validation sizes the lists by the class.
            u.m_vecGrowth[i].assign(10, 100 + i);
        }
        u.m_bRandomGrowth = 0;
        u.m_bOnMap = 1;
        u.m_bActed = 1;
        u.m_nX = 4;
        u.m_nY = 6;
        u.m_nGroup = 2;
        u.m_nAiDestX = 7;
        u.m_nAiDestY = 8;
        u.m_Weapon.m_nItem = 3;
        u.m_Weapon.m_nCount = 1;
        u.m_Armour.m_nItem = 4;
        u.m_Armour.m_nCount = 1;
        u.m_vecSkillPoints = {2, 5};
        u.m_vecSkill.resize(10);
        u.m_vecSkill[0].m_nSkill = 4;
        u.m_vecLearnable.resize(2);
        u.m_vecLearnable[1].m_nSkill = 9;
        u.m_vecLearnable[1].m_nLevel = 12;
        u.m_nReserved1 = -1;
        u.m_nReserved2 = 77;
        u.m_bStartInHireList = 0;
        u.m_bNoRelease = 1;
        return u;
    }

    static void SetSkill(int n, int32_t effectKind, int32_t cost) {
        vecSkill[n].m_nEffectKind = effectKind;
        vecSkill[n].m_nCost = cost;
    }
};

// The versions are picked on both sides of each step: a plain unit gains one block at 72 and
// another at 76. A friend has four blocks more than a plain unit at 75 and five at 450, while an
// enemy has none, as its rules and actions are not registered as blocks.
TEST_F(UnitRecords, BlockCountsByVersion) {
    EXPECT_EQ(BlockCount(Unit{}, 450), 25u);
    EXPECT_EQ(BlockCount(Unit{}, 76), 25u);
    EXPECT_EQ(BlockCount(Unit{}, 75), 24u);
    EXPECT_EQ(BlockCount(Unit{}, 72), 24u);
    EXPECT_EQ(BlockCount(Unit{}, 71), 23u);
    EXPECT_EQ(BlockCount(FriendUnit{}, 450), 30u);
    EXPECT_EQ(BlockCount(FriendUnit{}, 75), 28u);
    EXPECT_EQ(BlockCount(FriendUnit{}, 72), 28u);
    EXPECT_EQ(BlockCount(FriendUnit{}, 71), 27u);
    EXPECT_EQ(BlockCount(EnemyUnit{}, 450), 25u);
}

// Old files lack some fields, and those keep the values set here, so changing a start state also
// changes how such files load.
TEST_F(UnitRecords, NewUnitsStartStates) {
    FriendUnit f;
    EXPECT_EQ(f.m_nClass, 1);
    EXPECT_EQ(f.m_nLevel, 1);
    EXPECT_EQ(f.m_nMaxLevel, 30);  // class 1's
    EXPECT_EQ(f.m_bRandomName, 1);
    EXPECT_EQ(f.m_bRandomGrowth, 1);
    EXPECT_EQ(f.m_bRandomSkills, 1);
    EXPECT_EQ(f.m_bStartInHireList, 1);
    EXPECT_EQ(f.m_bStayListed, 1);
    EXPECT_EQ(f.m_nSide, SIDE_PARTY);
    EXPECT_EQ(f.m_bNoRelease, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(f.m_Stat[i].m_nStat, i);
    EXPECT_EQ(f.m_vecGrowth[8].size(), 30u);
    EXPECT_EQ(f.m_nHeldEvent, NO_HELD_EVENT);

    EnemyUnit e;
    EXPECT_EQ(e.m_nSide, SIDE_ENEMY);
    EXPECT_EQ(e.m_bRandomGrowth, 0);
    EXPECT_EQ(e.m_bRandomSkills, 0);
    EXPECT_TRUE(e.m_vecAIRule.empty());
    ASSERT_EQ(e.m_vecAction.size(), 1u);
    EXPECT_EQ(e.m_vecAction[0].m_nKind, ACTION_ATTACK);
    EXPECT_EQ(e.m_vecAction[0].m_nSkill, 1);
    EXPECT_EQ(e.m_vecAction[0].m_nPriority, 1);
    EXPECT_EQ(e.m_vecAction[0].m_nWeight, 10);
    EXPECT_TRUE(e.m_vecAction[0].m_vecCondition.empty());
}

TEST_F(UnitRecords, FriendAndEnemyRoundTripByteExact) {
    FriendUnit f = SampleFriend();
    std::vector<uint8_t> bytes = StreamOf(f);
    FriendUnit back = ReadBack<FriendUnit>(bytes);
    EXPECT_EQ(StreamOf(back), bytes);
    EXPECT_EQ(back.m_strName, f.m_strName);
    EXPECT_EQ(back.m_nReserved2, 77);
    EXPECT_EQ(back.m_vecLearnable[1].m_nLevel, 12);
    EXPECT_EQ(back.m_vecGrowth[8].size(), 10u);  // class 2's highest level

    EnemyUnit e;
    // Assigns only the Unit part, which gives the enemy the sample's shared fields and leaves its
    // own rule and action lists alone.
    static_cast<Unit&>(e) = static_cast<const Unit&>(SampleFriend());
    MapAIRule rule;
    rule.m_nTarget = AI_TARGET_SELF;
    rule.m_nSkill = 2;
    e.m_vecAIRule = {rule, rule};
    ActionEntry magic;
    magic.Reset();
    magic.m_nKind = ACTION_SKILL;
    magic.m_nSkill = 5;
    // Conditions form a list inside a list entry, so this checks that the nested length is stored
    // too.
    magic.m_vecCondition.resize(3);
    e.m_vecAction.push_back(magic);
    bytes = StreamOf(e);
    EnemyUnit enemyBack = ReadBack<EnemyUnit>(bytes);
    EXPECT_EQ(StreamOf(enemyBack), bytes);
    EXPECT_EQ(enemyBack.m_vecAIRule.size(), 2u);
    ASSERT_EQ(enemyBack.m_vecAction.size(), 2u);
    EXPECT_EQ(enemyBack.m_vecAction[1].m_vecCondition.size(), 3u);

    // The member records on their own.
    StatBlock s;
    s.m_nStat = 2;
    s.m_nBase = -4;
    s.m_nValue = 999;
    // The stream begins with the number of blocks, here 3, goes on with their values in order, and
    // has a 0 after them. The three records below follow the same pattern. Values out of the usual
    // range, such as the base of -4, are stored unchanged.
    EXPECT_EQ(StreamOf(s), Le32({3, 2, -4, 999, 0}));
    ItemSlot slot;
    slot.m_nItem = 9;
    slot.m_nCount = 2;
    EXPECT_EQ(StreamOf(slot), Le32({2, 9, 2, 0}));
    SkillSlot skill;
    skill.m_nSkill = 4;
    EXPECT_EQ(StreamOf(skill), Le32({1, 4, 0}));
    LearnableSkill learn;
    EXPECT_EQ(StreamOf(learn), Le32({2, 1, 0, 0}));
}

TEST_F(UnitRecords, ClassAndLevelRepairs) {
    FriendUnit f = SampleFriend();
    f.m_nClass = 7;  // 5 classes
    f.m_nLevel = 40;
    // AsStored is needed here, as StreamOf would repair the class before the reader saw it. The
    // order of the repairs matters: class 7 becomes 1 first, and only then is level 40 cut to that
    // class's 30. Measured against the sample's class 2 it would have become 10.
    FriendUnit back = ReadBack<FriendUnit>(AsStored(f));
    EXPECT_EQ(back.m_nClass, 1);
    EXPECT_EQ(back.m_nMaxLevel, 30);
    EXPECT_EQ(back.m_nLevel, 30);
    for (const auto& growth : back.m_vecGrowth) EXPECT_EQ(growth.size(), 30u);

    // Validation itself, case by case.
    struct {
        // Class 0 is a valid number and stays, while 7 and -1 fall back to 1. The level is limited
        // from above only: 9 in class 4 becomes 5, but 0 and -5 stay.
        int32_t cls, level, expectedClass, expectedMax, expectedLevel;
    } cases[] = {{7, 40, 1, 30, 30}, {-1, 3, 1, 30, 3}, {4, 9, 4, 5, 5}, {0, 2, 0, 30, 2},
                 {2, 0, 2, 10, 0},   {2, -5, 2, 10, -5}};
    for (const auto& c : cases) {
        FriendUnit u;
        u.m_nClass = c.cls;
        u.m_nLevel = c.level;
        u.Validate();
        EXPECT_EQ(u.m_nClass, c.expectedClass) << c.cls;
        EXPECT_EQ(u.m_nMaxLevel, c.expectedMax) << c.cls;
        EXPECT_EQ(u.m_nLevel, c.expectedLevel) << c.cls;
    }
}

TEST_F(UnitRecords, LevelBelowOneIsKeptAsRead) {
    // INT_MIN is included because arithmetic such as level - 1 would overflow on it.
    for (int32_t level : {0, -5, INT_MIN}) {
        FriendUnit f = SampleFriend();
        f.m_nLevel = level;
        std::vector<uint8_t> bytes = StreamOf(f);
        FriendUnit back = ReadBack<FriendUnit>(bytes);
        EXPECT_EQ(back.m_nLevel, level);
        EXPECT_EQ(StreamOf(back), bytes);
    }
}

TEST_F(UnitRecords, HighestLevelAndClassTableEdges) {
    // A damaged class table naming a huge highest level: the lists stay bounded.
    vecClass[2].m_nMaxLevel = INT_MAX;
    FriendUnit u;
    u.m_nClass = 2;
    u.m_nLevel = INT_MAX;
    u.Validate();
    EXPECT_EQ(u.m_nMaxLevel, UNIT_LEVEL_LIMIT);
    EXPECT_EQ(u.m_nLevel, UNIT_LEVEL_LIMIT);
    EXPECT_EQ(u.m_vecGrowth[0].size(), static_cast<size_t>(UNIT_LEVEL_LIMIT));
    // A highest level of 0 or less counts as 1.
    vecClass[2].m_nMaxLevel = -3;
    // Validates the same unit again, so the growth lists must also shrink, from the limit down to
    // one entry.
    u.Validate();
    EXPECT_EQ(u.m_nMaxLevel, 1);
    EXPECT_EQ(u.m_vecGrowth[0].size(), 1u);

    // A table holding only record 0 has no class 1: a bad class becomes 0.
    game_tables::SetClasses({12});
    // An index error posts a close request. The unchanged count proves that the fallback did not
    // reach for the absent class 1 on its way to class 0.
    uint64_t closes = platform::CloseRequestsPosted();
    u.m_nClass = 5;
    u.Validate();
    EXPECT_EQ(u.m_nClass, 0);
    EXPECT_EQ(u.m_nMaxLevel, 12);
    EXPECT_EQ(platform::CloseRequestsPosted(), closes);

    // With no classes loaded a unit is left as it is.
    vecClass.clear();
    // Item 99 survives as well, although the item table still has just 5 records: without classes
    // the whole validation is skipped, not only its class part.
    u.m_nClass = 5;
    u.m_nLevel = 700;
    u.m_Weapon.m_nItem = 99;
    u.Validate();
    EXPECT_EQ(u.m_nClass, 5);
    EXPECT_EQ(u.m_nLevel, 700);
    EXPECT_EQ(u.m_Weapon.m_nItem, 99);
}

TEST_F(UnitRecords, EquipmentAndSkillRepairs) {
    struct {
        // In {2, 1} both items exist but each is of the wrong kind for its slot, so both become 0.
        // Number 5 is the first one past the table, and 0 is the empty slot, which needs no
        // repair.
        int32_t weapon, armour, expectedWeapon, expectedArmour;
    } cases[] = {{1, 2, 1, 2}, {2, 1, 0, 0}, {3, 4, 3, 4}, {5, 5, 0, 0}, {-1, -2, 0, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        FriendUnit u = SampleFriend();
        u.m_Weapon = {};
        u.m_Weapon.m_nItem = c.weapon;
        u.m_Weapon.m_nCount = 3;
        u.m_Armour.m_nItem = c.armour;
        u.m_Armour.m_nCount = 4;
        FriendUnit back = ReadBack<FriendUnit>(AsStored(u));
        EXPECT_EQ(back.m_Weapon.m_nItem, c.expectedWeapon) << c.weapon;
        EXPECT_EQ(back.m_Armour.m_nItem, c.expectedArmour) << c.armour;
        // Only the number changes, not the count.
        EXPECT_EQ(back.m_Weapon.m_nCount, 3);
        EXPECT_EQ(back.m_Armour.m_nCount, 4);
    }

    FriendUnit u = SampleFriend();
    // With 10 skills, 9 is the last valid number; 12, -1 and, in the learnable list, 10 lie
    // outside and become 0. The entries stay in place, so the list positions do not shift.
    u.m_vecSkill[0].m_nSkill = 12;  // 10 skills
    u.m_vecSkill[1].m_nSkill = 9;
    u.m_vecSkill[2].m_nSkill = -1;
    u.m_vecLearnable[0].m_nSkill = 10;
    u.m_vecLearnable[1].m_nSkill = 9;
    FriendUnit back = ReadBack<FriendUnit>(AsStored(u));
    EXPECT_EQ(back.m_vecSkill[0].m_nSkill, 0);
    EXPECT_EQ(back.m_vecSkill[1].m_nSkill, 9);
    EXPECT_EQ(back.m_vecSkill[2].m_nSkill, 0);
    EXPECT_EQ(back.m_vecLearnable[0].m_nSkill, 0);
    EXPECT_EQ(back.m_vecLearnable[1].m_nSkill, 9);
}

TEST_F(UnitRecords, OldFriendFilesKeepTheDefaults) {
    FriendUnit f = SampleFriend();
    f.m_bRandomName = 0;
    f.m_bNoRelease = 1;
    std::vector<uint8_t> v75 = RecordAsVersion(f, 75);
    // 28 blocks instead of 30: the two fields absent at 75 are m_bRandomName and m_bNoRelease. The
    // sample sets both to the opposite of a new unit's value, so the checks below can tell a
    // default from a stored value.
    EXPECT_EQ(ReadLe32(v75, 0), 28);
    FriendUnit back = ReadBack<FriendUnit>(v75, 75);
    EXPECT_EQ(back.m_bRandomName, 1);
    EXPECT_EQ(back.m_bNoRelease, 0);
    EXPECT_EQ(back.m_nAiDestY, 8);
    EXPECT_EQ(back.m_bStayListed, 1);
    EXPECT_EQ(back.m_nReserved2, 77);

    std::vector<uint8_t> v71 = RecordAsVersion(f, 71);
    EXPECT_EQ(ReadLe32(v71, 0), 27);
    back = ReadBack<FriendUnit>(v71, 71);
    EXPECT_EQ(back.m_nGroup, 2);
    EXPECT_EQ(back.m_nAiDestX, 7);
    EXPECT_EQ(back.m_nAiDestY, 8);
    EXPECT_EQ(back.m_strComment, "comment");
}

TEST_F(UnitRecords, HeldEventSlotIsDroppedOnReadAndWrittenAsZero) {
    FriendUnit f = SampleFriend();
    f.m_HeldEventSlot.m_nStored = 0x12345678;
    f.m_nHeldEvent = 4;
    Layout layout;
    f.RegisterMembers(layout, 450);
    // Starts behind the 4-byte block count at the front of the record. Each block then takes size
    // times count bytes, so the sum at the break is where the slot lies.
    size_t offset = 4;
    for (const auto& b : layout.Blocks()) {
        if (std::string(b.name) == "m_lpHeldEvent") break;
        offset += static_cast<size_t>(b.size) * static_cast<size_t>(b.count);
    }
    std::vector<uint8_t> stored = AsStored(f);
    ASSERT_EQ(ReadLe32(stored, offset), 0x12345678);
    FriendUnit start;
    // Any value other than NO_HELD_EVENT would do; it shows that the read resets the field instead
    // of leaving it alone.
    start.m_nHeldEvent = 2;
    FriendUnit back = ReadBack<FriendUnit>(stored, DATA_VERSION, start);
    EXPECT_EQ(back.m_nHeldEvent, NO_HELD_EVENT);
    // The writer writes 0 whatever the slot holds.
    back.m_HeldEventSlot.m_nStored = 5;
    std::vector<uint8_t> written = StreamOf(back);
    EXPECT_EQ(ReadLe32(written, offset), 0);
    EXPECT_EQ(written.size(), stored.size());
}

TEST_F(UnitRecords, RecomputeAddsTheEquipment) {
    vecItem[1].m_bPercent = 1;
    vecItem[1].m_nValue[STAT_ATTACK] = 50;
    vecItem[1].m_nValue[STAT_DEFENCE] = -50;
    vecItem[1].m_nValue[STAT_HP] = 500;  // HP and SP take nothing from equipment
    vecItem[2].m_nValue[STAT_DEFENCE] = 5;
    vecItem[2].m_nValue[STAT_SPEED] = -100;
    vecItem[0].m_nValue[STAT_MAGIC] = 3;  // an empty slot reads record 0
    FriendUnit u;
    u.m_Weapon.m_nItem = 1;
    u.m_Armour.m_nItem = 2;
    u.m_Stat[STAT_HP].m_nBase = 1200;
    u.m_Stat[STAT_HP].m_nValue = 10;
    u.m_Stat[STAT_SP].m_nBase = -4;
    u.m_Stat[STAT_ATTACK].m_nBase = 30;
    u.m_Stat[STAT_DEFENCE].m_nBase = 3;
    u.m_Stat[STAT_MAGIC].m_nBase = 998;
    u.m_Stat[STAT_SPEED].m_nBase = 20;
    u.Recompute();
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nBase, 999);
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 999);
    EXPECT_EQ(u.m_Stat[STAT_SP].m_nBase, 0);
    EXPECT_EQ(u.m_Stat[STAT_SP].m_nValue, 0);
    // 30 plus 50 percent of 30 gives 45.
    EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 45);
    // near(3 x -50 x 0.01) = near(-1.5) = -2, then the armour's +5.
    EXPECT_EQ(u.m_Stat[STAT_DEFENCE].m_nValue, 6);
    EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nValue, 0);
    EXPECT_EQ(u.m_Stat[STAT_MAGIC].m_nValue, 998);
    // Without armour the slot reads record 0, whose magic value of 3 now counts: 998 + 3 = 1001,
    // held at 999. Speed returns to 20, because equipment changes only the value in effect and not
    // the base.
    u.m_Armour.m_nItem = 0;
    u.Recompute();
    EXPECT_EQ(u.m_Stat[STAT_MAGIC].m_nValue, 999);
    EXPECT_EQ(u.m_Stat[STAT_SPEED].m_nValue, 20);
}

TEST_F(UnitRecords, ReadAndWriteRestoreHpAndSp) {
    FriendUnit f = SampleFriend();
    f.m_Stat[STAT_HP].m_nValue = 1;
    f.m_Stat[STAT_SP].m_nValue = 0;
    std::vector<uint8_t> bytes = StreamOf(f);
    // Checks the unit that was written, not a copy read back: writing it has refilled its own HP
    // and SP.
    EXPECT_EQ(f.m_Stat[STAT_HP].m_nValue, f.m_Stat[STAT_HP].m_nBase);
    EXPECT_EQ(f.m_Stat[STAT_SP].m_nValue, f.m_Stat[STAT_SP].m_nBase);
}

TEST_F(UnitRecords, UsableMagicAction) {
    SetSkill(5, SKILL_MAGIC_ATTACK, 8);
    SetSkill(6, SKILL_HEAL, 1);
    EnemyUnit e;
    ActionEntry entry;
    entry.Reset();
    entry.m_nKind = ACTION_SKILL;
    entry.m_nSkill = 6;
    e.m_vecAction.push_back(entry);
    entry.m_nKind = ACTION_QUICK;
    entry.m_nSkill = 5;
    e.m_vecAction.push_back(entry);
    e.m_Stat[STAT_SP].m_nValue = 100;
    // The heal of cost 1 is affordable with 100 SP, yet it does not count either, as it is not a
    // magic attack.
    EXPECT_FALSE(e.HasUsableMagicAction());  // a quick entry never counts
    entry.m_nKind = ACTION_SKILL;
    e.m_vecAction.push_back(entry);
    // Skill 5 costs 8, so 7 is one short and 8 is just enough. The current SP decides, not the
    // base.
    e.m_Stat[STAT_SP].m_nValue = 7;
    EXPECT_FALSE(e.HasUsableMagicAction());
    e.m_Stat[STAT_SP].m_nValue = 8;
    EXPECT_TRUE(e.HasUsableMagicAction());
    EXPECT_FALSE(static_cast<const Unit&>(FriendUnit()).HasUsableMagicAction());
}

TEST_F(UnitRecords, EnemyValidationRepairsItsActions) {
    EnemyUnit e;
    ActionEntry entry;
    entry.Reset();
    entry.m_nKind = ACTION_SKILL;
    entry.m_nSkill = 500;
    e.m_vecAction = {entry};
    entry.m_nKind = ACTION_ATTACK;
    e.m_vecAction.push_back(entry);
    MapAIRule rule;
    rule.m_nSkill = 500;  // an Enemy.dat record's own rules are kept as stored
    e.m_vecAIRule = {rule};
    EnemyUnit back = ReadBack<EnemyUnit>(StreamOf(e));
    EXPECT_EQ(back.m_vecAction[0].m_nSkill, 0);
    // An attack entry keeps its 500, since the skill number is checked for the skill kind but not
    // for this one.
    EXPECT_EQ(back.m_vecAction[1].m_nSkill, 500);
    EXPECT_EQ(back.m_vecAIRule[0].m_nSkill, 500);
}

TEST_F(UnitRecords, FlagOperations) {
    FriendUnit u = SampleFriend();
    u.m_bFallen = 1;
    u.ClearActionFlags();
    // Clearing the action flags leaves m_bFallen set; ClearMapFlags below clears it too.
    EXPECT_EQ(u.m_bOnMap + u.m_bActed, 0);
    EXPECT_EQ(u.m_bFallen, 1);
    u.m_bOnMap = u.m_bActed = 1;
    u.ClearMapFlags();
    EXPECT_EQ(u.m_bOnMap + u.m_bActed + u.m_bFallen, 0);

    u.m_bFallen = 1;
    u.m_Stat[STAT_HP].m_nValue = 1;
    SysData.m_bAutoRevive = 0;
    // HP is refilled even with automatic revival off; the setting decides only whether m_bFallen
    // is cleared.
    u.RecoverOnWorldMap();
    EXPECT_EQ(u.m_bFallen, 1);
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, u.m_Stat[STAT_HP].m_nBase);
    SysData.m_bAutoRevive = 1;
    u.RecoverOnWorldMap();
    EXPECT_EQ(u.m_bFallen, 0);

    CheckedVector<FriendUnit> list(4);
    // A class of 0 marks an unused record. New units have class 1, so two of the four remain.
    list[1].m_nClass = 0;
    list[3].m_nClass = 0;
    EXPECT_EQ(CountUnitsInUse(list), 2);
}

TEST_F(UnitRecords, FriendTableLoading) {
    FriendUnit a = SampleFriend();
    FriendUnit empty = SampleFriend();
    empty.m_nClass = 0;
    std::vector<uint8_t> file = TableFile(450, {StreamOf(a), StreamOf(empty), StreamOf(a)});
    CheckedVector<FriendUnit> table;
    std::string error;
    ASSERT_TRUE(LoadTableFromBytes(file, table, FriendPrototype(), &error, FinishFriendTable)) << error;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].m_nClass, 0);  // record 0 is always empty
    EXPECT_EQ(table[1].m_nClass, 0);
    EXPECT_EQ(table[2].m_nClass, 2);
    // The index follows the position in the table, not the 3 set in the sample.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table[i].m_nIndex, i);
    EXPECT_EQ(CountUnitsInUse(table), 1);

    // An empty Friend.dat loads; fixing its record 0 is the index error.
    uint64_t closes = platform::CloseRequestsPosted();
    ASSERT_TRUE(LoadTableFromBytes(TableFile(450, {}), table, FriendPrototype(), &error, FinishFriendTable));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(platform::CloseRequestsPosted(), closes + 1);

    // Truncated files fail and keep the table.
    table = {a};
    for (size_t cut = 4; cut < file.size(); cut += 13) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        EXPECT_FALSE(LoadTableFromBytes(part, table, FriendPrototype(), &error, FinishFriendTable)) << cut;
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].m_nClass, 2);
    }
}

TEST_F(UnitRecords, TruncatedEnemyRecordsFail) {
    EnemyUnit e;
    // Two conditions give the record a nested list, so some of the cuts can fall inside it.
    e.m_vecAction[0].m_vecCondition.resize(2);
    std::vector<uint8_t> file = TableFile(450, {StreamOf(e)});
    CheckedVector<EnemyUnit> table;
    for (size_t cut = 0; cut < file.size(); cut += 5) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        EXPECT_FALSE(LoadTableFromBytes(part, table, EnemyUnit{})) << cut;
    }
    // The whole file loads, which shows that the failures above come from the cuts and not from
    // the record itself.
    EXPECT_TRUE(LoadTableFromBytes(file, table, EnemyUnit{}));
}

}  // namespace
