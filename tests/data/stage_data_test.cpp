/*
 * Tests a stage's map geometry, the repair of its references and the loading of current and older
 * files. The file tests build a sample with RichStage, turn it into bytes with SaveToBytes or, for
 * a chosen version, StageFileAs, and most load it into the global Stage through the fixture. The
 * free cell functions read that global too, and files before 102 are checked partly against what
 * it held before the load, so the order of loads within a test matters. A refused load has to
 * leave it byte for byte as it was.
 */
#include "data/stage_data.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "engine/util/cursor.h"
#include "platform/sjis.h"
#include "tests/support/old_stage.h"
#include "tests/support/stage_builder.h"

namespace {

class StageTest : public testing::Test {
protected:
    // Whatever the last test left in the global, each one starts from an empty 20 x 15 map with
    // stride 32 and two position groups.
    void SetUp() override {
        SetStageTables();
        Stage.Reset();
    }

    // Loads a file image into Stage as entering a stage does.
    static bool Load(const std::vector<uint8_t>& file, std::string* error = nullptr) {
        // The true flag drops the CRs from the stage's own strings, as the game needs; with false
        // the bytes stay as stored.
        return Stage.LoadFromBytes(file, true, error);
    }
};

TEST_F(StageTest, MapSizeGivesTheStridesAboveTheWidth) {
    // The stride is the smallest power of two strictly above the width, so 15 gives 16 but 16
    // already gives 32. The cell count is stride times height, padding included: 20 x 15 takes 32
    // * 15 = 480.
    struct Case {
        int32_t w, h, shift, stride;
        size_t cells;
    } cases[] = {{20, 15, 5, 32, 480}, {16, 10, 5, 32, 320}, {33, 2, 6, 64, 128},
                 {1, 1, 1, 2, 2},      {0, 3, 0, 1, 3},      {15, 1, 4, 16, 16}};
    for (const Case& c : cases) {
        StageData s;
        s.SetMapSize(c.w, c.h);
        EXPECT_EQ(s.m_nShift, c.shift) << c.w;
        EXPECT_EQ(s.m_nStride, c.stride) << c.w;
        EXPECT_EQ(s.m_vecCell.size(), c.cells) << c.w;
    }
}

TEST_F(StageTest, MapSizeKeepsTheOverlappingCells) {
    StageData s;
    // The pattern runs from 1 to 5 and is never 0, so a kept cell can't be mistaken for a cleared
    // one.
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x) s.m_vecCell[s.CellIndex(x, y)] = 1 + (x * 3 + y) % 5;
    // Shrinking changes the stride from 32 to 16, so kept cells have to move: (2, 1) goes from
    // index 34 to 18 and still holds 1 + 7 % 5 = 3.
    s.SetMapSize(10, 5);
    EXPECT_EQ(s.m_nStride, 16);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(s.m_vecCell[x + y * 16], 1 + (x * 3 + y) % 5) << x << "," << y;
    // Growing back doesn't revive what the smaller map cut off; only the 10 x 5 corner survives
    // and the rest reads 0.
    s.SetMapSize(20, 15);
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(s.m_vecCell[x + y * 32], x < 10 && y < 5 ? 1 + (x * 3 + y) % 5 : 0)
                << x << "," << y;
}

TEST_F(StageTest, CellIndexClampsIntoTheMap) {
    // Each coordinate is clamped on its own before the index is formed: (25, 20) becomes (19, 14),
    // and 19 + 14 * 32 = 467. For (-1, 3) only x moves, giving 96.
    struct Case {
        int32_t x, y, index;
    } cases[] = {{-3, -1, 0}, {25, 20, 19 + (14 << 5)}, {5, 2, 69}, {19, 0, 19}, {0, 14, 448},
                 {-1, 3, 96}};
    for (const Case& c : cases) {
        EXPECT_EQ(CellIndex(c.x, c.y), c.index) << c.x << "," << c.y;
        EXPECT_EQ(CellIndexOfPoint(GridPoint{c.x, c.y}), c.index);
    }
    Stage.m_vecCell[69] = 4;
    EXPECT_EQ(GetCellLand(5, 2), 4);
    Cursor cursor;
    cursor.Current().m_nCol = 5;
    cursor.Current().m_nRow = 2;
    EXPECT_EQ(CellIndexAtCursor(cursor), 69);
    EXPECT_EQ(GetCellLandAtCursor(cursor), 4);
}

