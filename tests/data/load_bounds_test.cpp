// What a file from a stranger's game folder can make its reader allocate:
// counted lists of records are bounded, and what the records take beyond
// their bytes is charged to an allowance set by the file's size.
#include <gtest/gtest.h>

#include "data/database_tables.h"
#include "data/map_event.h"
#include "engine/util/log.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"

namespace {

// "version, count, records" of empty records: 8 bytes each (no blocks, no
// strings), which the format allows.
std::vector<uint8_t> TableOfEmptyRecords(uint32_t count) {
    std::vector<uint8_t> bytes(8 + static_cast<size_t>(count) * kMinRecordBytes, 0);
    const uint32_t head[2] = {static_cast<uint32_t>(DATA_VERSION), count};
    for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(head[i / 4] >> (8 * (i % 4)));
    return bytes;
}

bool Mentions(const std::string& error, const char* what) { return error.find(what) != std::string::npos; }

TEST(LoadBounds, ATableHoldsAtMostTheBoundOfRecords) {
    struct Case {
        uint32_t records;
        bool loads;
    } cases[] = {
        {kMaxListRecords, true},
        {kMaxListRecords + 1, false},
        {8'200'000, false},  // 63 MB of empty records, which once took 1.9 GB
    };
    for (const auto& c : cases) {
        CheckedVector<ItemData> table(3, ItemPrototype());
        std::string error;
        bool loaded = LoadTableFromBytes(TableOfEmptyRecords(c.records), table, ItemPrototype(), &error,
                                         NumberTableRecords<ItemData>);
        EXPECT_EQ(loaded, c.loads) << c.records;
        if (c.loads) {
            EXPECT_EQ(table.size(), c.records);
            EXPECT_EQ(table.back().m_nIndex, static_cast<int32_t>(c.records - 1));
        } else {
            EXPECT_EQ(table.size(), 3u) << c.records;  // untouched
            EXPECT_TRUE(Mentions(error, "record count: more records than a list may hold")) << error;
        }
    }
}

TEST(LoadBounds, ListsInsideRecordsHoldAtMostTheBound) {
    // The pages of one event, read through the lists that check each element
    // against the stage.
    MapEvent event;
    event.m_vecPage.assign(kMaxListRecords + 1, event.m_vecPage[0]);
    MapEvent loaded;
    std::string error;
    EXPECT_FALSE(loaded.LoadFromBytes(event.SaveToBytes(), true, &error));
    EXPECT_TRUE(Mentions(error, "m_vecPage: more records than a list may hold")) << error;
    EXPECT_EQ(loaded.m_vecPage.size(), 1u);
}

TEST(LoadBounds, AnOversizedTableIsReportedAsDamaged) {
    TempGameFolder game;
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    game.Write("data/database/Item.dat", TableOfEmptyRecords(kMaxListRecords + 1));
    CheckedVector<ItemData> table;
    EXPECT_FALSE(LoadTableFile("data\\database\\Item.dat", table, ItemPrototype()));
    EXPECT_TRUE(Mentions(game.Read("Report_Game.txt"),
                         "data\\database\\Item.dat : damaged file (offset 8: record count: more records"));
}

// The repairs that follow a read size tables by other files: a few bytes per
// record may ask for far more memory than the file holds.
class RepairBounds : public testing::Test {};

// Friend.dat records of a class of 9999 levels whose growth tables are not
// stored: each record grows by nine tables of 9999 entries when it is checked.
TEST_F(RepairBounds, UnitsGrowingFarPastTheirBytesAreRefused) {
    vecClass.clear();
    CheckedVector<FriendUnit> stored(200, FriendUnit());
    for (auto& unit : stored) {
        unit.m_nClass = 1;
        for (auto& growth : unit.m_vecGrowth) growth.clear();
    }
    const std::vector<uint8_t> small = SaveTableToBytes(stored);
    struct Case {
        int32_t maxLevel;
        bool loads;
    } cases[] = {{99, true}, {9999, false}};
    for (const auto& c : cases) {
        game_tables::SetClasses({30, c.maxLevel});
        CheckedVector<FriendUnit> table;
        std::string error;
        EXPECT_EQ(LoadTableFromBytes(small, table, FriendPrototype(), &error, FinishFriendTable), c.loads)
            << c.maxLevel;
        if (c.loads) {
            EXPECT_EQ(table[1].m_vecGrowth[0].size(), static_cast<size_t>(c.maxLevel));
        } else {
            EXPECT_TRUE(Mentions(error, "m_vecGrowth: takes more memory than a file of its size may")) << error;
        }
    }
    // Units stored with their tables, as the writer stores them, hold their
    // size in the file and load, beyond what the allowance alone would take.
    CheckedVector<FriendUnit> units(100, stored[1]);
    const std::vector<uint8_t> whole = SaveTableToBytes(units);
    ASSERT_GT(whole.size(), kLoadAllowance);
    CheckedVector<FriendUnit> table;
    ASSERT_TRUE(LoadTableFromBytes(whole, table, FriendPrototype(), nullptr, FinishFriendTable));
    EXPECT_EQ(table[99].m_vecGrowth[8].size(), 9999u);
}

// Class.dat records sized by System.dat's skill categories and attributes.
TEST_F(RepairBounds, ClassesGrowingFarPastTheirBytesAreRefused) {
    game_tables::SetListSizes(2, 1, 1);
    CheckedVector<ClassData> stored(1000, ClassPrototype());
    const std::vector<uint8_t> bytes = SaveTableToBytes(stored);
    struct Case {
        size_t categories;
        bool loads;
    } cases[] = {{40, true}, {60'000, false}};
    for (const auto& c : cases) {
        game_tables::SetListSizes(2, c.categories, 1);
        CheckedVector<ClassData> table;
        std::string error;
        EXPECT_EQ(LoadTableFromBytes(bytes, table, ClassPrototype(), &error), c.loads) << c.categories;
        if (c.loads) {
            EXPECT_EQ(table[999].m_vecSkillPoints.size(), c.categories);
        } else {
            EXPECT_TRUE(Mentions(error, "m_vecSkillPoints: takes more memory")) << error;
        }
    }
}

}  // namespace
