/*
 * Checks how the system record gets its values: from the constructor, from a current file and from
 * files of older versions, whose lacking members and shorter menus are filled in on loading.
 * Sample() supplies a record that differs from the defaults, and OldSystemFile() writes a record
 * in an older format. Tests save a record to bytes, in some cases alter or cut them, load them
 * into a second record and compare. The parameterised test at the end of the chain works without
 * files and checks the estimates that the record derives from its speed rates, gauges and battle
 * length.
 */
#include "data/system_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/database_tables.h"
#include "data/globals.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"
#include "tests/support/temp_folder.h"

namespace {

// Reduces a menu to plain numbers, so that one comparison covers both its length and each flag.
std::vector<int32_t> Flags(const CheckedVector<MenuFlag>& menu) {
    std::vector<int32_t> out;
    for (const auto& f : menu) out.push_back(f.m_bEnabled);
    return out;
}

// The old entries are cleared first, so the menu ends up exactly as long as the given flags. The
// upgrade tests use this to build the shorter menus of older files.
void SetFlags(CheckedVector<MenuFlag>& menu, std::initializer_list<int32_t> flags) {
    menu.clear();
    for (int32_t f : flags) {
        MenuFlag m;
        m.m_bEnabled = f;
        menu.push_back(m);
    }
}

// Every member away from its default, so that a misplaced block shows.
SystemData Sample() {
    SystemData s;
    s.m_bPathNoStepLimit = 1;
    s.m_nBonusMin = 3;
    s.m_nBonusMax = 8;
    s.m_dBonusPerScout = 0.25;
    // Members that default to 1, like this one, are set to 0 here, because a 1 could not be told
    // from a value that was never loaded.
    s.m_bBonusCap = 0;
    s.m_nSkillPointMin = 1;
    s.m_nSkillPointMax = 4;
    s.m_dSkillPointPerScout = 0.125;
    s.m_bSkillPointCap = 0;
    s.m_bScout = 0;
    // The value changes with the index, so a shifted or swapped element shows as well as a lost
    // array.
    for (int i = 0; i < 9; ++i) {
        s.m_adBonusWeight[i] = 0.5 + i;
        s.m_anEnemyRate[i] = 90 + i;
        s.m_anDifficultyStep[i] = 5 + i;
    }
    s.m_nExpBase = 10;
    s.m_dExpPerLevel = 1.5;
    s.m_dExpDefeatRate = 2.0;
    s.m_bActAgainOnWin = 1;
    s.m_bAutoTurnEnd = 1;
    s.m_nHireBase = 100;
    s.m_nHirePerLevel = 20;
    s.m_bAutoRevive = 1;
    s.m_nReviveBase = 50;
    s.m_nRevivePerLevel = 5;
    s.m_nReleaseBase = 7;
    s.m_nReleasePerLevel = 2;
    s.m_nSellRate = 50;
    s.m_nBattleLength = 30;
    s.m_anStartGauge[0] = 400;
    s.m_anStartGauge[1] = 100;
    s.m_anSpeedRate[0] = 120;
    s.m_anSpeedRate[1] = 80;
    s.m_bWaitForFirst = 1;
    s.m_nSpeedBase = 6;
    s.m_dHitRate = 4.0;
    s.m_dCriticalRate = 0.5;
    s.m_dAttackRate = 1.25;
    s.m_dDefenceRate = 0.75;
    s.m_nSpreadMin = 80;
    s.m_nSpreadMax = 120;
    s.m_nHealRate = 60;
    s.m_bNoCostOnMiss = 0;
    s.m_nStartDifficulty = 1;
    s.m_nMaxDifficulty = 3;
    s.m_bDifficultyPercent = 0;
    s.m_strBgm[0] = "stage.mid";
    s.m_strBgm[3] = "title.ogg";
    s.m_strTitle = "\x83\x5C\x83\x6D";  // a trail byte 0x5C inside
    // The list lengths 4, 3 and 5 differ from each other and from the default lengths 2, 1 and 1,
    // so mixing up two lists is noticed.
    s.m_vecAttribute.resize(4);
    s.m_vecAttribute[3].m_strName = "fire";
    s.m_vecAttribute[3].m_nIcon = 12;
    s.m_vecSkillCategory.resize(3);
    s.m_vecItemCategory.resize(5);
    s.m_vecItemCategory[4].m_strName = "gem";
    SetFlags(s.m_vecCampMenu, {1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1});
    SetFlags(s.m_vecBattleMenu, {1, 1, 0, 1});
    // Replaces the default key FrameRate with its 60, which lets the tests tell a key list that
    // was read from one that was left at its defaults.
    s.m_vecIniKey[5].Set("Fps", 30);
    s.m_vecIniKey[7].m_strSpare = "spare";
    return s;
}

// A System.dat of an older version holding the lists of s.
std::vector<uint8_t> OldSystemFile(SystemData& s, int version) {
    // The key list is written by itself just to learn its size in bytes. Files before version 326
    // do not have it, so that many bytes are dropped; for 326 and later nothing is.
    RecordWriter keys;
    WriteRecordList(keys, s.m_vecIniKey);
    size_t drop = version >= 326 ? 0 : keys.Data().size();
    return SingleRecordFile(version, RecordAsVersion(s, version, drop));
}

TEST(SystemData, DefaultsOfTheRecord) {
    SystemData s;
    EXPECT_EQ(s.m_bBonusCap, 1);
    EXPECT_EQ(s.m_bScout, 1);
    EXPECT_EQ(s.m_nBattleLength, 27);
    EXPECT_EQ(s.m_anStartGauge[0], 500);
    EXPECT_EQ(s.m_anSpeedRate[1], 100);
    EXPECT_EQ(s.m_dHitRate, 5.0);
    EXPECT_EQ(s.m_nSpreadMin, 90);
    EXPECT_EQ(s.m_nSpreadMax, 110);
    EXPECT_EQ(s.m_nHealRate, 50);
    EXPECT_EQ(s.m_bNoCostOnMiss, 1);
    EXPECT_EQ(s.m_bDifficultyPercent, 1);
    EXPECT_EQ(s.m_anDifficultyStep[8], 10);
    EXPECT_EQ(s.m_anEnemyRate[0], 0);
    // The estimates are already computed in a new record. Equal rates give each side 100 a step,
    // so 27 steps and the start gauge of 500 make (27 x 100 + 500) x 0.001 = 3.2, and 2.7 without
    // a gauge.
    EXPECT_DOUBLE_EQ(s.m_adActionEstimate[0], 3.2);
    EXPECT_DOUBLE_EQ(s.m_adActionEstimate[1], 2.7);
    EXPECT_EQ(Flags(s.m_vecCampMenu), std::vector<int32_t>(12, 1));
    EXPECT_EQ(s.m_vecPrepMenu.size(), 7u);
    EXPECT_EQ(s.m_vecUnitMenu.size(), 5u);
    EXPECT_EQ(s.m_vecMapMenu.size(), 4u);
    EXPECT_EQ(s.m_vecBattleMenu.size(), 4u);
    EXPECT_EQ(s.m_vecAttribute.size(), 2u);
    EXPECT_EQ(s.m_vecSkillCategory.size(), 1u);
    EXPECT_EQ(s.m_vecItemCategory.size(), 1u);
    ASSERT_EQ(s.m_vecIniKey.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.m_vecIniKey[i].m_strKey, kIniKeyDefaults[i].key);
        EXPECT_EQ(s.m_vecIniKey[i].m_nDefault, kIniKeyDefaults[i].value);
    }
    // The loop compares the record with the same table it is filled from, so this literal is what
    // notices a changed frame rate in the table.
    EXPECT_EQ(s.m_vecIniKey[5].m_nDefault, 60);
}

