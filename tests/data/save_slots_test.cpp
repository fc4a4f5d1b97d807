#include "data/save_slots.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "data/globals.h"
#include "data/save_file.h"
#include "engine/util/log.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(SaveFileNames, IntToStringAndSlotNames) {
    struct {
        int32_t value, minDigits, keepZeros, plus;
        const char* text;
    } const cases[] = {
        {7, 2, 1, 0, "07"},
        {7, 3, 0, 0, "  7"},
        {-5, 3, 0, 0, "-  5"},
        {12, 0, 1, 1, "+12"},
        {0, 0, 1, 0, "0"},
        {0, 3, 0, 0, "  0"},  // the last digit stays
        {0, 2, 1, 1, "+00"},
        {100, 2, 1, 0, "100"},  // more digits than asked for
        {-40, -3, 0, 1, "-40"},
        {INT_MIN, 0, 1, 1, "-2147483648"},
        {INT_MAX, 12, 1, 0, "002147483647"},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        IntToString(out, c.value, c.minDigits, c.keepZeros, c.plus);
        EXPECT_EQ(out, c.text) << c.value << " " << c.minDigits;
    }
    EXPECT_EQ(MakeSaveFileName(0), "user_data\\SaveData01.dat");
    EXPECT_EQ(MakeSaveFileName(8), "user_data\\SaveData09.dat");
    EXPECT_EQ(MakeSaveFileName(98), "user_data\\SaveData99.dat");
}

FriendUnit Member(int32_t cls, const std::string& name) {
    FriendUnit u;
    u.m_nClass = cls;
    u.m_strName = name;
    u.m_nLevel = 3;
    u.Validate();
    return u;
}

FriendUnit FreeSlot() {
    FriendUnit u;
    u.m_nClass = 0;
    return u;
}

// The bytes of a record's registered blocks (between its block count and
// its string count).
size_t StoredBlockBytes(DataRecord& rec) {
    Layout layout;
    rec.RegisterMembers(layout, DATA_VERSION);
    size_t n = 0;
    for (const auto& b : layout.Blocks())
        n += static_cast<size_t>(b.size) * static_cast<size_t>(b.count);
    return n;
}

// A stream of a counted unit list as a file of that version holds it.
std::vector<uint8_t> UnitListAsVersion(CheckedVector<FriendUnit>& list, int version) {
    std::vector<uint8_t> out = Le32({static_cast<int32_t>(list.size())});
    for (auto& u : list) Append(out, RecordAsVersion(u, version));
    return out;
}

// A save of an older version, laid out by hand: the progress's own members
// for that version and its lists (no goods before 103), then the pool.
std::vector<uint8_t> SaveAsVersion(PlayData& play, CheckedVector<FriendUnit>& pool, int version) {
    play.Normalize();
    std::vector<uint8_t> out = Le32({version});
    Append(out, BaseStreamAs(play, version));
    RecordWriter lists;
    WriteRecordList(lists, play.m_vecItemBag);
    if (version >= 103) WriteRecordList(lists, play.m_vecShopGoods);
    Append(out, lists.Take());
    Append(out, UnitListAsVersion(play.m_vecHire, version));
    Append(out, UnitListAsVersion(play.m_vecFallen, version));
    RecordWriter ints;
    WriteIntList(ints, play.m_vecSpare64);
    WriteIntList(ints, play.m_vecFlag);
    WriteIntList(ints, play.m_vecVar);
    Append(out, ints.Take());
    Append(out, UnitListAsVersion(pool, version));
    return out;
}

