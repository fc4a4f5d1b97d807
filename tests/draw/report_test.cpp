// The system and display reports of the report log.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine/draw/draw.h"
#include "engine/util/log.h"
#include "engine/util/system_report.h"
#include "platform/env.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// std::getline drops the line ends and adds no empty entry after a final newline, so the size is
// the number of lines written. Empty lines in the middle are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Reports : public DrawLayerTest {};

TEST_F(Reports, TheSystemReportDescribesTheMachine) {
    platform::SetEnv("GAME_CPU_CLOCK_WAIT_MS", "20");
    ASSERT_TRUE(WriteSystemReport());
    platform::UnsetEnv("GAME_CPU_CLOCK_WAIT_MS");
    const std::vector<std::string> lines = Lines(ReportText());
    // The count is a fatal check because the loop below uses the line number as an index into the
    // seven shapes.
    ASSERT_EQ(lines.size(), 7u) << ReportText();
    // The shapes stand in the order of the report's lines, and regex_match needs the whole line to
    // fit, so extra text before or after a value fails too.
    const char* shapes[] = {
        R"(OS : .+ PID 2 Build 0)",       R"(CPU : .* .* \d+)",
        R"(Mem Total : \d+\.\d{3}MB)",   R"(Mem Free : +\d+MB)",
        R"(Vir Total : \d+\.\d{3}MB)",   R"(Vir Free : +\d+MB)",
        R"(HD Free : +\d+MB)",
    };
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(shapes[i]))) << lines[i];
    MemoryStatus mem;
    GetMemoryStatus(mem);
    EXPECT_GT(mem.ullTotalPhys, 0u);
    EXPECT_LE(mem.ullAvailPhys, mem.ullTotalPhys);
    EXPECT_LE(mem.ullAvailVirtual, mem.ullTotalVirtual);
    EXPECT_GT(GetDiskFreeBytes(nullptr), 0);
}

// The major number decides first, and the minor counts only when the majors are equal: 5.9 is met
// although 9 is above 2, and 7.0 is not although 0 is below it.
TEST_F(Reports, TheOperatingSystemCountsAsVersionSixTwo) {
    int32_t major = 0, minor = 0;
    std::string name;
    EXPECT_EQ(GetOSName(&name, &major, &minor), 1);
    EXPECT_EQ(major, 6);
    EXPECT_EQ(minor, 2);
    EXPECT_TRUE(IsOSVersionAtLeast(6, 0));
    EXPECT_TRUE(IsOSVersionAtLeast(6, 2));
    EXPECT_FALSE(IsOSVersionAtLeast(6, 3));
    EXPECT_FALSE(IsOSVersionAtLeast(7, 0));
    EXPECT_TRUE(IsOSVersionAtLeast(5, 9));
    EXPECT_EQ(GetDDIVersion(), 9);
}

TEST_F(Reports, TheDisplayReportUnderDirect3D) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    CreateReportLog("Report_Game.txt");
    ASSERT_TRUE(WriteDisplayReport(1));
    // The whole text is compared, so a changed separator, trailing space or row order in the
    // report fails here.
    EXPECT_EQ(ReportText(), "Mode : Window\nBpp : 32\nTextureMem : 0MB\n" + sjis::SJ("---デバイス0") +
                                "\nDescription : null\nDriver : null 0\nTextureMaxSize : (16384,16384)\n"
                                "TextureMaxBlend : (1,1)\nD3DCAPS2_DYNAMICTEXTURES\n" +
                                sjis::SJ("AU-SU？ AU-TE× \nDE-SU× DE-TE× \nDM-SU× DM-TE× \n"
                                         "DO-SU？ DO-TE？ \nDY-SU？ DY-TE○ \nNP-SU？ NP-TE？ \n"
                                         "PO-SU？ PO-TE？ \nRT-SU？ RT-TE？ \nRE-SU○ RE-TE○ \n"
                                         "SO-SU○ SO-TE○ \nWR-SU？ WR-TE？ \n"));
}

TEST_F(Reports, TheFormatGridIsLeftOutWithoutItsFlag) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    CreateReportLog("Report_Game.txt");
    ASSERT_TRUE(WriteDisplayReport(0));
    // The text "-SU" occurs in every row of the grid, so its absence means the grid is gone. The
    // capability line checked next shows that the rest of the report was still written.
    EXPECT_EQ(ReportText().find("-SU"), std::string::npos);
    EXPECT_NE(ReportText().find("D3DCAPS2_DYNAMICTEXTURES\n"), std::string::npos);
}

TEST_F(Reports, TheDisplayReportUnderDirectDraw) {
    m_display.SetRefreshRate(75);
    ASSERT_TRUE(Start(Mode::DD16Full));
    CreateReportLog("Report_Game.txt");
    ASSERT_TRUE(WriteDisplayReport(1));
    // The refresh rate set on the display before the start comes back as RR. The flag is 1 here as
    // well, yet this back end's report has no format grid.
    EXPECT_EQ(ReportText(), "Mode : Fullscreen\nBpp : 16\nVRAM Total : 0.000MB\nVRAM Free : 0.000MB\nRR : 75\n");
}

}  // namespace