TEST_F(StageTest, ResetStage) {
    // Starting from a filled stage shows that Reset clears lists and values, rather than merely
    // leaving a new object as it was.
    StageData s = RichStage();
    s.Reset();
    EXPECT_EQ(s.m_strName, sjis::SJ("ステージ"));
    EXPECT_EQ(s.m_nWidth, 20);
    EXPECT_EQ(s.m_nHeight, 15);
    EXPECT_EQ(s.m_nStride, 32);
    EXPECT_EQ(s.m_vecCell, CheckedVector<int32_t>(480, 0));
    EXPECT_EQ(s.m_vecPosGroup.size(), 2u);
    EXPECT_TRUE(s.m_vecPosGroup[0].m_vecPoint.empty());
    ASSERT_EQ(s.m_vecSpareEvent.size(), 1u);
    EXPECT_EQ(s.m_vecSpareEvent[0].m_strName, sjis::SJ("デフォルト"));
    EXPECT_EQ(s.m_vecSpareEvent[0].m_vecPage.size(), 1u);
    EXPECT_TRUE(s.m_vecPlacement.empty());
    EXPECT_TRUE(s.m_vecMapEvent.empty());
    EXPECT_TRUE(s.m_vecWinCond.empty() && s.m_vecLoseCond.empty() && s.m_vecOtherCond.empty());
    EXPECT_EQ(s.m_nReward, 0);
    EXPECT_EQ(s.m_nRewardRepeat, 50);
    EXPECT_EQ(s.m_nExRate, 100);
    EXPECT_EQ(s.m_nExRateRepeat, 50);
    EXPECT_EQ(s.m_nDeployGroup, 0);
    EXPECT_EQ(s.m_nDeployGroupLink, -1);
}

TEST_F(StageTest, ValidateRepairsReferencesAndDropsWhatLiesOutside) {
    StageData s;  // 20 x 15
    s.m_vecPosGroup.resize(6);
    s.m_nDeployGroup = 6;
    // The free CellIndex works on the global Stage, not on s. The indices agree because both are
    // 20 x 15 with stride 32 here.
    s.m_vecCell[CellIndex(3, 3)] = 6;  // Land.dat has 6 records
    s.m_vecCell[CellIndex(4, 3)] = -1;
    s.m_vecCell[CellIndex(5, 3)] = 5;
    MapEvent outside, negative, inside;
    outside.m_nX = 20;
    outside.m_nY = 3;
    negative.m_nX = -1;
    negative.m_nY = 3;
    inside.m_nX = 19;
    inside.m_nY = 14;
    // Only the far edges drop a map event: x = 20 goes, while x = -1 stays as a position off the
    // map. Spare events keep even x = 20.
    s.m_vecMapEvent = {outside, negative, inside};
    s.m_vecSpareEvent.assign(1, outside);
    EnemyPlacement below, left;
    below.m_nX = 5;
    below.m_nY = 15;
    left.m_nX = -4;
    left.m_nY = 2;
    MapAIRule rule;
    rule.m_nPosGroup = 6;
    rule.m_nSkill = 4;  // four skills
    left.m_vecAIRule = {rule};
    // A placement past the edge isn't erased but moved to (-1, -1), so the indices of those after
    // it, which conditions use in m_nPlacement, stay the same.
    s.m_vecPlacement = {below, left};
    // The group list must not be resized after this, because g is read again once Validate has
    // run.
    PosGroup& g = s.m_vecPosGroup[2];
    // Points follow the same edge rule as map events: y = 15 and x = 20 are dropped and (-1, 2) is
    // kept. The group's own m_nX of 21 is set to 0 instead, and its m_nY of 3 is left alone.
    g.m_vecPoint = {{0, 15}, {3, 4}, {-1, 2}, {20, 0}, {19, 14}};
    g.m_nX = 21;
    g.m_nY = 3;
    StageCondition c;
    // Both group numbers are out of range for six groups, yet they are repaired differently:
    // m_nGroup falls to 1 and m_nGroupOld to 0. The column is clamped from 20 to 19, and the
    // negative row is kept.
    c.m_nGroup = 9;
    c.m_nGroupOld = 9;
    c.m_nPlacement = -1;
    c.m_nX = 20;
    c.m_nY = -2;
    s.m_vecOtherCond = {c};
    StageCondition kept = c;
    // The highest valid values, group 5 of six and placement 1 of two, must come through
    // untouched.
    kept.m_nGroup = 5;
    kept.m_nGroupOld = 5;
    kept.m_nPlacement = 1;
    kept.m_nX = 19;
    s.m_vecWinCond = {kept};

    s.Validate();
    EXPECT_EQ(s.m_nDeployGroup, 0);
    EXPECT_EQ(s.m_vecCell[CellIndex(3, 3)], 0);
    EXPECT_EQ(s.m_vecCell[CellIndex(4, 3)], 0);
    EXPECT_EQ(s.m_vecCell[CellIndex(5, 3)], 5);
    ASSERT_EQ(s.m_vecMapEvent.size(), 2u);
    EXPECT_EQ(s.m_vecMapEvent[0].m_nX, -1);
    EXPECT_EQ(s.m_vecMapEvent[1].m_nX, 19);
    EXPECT_EQ(s.m_vecSpareEvent.size(), 1u);
    EXPECT_EQ(s.m_vecPlacement[0].m_nX, -1);
    EXPECT_EQ(s.m_vecPlacement[0].m_nY, -1);
    EXPECT_EQ(s.m_vecPlacement[1].m_nX, -4);
    EXPECT_EQ(s.m_vecPlacement[1].m_vecAIRule[0].m_nPosGroup, 0);
    EXPECT_EQ(s.m_vecPlacement[1].m_vecAIRule[0].m_nSkill, 0);
    EXPECT_EQ(g.m_vecPoint, (CheckedVector<GridPoint>{{3, 4}, {-1, 2}, {19, 14}}));
    EXPECT_EQ(g.m_nX, 0);
    EXPECT_EQ(g.m_nY, 3);
    const StageCondition& fixed = s.m_vecOtherCond[0];
    EXPECT_EQ(fixed.m_nGroup, 1);
    EXPECT_EQ(fixed.m_nGroupOld, 0);
    EXPECT_EQ(fixed.m_nPlacement, 0);
    EXPECT_EQ(fixed.m_nX, 19);
    EXPECT_EQ(fixed.m_nY, -2);
    const StageCondition& same = s.m_vecWinCond[0];
    EXPECT_EQ(same.m_nGroup, 5);
    EXPECT_EQ(same.m_nGroupOld, 5);
    EXPECT_EQ(same.m_nPlacement, 1);
    EXPECT_EQ(same.m_nX, 19);
}