// Five items, three classes, four skills; a game with 1500 money and 3
// scout points, a hire candidate and members in party slots 0, 5 and 63.
class SaveSlots : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        game_tables::SetItems(
            {ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_MEDICINE, ITEM_TREASURE});
        game_tables::SetClasses({10, 10, 20});
        game_tables::SetSkillCount(4);
        PrepareSaveSlots();
        std::filesystem::create_directories(game.Path() / "user_data");
        platform::GameFolder().ForgetAll();
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));

        Play = PlayData();
        Play.m_nMoney = 1500;
        Play.m_nScout = 3;
        Play.m_nDifficulty = 2;
        Play.m_strBgm[BGMNAME_STAGE] = "bgm\\stage.mid";
        Play.m_vecItemBag.assign(5, ItemSlot{});
        Play.m_vecItemBag[3].m_nItem = 3;
        Play.m_vecItemBag[3].m_nCount = 7;
        Play.m_vecHire = {Member(2, "hire")};
        Play.m_vecFlag[12] = 1;
        Play.m_vecVar[3] = -40;
        vecParty.assign(PARTY_SLOTS, FreeSlot());
        vecParty[0] = Member(1, "leader");
        vecParty[0].m_bLeader = 1;
        vecParty[5] = Member(2, "five");
        vecParty[5].m_Weapon.m_nItem = 1;
        vecParty[5].m_Weapon.m_nCount = 1;
        vecParty[63] = Member(1, "last");
    }

    // The game as a save would hold it (writing repairs it first, the same
    // way every time).
    static std::vector<uint8_t> Live() { return SaveGameToBytes(Play, vecParty); }

    std::vector<uint8_t> File(const std::string& name) const {
        std::string s = game.Read("user_data/" + name);
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    void WriteSlotFile(int32_t slot, const std::vector<uint8_t>& bytes) {
        std::string name = MakeSaveFileName(slot).substr(std::string("user_data\\").size());
        game.Write("user_data/" + name, bytes);
        platform::GameFolder().ForgetAll();
    }

    // Another game, which a failed load must leave alone.
    static void PlaySomethingElse() {
        Play.m_nMoney = 42;
        Play.m_vecHire.clear();
        Play.m_vecVar[3] = 9;
        vecParty.assign(PARTY_SLOTS, FreeSlot());
        vecParty[9] = Member(2, "other");
    }

    TempGameFolder game;
};

TEST_F(SaveSlots, StartUpPreparesNinetyNineEmptySummaries) {
    ASSERT_EQ(vecSaveSlot.size(), 99u);
    for (const auto& slot : vecSaveSlot)
        EXPECT_EQ(slot.m_bExists + slot.m_nMoney + slot.m_nScout, 0);
}

TEST_F(SaveSlots, ASaveReadsBackExactly) {
    ASSERT_TRUE(SaveToSlot(4));
    const std::vector<uint8_t> file = File("SaveData05.dat");
    EXPECT_EQ(file, Live());
    // The layout: version, the progress, 64 party slots.
    EXPECT_EQ(ReadLe32(file, 0), 450);
    RecordWriter progress;
    Play.Write(progress);
    EXPECT_EQ(ReadLe32(file, 4 + progress.Data().size()), 64);
    EXPECT_EQ(vecSaveSlot[4].m_bExists, 1);
    EXPECT_EQ(vecSaveSlot[4].m_nMoney, 1500);
    EXPECT_EQ(vecSaveSlot[4].m_nScout, 3);
    EXPECT_EQ(vecSaveSlot[3].m_bExists, 0);

    PlaySomethingElse();
    ASSERT_TRUE(LoadFromSlot(4));
    EXPECT_EQ(Live(), file);
    EXPECT_EQ(vecParty.size(), 64u);
    EXPECT_EQ(vecParty[5].m_strName, "five");
    EXPECT_EQ(vecParty[9].m_nClass, 0);
    EXPECT_EQ(Play.m_vecHire[0].m_strName, "hire");

    // A save file read and written again is the same file.
    PlayData progressBack;
    CheckedVector<FriendUnit> poolBack(PARTY_SLOTS, FreeSlot());
    ASSERT_TRUE(LoadGameFromBytes(file, progressBack, poolBack));
    EXPECT_EQ(SaveGameToBytes(progressBack, poolBack), file);
}

TEST_F(SaveSlots, ScanShowsWhatWasSaved) {
    ASSERT_TRUE(SaveToSlot(0));
    Play.m_nMoney = 7;
    ASSERT_TRUE(SaveToSlot(98));
    PrepareSaveSlots();
    vecSaveSlot[50].m_bExists = 1;  // no file behind it
    ScanSaveSlots(vecSaveSlot);
    EXPECT_EQ(vecSaveSlot[0].m_bExists, 1);
    EXPECT_EQ(vecSaveSlot[0].m_nMoney, 1500);
    EXPECT_EQ(vecSaveSlot[0].m_nScout, 3);
    EXPECT_EQ(vecSaveSlot[98].m_nMoney, 7);
    EXPECT_EQ(vecSaveSlot[50].m_bExists, 0);
    int32_t existing = 0;
    for (const auto& slot : vecSaveSlot) existing += slot.m_bExists;
    EXPECT_EQ(existing, 2);
}

