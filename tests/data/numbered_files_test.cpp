/*
 * Checks how a stage is found when its files carry a three-digit number after the name. A request
 * for S.dat becomes a search for S.stg_NNN in the same folder, and the candidates are tried from
 * the highest number down until one loads into the global Stage. Each file written here carries
 * its own reward, so the reward in Stage tells which file won. A failed search must leave Stage as
 * it was.
 */
#include "data/numbered_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/globals.h"
#include "engine/util/log.h"
#include "platform/paths.h"
#include "tests/support/stage_builder.h"
#include "tests/support/temp_folder.h"

namespace {

// -1 means that the entry is not a numbered file of that base, which keeps it apart from the valid
// number 0. ASCII letters match in either case, but the comparison has to step by whole Shift-JIS
// characters: in the last row 0x83 takes the underscore as its second byte, so no separator is
// left.
TEST(NumberedFiles, SuffixIsExactlyThreeDigitsAfterTheName) {
    struct Case {
        const char* entry;
        const char* base;
        int32_t number;
    } cases[] = {
        {"S.stg_010", "S.stg", 10},
        {"s.STG_999", "S.stg", 999},
        {"S.stg_000", "S.stg", 0},
        {"S.stg", "S.stg", -1},
        {"S.stg_10", "S.stg", -1},
        {"S.stg_0100", "S.stg", -1},
        {"S.stg_01a", "S.stg", -1},
        {"S.stg-010", "S.stg", -1},
        {"T.stg_010", "S.stg", -1},
        {"XS.stg_010", "S.stg", -1},
        {"_123", "", 123},
        {"\x83\x5C.stg_004", "\x83\x5C.stg", 4},  // ソ: its trail byte is a backslash
        {"\x82\x81_001", "\x82\x60", -1},         // full-width letters compare exactly
        {"A\x83_001", "A\x83", -1},               // the underscore would be a trail byte
    };
    for (const Case& c : cases) EXPECT_EQ(NumberedSuffix(c.entry, c.base), c.number) << c.entry;
}

class NumberedSearch : public testing::Test {
protected:
    // The reward is set after the reset, which would otherwise overwrite it. No test writes a file
    // with -1, so finding it later means that nothing was loaded.
    void SetUp() override {
        SetStageTables();
        Stage.Reset();
        Stage.m_nReward = -1;
    }

    // A stage file whose reward tells which one loaded.
    void WriteStage(const std::string& relative, int32_t reward) {
        StageData s = RichStage();
        s.m_nReward = reward;
        game.Write(relative, s.SaveToBytes());
    }

