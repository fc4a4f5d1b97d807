/*
 * Checks how PlayData starts, is stored, is loaded from old and damaged files and goes on to a
 * next cycle. The fixture fills the global tables first, because writing and loading fit the
 * progress to them: the bag to the number of items, the position to the world map. Most tests turn
 * the filled Sample() into bytes and read those into a second PlayData. Writing changes the object
 * it is called on, while OldFile skips that step, which is how values out of range reach the
 * loader.
 */
#include <gtest/gtest.h>

#include "data/globals.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"

namespace {

ItemSlot Slot(int32_t item, int32_t count) {
    ItemSlot s;
    s.m_nItem = item;
    s.m_nCount = count;
    return s;
}

// Takes a non-const reference because Write normalises p itself; one test calls this for that
// effect alone.
std::vector<uint8_t> StreamOf(PlayData& p) {
    RecordWriter w;
    p.Write(w);
    return w.Take();
}

// Parts of a progress stream, to lay out files of older versions by hand.
std::vector<uint8_t> ItemList(ItemSlotList list) {
    // The list is a copy, so whatever writing changes in its records stays out of the caller's.
    RecordWriter w;
    WriteRecordList(w, list);
    return w.Take();
}

std::vector<uint8_t> UnitList(CheckedVector<FriendUnit> list) {
    RecordWriter w;
    WriteRecordList(w, list);
    return w.Take();
}

std::vector<uint8_t> IntList(const CheckedVector<int32_t>& list) {
    RecordWriter w;
    WriteIntList(w, list);
    return w.Take();
}

// 30 items, a few classes and skills; the world map is a new one: 20 x 15
// cells, start (9, 7).
class Progress : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        game_tables::SetItems(std::initializer_list<int32_t>{ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR});
        // Thirty matches the bag in Sample(), so writing the sample leaves its size alone, while
        // bags of 28 or 35 slots are resized.
        vecItem.resize(30, vecItem[0]);
        game_tables::SetClasses({10, 10, 20});
        game_tables::SetSkillCount(4);
    }

    // cls has to be an index into the three classes of SetUp, and the skill list is sized to its
    // four skills. hpMax goes into the base value, from which writing restores the current hit
    // points.
    static FriendUnit Member(int32_t cls, int32_t hpMax) {
        FriendUnit u;
        u.m_nClass = cls;
        u.m_strName = "member";
        u.m_Stat[STAT_HP].m_nBase = hpMax;
        u.m_vecSkill.resize(4);
        u.Validate();
        return u;
    }

    // Every member set, every list filled.
    static PlayData Sample() {
        PlayData p;
        p.m_nMoney = 12345;
        p.m_nScout = 7;
        p.m_nWorldX = 3;
        p.m_nWorldY = 4;
        p.m_nClearFlag = 17;
        p.m_nCycle = 2;
        p.m_nDirection = 3;
        p.m_bRetreated = 1;
        p.m_nPrevX = 2;
        p.m_nPrevY = 5;
        // A new PlayData holds 1 here, so a 0 that comes back must have been read.
        p.m_bLandInfo = 0;
        p.m_nSaveCursor = 11;
        p.m_nDifficulty = 4;
        p.m_strBgm[0] = "bgm\\stage.mid";
        p.m_strBgm[1] = "bgm\\battle.ogg";
        p.m_strBgm[3] = "\x83\x5C";  // ソ, whose trail byte is a backslash
        p.m_vecItemBag.assign(30, ItemSlot{});
        p.m_vecItemBag[0] = Slot(1, 3);
        p.m_vecItemBag[1] = Slot(2, 99);
        p.m_vecShopGoods = {Slot(1, 99), Slot(2, 5)};
        p.m_vecHire = {Member(1, 40), Member(2, 55)};
        p.m_vecFallen = {Member(2, 60)};
        // The constructor has already sized the int lists, so their last entries, 63, 999 and 255,
        // can be set directly.
        p.m_vecSpare64[63] = -1;
        p.m_vecFlag[5] = 1;
        p.m_vecFlag[999] = 1;
        p.m_vecVar[0] = -7;
        p.m_vecVar[255] = 100000;
        return p;
    }
};