TEST_F(SaveSlots, AFailedSaveKeepsTheOldFileAndTheSummary) {
    TempFolder logs;
    platform::SetEnv("GAME_BOX_LOG", (logs.Path() / "boxes.txt").string());
    ASSERT_TRUE(SaveToSlot(2));
    const std::vector<uint8_t> old = File("SaveData03.dat");
    for (auto fault : {platform::WriteFault::Open, platform::WriteFault::Write,
                       platform::WriteFault::Sync, platform::WriteFault::Rename}) {
        Play.m_nMoney = 999;
        Play.m_nScout = 9;
        platform::InjectWriteFaultForTest(fault);
        const bool saved = SaveToSlot(2);
        platform::InjectWriteFaultForTest(platform::WriteFault::None);
        SCOPED_TRACE(static_cast<int>(fault));
        EXPECT_FALSE(saved);
        EXPECT_EQ(File("SaveData03.dat"), old);
        EXPECT_FALSE(std::filesystem::exists(game.Path() / "user_data/SaveData03.dat.tmp"));
        EXPECT_EQ(vecSaveSlot[2].m_nMoney, 1500);
        EXPECT_EQ(vecSaveSlot[2].m_nScout, 3);
    }
    platform::UnsetEnv("GAME_BOX_LOG");
    EXPECT_NE(
        game.Read("Report_Game.txt").find(sjis::SJ("user_data\\SaveData03.dat のセーブに失敗！")),
        std::string::npos);
    EXPECT_NE(logs.Read("boxes.txt").find("SaveData03.dat のセーブに失敗！"), std::string::npos);
    // The next save that works replaces the file and the summary.
    ASSERT_TRUE(SaveToSlot(2));
    EXPECT_EQ(vecSaveSlot[2].m_nMoney, 999);
    EXPECT_EQ(File("SaveData03.dat"), Live());
}

TEST_F(SaveSlots, SavingMakesAMissingUserDataFolder) {
    std::filesystem::remove_all(game.Path() / "user_data");
    platform::GameFolder().ForgetAll();
    ASSERT_TRUE(SaveToSlot(0));
    EXPECT_EQ(File("SaveData01.dat"), Live());
}

TEST_F(SaveSlots, ADamagedOrTruncatedSaveChangesNothing) {
    const std::vector<uint8_t> file = Live();
    RecordWriter progress;
    Play.Write(progress);
    const size_t partyCount = 4 + progress.Data().size();
    const size_t firstName = partyCount + 4 + 4 + StoredBlockBytes(vecParty[0]) + 4;
    PlaySomethingElse();
    const std::vector<uint8_t> before = Live();

    // Every cut through the progress's own members and the item bag, around
    // the end of the progress and through the first party slot's members,
    // and each of the last 40; elsewhere every 151st.
    size_t tested = 0;
    for (size_t cut = 0; cut < file.size(); ++tested) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        std::string error;
        ASSERT_FALSE(LoadGameFromBytes(part, Play, vecParty, &error)) << cut;
        EXPECT_NE(error.find("offset "), std::string::npos) << cut;
        const bool dense = cut < 200 || (cut + 16 >= partyCount && cut < firstName + 64) ||
                           cut + 40 >= file.size();
        cut += dense ? 1 : 151;
    }
    EXPECT_GT(tested, 800u);
    EXPECT_EQ(Live(), before);

    // Damaged counts: the party count, the first member's block count and
    // its name's length; and a file one byte short.
    std::vector<std::vector<uint8_t>> damaged(3, file);
    damaged[0][partyCount + 3] = 0x7F;
    damaged[1][partyCount + 4 + 1] = 0x10;
    damaged[2][firstName + 3] = 0x7F;
    damaged.push_back(std::vector<uint8_t>(file.begin(), file.end() - 1));
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteSlotFile(7, damaged[i]);
        EXPECT_FALSE(LoadFromSlot(7)) << i;
        EXPECT_EQ(Live(), before) << i;
    }
    EXPECT_NE(game.Read("Report_Game.txt").find("user_data\\SaveData08.dat : damaged file"),
              std::string::npos);
    EXPECT_FALSE(LoadFromSlot(30));  // no file
    EXPECT_EQ(Live(), before);
}

