/*
 * Checks how land, item, skill and class records are written, read back and repaired, first one
 * record at a time and then as whole tables. The Sample functions build filled records, and
 * StreamOf turns them into bytes with the current writer, which also repairs bad values. Tests
 * that need a bad or an old record in the stream build it with BaseStreamAs or RecordAsVersion and
 * read it with that version. Repairs depend on the sizes of the global system lists, so the
 * fixture sets these before each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/class_data.h"
#include "data/database_tables.h"
#include "data/item_data.h"
#include "data/land_data.h"
#include "data/skill_data.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"

namespace {

// Takes the record by value, because Write repairs the object it is called on; the caller's record
// keeps its values.
template <class T>
std::vector<uint8_t> StreamOf(T rec) {
    RecordWriter w;
    rec.Write(w);
    return w.Take();
}

// An array registers as a single block, so the nine ints of m_nValue are one of the sixteen blocks
// of an item.
template <class T>
size_t BlockCount(T rec, int version) {
    Layout layout;
    rec.RegisterMembers(layout, version);
    return layout.Blocks().size();
}

template <class T>
size_t StringCount(T rec) {
    Layout layout;
    rec.RegisterMembers(layout, DATA_VERSION);
    return layout.Strings().size();
}

class DatabaseRecords : public testing::Test {
protected:
    // Four attributes and three categories of each kind. The references in the samples lie below
    // these sizes, so the repairs leave them alone; a shorter attribute list would turn the item's
    // attribute 3 into 0.
    void SetUp() override { game_tables::SetListSizes(4, 3, 3); }
};

LandData SampleLand() {
    LandData land;
    land.m_nIndex = 2;
    land.m_nMoveCost = 3;
    land.m_bImpassable = 1;
    land.m_nChip = 17;
    land.m_bPercent = 1;
    for (int i = 0; i < 9; ++i) land.m_nModifier[i] = i - 4;
    land.m_nEffect = LAND_EFFECT_BATTLE_LENGTH;
    land.m_nEffectValue = 150;
    land.m_strName = "forest";
    land.m_strInfo = "info";
    // The name ends in a two-byte Shift-JIS character whose second byte is 0x5C, the code of a
    // backslash. Code that took this byte for a path separator would damage the string.
    land.m_strBackground = "bmp\\back\\\x83\x5C.bmp";
    return land;
}

ItemData SampleItem() {
    ItemData item;
    item.m_nReserved1 = -7;
    item.m_nIndex = 1;
    item.m_nPrice = 300;
    item.m_nStackMax = 20;
    item.m_nCategory = 2;
    item.m_nKind = ITEM_WEAPON;
    item.m_nAttribute = 3;
    item.m_bPercent = 1;
    for (int i = 0; i < 9; ++i) item.m_nValue[i] = 10 * i;
    item.m_nHit = 95;
    item.m_nCritical = 5;
    item.m_nReserved12 = 12;
    item.m_nReserved13 = 13;
    item.m_nEffectCell = 4;
    item.m_nEffectColour = 6;
    item.m_nReserved16 = 16;
    item.m_strName = "sword";
    item.m_strDescription = "sharp";
    item.m_strSound = "wave\\SkillAndItem\\cut.wav";
    item.m_strReserved = "r";
    return item;
}

SkillData SampleSkill() {
    SkillData skill;
    skill.SetDefaults();
    skill.m_nReserved1 = 1;
    skill.m_nIndex = 3;
    skill.m_nCost = 8;
    skill.m_nCategory = 2;
    skill.m_nEffectKind = SKILL_MAGIC_ATTACK;
    skill.m_nTargetKind = SKILL_TARGET_OTHER_SIDE;
    skill.m_nAttribute = 1;
    skill.m_nHit = 90;
    skill.m_nPower = 12;
    skill.m_nCritical = 3;
    for (int i = 0; i < 9; ++i) skill.m_nValue[i] = -i;
    skill.m_nReserved12 = 120;
    skill.m_nReserved13 = 130;
    skill.m_bQuick = 1;
    skill.m_nEffectCell = 9;
    skill.m_nEffectColour = 2;
    skill.m_nLearnRate = 20;
    skill.m_nLearnRatePerPoint = 5;
    skill.m_nLearnLevelMin = 3;
    skill.m_nLearnLevelMax = 9;
    // The old int and the double differ, 2 against 1.5, so it shows which of the two a reader
    // took.
    skill.m_nLearnLevelCutOld = 2;
    skill.m_dLearnLevelCut = 1.5;
    skill.m_strName = "fire";
    skill.m_strDescription = "burns";
    skill.m_strSound = "wave\\fire.wav";
    skill.m_strReserved = "x";
    return skill;
}

ClassData SampleClass() {
    ClassData cls;
    cls.SetDefaults();
    cls.m_nIndex = 1;
    cls.m_nGraphic = 7;
    cls.m_nMove = 5;
    cls.m_bFlatMove = 1;
    cls.m_nExpRate = 150;
    cls.m_nMaxLevel = 40;
    for (int i = 0; i < 9; ++i) {
        cls.m_nBaseStat[i] = 10 + i;
        cls.m_nMaxStat[i] = 100 + i;
    }
    cls.m_strName = "knight";
    cls.m_vecSkillPoints = {1, 2, 3};
    cls.m_vecAttributeRate = {100, 50, 150, 0};
    return cls;
}

// Writes the record, reads it into start and writes that again. Comparing the two streams covers
// each registered member without naming it here. Bytes left over would mean that the reader
// stopped before the end of the record.
template <class T>
void ExpectRoundTrip(T rec, T start = T{}) {
    std::vector<uint8_t> bytes = StreamOf(rec);
    RecordReader r(bytes, DATA_VERSION);
    start.Read(r);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(StreamOf(start), bytes);
}

TEST_F(DatabaseRecords, BlockAndStringCountsOfCurrentFiles) {
    EXPECT_EQ(BlockCount(LandData{}, 450), 8u);
    EXPECT_EQ(BlockCount(ItemData{}, 450), 16u);
    EXPECT_EQ(BlockCount(ClassData{}, 450), 8u);
    EXPECT_EQ(BlockCount(SkillData{}, 450), 22u);
    EXPECT_EQ(StringCount(LandData{}), 3u);
    EXPECT_EQ(StringCount(ItemData{}), 4u);
    EXPECT_EQ(StringCount(ClassData{}), 1u);
    EXPECT_EQ(StringCount(SkillData{}), 4u);
    EXPECT_EQ(ReadLe32(StreamOf(SampleItem()), 0), 16);
    // Each older layout is one block short: items have no m_nStackMax before version 99, skills no
    // m_dLearnLevelCut before 96, lands no m_bPercent before 82.
    EXPECT_EQ(BlockCount(ItemData{}, 98), 15u);
    EXPECT_EQ(BlockCount(SkillData{}, 95), 21u);
    EXPECT_EQ(BlockCount(LandData{}, 81), 7u);
}

TEST_F(DatabaseRecords, EveryClassRoundTripsByteExact) {
    ExpectRoundTrip(SampleLand());
    ExpectRoundTrip(SampleItem());
    ExpectRoundTrip(SampleSkill());
    ExpectRoundTrip(SampleClass());
}

TEST_F(DatabaseRecords, SkillStoresTheLearnLevelCutLast) {
    std::vector<uint8_t> bytes = StreamOf(SampleSkill());
    // After the block count: twenty single ints and the nine of m_nValue,
    // then the double.
    double cut;
    // The offset is 4 + 80 + 36 = 120. The bytes are copied because a byte buffer must not be read
    // through a double pointer.
    std::memcpy(&cut, &bytes[4 + 20 * 4 + 9 * 4], 8);
    EXPECT_EQ(cut, 1.5);
}

TEST_F(DatabaseRecords, DefaultsOfNewRecords) {
    LandData land;
    EXPECT_EQ(land.m_nMoveCost, 1);
    ItemData item;
    EXPECT_EQ(item.m_nStackMax, 99);
    EXPECT_EQ(item.m_nHit, 100);
    SkillData skill = SkillPrototype();
    EXPECT_EQ(skill.m_nHit, 100);
    ClassData cls = ClassPrototype();
    EXPECT_EQ(cls.m_nGraphic, 1);
    EXPECT_EQ(cls.m_nMove, 4);
    EXPECT_EQ(cls.m_nExpRate, 100);
    EXPECT_EQ(cls.m_nMaxLevel, 30);
    EXPECT_EQ(cls.m_nBaseStat[8], 1);
    EXPECT_EQ(cls.m_nMaxStat[0], 1);
    EXPECT_EQ(cls.m_vecSkillPoints, (CheckedVector<int32_t>{0, 0, 0}));
    EXPECT_EQ(cls.m_vecAttributeRate, (CheckedVector<int32_t>{100, 100, 100, 100}));
}

TEST_F(DatabaseRecords, LandMoveCostIsAtLeastOne) {
    for (int32_t cost : {0, -3}) {
        LandData land = SampleLand();
        land.m_nMoveCost = cost;
        std::vector<uint8_t> bytes = BaseStreamAs(land, 450);  // as stored, without the writer's repair
        LandData back;
        RecordReader r(bytes, 450);
        back.Read(r);
        EXPECT_EQ(back.m_nMoveCost, 1) << cost;
        LandData written = SampleLand();
        written.m_nMoveCost = cost;
        // Byte 8 follows the block count at 0 and the index at 4. Finding 1 there shows that Write
        // repairs the cost before storing it.
        EXPECT_EQ(ReadLe32(StreamOf(written), 8), 1);
    }
}

TEST_F(DatabaseRecords, ReferencesOutsideTheSystemListsBecomeZero) {
    ItemData item = SampleItem();
    // Valid categories are 0 to 2 and valid attributes 0 to 3. A reference outside becomes 0; the
    // 5 is not clamped to 2.
    item.m_nCategory = 5;  // 3 item categories
    item.m_nAttribute = -1;
    std::vector<uint8_t> bytes = BaseStreamAs(item, 450);
    ItemData back;
    RecordReader r(bytes, 450);
    back.Read(r);
    EXPECT_EQ(back.m_nCategory, 0);
    EXPECT_EQ(back.m_nAttribute, 0);
    back.m_nCategory = 2;
    back.m_nAttribute = 3;
    back.Validate();
    EXPECT_EQ(back.m_nCategory, 2);
    EXPECT_EQ(back.m_nAttribute, 3);

    SkillData skill = SampleSkill();
    skill.m_nCategory = 3;  // 3 skill categories
    skill.m_nAttribute = 4;  // 4 attributes
    bytes = BaseStreamAs(skill, 450);
    SkillData skillBack;
    RecordReader rs(bytes, 450);
    skillBack.Read(rs);
    EXPECT_EQ(skillBack.m_nCategory, 0);
    EXPECT_EQ(skillBack.m_nAttribute, 0);

    // The writers repair too.
    item.m_nCategory = 7;
    RecordWriter w;
    // Write changes the object itself, so the repair can be seen in item afterwards.
    item.Write(w);
    EXPECT_EQ(item.m_nCategory, 0);
}

TEST_F(DatabaseRecords, ItemFileBeforeVersion99HasNoStackLimit) {
    ItemData item = SampleItem();
    // Version 98 stores no stack limit, so the sample's 20 is lost and the prototype's 99 stays.
    // The other members must still land in their places.
    std::vector<uint8_t> file = TableFile(98, {RecordAsVersion(item, 98), RecordAsVersion(item, 98)});
    CheckedVector<ItemData> table;
    std::string error;
    ASSERT_TRUE(LoadTableFromBytes(file, table, ItemPrototype(), &error)) << error;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].m_nStackMax, 99);
    EXPECT_EQ(table[1].m_nPrice, 300);
    EXPECT_EQ(table[1].m_nCategory, 2);
    EXPECT_EQ(table[1].m_nReserved16, 16);
    EXPECT_EQ(ReadLe32(RecordAsVersion(item, 98), 0), 15);
}

TEST_F(DatabaseRecords, ItemRecordOfFifteenBlocksReadsTheSixteenthAsZero) {
    ItemData item = SampleItem();
    // Builds a current record by hand whose own count says 15: fifteen raw blocks, the string
    // count, the strings. The reader must go by the stored count; if it read a sixteenth block, it
    // would take the string count 4 for m_nReserved16.
    Layout layout;
    item.RegisterMembers(layout, 450);
    RecordWriter w;
    w.I32(15);
    for (size_t i = 0; i < 15; ++i)
        w.Bytes(layout.Blocks()[i].p, layout.Blocks()[i].size * static_cast<size_t>(layout.Blocks()[i].count));
    w.I32(4);
    for (const auto& s : layout.Strings()) w.String(*s.p);
    ItemData back;
    RecordReader r(w.Data(), 450);
    back.Read(r);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(back.m_nReserved16, 0);
    EXPECT_EQ(back.m_nEffectColour, 6);
    EXPECT_EQ(back.m_strReserved, "r");
}

TEST_F(DatabaseRecords, SkillLearnLevelCutBeforeVersion96ComesFromTheInt) {
    SkillData skill = SampleSkill();
    skill.m_nLearnLevelCutOld = 2;
    // Version 95 stores no double, so the int 2 becomes 2.0. Version 96 stores 7.25 and the int no
    // longer counts. Both reads go into the same record, so the second has to replace the 2.0.
    skill.m_dLearnLevelCut = 7.25;
    SkillData back = SkillPrototype();
    std::vector<uint8_t> old = RecordAsVersion(skill, 95);
    RecordReader r95(old, 95);
    back.Read(r95);
    EXPECT_EQ(back.m_dLearnLevelCut, 2.0);
    std::vector<uint8_t> current = RecordAsVersion(skill, 96);
    RecordReader r96(current, 96);
    back.Read(r96);
    EXPECT_EQ(back.m_dLearnLevelCut, 7.25);
}

TEST_F(DatabaseRecords, LandFileBeforeVersion82HasNoPercentFlag) {
    LandData land = SampleLand();
    std::vector<uint8_t> old = RecordAsVersion(land, 81);
    LandData back;
    RecordReader r(old, 81);
    back.Read(r);
    ASSERT_FALSE(r.Failed());
    EXPECT_EQ(back.m_bPercent, 0);
    EXPECT_EQ(back.m_nModifier[8], 4);
    EXPECT_EQ(back.m_strBackground, land.m_strBackground);
}

TEST_F(DatabaseRecords, ClassListsFollowTheSystemLists) {
    ClassData cls = SampleClass();
    cls.m_vecAttributeRate = {100, 50};
    cls.m_vecSkillPoints = {4, 5, 6, 7, 8};
    // As stored: bypass the writer's Normalize.
    std::vector<uint8_t> base = BaseStreamAs(cls, 450);
    RecordWriter w;
    w.Bytes(base.data(), base.size());
    // The two lists follow the base stream in this order, skill points first; swapped calls would
    // mix them up.
    WriteIntList(w, cls.m_vecSkillPoints);
    WriteIntList(w, cls.m_vecAttributeRate);
    ClassData back = ClassPrototype();
    RecordReader r(w.Data(), 450);
    back.Read(r);
    ASSERT_FALSE(r.Failed());
    // Missing rates are filled with 0, not with the prototype's 100, and surplus skill points are
    // dropped from the end.
    EXPECT_EQ(back.m_vecAttributeRate, (CheckedVector<int32_t>{100, 50, 0, 0}));
    EXPECT_EQ(back.m_vecSkillPoints, (CheckedVector<int32_t>{4, 5, 6}));

    cls.m_vecAttributeRate = {1, 2, 3, 4, 5};
    back = ClassPrototype();
    std::vector<uint8_t> bytes = StreamOf(cls);
    RecordReader r2(bytes, 450);
    back.Read(r2);
    EXPECT_EQ(back.m_vecAttributeRate, (CheckedVector<int32_t>{1, 2, 3, 4}));
}

TEST_F(DatabaseRecords, TargetSides) {
    ItemData item;
    EXPECT_EQ(item.GetTargetSide(0), 0);
    EXPECT_EQ(item.GetTargetSide(1), 1);
    EXPECT_EQ(item.GetTargetSide(5), 0);
    SkillData skill;
    // Kind 0 gives the side passed in and kind 1 the opposite one, so side 1 becomes 0. Kinds 2
    // and 3 give their own number for either side, and unknown kinds such as 4 and -1 give 0.
    struct {
        int32_t kind, side, expected;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {2, 0, 2}, {2, 1, 2},
                 {3, 0, 3}, {3, 1, 3}, {4, 0, 0}, {-1, 1, 0}};
    for (const auto& c : cases) {
        skill.m_nTargetKind = c.kind;
        EXPECT_EQ(skill.GetTargetSide(c.side), c.expected) << c.kind << " " << c.side;
    }
}

TEST_F(DatabaseRecords, TableLoadersNumberTheRecordsByPosition) {
    LandData a = SampleLand();
    // The stored indexes 40 and -2 match no position; NumberTableRecords, run as the finish step,
    // replaces them with 0 to 2. The empty file then has to clear these three records from the
    // table.
    a.m_nIndex = 40;
    LandData b = SampleLand();
    b.m_nIndex = -2;
    std::vector<uint8_t> file = TableFile(450, {StreamOf(a), StreamOf(b), StreamOf(a)});
    CheckedVector<LandData> table;
    ASSERT_TRUE(LoadTableFromBytes(file, table, LandPrototype(), nullptr, NumberTableRecords<LandData>));
    ASSERT_EQ(table.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table[i].m_nIndex, i);
    // An empty table loads.
    ASSERT_TRUE(LoadTableFromBytes(TableFile(450, {}), table, LandPrototype(), nullptr, NumberTableRecords<LandData>));
    EXPECT_TRUE(table.empty());
}

// Loads ever longer beginnings of a two-record file into a table holding one prototype. Each load
// must fail with an error text, and afterwards the table must still save to the same bytes as
// before the loop.
template <class T>
void ExpectTruncatedTablesFail(const T& record, const T& prototype, TableFinish<T> finish) {
    std::vector<uint8_t> file = TableFile(450, {StreamOf(record), StreamOf(record)});
    CheckedVector<T> table = {prototype};
    std::vector<uint8_t> before = SaveTableToBytes(table);
    // The step grows with the position: 0 to 7 one by one, then 9, 11, 13, 15, 18. The first bytes
    // are tested densely, the long rest with few loads.
    for (size_t cut = 0; cut < file.size(); cut += 1 + cut / 7) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        std::string error;
        EXPECT_FALSE(LoadTableFromBytes(part, table, prototype, &error, finish)) << cut;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(SaveTableToBytes(table), before);
    // The whole file still loads.
    EXPECT_TRUE(LoadTableFromBytes(file, table, prototype, nullptr, finish));
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(DatabaseRecords, TruncatedTablesFailAndLeaveTheTable) {
    ExpectTruncatedTablesFail(SampleLand(), LandPrototype(), NumberTableRecords<LandData>);
    ExpectTruncatedTablesFail(SampleItem(), ItemPrototype(), NumberTableRecords<ItemData>);
    ExpectTruncatedTablesFail(SampleSkill(), SkillPrototype(), NumberTableRecords<SkillData>);
    ExpectTruncatedTablesFail(SampleClass(), ClassPrototype(), NumberTableRecords<ClassData>);
}

TEST_F(DatabaseRecords, DamagedCountsFailWithoutAllocating) {
    // A count of 2^31 - 1 records in a file of a few bytes.
    std::vector<uint8_t> file = Le32({450, 0x7FFFFFFF, 0, 0});
    CheckedVector<ClassData> table;
    std::string error;
    EXPECT_FALSE(LoadTableFromBytes(file, table, ClassPrototype(), &error));
    // A class whose attribute-rate list claims 2^30 entries.
    ClassData cls = SampleClass();
    std::vector<uint8_t> record = BaseStreamAs(cls, 450);
    // The leading 0 is the count of the skill points, so 0x40000000 is read as the count of the
    // attribute rates, with just two values behind it.
    Append(record, Le32({0, 0x40000000, 1, 2}));
    EXPECT_FALSE(LoadTableFromBytes(TableFile(450, {record}), table, ClassPrototype(), &error));
    EXPECT_NE(error.find("m_vecAttributeRate"), std::string::npos) << error;
}

}  // namespace
