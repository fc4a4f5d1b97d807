#include "platform/paths.h"

#include <gtest/gtest.h>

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

}  // namespace