TEST_F(Progress, StartStates) {
    PlayData p;
    EXPECT_EQ(p.m_nMoney, 0);
    EXPECT_EQ(p.m_nScout, 0);
    EXPECT_EQ(p.m_bLandInfo, 1);
    EXPECT_EQ(p.m_nLinkPlace, NO_WORLD_LINK);
    EXPECT_EQ(p.m_vecSpare64, CheckedVector<int32_t>(64, 0));
    ASSERT_EQ(p.m_vecFlag.size(), 1000u);
    EXPECT_EQ(p.m_vecFlag[0], 1);
    EXPECT_EQ(std::count(p.m_vecFlag.begin(), p.m_vecFlag.end(), 0), 999);
    EXPECT_EQ(p.m_vecVar, CheckedVector<int32_t>(256, 0));
    EXPECT_TRUE(p.m_vecItemBag.empty() && p.m_vecShopGoods.empty() && p.m_vecHire.empty() && p.m_vecFallen.empty());

    // The global one is built the same way.
    EXPECT_EQ(Play.m_vecFlag.size(), 1000u);
    EXPECT_EQ(Play.m_vecFlag[0], 1);
}

// Reset only resizes the int lists: 70 spare entries are cut to 64 with entry 63 still -1, and 10
// variables grow to 256 with zeros at the end. Flag 0 is set to 1 again whatever it held.
TEST_F(Progress, ResetClearsTheMembersAndSizesTheIntLists) {
    PlayData p = Sample();
    p.m_vecFlag[0] = 0;
    p.m_vecSpare64.resize(70, 3);
    p.m_vecVar.resize(10);
    p.Reset();
    EXPECT_EQ(p.m_nMoney, 0);
    EXPECT_EQ(p.m_nDifficulty, 0);
    EXPECT_EQ(p.m_strBgm[0], "");
    EXPECT_EQ(p.m_bLandInfo, 1);
    EXPECT_EQ(p.m_vecSpare64.size(), 64u);
    EXPECT_EQ(p.m_vecSpare64[63], -1);
    EXPECT_EQ(p.m_vecFlag[0], 1);
    EXPECT_EQ(p.m_vecFlag[5], 1);  // existing entries keep their values
    ASSERT_EQ(p.m_vecVar.size(), 256u);
    EXPECT_EQ(p.m_vecVar[0], -7);
    EXPECT_EQ(p.m_vecVar[255], 0);
    // The record lists are not touched.
    EXPECT_EQ(p.m_vecItemBag.size(), 30u);
    EXPECT_EQ(p.m_vecHire.size(), 2u);
}

TEST_F(Progress, StreamLayoutAndByteExactRoundTrip) {
    PlayData p = Sample();
    std::vector<uint8_t> bytes = StreamOf(p);
    // The block count 14, the 14 one-word blocks, then the string count 4. The 0 after 17 is the
    // link slot, the later 0 is m_bLandInfo.
    std::vector<uint8_t> head = Le32({14, 12345, 7, 3, 4, 17, 0, 2, 3, 1, 2, 5, 0, 11, 4, 4});
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

    PlayData back;
    // The version is passed in because the bare stream does not hold it; only a whole file starts
    // with it.
    RecordReader r(bytes, DATA_VERSION);
    back.Read(r);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(StreamOf(back), bytes);
    EXPECT_EQ(back.m_strBgm[3], "\x83\x5C");
    ASSERT_EQ(back.m_vecHire.size(), 2u);
    EXPECT_EQ(back.m_vecHire[1].m_Stat[STAT_HP].m_nBase, 55);
    EXPECT_EQ(back.m_vecFallen[0].m_nClass, 2);
    EXPECT_EQ(back.m_vecShopGoods[1].m_nCount, 5);
    EXPECT_EQ(back.m_vecVar[255], 100000);

    // The whole file: the version word first.
    std::vector<uint8_t> file = p.SaveToBytes();
    EXPECT_EQ(ReadLe32(file, 0), 450);
    PlayData again;
    ASSERT_TRUE(again.LoadFromBytes(file, false));
    EXPECT_EQ(again.SaveToBytes(), file);
}

// Hit points go from 1 back to the base 40, a bag of 28 slots grows to 30, and column 25 lies
// outside the 20 columns, so it becomes the start column 9. Code that needs the raw values has to
// copy them before it writes.
TEST_F(Progress, WritingNormalisesAndRestoresTheListedUnits) {
    PlayData p = Sample();
    p.m_vecHire[0].m_Stat[STAT_HP].m_nValue = 1;
    p.m_vecItemBag.resize(28);
    p.m_nWorldX = 25;
    StreamOf(p);
    EXPECT_EQ(p.m_vecHire[0].m_Stat[STAT_HP].m_nValue, 40);
    EXPECT_EQ(p.m_vecItemBag.size(), 30u);
    EXPECT_EQ(p.m_nWorldX, 9);
}

