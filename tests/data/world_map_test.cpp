/*
 * Checks the world map's geometry, places and links, and how the map is saved and loaded. Cells
 * lie in one vector, with cell (x, y) at x + (y << shift), so changing the size moves cells, and a
 * loaded shift has to fit both the width and the number of cells. Places sit on cells and hold
 * links, of which the first one whose conditions hold is active. Loading either replaces the whole
 * map or leaves it untouched. The last two tests work on the global WorldMap and reset it before
 * use.
 */
#include "data/world_map.h"

#include <gtest/gtest.h>

#include <set>

#include "data/globals.h"
#include "data/play_data.h"
#include "engine/util/cursor.h"
#include "platform/sjis.h"
#include "tests/support/old_version.h"
#include "tests/support/temp_folder.h"

namespace {

// Sets the link's other members to fixed values, so the tests vary just the kind and the stage
// file.
WorldLink Link(int32_t kind, const char* stageFile) {
    WorldLink link;
    link.m_nKind = kind;
    link.m_nIcon = 2;
    link.m_nClearFlag = 11;
    link.m_bNoPrompt = 1;
    link.m_bReenter = 1;
    link.m_nEnding = ENDING_NEXT_CYCLE;
    link.m_nNeedFlag = 4;
    link.m_nVarIndex = 3;
    link.m_nVarValue = 10;
    link.m_nVarCompare = 2;
    link.m_strStageFile = stageFile;
    return link;
}

// A 16 x 16 world map (stride 16) using every member.
WorldMapData RichWorld() {
    WorldMapData w;
    w.SetMapSize(16, 16);
    // Values 0 to 9, one for each of the ten terrain records.
    for (size_t i = 0; i < w.m_vecCell.size(); ++i) w.m_vecCell[i] = static_cast<int32_t>(i % 10);
    w.m_vecTerrain[3].m_nReserved = 77;
    w.m_vecTerrain[3].m_strName = "hill\r\n";
    w.m_nStartX = 4;
    w.m_nStartY = 5;
    w.m_nBackColor = 200;
    w.m_bBackImage = 1;
    w.m_strName = "world\r\n";
    w.m_strBackImage = "bmp\\back\\w.bmp";
    WorldPlace place;
    place.m_nX = 3;
    place.m_nY = 8;
    place.m_strName = "town";
    place.m_vecLink = {Link(LINK_STAGE, "data\\stg\\A.dat"), Link(LINK_WALL, "")};
    WorldPlace road;
    road.m_nX = 15;
    road.m_nY = 15;
    // This place lies on the last cell of the map, so both coordinates are at their upper edge.
    road.m_vecLink = {Link(LINK_ROAD, "x")};
    w.m_vecPlace = {place, road};
    w.m_vecSparePlace[0].m_nX = 99;  // never checked
    return w;
}

class WorldMapTest : public testing::Test {};

// Width 17 needs shift 5, as 16 is too small and the next power is 32. Width 0 is a case of its
// own, with shift 1 and stride 2. The vector holds stride x height cells, so 20 x 15 takes 32 x 15
// = 480.
TEST_F(WorldMapTest, StrideIsTheSmallestPowerOfTwoNotBelowTheWidth) {
    struct Case {
        int32_t w, h, shift, stride;
    } cases[] = {{20, 15, 5, 32}, {16, 16, 4, 16}, {17, 3, 5, 32},
                 {1, 1, 0, 1},    {2, 1, 1, 2},    {0, 2, 1, 2}};
    for (const Case& c : cases) {
        WorldMapData w;
        w.SetMapSize(c.w, c.h);
        EXPECT_EQ(w.m_nShift, c.shift) << c.w;
        EXPECT_EQ(w.m_nStride, c.stride) << c.w;
        EXPECT_EQ(w.m_vecCell.size(), static_cast<size_t>(c.stride * c.h)) << c.w;
    }
}

// A new map is 20 x 15 with stride 32. Shrinking to width 10 makes the stride 16, so kept cells
// have to move: cell (3, 2) goes from index 67 to 35 and back to 67. The fill values run from 1 to
// 9, so a 0 can only be a cell that was cut off and came back empty.
TEST_F(WorldMapTest, MapSizeKeepsTheOverlappingCells) {
    WorldMapData w;
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x) w.m_vecCell[x + (y << 5)] = 1 + (x + 2 * y) % 9;
    w.SetMapSize(10, 10);
    EXPECT_EQ(w.m_nStride, 16);
    w.SetMapSize(20, 15);
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(w.m_vecCell[x + (y << 5)], x < 10 && y < 10 ? 1 + (x + 2 * y) % 9 : 0)
                << x << "," << y;
}