    TempGameFolder game;
};

// The files are written out of numeric order, so the result cannot come from the order of
// creation. T.stg_500 has the highest number but another base name, and must not be considered.
TEST_F(NumberedSearch, HighestNumberLoads) {
    WriteStage("data/stg/S.stg_002", 2);
    WriteStage("data/stg/S.stg_010", 10);
    WriteStage("data/stg/S.stg_007", 7);
    WriteStage("data/stg/T.stg_500", 500);
    std::string loaded;
    ASSERT_TRUE(LoadStageFile("data\\stg\\S.dat", &loaded));
    EXPECT_EQ(Stage.m_nReward, 10);
    EXPECT_EQ(loaded, "data\\stg\\S.stg_010");
    EXPECT_EQ(ListNumberedFiles("data\\stg\\S.stg"),
              (std::vector<std::string>{"data\\stg\\S.stg_010", "data\\stg\\S.stg_007",
                                        "data\\stg\\S.stg_002"}));
}

TEST_F(NumberedSearch, DamagedFileFallsThroughToTheNextLowerNumber) {
    WriteStage("data/stg/S.stg_002", 2);
    WriteStage("data/stg/S.stg_007", 7);
    // Half of a valid image fails while being read, not while being looked up, so the search has
    // to go on after a failed load: 010, then 009, then 007.
    std::vector<uint8_t> damaged = RichStage().SaveToBytes();
    damaged.resize(damaged.size() / 2);
    game.Write("data/stg/S.stg_010", damaged);
    game.Write("data/stg/S.stg_009", std::string());  // empty
    // The log must exist before the load, or the lines checked below would have nowhere to go.
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    std::string loaded;
    ASSERT_TRUE(LoadStageFile("data\\stg\\S.dat", &loaded));
    EXPECT_EQ(Stage.m_nReward, 7);
    EXPECT_EQ(loaded, "data\\stg\\S.stg_007");
    // One line for each file passed over.
    std::string report = game.Read("Report_Game.txt");
    EXPECT_NE(report.find("data\\stg\\S.stg_010 : damaged file"), std::string::npos) << report;
    EXPECT_NE(report.find("data\\stg\\S.stg_009 : damaged file"), std::string::npos) << report;
    // Exactly two lines: 007 loads without one, and 002 is not reported because the search has
    // already ended.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << report;
}

TEST_F(NumberedSearch, AStageLinkedFromOutsideTheGameFolderIsPassedOver) {
    TempFolder outside;
    StageData foreign = RichStage();
    foreign.m_nReward = 999;
    outside.Write("Evil.stg", foreign.SaveToBytes());
    WriteStage("data/stg/Evil.stg_000", 0);
    // The link has the higher number, so it comes up before 000. It points to a complete stage, so
    // only its target outside the folder can rule it out.
    std::filesystem::create_symlink(outside.Path() / "Evil.stg", game.Path() / "data/stg/Evil.stg_001");
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    std::string loaded;
    ASSERT_TRUE(LoadStageFile("data\\stg\\Evil.dat", &loaded));
    EXPECT_EQ(loaded, "data\\stg\\Evil.stg_000");
    EXPECT_EQ(Stage.m_nReward, 0);
    std::string report = game.Read("Report_Game.txt");
    EXPECT_NE(report.find("a link leading out of the game folder): data\\stg\\Evil.stg_001"), std::string::npos)
        << report;
}

TEST_F(NumberedSearch, PlainNameAndOtherDigitCountsAreNeverTried) {
    WriteStage("data/stg/S.stg", 1);
    WriteStage("data/stg/S.stg_01", 2);
    WriteStage("data/stg/S.stg_0100", 3);
    // The extension is replaced before the search, so a number after the requested .dat does not
    // count.
    WriteStage("data/stg/S.dat_005", 4);
    std::vector<uint8_t> before = Stage.SaveToBytes();
    EXPECT_FALSE(LoadStageFile("data\\stg\\S.dat"));
    // The whole image is compared, so a partly changed stage would show even if its reward had
    // survived.
    EXPECT_EQ(Stage.SaveToBytes(), before);
    EXPECT_FALSE(LoadStageFile("data\\stg\\Missing.dat"));
    EXPECT_FALSE(LoadStageFile("data\\nowhere\\S.dat"));
    EXPECT_EQ(Stage.m_nReward, -1);
}

TEST_F(NumberedSearch, NamesMatchWithoutRegardToCase) {
    WriteStage("Data/STG/s.STG_003", 3);
    WriteStage("Data/STG/S.Stg_001", 1);
    std::string loaded;
    ASSERT_TRUE(LoadStageFile("data\\stg\\S.dat", &loaded));
    EXPECT_EQ(Stage.m_nReward, 3);
    // The folder is spelled as in the request, the file name as on disk.
    EXPECT_EQ(loaded, "data\\stg\\s.STG_003");
}

TEST_F(NumberedSearch, NameWithoutDotAndEmptyName) {
    WriteStage("data/stg/T_005", 5);
    WriteStage("data/stg/T.stg_006", 6);
    // A name without a dot gets no extension, so T.stg_006 is no candidate despite its higher
    // number.
    ASSERT_TRUE(LoadStageFile("data\\stg\\T"));
    EXPECT_EQ(Stage.m_nReward, 5);
    WriteStage("_001", 1);
    std::string loaded;
    // An empty name leaves only the suffix to match, in the game folder itself.
    ASSERT_TRUE(LoadStageFile("", &loaded));
    EXPECT_EQ(Stage.m_nReward, 1);
    EXPECT_EQ(loaded, "_001");
}

TEST_F(NumberedSearch, ShiftJisNamesAndRefusedPaths) {
    WriteStage("data/stg/ソ表.stg_004", 4);  // both end in a 0x5C trail byte
    std::string loaded;
    // The request is in Shift-JIS bytes. Splitting it at each 0x5C byte would cut both characters
    // in half and look in the wrong folder.
    ASSERT_TRUE(LoadStageFile("data\\stg\\\x83\x5C\x95\x5C.dat", &loaded));
    EXPECT_EQ(Stage.m_nReward, 4);
    EXPECT_EQ(loaded, "data\\stg\\\x83\x5C\x95\x5C.stg_004");

    // This file exists, so the refusals below are due to the form of the path and not to a missing
    // stage. The reward goes back to -1 because the load above left 4.
    WriteStage("data/stg/S.stg_001", 1);
    Stage.m_nReward = -1;
    for (const char* refused :
         {"..\\stg\\S.dat", "data\\..\\data\\stg\\S.dat", "\\data\\stg\\S.dat",
          "C:\\data\\stg\\S.dat", "data/stg/../stg/S.dat"})
        EXPECT_FALSE(LoadStageFile(refused)) << refused;
    EXPECT_EQ(Stage.m_nReward, -1);
    EXPECT_TRUE(LoadStageFile("data/stg/S.dat"));  // either separator
}

}  // namespace