// The slot keeps its place in the stream but carries no value: it is written as 0, and what is
// read from it is ignored. Reading also drops the link the target held before.
TEST_F(Progress, LinkSlotMeansNothingInAFile) {
    PlayData p = Sample();
    p.m_LinkSlot.m_nStored = 0x12345678;
    std::vector<uint8_t> bytes = StreamOf(p);
    // Six words come before the slot: the block count and the members from m_nMoney to
    // m_nClearFlag, so it starts at byte 24.
    EXPECT_EQ(ReadLe32(bytes, 6 * 4), 0);
    bytes[6 * 4] = 0x55;  // a stored pointer
    PlayData back;
    back.m_nLinkPlace = 3;
    back.m_nLinkIndex = 1;
    RecordReader r(bytes, DATA_VERSION);
    back.Read(r);
    ASSERT_FALSE(r.Failed());
    EXPECT_EQ(back.m_nLinkPlace, NO_WORLD_LINK);
    EXPECT_EQ(back.m_nLinkIndex, NO_WORLD_LINK);
    EXPECT_EQ(StreamOf(back), StreamOf(p));
}

// The number of blocks and strings depends on the version: the strings come with 77, and 324 adds
// four blocks to the ten of 323. A gate moved by one version would shift the later members when
// such a file is read.
TEST_F(Progress, BlockCountsByVersion) {
    struct {
        int version;
        size_t blocks, strings;
    } const cases[] = {{76, 8, 0}, {77, 8, 4}, {85, 9, 4}, {100, 10, 4}, {323, 10, 4}, {324, 14, 4}, {450, 14, 4}};
    for (const auto& c : cases) {
        PlayData p;
        Layout layout;
        p.RegisterMembers(layout, c.version);
        EXPECT_EQ(layout.Blocks().size(), c.blocks) << c.version;
        EXPECT_EQ(layout.Strings().size(), c.strings) << c.version;
    }
}

// A file as a writer of that version lays it out (the goods list is stored
// from version 103 on), without the writer's normalisation, as a damaged or
// foreign file may hold it.
std::vector<uint8_t> OldFile(PlayData p, int version) {
    // The parts follow in the order the loader reads them, so one left out or moved would shift
    // all that come after it.
    std::vector<uint8_t> stream = BaseStreamAs(p, version);
    Append(stream, ItemList(p.m_vecItemBag));
    if (version >= 103) Append(stream, ItemList(p.m_vecShopGoods));
    Append(stream, UnitList(p.m_vecHire));
    Append(stream, UnitList(p.m_vecFallen));
    Append(stream, IntList(p.m_vecSpare64));
    Append(stream, IntList(p.m_vecFlag));
    Append(stream, IntList(p.m_vecVar));
    return SingleRecordFile(version, stream);
}

// The loads go into objects that already hold values, which tells members that are reset from
// members that keep what they had.
TEST_F(Progress, OlderSavesUpgrade) {
    PlayData stored = Sample();
    stored.m_vecFlag[0] = 0;

    // Before 324: no direction, retreat flag or previous cell; they become 0
    // whatever the progress held before.
    PlayData p = Sample();
    ASSERT_TRUE(p.LoadFromBytes(OldFile(stored, 323), false));
    EXPECT_EQ(p.m_nDirection, 0);
    EXPECT_EQ(p.m_bRetreated, 0);
    EXPECT_EQ(p.m_nPrevX, 0);
    EXPECT_EQ(p.m_nPrevY, 0);
    EXPECT_EQ(p.m_bLandInfo, 0);  // stored from version 100
    EXPECT_EQ(p.m_vecFlag[0], 1);

    // Before 421 flag 0 is set even when stored as 0; from 421 it is as stored.
    ASSERT_TRUE(p.LoadFromBytes(OldFile(stored, 420), false));
    EXPECT_EQ(p.m_vecFlag[0], 1);
    EXPECT_EQ(p.m_nDirection, 3);
    ASSERT_TRUE(p.LoadFromBytes(OldFile(stored, 421), false));
    EXPECT_EQ(p.m_vecFlag[0], 0);

    // Before 103 there are no goods: those of the progress stay.
    PlayData before = Sample();
    before.m_vecShopGoods = {Slot(2, 1)};
    ASSERT_TRUE(before.LoadFromBytes(OldFile(stored, 102), false));
    ASSERT_EQ(before.m_vecShopGoods.size(), 1u);
    EXPECT_EQ(before.m_vecShopGoods[0].m_nItem, 2);
    EXPECT_EQ(before.m_vecHire.size(), 2u);

    // Before 100 the land window keeps its value; before 77 the music names.
    PlayData older;
    older.m_strBgm[2] = "kept";
    ASSERT_TRUE(older.LoadFromBytes(OldFile(stored, 76), false));
    EXPECT_EQ(older.m_bLandInfo, 1);
    EXPECT_EQ(older.m_strBgm[2], "kept");
    EXPECT_EQ(older.m_strBgm[0], "");
    EXPECT_EQ(older.m_nCycle, 2);  // read where the version-76 layout has it
    EXPECT_EQ(older.m_nSaveCursor, 11);
}