TEST(SystemData, CurrentFileHoldsFortyThreeBlocksAndFiveStrings) {
    SystemData s = Sample();
    std::vector<uint8_t> bytes = s.SaveToBytes();
    // The file starts with its version and the number of blocks, 4 bytes each in little-endian
    // order, so the first block begins at byte 8.
    EXPECT_EQ(ReadLe32(bytes, 0), 450);
    EXPECT_EQ(ReadLe32(bytes, 4), 43);
    Layout layout;
    s.RegisterMembers(layout, 450);
    EXPECT_EQ(layout.Blocks().size(), 43u);
    EXPECT_EQ(layout.Strings().size(), 5u);
    // The first block is m_bPathNoStepLimit, the first string m_strBgm[0].
    EXPECT_EQ(ReadLe32(bytes, 8), 1);
    // RegisterMembers() takes the version and leaves out what that version did not have, so one
    // function describes old and new files: 43 - 5 = 38 blocks here.
    Layout old;
    s.RegisterMembers(old, 103);
    EXPECT_EQ(old.Blocks().size(), 43u - 5u);  // members 1, 16, 17, 29 and 30 absent
}

TEST(SystemData, RoundTripIsByteExact) {
    SystemData s = Sample();
    std::vector<uint8_t> bytes = s.SaveToBytes();
    SystemData back;
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(bytes, false, &error)) << error;
    // Comparing the complete bytes covers the members that the single checks below do not name.
    EXPECT_EQ(back.SaveToBytes(), bytes);
    EXPECT_EQ(back.m_strTitle, s.m_strTitle);
    EXPECT_EQ(back.m_strBgm[3], "title.ogg");
    EXPECT_EQ(back.m_vecItemCategory.size(), 5u);
    EXPECT_EQ(back.m_vecIniKey[5].m_strKey, "Fps");
    EXPECT_EQ(Flags(back.m_vecBattleMenu), (std::vector<int32_t>{1, 1, 0, 1}));
    EXPECT_EQ(back.m_anEnemyRate[8], 98);
    EXPECT_EQ(back.m_dAttackRate, 1.25);
}