TEST_F(StageTest, ConditionIsSetByItsKindOrItsOldGroup) {
    struct Case {
        int32_t kind, groupOld;
        bool set;
    } cases[] = {{0, 0, false}, {0, 2, true}, {1, 0, true}, {4, 0, true}};
    for (const Case& c : cases) {
        StageCondition cond;
        cond.m_nKind = c.kind;
        cond.m_nGroupOld = c.groupOld;
        EXPECT_EQ(cond.IsSet(), c.set) << c.kind << " " << c.groupOld;
    }
}

TEST_F(StageTest, PointLists) {
    CheckedVector<GridPoint> list = {{1, 2}, {3, 4}};
    EXPECT_TRUE(PointListHas(3, 4, list));
    EXPECT_FALSE(PointListHas(4, 3, list));
    EXPECT_TRUE(PointListHasPoint({1, 2}, list));
    EXPECT_FALSE(PointListHasPoint({1, 2}, {}));
}

TEST_F(StageTest, RoundTripIsByteExact) {
    StageData rich = RichStage();
    std::vector<uint8_t> file = rich.SaveToBytes();
    StageData back;
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(file, false, &error)) << error;
    // Comparing the rewritten bytes covers every stored member at once; the checks below show that
    // the sample's lists weren't simply empty.
    EXPECT_EQ(back.SaveToBytes(), file);
    EXPECT_EQ(back.m_nShift, 4);
    EXPECT_EQ(back.m_vecPosGroup.size(), 5u);
    EXPECT_EQ(back.m_vecPlacement[0].m_vecAIRule.size(), 2u);
    EXPECT_EQ(back.m_vecMapEvent[0].m_vecPage[0].m_vecAct.size(), 6u);
    EXPECT_EQ(back.m_vecSpareEvent[0].m_nX, 50);
    EXPECT_EQ(back.m_vecOtherCond[1].m_nGroupOld, 1);
    EXPECT_EQ(back.m_strName, "st\r\nage");  // the tools keep the bytes

    ASSERT_TRUE(Load(file, &error)) << error;
    EXPECT_EQ(Stage.m_strName, "st\nage");
    EXPECT_EQ(Stage.m_strBgm, "bgm\\s.mid");
    EXPECT_EQ(Stage.m_vecMapEvent[0].m_strName,
              "ev\r\n");  // only the stage's own strings lose their CR
    EXPECT_EQ(Stage.m_vecMapEvent[0].m_vecPage[0].m_vecAct[0].m_vecStrParam[0].m_str,
              "hi\r\nthere");
    EXPECT_EQ(Stage.m_vecWinCond[0].m_strText, "win\r\n");
}

