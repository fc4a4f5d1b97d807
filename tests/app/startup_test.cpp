// Start-up on the sample game and on broken copies of it: what ends the
// program, what goes on with defaults, and what it leaves in the report log
// and the message boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/globals.h"
#include "data/settings.h"
#include "engine/draw/draw.h"
#include "engine/sound/sound_effects.h"
#include "platform/env.h"
#include "platform/sjis.h"
#include "play/scene_manager.h"
#include "tests/support/play/play_fixture.h"

namespace {

// Message boxes are checked through a file: while a test runs, GAME_BOX_LOG names boxes.txt in the
// game folder, and Boxes() reads back what start-up wrote there.
class StartupTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        m_boxLog = GameFolder() / "boxes.txt";
        platform::SetEnv("GAME_BOX_LOG", m_boxLog.string());
    }
    void TearDown() override {
        // The variable belongs to the whole process, so it is cleared here or a later test would
        // inherit this test's path.
        platform::UnsetEnv("GAME_BOX_LOG");
        PlayTest::TearDown();
    }
    std::string Boxes() const {
        // If no box was shown and the file was not created, the stream fails to open and the
        // result is an empty string, which the tests read as "no box".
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

// The same file in two spellings: forward slashes to delete it from the disk, backslashes to find
// it in the box text.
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
    // An unreadable System.ini is no reason to stop: the result is Ready, unlike the missing
    // tables above, which give Failed.
    ASSERT_EQ(TryStartGame(options), StartupResult::Ready);
    const std::string text = "System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。";
    EXPECT_NE(Boxes().find(text), std::string::npos);
    EXPECT_NE(ReportLogText().find(text), std::string::npos);
    // The defaults of the game's key list, not what the broken file said.
    EXPECT_EQ(IniSet[IniSettings::FrameRate], SysData.m_vecIniKey.At(IniSettings::FrameRate).m_nDefault);
    // Both sides are reduced to yes or no, so the check follows the key list's default whatever it
    // is.
    EXPECT_EQ(lpDTCon != nullptr, SysData.m_vecIniKey.At(IniSettings::Direct3D).m_nDefault != 0);
}

TEST_F(StartupTest, AScreenModeTheDesktopCannotShowEndsStartUp) {
    GameOptions options;
    options.bpp = 16;  // a window of 16 bits on a 32-bit desktop
    // The text is built while bpp is still 16, so raising it to 32 below does not reach the file.
    // A 16-bit window on a 32-bit desktop then fails the screen-mode check.
    WriteGameFile("System.ini", SystemIni(options));
    options.keepSystemIni = true;
    m_window.display.SetDesktopBpp(32);
    options.bpp = 32;  // (what the fixture tells the display)
    EXPECT_EQ(TryStartGame(options), StartupResult::Failed);
    EXPECT_NE(Boxes().find("ウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！"), std::string::npos);
}

TEST_F(StartupTest, AMissingTitlePictureClosesTheProgramAtTheTitle) {
    Remove("bmp/Title.bmp");
    // Start-up still succeeds without the picture, so the failure is looked for after a few
    // frames, as a close request and an entry in the report log.
    ASSERT_TRUE(StartGame());
    RunFrames(3);
    EXPECT_GE(CloseRequests(), 1u);
    EXPECT_NE(ReportLogText().find("Title.bmp"), std::string::npos) << ReportLogText();
}

TEST_F(StartupTest, ShutDownRunsTwiceAndReleasesOnce) {
    ASSERT_TRUE(StartGame());
    RunFrames(3);
    // Without a loaded title the null check after UnInitGame() would prove nothing.
    ASSERT_NE(SceneMgr.m_lpTitle, nullptr);
    UnInitGame();
    EXPECT_EQ(SceneMgr.m_lpTitle, nullptr);
    EXPECT_EQ(Fonts[0].Raster(), nullptr);
    EXPECT_FALSE(DS_IsActive());
    EXPECT_EQ(lpDTCon, nullptr);
    EXPECT_EQ(lpDDCon, nullptr);
    const std::string report = ReportLogText();
    UnInitGame();  // finds nothing left to release, and says nothing
    EXPECT_EQ(ReportLogText(), report);
}