TEST(SystemData, StoredEstimateIsIgnoredAndRecomputed) {
    SystemData s;
    std::vector<uint8_t> bytes = s.SaveToBytes();
    // Overwrite both stored estimates with 99.0.
    Layout layout;
    s.RegisterMembers(layout, 450);
    // Finds the estimates by walking the layout: after the 8 bytes of the header the blocks follow
    // each other without gaps, each taking size x count bytes. The search goes by name, so blocks
    // added in front of it do not break the test.
    size_t offset = 8;
    for (const auto& b : layout.Blocks()) {
        if (std::string(b.name) == "m_adActionEstimate") break;
        offset += static_cast<size_t>(b.size) * static_cast<size_t>(b.count);
    }
    double ninetyNine = 99.0;
    // Both doubles are overwritten through memcpy because the offset in the byte buffer need not
    // be aligned for a double. If the stored values were used, 99.0 would come back instead of 3.2
    // and 2.7.
    for (int i = 0; i < 2; ++i) std::memcpy(&bytes[offset + 8 * i], &ninetyNine, 8);
    SystemData back;
    ASSERT_TRUE(back.LoadFromBytes(bytes, false));
    EXPECT_DOUBLE_EQ(back.m_adActionEstimate[0], 3.2);
    EXPECT_DOUBLE_EQ(back.m_adActionEstimate[1], 2.7);
}

