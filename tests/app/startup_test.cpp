// Start-up on the sample game and on broken copies of it: what ends the
// program, what goes on with defaults, and what it leaves in the report log
// and the message boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/globals.h"
#include "data/settings.h"
#include "engine/draw/draw.h"
#include "platform/env.h"
#include "play/scene_manager.h"
#include "tests/support/play/play_fixture.h"

namespace {

class StartupTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        m_boxLog = GameFolder() / "boxes.txt";
        platform::SetEnv("GAME_BOX_LOG", m_boxLog.string());
    }
    void TearDown() override {
        platform::UnsetEnv("GAME_BOX_LOG");
        PlayTest::TearDown();
    }
    std::string Boxes() const {
        std::ifstream in(m_boxLog, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Remove(const std::string& relative) { std::filesystem::remove(GameFolder() / relative); }

    std::filesystem::path m_boxLog;
};

TEST_F(StartupTest, TheSampleGameStarts) {
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Boxes(), "");
    EXPECT_TRUE(m_window.shown);
    EXPECT_EQ(m_window.title, SysData.m_strTitle);
    // Only the debug sheet and the second map-character sheet are loaded.
    EXPECT_TRUE(Surfaces.At(1).lpDT || Surfaces.At(1).lpDDS);
    EXPECT_TRUE(Surfaces.At(14).lpDT || Surfaces.At(14).lpDDS);
    EXPECT_FALSE(Surfaces.At(3).lpDT || Surfaces.At(3).lpDDS);
    EXPECT_EQ(vecSaveSlot.Size(), 99);
    EXPECT_EQ(vecFriend.At(0).m_nClass, 0);
    EXPECT_NE(ReportLogText().find("Mode : Window"), std::string::npos);
}

struct MissingFile {
    const char* file;
    const char* path;  // as the box names it
};

class MissingDataFile : public StartupTest, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(MissingDataFile, EndsStartUpNamingTheFile) {
    Remove(GetParam().file);
    EXPECT_EQ(TryStartGame(), StartupResult::Failed);
    EXPECT_NE(Boxes().find(std::string(GetParam().path) + " のロードに失敗！"), std::string::npos) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MissingDataFile,
    ::testing::Values(MissingFile{"data/database/System.dat", "data\\database\\System.dat"},
                      MissingFile{"data/database/Land.dat", "data\\database\\Land.dat"},
                      MissingFile{"data/database/Item.dat", "data\\database\\Item.dat"},
                      MissingFile{"data/database/Friend.dat", "data\\database\\Friend.dat"},
                      MissingFile{"data/database/WorldMap.dat", "data\\database\\WorldMap.dat"},
                      MissingFile{"data/database/StartEvent.dat", "data\\database\\StartEvent.dat"}));

TEST_F(StartupTest, AnUnreadableSystemIniIsReportedAndTheDefaultsAreUsed) {
    // No "Exit" line: the read fails even though the values were read.
    WriteGameFile("System.ini", "Direct3D=0\r\nFrameRate=30\r\n");
    GameOptions options;
    options.keepSystemIni = true;
    ASSERT_EQ(TryStartGame(options), StartupResult::Ready);
    const std::string text = "System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。";
    EXPECT_NE(Boxes().find(text), std::string::npos);
    EXPECT_NE(ReportLogText().find(text), std::string::npos);
    // The defaults of the game's key list, not what the broken file said.
    EXPECT_EQ(IniSet[IniSettings::FrameRate], SysData.m_vecIniKey.At(IniSettings::FrameRate).m_nDefault);
    EXPECT_EQ(lpDTCon != nullptr, SysData.m_vecIniKey.At(IniSettings::Direct3D).m_nDefault != 0);
}

TEST_F(StartupTest, AScreenModeTheDesktopCannotShowEndsStartUp) {
    GameOptions options;
    options.bpp = 16;  // a window of 16 bits on a 32-bit desktop
    WriteGameFile("System.ini", SystemIni(options));
    options.keepSystemIni = true;
    m_window.display.SetDesktopBpp(32);
    options.bpp = 32;  // (what the fixture tells the display)
    EXPECT_EQ(TryStartGame(options), StartupResult::Failed);
    EXPECT_NE(Boxes().find("ウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！"), std::string::npos);
}

TEST_F(StartupTest, AMissingTitlePictureClosesTheProgramAtTheTitle) {
    Remove("bmp/Title.bmp");
    ASSERT_TRUE(StartGame());
    RunFrames(3);
    EXPECT_GE(CloseRequests(), 1u);
    EXPECT_NE(ReportLogText().find("Title.bmp"), std::string::npos) << ReportLogText();
}

TEST_F(StartupTest, TheWindowPlacementIsRestored) {
    WinPlace.Set(40, 50, 800, 600, 1);
    ASSERT_TRUE(WinPlace.SaveFile("user_data\\Window.dat"));
    WinPlace = WindowPlacement{};
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(m_window.rect.x, 40);
    EXPECT_EQ(m_window.rect.y, 50);
    // The size is kept only for a resizable window.
    EXPECT_EQ(m_window.rect.width, 640);
    EXPECT_TRUE(m_window.maximized);
}

}  // namespace