// Starts from a map filled with other values, so that a member which Reset forgets would show.
TEST_F(WorldMapTest, ResetWorldMap) {
    WorldMapData w = RichWorld();
    w.Reset();
    ASSERT_EQ(w.m_vecTerrain.size(), 10u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(w.m_vecTerrain[i].m_nChip, i);
        EXPECT_EQ(w.m_vecTerrain[i].m_bBlocked, i < 5 ? 1 : 0);
        EXPECT_EQ(w.m_vecTerrain[i].m_strText, sjis::SJ(i < 5 ? "通行不可" : "通行可"));
        EXPECT_EQ(w.m_vecTerrain[i].m_nReserved, 0);
    }
    EXPECT_EQ(w.m_nWidth, 20);
    EXPECT_EQ(w.m_nStride, 32);
    // Stride 32 times height 15, padding columns included.
    EXPECT_EQ(w.m_vecCell, CheckedVector<int32_t>(480, 0));
    EXPECT_EQ(w.m_nStartX, 9);
    EXPECT_EQ(w.m_nStartY, 7);
    EXPECT_EQ(w.m_nBackColor, 16);
    EXPECT_EQ(w.m_bBackImage, 0);
    EXPECT_EQ(w.m_strName, sjis::SJ("ワールド"));
    EXPECT_TRUE(w.m_vecPlace.empty());
    ASSERT_EQ(w.m_vecSparePlace.size(), 1u);
    EXPECT_EQ(w.m_vecSparePlace[0].m_strName, sjis::SJ("デフォルト"));
    EXPECT_EQ(w.m_vecSparePlace[0].m_vecLink.size(), 1u);
    EXPECT_EQ(WorldPlace().m_vecLink.size(), 1u);
}

// On a 20 x 15 map a start of 25 is pulled in to 19 and one of 40 to 14, and the place at y 15 is
// dropped. The negative coordinates -1 and -4 pass through unchanged, and the spare list keeps its
// place at y 15.
TEST_F(WorldMapTest, ValidatePullsTheStartInAndDropsPlacesOutside) {
    WorldMapData w;  // 20 x 15
    w.m_nStartX = 25;
    w.m_nStartY = 3;
    WorldPlace below, left, inside;
    below.m_nX = 3;
    below.m_nY = 15;
    left.m_nX = -1;
    inside.m_nX = 19;
    inside.m_nY = 14;
    w.m_vecPlace = {below, left, inside};
    w.m_vecSparePlace = {below};
    w.Validate();
    EXPECT_EQ(w.m_nStartX, 19);
    EXPECT_EQ(w.m_nStartY, 3);
    ASSERT_EQ(w.m_vecPlace.size(), 2u);
    EXPECT_EQ(w.m_vecPlace[0].m_nX, -1);
    EXPECT_EQ(w.m_vecPlace[1].m_nX, 19);
    EXPECT_EQ(w.m_vecSparePlace.size(), 1u);
    w.m_nStartX = -4;
    w.m_nStartY = 40;
    w.Validate();
    EXPECT_EQ(w.m_nStartX, -4);
    EXPECT_EQ(w.m_nStartY, 14);
}

TEST_F(WorldMapTest, FirstPlaceOnACellIsFound) {
    WorldMapData w = RichWorld();
    WorldPlace twin = w.m_vecPlace[0];
    twin.m_strName = "twin";
    w.m_vecPlace.push_back(twin);
    EXPECT_EQ(w.FindPlaceAt(3, 8), 0);
    EXPECT_EQ(w.FindPlaceAt(15, 15), 1);
    // The first place's coordinates swapped: a hit here would mean that x and y were mixed up.
    EXPECT_EQ(w.FindPlaceAt(8, 3), -1);
    Cursor cursor;
    // The column is matched with x and the row with y.
    cursor.Current().m_nCol = 15;
    cursor.Current().m_nRow = 15;
    EXPECT_EQ(w.FindPlaceAtCursor(cursor), 1);
}