TEST(SystemData, Version100FileTakesTheUpgrades) {
    SystemData s = Sample();
    SetFlags(s.m_vecCampMenu, {1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1});  // 11 commands, before the shop
    // Six commands, one fewer than the default menu of seven. The upgrade has to append the
    // seventh, and switched off.
    SetFlags(s.m_vecPrepMenu, {1, 1, 1, 1, 1, 1});
    std::vector<uint8_t> file = OldSystemFile(s, 100);

    SystemData back;  // defaults before the read
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(file, true, &error)) << error;
    EXPECT_EQ(back.m_bPathNoStepLimit, 1);
    // Sample() set this flag and the two after it to 1 and the speed base to 6. The zeros
    // therefore come from loading the old version, not from the record that was saved.
    EXPECT_EQ(back.m_bActAgainOnWin, 0);
    EXPECT_EQ(back.m_bAutoTurnEnd, 0);
    EXPECT_EQ(back.m_bWaitForFirst, 0);
    EXPECT_EQ(back.m_nSpeedBase, 0);
    EXPECT_EQ(back.m_bNoCostOnMiss, 1);  // the default: the file lacks it
    EXPECT_EQ(Flags(back.m_vecPrepMenu), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 0}));
    // The new command at position 3 takes the flag of the old one there; the
    // old commands 3..10 move up one place and keep their own flags.
    EXPECT_EQ(Flags(back.m_vecCampMenu), (std::vector<int32_t>{1, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1}));
    ASSERT_EQ(back.m_vecIniKey.size(), 8u);
    EXPECT_EQ(back.m_vecIniKey[5].m_strKey, "FrameRate");  // the file has no key list
    EXPECT_EQ(back.m_vecIniKey[5].m_nDefault, 60);
    // Members the file holds.
    EXPECT_EQ(back.m_nHireBase, 100);
    EXPECT_EQ(back.m_dAttackRate, 1.25);
    EXPECT_EQ(back.m_anEnemyRate[8], 98);
    // Written back as a current file.
    std::vector<uint8_t> current = back.SaveToBytes();
    EXPECT_EQ(ReadLe32(current, 0), 450);
    EXPECT_EQ(ReadLe32(current, 4), 43);
}

TEST(SystemData, Version70FileGetsAFifthUnitMenuCommand) {
    SystemData s;
    // Four commands in place of five. The added one is switched on, unlike the command that the
    // preparation menu gains in the version 100 test.
    SetFlags(s.m_vecUnitMenu, {0, 1, 0, 1});
    std::vector<uint8_t> file = OldSystemFile(s, 70);
    SystemData back;
    ASSERT_TRUE(back.LoadFromBytes(file, true));
    EXPECT_EQ(Flags(back.m_vecUnitMenu), (std::vector<int32_t>{0, 1, 0, 1, 1}));
}

TEST(SystemData, FileBeforeVersion91KeepsEnemiesAtFullStats) {
    SystemData s;
    std::vector<uint8_t> file = OldSystemFile(s, 90);
    SystemData back;
    ASSERT_TRUE(back.LoadFromBytes(file, true));
    // The saved record has its default rate of 0 for the first stat, yet 100 must come back: for
    // files this old the loader sets the rates itself, and the bonus weights to 0.
    for (int32_t rate : back.m_anEnemyRate) EXPECT_EQ(rate, 100);
    for (double weight : back.m_adBonusWeight) EXPECT_EQ(weight, 0.0);
}

TEST(SystemData, LongerMenuListsOfCurrentFilesAreKept) {
    SystemData s;
    // One more than the constructor's 12. Loading takes the length from the file and does not trim
    // the menu to the size it knows.
    s.m_vecCampMenu.resize(13);
    SystemData back;
    ASSERT_TRUE(back.LoadFromBytes(s.SaveToBytes(), true));
    EXPECT_EQ(back.m_vecCampMenu.size(), 13u);
    // A list of 0 attributes stays empty: only the constructor has minimums.
    s.m_vecAttribute.clear();
    // The same target is loaded again, now from a file without attributes. Its earlier entries
    // have to go, and the constructor's two must not return.
    ASSERT_TRUE(back.LoadFromBytes(s.SaveToBytes(), true));
    EXPECT_TRUE(back.m_vecAttribute.empty());
}

TEST(SystemData, StripCROnlyTouchesTheOwnStrings) {
    SystemData s;
    s.m_strTitle = "a\r\nb";
    // A carriage return is dropped even with no line feed after it. The attribute's name keeps its
    // own, since the strings inside the lists are not touched.
    s.m_strBgm[1] = "x\r";
    s.m_vecAttribute[0].m_strName = "c\r\nd";
    SystemData back;
    ASSERT_TRUE(back.LoadFromBytes(s.SaveToBytes(), true));
    EXPECT_EQ(back.m_strTitle, "a\nb");
    EXPECT_EQ(back.m_strBgm[1], "x");
    EXPECT_EQ(back.m_vecAttribute[0].m_strName, "c\r\nd");
}

