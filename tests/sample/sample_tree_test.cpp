// The sample game folder as a whole: the same bytes on every run, the
// game's folders, and a System.ini the settings reader accepts.

#include <gtest/gtest.h>

#include <map>

#include "data/globals.h"
#include "data/settings.h"
#include "data/system_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/sample/sample_files.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/sample/make_sample.h"

namespace {

namespace fs = std::filesystem;

// Every file under the folder by its relative path, with its bytes.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] =
                *platform::ReadWholeFile(entry.path());
    return files;
}

TEST(SampleTree, TwoRunsWriteTheSameBytes) {
    const fs::path before = platform::GameFolder().Root();
    TempFolder again;
    std::string error;
    ASSERT_TRUE(sample::MakeSample(again.Path() / "game", error)) << error;
    EXPECT_EQ(platform::GameFolder().Root(), before) << "the resolver's game folder is put back";
    auto first = Tree(sample_test::SampleGame());
    auto second = Tree(again.Path() / "game");
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        auto other = second.find(path);
        ASSERT_NE(other, second.end()) << path;
        EXPECT_TRUE(bytes == other->second) << path << " differs between runs";
    }
    // 23 bitmaps, 11 effects, 4 tunes twice, System.ini, 9 database files
    // and 3 stage files; nothing left over from the atomic writes.
    EXPECT_EQ(first.size(), 23u + 11u + 8u + 1u + 9u + 3u);
}

// The records are written with the sample's data in the game data objects;
// the program's own are there again afterwards.
TEST(SampleTree, LeavesTheProgramsGameDataAsItWas) {
    SysData.m_strTitle = "mine";
    vecLand.assign(2, LandData{});
    vecFriend.clear();
    Stage.SetMapSize(7, 3);
    WorldMap.m_nStartX = 4;
    StartEvent.m_vecPage.clear();
    TempFolder again;
    std::string error;
    ASSERT_TRUE(sample::MakeSample(again.Path(), error)) << error;
    EXPECT_EQ(SysData.m_strTitle, "mine");
    EXPECT_EQ(vecLand.size(), 2u);
    EXPECT_TRUE(vecFriend.empty());
    EXPECT_EQ(Stage.m_nWidth, 7);
    EXPECT_EQ(WorldMap.m_nStartX, 4);
    EXPECT_TRUE(StartEvent.m_vecPage.empty());
}

TEST(SampleTree, HasTheFoldersThePlayerCreates) {
    for (const char* folder :
         {"user_data", "data", "data/database", "data/stg", "data/plt", "data/wplt", "bmp",
          "bmp/back", "bmp/convert", "bmp/plt", "wave", "wave/SkillAndItem", "bgm"})
        EXPECT_TRUE(fs::is_directory(sample_test::SampleGame() / folder)) << folder;
}

TEST(SampleTree, SystemIniReadsAsAWindowedGame) {
    auto bytes = sample_test::ReadSampleFile("System.ini");
    std::string text(bytes.begin(), bytes.end());
    CheckedVector<IniKey> keys;
    for (const auto& d : kIniKeyDefaults) {
        IniKey k;
        k.Set(d.key, d.value);
        keys.push_back(k);
    }
    IniSettings s;
    ASSERT_TRUE(ParseIniText(text, s, keys));
    // Direct3D, music, the effects' own volume, a window, the desktop's
    // depth, 60 frames per second, vsync, no frame-rate counter.
    EXPECT_EQ(std::vector<int32_t>(s.m_anValue, s.m_anValue + 8),
              (std::vector<int32_t>{1, 1, 0, 1, 0, 60, 1, 0}));
    EXPECT_TRUE(text.ends_with("\nExit\r\n"));
    // Every value is set by the file itself, not left at a default.
    for (const auto& d : kIniKeyDefaults)
        EXPECT_NE(text.find(std::string(d.key) + "="), std::string::npos) << d.key;
}

}  // namespace