TEST_F(StageTest, OldAndNewListOrdersReadAlike) {
    StageData rich = RichStage();
    std::vector<uint8_t> v101 = StageFileAs(rich, 101);
    std::vector<uint8_t> v102 = StageFileAs(rich, 102);
    // Both versions store the same lists in another order, hence equal lengths but different
    // bytes.
    ASSERT_EQ(v101.size(), v102.size());
    EXPECT_NE(v101, v102);
    StageData a, b;
    std::string error;
    ASSERT_TRUE(a.LoadFromBytes(v101, false, &error)) << error;
    ASSERT_TRUE(b.LoadFromBytes(v102, false, &error)) << error;
    EXPECT_EQ(a.SaveToBytes(), b.SaveToBytes());
    EXPECT_EQ(a.SaveToBytes(), rich.SaveToBytes());
}

TEST_F(StageTest, OlderFilesTakeTheDefaultsOfWhatTheyLack) {
    // A stage with every condition list and its own percentages is loaded first.
    ASSERT_TRUE(Load(RichStage().SaveToBytes()));
    ASSERT_EQ(Stage.m_vecOtherCond.size(), 2u);
    StageData old = RichStage();
    old.m_vecMapEvent.clear();  // their command ids would move in files this old
    old.m_vecSpareEvent.clear();
    old.m_nRewardRepeat = 11;
    old.m_nExRate = 12;
    old.m_nExRateRepeat = 13;

    // 77 has neither the third condition list nor the percentages. The earlier load filled both,
    // so defaults here prove that nothing of the previous stage shines through.
    ASSERT_TRUE(Load(StageFileAs(old, 77)));
    EXPECT_TRUE(Stage.m_vecOtherCond.empty());
    EXPECT_EQ(Stage.m_nRewardRepeat, 50);
    EXPECT_EQ(Stage.m_nExRate, 100);
    EXPECT_EQ(Stage.m_nExRateRepeat, 50);
    EXPECT_EQ(Stage.m_vecWinCond[0].m_nPlacement, 1);

    // The third condition list arrives with 78, but its m_nGroup is stored only from 79 on and
    // reads as 0 until then.
    ASSERT_TRUE(Load(StageFileAs(old, 78)));
    ASSERT_EQ(Stage.m_vecOtherCond.size(), 2u);
    EXPECT_EQ(Stage.m_vecOtherCond[0].m_nGroup, 0);  // not stored before 79
    EXPECT_EQ(Stage.m_vecOtherCond[1].m_nGroupOld, 1);
    ASSERT_TRUE(Load(StageFileAs(old, 79)));
    EXPECT_EQ(Stage.m_vecOtherCond[0].m_nGroup, 1);
    EXPECT_EQ(Stage.m_vecOtherCond[1].m_nX, 3);

    // 82 and 83 sit on either side of the version that added the three percentages: the first
    // gives 50 and 100, the second the stored 11, 12 and 13.
    ASSERT_TRUE(Load(StageFileAs(old, 82)));
    EXPECT_EQ(Stage.m_nRewardRepeat, 50);
    EXPECT_EQ(Stage.m_nExRate, 100);
    ASSERT_TRUE(Load(StageFileAs(old, 83)));
    EXPECT_EQ(Stage.m_nRewardRepeat, 11);
    EXPECT_EQ(Stage.m_nExRate, 12);
    EXPECT_EQ(Stage.m_nExRateRepeat, 13);
}

// A stage of three groups whose events and rules name group 4.
StageData GroupFourStage() {
    // Three groups make 2 the highest valid number, so a 4 survives only where the check uses
    // another stage's count.
    StageData s = RichStage(3);
    EventPage& page = s.m_vecMapEvent[0].m_vecPage[0];
    page.m_nTargetGroup = 4;
    page.m_vecAct[1].m_nValParam[1] = 4;  // cursor move
    page.m_vecAct[3].m_nValParam[3] = 4;  // status
    s.m_vecPlacement[0].m_vecAIRule[0].m_nPosGroup = 4;
    return s;
}