TEST_F(Progress, NormaliseAgainstTheWorldMapAndItemTable) {
    const WorldArea world{20, 15, 9, 7};
    struct {
        // Each axis is checked by itself. A coordinate at or past the map's size becomes that
        // axis's start value: (25, 3) gives (9, 3) and (0, 100) gives (0, 7). Column 19 is the
        // last that stays, and a negative value passes unchanged.
        int32_t x, y, wantX, wantY;
    } const positions[] = {{25, 3, 9, 3}, {-1, 3, -1, 3}, {19, 14, 19, 14}, {20, 15, 9, 7}, {0, 100, 0, 7}};
    for (const auto& c : positions) {
        PlayData p;
        p.m_nWorldX = c.x;
        p.m_nWorldY = c.y;
        p.Normalize(world, 30);
        EXPECT_EQ(p.m_nWorldX, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(p.m_nWorldY, c.wantY) << c.x << "," << c.y;
    }

    PlayData p;
    p.m_vecItemBag.assign(28, Slot(1, 1));
    p.m_vecShopGoods.assign(3, Slot(1, 1));
    // The bag gets exactly one slot for each item, so 28 slots gain two empty ones. Goods have
    // only an upper limit.
    p.Normalize(world, 30);
    ASSERT_EQ(p.m_vecItemBag.size(), 30u);
    EXPECT_EQ(p.m_vecItemBag[27].m_nItem, 1);
    EXPECT_EQ(p.m_vecItemBag[28].m_nItem, 0);
    EXPECT_EQ(p.m_vecItemBag[29].m_nCount, 0);
    EXPECT_EQ(p.m_vecShopGoods.size(), 3u);  // shorter goods stay

    p.m_vecItemBag.assign(35, Slot(2, 1));
    p.m_vecItemBag[29] = Slot(1, 4);
    p.m_vecShopGoods.assign(35, Slot(2, 1));
    p.Normalize(world, 30);
    ASSERT_EQ(p.m_vecItemBag.size(), 30u);
    EXPECT_EQ(p.m_vecItemBag[29].m_nCount, 4);  // the last five are dropped
    EXPECT_EQ(p.m_vecShopGoods.size(), 30u);
}

// The same rules through LoadFromBytes, which takes the map and the item count from the global
// tables. Slot 28 is added empty to the bag of 28, but comes from the file for the bag of 35.
TEST_F(Progress, LoadingNormalisesTheBag) {
    PlayData stored = Sample();
    stored.m_nWorldX = 25;
    for (size_t bag : {28u, 35u}) {
        stored.m_vecItemBag.assign(bag, Slot(1, 2));
        PlayData p;
        ASSERT_TRUE(p.LoadFromBytes(OldFile(stored, 450), false)) << bag;
        EXPECT_EQ(p.m_vecItemBag.size(), 30u) << bag;
        EXPECT_EQ(p.m_vecItemBag[27].m_nItem, 1) << bag;
        EXPECT_EQ(p.m_vecItemBag[28].m_nItem, bag == 28 ? 0 : 1) << bag;
        EXPECT_EQ(p.m_nWorldX, 9);
        EXPECT_EQ(p.m_nWorldY, 4);
    }
}

// The load succeeds and mends the lists: short int lists grow with zeros, and an item number
// outside the table empties its slot, count included.
TEST_F(Progress, DamagedSavesAreRepairedInsteadOfFailingLater) {
    PlayData stored = Sample();
    stored.m_vecFlag = {0, 5, 6};
    stored.m_vecVar.assign(300, 2);
    stored.m_vecSpare64.clear();
    stored.m_vecItemBag[2] = Slot(31, 4);  // an item the game no longer has
    stored.m_vecItemBag[3] = Slot(-1, 1);
    PlayData p;
    ASSERT_TRUE(p.LoadFromBytes(OldFile(stored, 450), false));
    ASSERT_EQ(p.m_vecFlag.size(), 1000u);
    // From version 421 a full list keeps a stored 0 here, but this one had only three entries, and
    // bringing it to 1000 sets flag 0 as well.
    EXPECT_EQ(p.m_vecFlag[0], 1);
    EXPECT_EQ(p.m_vecFlag[1], 5);
    EXPECT_EQ(p.m_vecFlag[2], 6);
    EXPECT_EQ(p.m_vecFlag[3], 0);
    EXPECT_EQ(p.m_vecVar.size(), 300u);  // the surplus is kept
    EXPECT_EQ(p.m_vecSpare64, CheckedVector<int32_t>(64, 0));
    EXPECT_EQ(p.m_vecItemBag[2].m_nItem, 0);
    EXPECT_EQ(p.m_vecItemBag[2].m_nCount, 0);
    EXPECT_EQ(p.m_vecItemBag[3].m_nItem, 0);
    EXPECT_EQ(p.m_vecItemBag[1].m_nItem, 2);
}

TEST_F(Progress, TruncatedSavesFailAndLeaveTheProgress) {
    PlayData stored = Sample();
    stored.m_vecFallen.clear();
    std::vector<uint8_t> file = stored.SaveToBytes();
    PlayData target;
    target.m_nMoney = 77;
    target.m_vecHire = {Member(1, 9)};
    const std::vector<uint8_t> before = target.SaveToBytes();
    // Tries each length from 0 to one byte short of the whole file on the same target, so changes
    // left behind by a failed load add up for the comparison after the loop.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        std::string error;
        ASSERT_FALSE(target.LoadFromBytes(part, false, &error)) << cut;
        ASSERT_FALSE(error.empty());
    }
    EXPECT_EQ(target.SaveToBytes(), before);
    ASSERT_TRUE(target.LoadFromBytes(file, false));
    EXPECT_EQ(target.m_nMoney, 12345);
}