// Index 0 is the side that starts the battle, index 1 the other. Gauges and gains count in
// thousandths of an action, so a gauge of 500 is worth 0.5 in the estimate.
struct TimeCase {
    int32_t rate0, rate1, length, gauge0, gauge1, waitForFirst;
    double estimate0, estimate1;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimeCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << "rates " << c.rate0 << "/" << c.rate1 << " length " << c.length << " gauges " << c.gauge0 << "/"
        << c.gauge1 << (c.waitForFirst ? " wait" : "");
}

class ComputeTimeFactors : public testing::TestWithParam<TimeCase> {};

TEST_P(ComputeTimeFactors, Estimates) {
    const TimeCase& c = GetParam();
    SystemData s;
    s.m_anSpeedRate[0] = c.rate0;
    s.m_anSpeedRate[1] = c.rate1;
    s.m_nBattleLength = c.length;
    s.m_anStartGauge[0] = c.gauge0;
    s.m_anStartGauge[1] = c.gauge1;
    s.m_bWaitForFirst = c.waitForFirst;
    // The constructor has already computed the estimates for the defaults, and assigning members
    // does not update them, so the call must come after all the assignments.
    s.ComputeTimeFactors();
    EXPECT_DOUBLE_EQ(s.m_adActionEstimate[0], c.estimate0);
    EXPECT_DOUBLE_EQ(s.m_adActionEstimate[1], c.estimate1);
}

// In the second case side 0 needs (1000 - 500) / 100 = 5 steps to act, which leaves the waiting
// side 21 x 100 = 2100, or 2.1. In the last one 0x7FFFFFFF x 100 wraps to -100, so both estimates
// are -0.1; the expected value is multiplied as unsigned because signed overflow is undefined in
// C++.
INSTANTIATE_TEST_SUITE_P(
    SystemData, ComputeTimeFactors,
    testing::Values(
        // The defaults.
        TimeCase{100, 100, 27, 500, 0, 0, 3.2, 2.7},
        // Waiting for the first action: t = 27 - 5 - 1 = 21.
        TimeCase{100, 100, 27, 500, 0, 1, 3.2, 2.1},
        // 230 / 400 * 200 is 114.99999999999999: the gain is 114, not 115.
        TimeCase{23, 17, 1, 0, 0, 0, 0.114, 0.085},
        // Both rates 0: nobody gains; only the start gauges count.
        TimeCase{0, 0, 27, 500, 200, 0, 0.5, 0.2},
        // The initiating side never gains while the other waits for it.
        TimeCase{0, 100, 27, 500, 200, 1, 0.5, 0.2},
        // A huge battle length wraps in 32 bits instead of trapping.
        TimeCase{100, 100, 0x7FFFFFFF, 0, 0, 0, static_cast<int32_t>(0x7FFFFFFFu * 100u) * 0.001,
                 static_cast<int32_t>(0x7FFFFFFFu * 100u) * 0.001}));

TEST(SystemData, TruncatedFileFailsAndLeavesTheRecord) {
    SystemData s = Sample();
    std::vector<uint8_t> bytes = s.SaveToBytes();
    SystemData target;
    target.m_strTitle = "unchanged";
    std::vector<uint8_t> before = target.SaveToBytes();
    // The cuts fall before any data, inside the version number, one byte into the first block, in
    // the middle, and one byte before the end. The target is reused for all of them, so each
    // failed load must leave it complete for the next.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{9}, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        std::string error;
        EXPECT_FALSE(target.LoadFromBytes(part, true, &error)) << cut;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(target.SaveToBytes(), before) << cut;
    }
}

TEST(SystemData, LoadSystemDataReadsTheGameFolder) {
    TempGameFolder game;
    SystemData s = Sample();
    s.m_strTitle = "t\r\n";
    game.Write("data/database/System.dat", s.SaveToBytes());
    // The loader fills the global SysData and returns only success or failure, so the checks read
    // the global. The title also shows that carriage returns are stripped on this path.
    ASSERT_TRUE(LoadSystemData());
    EXPECT_EQ(SysData.m_strTitle, "t\n");
    EXPECT_EQ(SysData.m_vecItemCategory.size(), 5u);
}

}  // namespace
