#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/diagnostics.h"
#include "platform/sjis.h"
#include "tests/support/temp_folder.h"

namespace {

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A game folder unpacked on Linux from a Windows archive: odd case,
        // a Shift-JIS name with a 0x5C trail byte, BMP beside bmp.
        root.Write("Data/DataBase/System.dat", "sys");
        root.Write("wave/カーソル移動.wav", "wav");
        root.Write("BMP/Chip.bmp", "upper");
        root.Write("bmp/chip.bmp", "lower");
        root.Write("bgm/ＭＵＳＩＣ.mid", "fullwidth");
        root.Write("Data/other.txt", "x");
        root.Write(std::string("raw/\x95\x5C.dat"), "raw-cp932");  // 表 stored as raw bytes
    }
    TempFolder root;
};

TEST_F(PathResolverTest, ResolvesGamePaths) {
    platform::PathResolver r(root.Path());
    struct Case {
        std::string gamePath;
        std::string expectedRelative;  // empty: not found
    } cases[] = {
        {"data\\database\\System.dat", "Data/DataBase/System.dat"},
        {"DATA/DATABASE/SYSTEM.DAT", "Data/DataBase/System.dat"},
        {sjis::SJ("wave\\カーソル移動.wav"), "wave/カーソル移動.wav"},
        {"bmp\\chip.bmp", "bmp/chip.bmp"},      // the exact match wins
        {"BMP\\Chip.bmp", "BMP/Chip.bmp"},
        {sjis::SJ("bgm\\ｍｕｓｉｃ.mid"), "bgm/ＭＵＳＩＣ.mid"},  // full-width letters fold too
        {std::string("raw\\\x95\x5C.dat"), std::string("raw/\x95\x5C.dat")},
        {".\\data\\.\\other.txt", "Data/other.txt"},
        {"data\\\\other.txt", "Data/other.txt"},
        {"data\\missing.txt", ""},
        {"..\\outside", ""},
        {"data\\..\\data\\other.txt", ""},
        {"\\data\\other.txt", ""},
        {"/etc/passwd", ""},
        {"C:\\Windows\\win.ini", ""},
        {"\\\\server\\share", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto found = r.Find(c.gamePath);
        if (c.expectedRelative.empty()) {
            EXPECT_FALSE(found) << c.gamePath;
        } else {
            ASSERT_TRUE(found) << c.gamePath;
            EXPECT_EQ(*found, root.Path() / c.expectedRelative) << c.gamePath;
        }
    }
}

TEST_F(PathResolverTest, TrailByteIsNotASeparator) {
    auto parts = platform::SplitGamePath(sjis::SJ("wave\\カーソル移動.wav"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[1], sjis::SJ("カーソル移動.wav"));
}

TEST_F(PathResolverTest, WritesIntoExistingCaseVariantFolders) {
    platform::PathResolver r(root.Path());
    auto target = r.ForWrite("DATA\\database\\new.dat");
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, root.Path() / "Data/DataBase/new.dat");
    // An existing file keeps its real name.
    EXPECT_EQ(*r.ForWrite("data\\database\\system.DAT"), root.Path() / "Data/DataBase/System.dat");
    // A missing folder is not created by a write.
    EXPECT_FALSE(r.ForWrite("nofolder\\x.dat"));
    EXPECT_FALSE(r.ForWrite("..\\x.dat"));
}

TEST_F(PathResolverTest, CreateFolderReusesCaseVariants) {
    platform::PathResolver r(root.Path());
    ASSERT_TRUE(r.CreateFolder("Data\\stg"));
    ASSERT_TRUE(r.CreateFolder("user_data"));
    EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "Data/stg"));
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "data/stg"));
    EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "user_data"));
    // A folder created later is seen: the cached listing was dropped.
    EXPECT_TRUE(r.Find("USER_DATA"));
    EXPECT_FALSE(r.CreateFolder("..\\escape"));
}

TEST_F(PathResolverTest, WrittenFilesAreFoundAfterACachedMiss) {
    platform::SetGameRoot(root.Path());
    EXPECT_FALSE(platform::GameFileExists("user_data\\SaveData01.dat"));
    ASSERT_TRUE(platform::GameFolder().CreateFolder("user_data"));
    EXPECT_FALSE(platform::GameFileExists("user_data\\SaveData01.dat"));
    std::vector<uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(platform::WriteGameFileAtomic("user_data\\SaveData01.dat", bytes));
    EXPECT_TRUE(platform::GameFileExists("user_data\\savedata01.dat"));
    EXPECT_EQ(platform::ReadGameFile("user_data\\SaveData01.dat"), bytes);
}

TEST_F(PathResolverTest, FilesAddedBehindItsBackAreFound) {
    platform::PathResolver r(root.Path());
    EXPECT_FALSE(r.Find("Data\\later.txt"));
    root.Write("Data/Later.txt", "x");  // not through the resolver
    EXPECT_TRUE(r.Find("Data\\later.txt"));
}