// The cycle goes from 2 to 3, the flags other than flag 0 are cleared, and the position moves to
// the start of the map. Money, variables, units, items and music carry over.
TEST_F(Progress, NextCycle) {
    PlayData p = Sample();
    p.m_vecFlag[17] = 1;
    p.StartNextCycle(WorldArea{30, 30, 12, 13});
    EXPECT_EQ(p.m_nCycle, 3);
    EXPECT_EQ(std::count(p.m_vecFlag.begin(), p.m_vecFlag.end(), 0), 999);
    EXPECT_EQ(p.m_vecFlag[0], 1);
    EXPECT_EQ(p.m_nWorldX, 12);
    EXPECT_EQ(p.m_nWorldY, 13);
    EXPECT_EQ(p.m_vecVar[0], -7);
    EXPECT_EQ(p.m_nMoney, 12345);
    EXPECT_EQ(p.m_vecHire.size(), 2u);
    EXPECT_EQ(p.m_vecItemBag[0].m_nCount, 3);
    EXPECT_EQ(p.m_strBgm[0], "bgm\\stage.mid");
    // Against the game's world map.
    p.StartNextCycle();
    // The fixture's map starts at (9, 7), not at the (12, 13) passed above, so a position left
    // from the first call would be noticed.
    EXPECT_EQ(p.m_nWorldX, CurrentWorldArea().m_nStartX);
    EXPECT_EQ(p.m_nWorldY, CurrentWorldArea().m_nStartY);
}

// Slot numbers outside 0 to 3 are ignored without touching the names; 4 is the first one past the
// end.
TEST_F(Progress, MusicNames) {
    PlayData p;
    const std::string names[BGMNAME_SLOTS] = {"a", "b", "c", "d"};
    p.SetBgmNames(names);
    EXPECT_EQ(p.m_strBgm[2], "c");
    p.SetBgmName(BGMNAME_BATTLE, "x");
    EXPECT_EQ(p.m_strBgm[1], "x");
    for (int32_t bad : {-1, 4, 1000}) p.SetBgmName(bad, "y");
    EXPECT_EQ(p.m_strBgm[0], "a");
    EXPECT_EQ(p.m_strBgm[1], "x");
    EXPECT_EQ(p.m_strBgm[2], "c");
    EXPECT_EQ(p.m_strBgm[3], "d");
}

}  // namespace