TEST_F(StageTest, FilesBefore102CheckTheirEventsAgainstTheGroupsOfTheStageBefore) {
    StageData old = GroupFourStage();
    std::vector<uint8_t> v101 = StageFileAs(old, 101);

    // With five groups in the global, 4 is the last valid number. A 101 file holds its events
    // ahead of its groups, so they are checked against these five and keep the 4.
    ASSERT_TRUE(Load(RichStage(5).SaveToBytes()));
    ASSERT_TRUE(Load(v101));
    ASSERT_EQ(Stage.m_vecPosGroup.size(), 3u);
    const EventPage& seenFive = Stage.m_vecMapEvent[0].m_vecPage[0];
    EXPECT_EQ(seenFive.m_nTargetGroup, 4);
    EXPECT_EQ(seenFive.m_vecAct[1].m_nValParam[1], 4);
    EXPECT_EQ(seenFive.m_vecAct[3].m_nValParam[3], 4);
    // The rules are checked again once the file's own groups are in.
    EXPECT_EQ(Stage.m_vecPlacement[0].m_vecAIRule[0].m_nPosGroup, 0);

    // With two groups, 4 is out of range. The target group falls back to 0, while the two command
    // parameters are clamped to the last group, 1.
    Stage.Reset();  // two groups, as after start-up
    ASSERT_TRUE(Load(v101));
    const EventPage& seenTwo = Stage.m_vecMapEvent[0].m_vecPage[0];
    EXPECT_EQ(seenTwo.m_nTargetGroup, 0);
    EXPECT_EQ(seenTwo.m_vecAct[1].m_nValParam[1], 1);
    EXPECT_EQ(seenTwo.m_vecAct[3].m_nValParam[3], 1);

    ASSERT_TRUE(Load(RichStage(5).SaveToBytes()));
    // The five groups loaded just before no longer count: the parameters are clamped to 2, the
    // last of the file's own three.
    ASSERT_TRUE(Load(StageFileAs(old, 102)));  // its own three groups come first
    const EventPage& own = Stage.m_vecMapEvent[0].m_vecPage[0];
    EXPECT_EQ(own.m_nTargetGroup, 0);
    EXPECT_EQ(own.m_vecAct[1].m_nValParam[1], 2);
    EXPECT_EQ(own.m_vecAct[3].m_nValParam[3], 2);
    EXPECT_EQ(Stage.m_vecPlacement[0].m_vecAIRule[0].m_nPosGroup, 0);
}

TEST_F(StageTest, StoredGeometryIsChecked) {
    // A file loads if the sizes are positive, the shift is 0 to 30, a row fits in 1 << shift and
    // the last cell exists. For 12 x 9 with shift 4 that cell is 11 + 8 * 16 = 139, so 140 cells
    // are enough and 139 are not. The stored stride isn't compared with the shift, and a width
    // equal to the row length is accepted although SetMapSize would pick a longer row.
    struct Case {
        const char* what;
        int32_t w, h, stride, shift;
        int64_t cells;  // -1: exactly up to the last cell
        bool loads;
    } cases[] = {
        {"as stored", 12, 9, 16, 4, 144, true},
        {"cells up to the last one", 12, 9, 16, 4, -1, true},
        {"one cell short", 12, 9, 16, 4, 11 + (8 << 4), false},
        {"no cells", 12, 9, 16, 4, 0, false},
        {"width 0", 0, 9, 16, 4, 144, false},
        {"negative width", -3, 9, 16, 4, 144, false},
        {"height 0", 12, 0, 16, 4, 144, false},
        {"negative shift", 12, 9, 16, -1, 144, false},
        {"shift 31", 1, 1, 16, 31, 144, false},
        {"shift 32", 12, 1, 16, 32, 144, false},
        {"a stride that differs from the shift", 12, 9, 7, 4, 144, true},
        {"a shift larger than needed", 12, 9, 64, 6, 11 + (8 << 6) + 1, true},
        {"shift 30 on one row", 12, 1, 0, 30, 12, true},
        {"rows that overlap", 12, 9, 8, 3, 144, false},
        {"rows exactly as wide as the stride", 16, 9, 16, 4, 144, true},
    };
    for (const Case& c : cases) {
        StageData s = RichStage();
        s.m_nWidth = c.w;
        s.m_nHeight = c.h;
        s.m_nStride = c.stride;
        s.m_nShift = c.shift;
        int64_t cells = c.cells >= 0 ? c.cells : int64_t{11} + (int64_t{8} << 4) + 1;
        s.m_vecCell.resize(static_cast<size_t>(cells), 1);
        Stage.Reset();
        // A value that Reset doesn't give, so a refused load that reset the stage would show in
        // the byte comparison.
        Stage.m_nReward = 777;
        std::vector<uint8_t> before = Stage.SaveToBytes();
        std::string error;
        EXPECT_EQ(Load(StageFileAs(s, DATA_VERSION), &error), c.loads) << c.what << ": " << error;
        if (!c.loads) {
            EXPECT_NE(error.find("m_vecCell"), std::string::npos) << c.what;
            EXPECT_EQ(Stage.SaveToBytes(), before) << c.what;
        } else {
            EXPECT_EQ(Stage.m_nShift, c.shift) << c.what;  // never derived from the width
            EXPECT_EQ(Stage.m_nStride, c.stride) << c.what;
        }
    }
}