// Direct3D=2 leaves the drawing mode to the user.
class LauncherStartup : public StartupTest {
protected:
    // Installs a launcher that gives fixed answers. The lambda copies the arguments because it is
    // called later, during Start(), when this call has returned.
    void UseLauncher(platform::LauncherResult result, bool useDirect3D, bool noDialog) {
        m_launcher = [=, this](const std::string& title, platform::LauncherChoice& choice) {
            ++m_shown;
            m_title = title;
            // Copied before the answers overwrite choice, so m_offered keeps what start-up
            // proposed.
            m_offered = choice;
            choice.useDirect3D = useDirect3D;
            choice.noDialog = noDialog;
            return result;
        };
    }
    StartupResult Start() {
        // The closing Exit line is needed for the file to count as read; without it start-up would
        // use the defaults instead of Direct3D=2.
        WriteGameFile("System.ini", "Direct3D=2\r\nBgm=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nTestMode=0\r\nExit\r\n");
        GameOptions options;
        options.keepSystemIni = true;
        return TryStartGame(options);
    }
    bool BootFileExists() const { return std::filesystem::exists(GameFolder() / "user_data" / "Boot.dat"); }
    int m_shown = 0;
    std::string m_title;
    platform::LauncherChoice m_offered;
};

TEST_F(LauncherStartup, StartWithDirectDrawIsRememberedInBootDat) {
    UseLauncher(platform::LauncherResult::Start, false, true);
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_EQ(m_shown, 1);
    EXPECT_EQ(m_title, sjis::ToUtf8(SysData.m_strTitle));
    EXPECT_TRUE(m_offered.useDirect3D);  // Boot.dat's default
    EXPECT_NE(lpDDCon, nullptr);
    ASSERT_TRUE(BootFileExists());
    EXPECT_EQ(BootSet.m_nUseDirect3D, 0);
    EXPECT_EQ(BootSet.m_bNoDialog, 1);
}

// Cancelled is kept apart from Failed, and the answer is not saved although the launcher filled it
// in.
TEST_F(LauncherStartup, CancelEndsStartUpAsTheUsersChoice) {
    UseLauncher(platform::LauncherResult::Cancel, true, false);
    EXPECT_EQ(Start(), StartupResult::Cancelled);
    EXPECT_FALSE(BootFileExists());
}

// The launcher fills in DirectDraw and no dialog, yet Direct3D is started and nothing is saved:
// with CannotShow the answers are ignored.
TEST_F(LauncherStartup, ADialogThatCannotBeShownCountsAsStart) {
    UseLauncher(platform::LauncherResult::CannotShow, false, true);
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_NE(lpDTCon, nullptr);  // Boot.dat's default, unchanged
    EXPECT_FALSE(BootFileExists());
}

TEST_F(LauncherStartup, NoDialogInBootDatSkipsTheLauncher) {
    BootSet.m_nUseDirect3D = 0;
    BootSet.m_bNoDialog = 1;
    ASSERT_TRUE(BootSet.SaveFile("user_data\\Boot.dat"));
    // Cleared in memory so that the values can only come back from Boot.dat. The launcher below
    // answers Cancel, so showing it would end start-up and fail the test.
    BootSet = BootSettings{};
    UseLauncher(platform::LauncherResult::Cancel, true, false);
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_EQ(m_shown, 0);
    EXPECT_NE(lpDDCon, nullptr);
}

TEST_F(StartupTest, TheWindowPlacementIsRestored) {
    WinPlace.Set(40, 50, 800, 600, 1);
    ASSERT_TRUE(WinPlace.SaveFile("user_data\\Window.dat"));
    // Reset so that the placement has to be read from Window.dat. Of the saved 40, 50, 800, 600
    // and 1, the position and the maximized flag come back, while the width stays 640.
    WinPlace = WindowPlacement{};
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(m_window.rect.x, 40);
    EXPECT_EQ(m_window.rect.y, 50);
    // The size is kept only for a resizable window.
    EXPECT_EQ(m_window.rect.width, 640);
    EXPECT_TRUE(m_window.maximized);
}

}  // namespace