// A game folder from someone else with links in it: those that lead out of
// the folder count as missing, each reported once; those that stay inside
// work as the files and folders they point to.
class LinkedGameFolder : public PathResolverTest {
protected:
    void SetUp() override {
        PathResolverTest::SetUp();
        outside.Write("stage.stg", "the user's");
        outside.Write("secret/x.bmp", "the user's");
        namespace fs = std::filesystem;
        fs::create_directories(root.Path() / "Data/stg");
        fs::create_directory_symlink(outside.Path() / "secret", root.Path() / "Data/stg/ln");
        fs::create_symlink(outside.Path() / "stage.stg", root.Path() / "Data/stg/Evil.stg_001");
        fs::create_symlink("ln", root.Path() / "Data/stg/hop");  // inside, but on to a link out
        // Relative, up past the game folder and into the one beside it.
        fs::create_symlink("../../../" + outside.Path().filename().string() + "/stage.stg",
                           root.Path() / "Data/stg/sneak.stg");
        fs::create_symlink("missing.stg", root.Path() / "Data/stg/dangling.stg");
        fs::create_directory_symlink("../BMP", root.Path() / "Data/pictures");
        fs::create_symlink("../../wave/カーソル移動.wav", root.Path() / "Data/stg/cursor.wav");
        fs::create_directory_symlink(root.Path() / "Data", root.Path() / "again");
        platform::SetDiagnosticSink([this](std::string_view line) { reported.emplace_back(line); });
    }
    void TearDown() override { platform::SetDiagnosticSink(nullptr); }

    TempFolder outside;
    std::vector<std::string> reported;
};

TEST_F(LinkedGameFolder, LinksCountOnlyInsideTheGameFolder) {
    platform::PathResolver r(root.Path());
    struct Case {
        const char* gamePath;
        const char* expectedRelative;  // null: missing
        bool reported;                 // one line the first time
    } cases[] = {
        {"data\\stg\\ln\\x.bmp", nullptr, true},
        {"data\\stg\\ln", nullptr, false},  // the same link: reported once
        {"data\\stg\\Evil.stg_001", nullptr, true},
        {"data\\stg\\hop\\x.bmp", nullptr, true},
        {"data\\stg\\sneak.stg", nullptr, true},
        {"data\\stg\\dangling.stg", nullptr, false},
        {"data\\pictures\\chip.bmp", "Data/pictures/Chip.bmp", false},
        {"data\\stg\\cursor.wav", "Data/stg/cursor.wav", false},
        {"again\\database\\system.dat", "again/DataBase/System.dat", false},
    };
    for (const auto& c : cases) {
        size_t before = reported.size();
        auto found = r.Find(sjis::SJ(c.gamePath));
        if (c.expectedRelative) {
            ASSERT_TRUE(found) << c.gamePath;
            EXPECT_EQ(*found, root.Path() / c.expectedRelative) << c.gamePath;
        } else {
            EXPECT_FALSE(found) << c.gamePath;
        }
        ASSERT_EQ(reported.size() - before, c.reported ? 1u : 0u) << c.gamePath;
        if (c.reported) {
            EXPECT_NE(reported.back().find(c.gamePath), std::string::npos) << reported.back();
        }
    }
    // Found inside the folder, a link leading in reads as its target.
    EXPECT_EQ(platform::ReadWholeFile(*r.Find("data\\pictures\\chip.bmp")),
              std::vector<uint8_t>({'u', 'p', 'p', 'e', 'r'}));
}

TEST_F(LinkedGameFolder, NothingIsWrittenOrListedThroughALinkOut) {
    platform::PathResolver r(root.Path());
    EXPECT_FALSE(r.ForWrite("data\\stg\\ln\\new.bmp"));
    EXPECT_FALSE(r.CreateFolder("data\\stg\\ln\\sub"));
    EXPECT_FALSE(r.CreateFolder("data\\stg\\hop"));
    EXPECT_FALSE(r.List("data\\stg\\ln"));
    EXPECT_FALSE(std::filesystem::exists(outside.Path() / "secret/sub"));
    EXPECT_EQ(reported.size(), 2u);  // ln and hop, once each
    // The listing of the folder holding the links still names them; each is
    // refused when it is opened.
    auto names = r.List("data\\stg");
    ASSERT_TRUE(names);
    EXPECT_NE(std::find(names->begin(), names->end(), "Evil.stg_001"), names->end());
    // A folder reached through a link leading in takes writes.
    EXPECT_EQ(r.ForWrite("again\\new.dat"), root.Path() / "again/new.dat");
}

TEST_F(LinkedGameFolder, AGameFolderOpenedThroughALinkKeepsItsInsideLinks) {
    TempFolder elsewhere;
    auto viaLink = elsewhere.Path() / "game";
    std::filesystem::create_directory_symlink(root.Path(), viaLink);
    platform::PathResolver r(viaLink);
    EXPECT_EQ(r.Find("data\\pictures\\chip.bmp"), viaLink / "Data/pictures/Chip.bmp");
    EXPECT_FALSE(r.Find("data\\stg\\Evil.stg_001"));
}

}  // namespace