TEST_F(SaveSlots, ScanMarksSlotsWhoseProgressDoesNotRead) {
    const std::vector<uint8_t> file = Live();
    WriteSlotFile(0, file);
    WriteSlotFile(1, std::vector<uint8_t>(file.begin(), file.begin() + 40));
    // Only the pool is cut: the summary reads, the load does not.
    WriteSlotFile(2, std::vector<uint8_t>(file.begin(), file.end() - 10));
    for (auto& slot : vecSaveSlot) slot.m_bExists = 1;
    ScanSaveSlots(vecSaveSlot);
    EXPECT_EQ(vecSaveSlot[0].m_bExists, 1);
    EXPECT_EQ(vecSaveSlot[1].m_bExists, 0);
    EXPECT_EQ(vecSaveSlot[2].m_bExists, 1);
    EXPECT_EQ(vecSaveSlot[2].m_nMoney, 1500);
    EXPECT_EQ(vecSaveSlot[3].m_bExists, 0);
    EXPECT_NE(game.Read("Report_Game.txt").find("user_data\\SaveData02.dat : damaged file"),
              std::string::npos);
    EXPECT_FALSE(LoadFromSlot(2));
}

TEST_F(SaveSlots, PartyCountsOtherThan64) {
    struct {
        int32_t stored;
        int32_t named;  // slots that come from the file
    } const cases[] = {{62, 62}, {66, 64}, {0, 0}, {64, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CheckedVector<FriendUnit> pool;
        for (int32_t i = 0; i < c.stored; ++i) pool.push_back(Member(1, "m" + std::to_string(i)));
        RecordWriter w;
        w.I32(DATA_VERSION);
        Play.Write(w);
        WriteRecordList(w, pool);
        vecParty.assign(PARTY_SLOTS, Member(2, "before"));
        WriteSlotFile(10, w.Data());
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        ASSERT_TRUE(LoadFromSlot(10));
        ASSERT_EQ(vecParty.size(), 64u);
        for (int32_t i = 0; i < 64; ++i) {
            if (i < c.named)
                EXPECT_EQ(vecParty[i].m_strName, "m" + std::to_string(i));
            else
                EXPECT_EQ(vecParty[i].m_nClass, 0) << i;  // a free slot, not a member
        }
        const std::string log = game.Read("Report_Game.txt");
        EXPECT_EQ(log.find("party slots, taken as 64") != std::string::npos, c.stored != 64) << log;
    }
}

TEST_F(SaveSlots, OlderSavesReadThePoolInPlace) {
    // Version 75 has no random-name or no-release flag on units, no music
    // names, no goods and no world-map direction.
    vecParty[5].m_bNoRelease = 1;
    Play.m_vecHire[0].m_bNoRelease = 1;
    Play.m_vecHire[0].m_bRandomName = 0;
    Play.m_nDirection = 3;
    const std::vector<uint8_t> file = SaveAsVersion(Play, vecParty, 75);

    vecParty[5].m_bNoRelease = 0;
    vecParty[5].m_bRandomName = 0;
    vecParty[0].m_bNoRelease = 1;
    vecParty[0].m_bRandomName = 1;
    Play.m_strBgm[BGMNAME_STAGE] = "kept";
    Play.m_vecShopGoods = {ItemSlot{}};
    Play.m_vecShopGoods[0].m_nItem = 2;
    Play.m_nDirection = 2;
    WriteSlotFile(20, file);
    ASSERT_TRUE(LoadFromSlot(20));
    // The pool's members keep what the file lacks...
    EXPECT_EQ(vecParty[5].m_bNoRelease, 0);
    EXPECT_EQ(vecParty[5].m_bRandomName, 0);
    EXPECT_EQ(vecParty[0].m_bNoRelease, 1);
    EXPECT_EQ(vecParty[0].m_bRandomName, 1);
    EXPECT_EQ(vecParty[5].m_strName, "five");
    // ...the hire list's start from new records...
    ASSERT_EQ(Play.m_vecHire.size(), 1u);
    EXPECT_EQ(Play.m_vecHire[0].m_bNoRelease, 0);
    EXPECT_EQ(Play.m_vecHire[0].m_bRandomName, 1);
    // ...and the progress keeps its own, but for the upgrades.
    EXPECT_EQ(Play.m_strBgm[BGMNAME_STAGE], "kept");
    ASSERT_EQ(Play.m_vecShopGoods.size(), 1u);
    EXPECT_EQ(Play.m_vecShopGoods[0].m_nItem, 2);
    EXPECT_EQ(Play.m_nDirection, 0);
    EXPECT_EQ(Play.m_nMoney, 1500);
    EXPECT_EQ(Play.m_vecVar[3], -40);
}

}  // namespace