TEST_F(StageTest, EveryTruncationFailsAndLeavesTheStage) {
    // 101 is cut as well because its lists come in another order and its events are checked
    // against the groups of the live stage.
    for (int version : {DATA_VERSION, 101}) {
        StageData rich = RichStage();
        std::vector<uint8_t> file = StageFileAs(rich, version);
        ASSERT_TRUE(Load(RichStage(3).SaveToBytes()));
        Stage.m_nReward = 5;
        std::vector<uint8_t> before = Stage.SaveToBytes();
        for (size_t n = 0; n < file.size(); ++n) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
            ASSERT_FALSE(Load(cut)) << version << ": " << n;
            ASSERT_EQ(Stage.SaveToBytes(), before) << version << ": " << n;
        }
        // The whole file loads, so the failures above came from the cuts alone.
        EXPECT_TRUE(Load(file));
    }
}

TEST_F(StageTest, DamagedCountsFailWithoutAllocating) {
    std::vector<uint8_t> file = RichStage().SaveToBytes();
    // The cell count follows the version word and the base record.
    StageData probe = RichStage();
    size_t cellCount = 4 + BaseStreamAs(probe, DATA_VERSION).size();
    // Confirms the offset before damage is done; 144 is 16 * 9, the sample's stride times its
    // height.
    ASSERT_EQ(ReadLe32(file, cellCount), 144);
    // At 4 bytes a cell, 0x40000000 cells come to 2^32 bytes, which wraps to 0 in 32 bits, and
    // 0x3FFFFFFF gives 0xFFFFFFFC, which just fits. A size check done in 32 bits would let the
    // first through.
    for (int32_t bad : {-1, 0x7FFFFFFF, 0x40000000, 0x3FFFFFFF}) {
        std::vector<uint8_t> damaged = file;
        std::vector<uint8_t> word = Le32({bad});
        std::copy(word.begin(), word.end(), damaged.begin() + static_cast<long>(cellCount));
        std::string error;
        EXPECT_FALSE(Load(damaged, &error)) << bad;
    }
}

TEST_F(StageTest, HeldEventFollowsItsUnit) {
    ASSERT_TRUE(Load(RichStage().SaveToBytes()));
    FriendUnit unit;
    unit.m_nX = 7;
    unit.m_nY = 2;
    // A unit that holds nothing returns 0 and moves no event, so event 1 stays at column 11.
    EXPECT_EQ(unit.SyncHeldEvent(), 0);
    EXPECT_EQ(Stage.m_vecMapEvent[1].m_nX, 11);
    // The number is a direct index into the map events: 1 moves event 1 to the unit's cell (7, 2),
    // and event 0 stays at column 4. As 0 means nothing held, event 0 can't be carried.
    unit.m_nHeldEvent = 1;
    EXPECT_EQ(unit.SyncHeldEvent(), 1);
    EXPECT_EQ(Stage.m_vecMapEvent[1].m_nX, 7);
    EXPECT_EQ(Stage.m_vecMapEvent[1].m_nY, 2);
    EXPECT_EQ(Stage.m_vecMapEvent[0].m_nX, 4);
}

}  // namespace