TEST_F(WorldMapTest, ActiveLinkIsTheFirstWhoseConditionsHold) {
    WorldPlace place;
    WorldLink a, b;
    a.m_nNeedFlag = 5;
    place.m_vecLink = {a, b};
    std::set<int32_t> flags;
    int32_t variables[8] = {};
    // Both callbacks capture by reference, so later changes to flags and variables take effect
    // without rebuilding them. Flag 0 counts as set.
    auto flagIsSet = [&](int32_t f) { return f == 0 || flags.count(f) > 0; };
    auto variable = [&](int32_t i) { return variables[i]; };
    EXPECT_EQ(place.ActiveLinkIndex(flagIsSet, variable), 1);
    flags.insert(5);
    EXPECT_EQ(place.ActiveLinkIndex(flagIsSet, variable), 0);

    WorldLink byVariable;
    // The callback would answer false for -3, so the link can only become active if a negative
    // number is not treated as a flag to be met.
    byVariable.m_nNeedFlag = -3;  // no flag condition
    byVariable.m_nVarIndex = 3;
    byVariable.m_nVarValue = 10;
    byVariable.m_nVarCompare = 2;  // at least
    place.m_vecLink = {byVariable};
    // The variable stands on the left of the comparison: 9 is below 10, while 10 and 11 are at
    // least 10. With -10 the sign counts, so the link stays inactive.
    struct Case {
        int32_t value;
        int32_t active;
    } cases[] = {{9, -1}, {10, 0}, {11, 0}, {-10, -1}};
    for (const Case& c : cases) {
        variables[3] = c.value;
        EXPECT_EQ(place.ActiveLinkIndex(flagIsSet, variable), c.active) << c.value;
    }
    place.m_vecLink.clear();
    EXPECT_EQ(place.ActiveLinkIndex(flagIsSet, variable), -1);
}

TEST_F(WorldMapTest, RoundTripIsByteExactAndOldLinksHaveKindZero) {
    WorldMapData rich = RichWorld();
    std::vector<uint8_t> file = rich.SaveToBytes();
    WorldMapData back;
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(file, false, &error)) << error;
    EXPECT_EQ(back.SaveToBytes(), file);
    EXPECT_EQ(back.m_vecTerrain[3].m_nReserved, 77);
    EXPECT_EQ(back.m_vecPlace[0].m_vecLink[1].m_nKind, LINK_WALL);
    EXPECT_EQ(back.m_vecSparePlace[0].m_nX, 99);

    // A link of a version-95 file: no kind block.
    WorldLink wall = Link(LINK_WALL, "w");
    std::vector<uint8_t> v95 = BaseStreamAs(wall, 95);
    // The kind takes four bytes, and version 96 writes them where version 95 does not. The reader
    // has to be given the version the bytes were written with.
    EXPECT_EQ(v95.size() + 4, BaseStreamAs(wall, 96).size());
    WorldLink read95;
    RecordReader r95(v95, 95);
    read95.Read(r95);
    ASSERT_FALSE(r95.Failed());
    // The wall kind is lost in the older layout, so the link reads back as a stage link.
    EXPECT_EQ(read95.m_nKind, LINK_STAGE);
    EXPECT_EQ(read95.m_nIcon, 2);
    EXPECT_EQ(read95.m_strStageFile, "w");
    std::vector<uint8_t> v96 = BaseStreamAs(wall, 96);
    WorldLink read96;
    RecordReader r96(v96, 96);
    read96.Read(r96);
    EXPECT_EQ(read96.m_nKind, LINK_WALL);
}

// The last cell used is (w - 1) + ((h - 1) << shift), and the vector has to reach it: 15 + 240 =
// 255, so 256 cells load and 255 do not. Shift 3 gives rows of 8 for a width of 16, which overlap.
// A shift larger than needed is accepted: 15 + (1 << 5) = 47, so 48 cells are enough.
TEST_F(WorldMapTest, StoredGeometryIsChecked) {
    struct Case {
        const char* what;
        int32_t w, h, shift;
        size_t cells;
        bool loads;
    } cases[] = {
        {"as stored", 16, 16, 4, 256, true},
        {"cells up to the last one", 16, 16, 4, 15 + (15 << 4) + 1, true},
        {"one cell short", 16, 16, 4, 15 + (15 << 4), false},
        {"width 0", 0, 16, 4, 256, false},
        {"height 0", 16, 0, 4, 256, false},
        {"shift 31", 1, 1, 31, 256, false},
        {"negative shift", 16, 16, -2, 256, false},
        {"rows that overlap", 16, 16, 3, 256, false},
        {"a shift larger than needed", 16, 2, 5, 48, true},
    };
    for (const Case& c : cases) {
        WorldMapData w = RichWorld();
        w.m_nWidth = c.w;
        w.m_nHeight = c.h;
        w.m_nShift = c.shift;
        w.m_vecCell.resize(c.cells);
        RecordWriter raw;
        // The qualified call writes just the base part, so the lists have to follow by hand, in
        // this order. SaveToBytes is not used, as its repairs could hide the bad geometry.
        w.DataRecord::Write(raw);  // no repairs
        WriteRecordList(raw, w.m_vecTerrain);
        WriteIntList(raw, w.m_vecCell);
        WriteRecordList(raw, w.m_vecPlace);
        WriteRecordList(raw, w.m_vecSparePlace);
        WorldMapData target;
        // Reset sets this to 16, so a failed load that had reset the target first would be
        // noticed.
        target.m_nBackColor = 3;
        std::vector<uint8_t> before = target.SaveToBytes();
        std::string error;
        EXPECT_EQ(target.LoadFromBytes(SingleRecordFile(DATA_VERSION, raw.Data()), true, &error),
                  c.loads)
            << c.what << ": " << error;
        if (!c.loads) {
            EXPECT_EQ(target.SaveToBytes(), before) << c.what;
        }
    }
}

TEST_F(WorldMapTest, WorldMapFileLoadsWholeOrNotAtAll) {
    TempGameFolder game;
    WorldMapData rich = RichWorld();
    std::vector<uint8_t> file = rich.SaveToBytes();
    // WorldMap is global and the fixture has no set-up, so the test brings it to a known state
    // itself.
    WorldMap.Reset();
    WorldMap.m_nBackColor = 5;
    std::vector<uint8_t> before = WorldMap.SaveToBytes();
    // Cuts the file at each possible length, from empty to one byte short. Each attempt has to
    // fail and leave the map's saved bytes as they were, so nothing may be taken over before the
    // whole file has been read.
    for (size_t n = 0; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
        ASSERT_FALSE(WorldMap.LoadFromBytes(cut, true)) << n;
        ASSERT_EQ(WorldMap.SaveToBytes(), before) << n;
    }
    EXPECT_FALSE(LoadWorldMapData());  // no file
    game.Write("data/database/WorldMap.dat", file);
    ASSERT_TRUE(LoadWorldMapData());
    EXPECT_EQ(WorldMap.m_strName, "world\n");  // carriage returns stripped from its own strings
    EXPECT_EQ(WorldMap.m_vecTerrain[3].m_strName, "hill\r\n");
    EXPECT_EQ(WorldMap.m_vecPlace.size(), 2u);
}

// CurrentWorldArea follows the global map as it is at the time of the call. The start at x 25 lies
// outside the width of 20 that Reset gives, so a size kept from before the change would show.
TEST_F(WorldMapTest, GameProgressChecksItsPositionAgainstTheLoadedWorldMap) {
    WorldMap.Reset();
    WorldArea reset = CurrentWorldArea();
    EXPECT_EQ(reset.m_nWidth, 20);
    EXPECT_EQ(reset.m_nStartX, 9);
    WorldMap.SetMapSize(30, 4);
    WorldMap.m_nStartX = 25;
    WorldMap.m_nStartY = 3;
    WorldArea loaded = CurrentWorldArea();
    EXPECT_EQ(loaded.m_nWidth, 30);
    EXPECT_EQ(loaded.m_nHeight, 4);
    EXPECT_EQ(loaded.m_nStartX, 25);
    EXPECT_EQ(loaded.m_nStartY, 3);
}

}  // namespace
