/*
 * Checks how the settings text and two small binary settings records are read, written and
 * repaired. The text cases fill the settings with defaults before parsing, so a key the text
 * leaves out shows its default afterwards. The record tests compare exact bytes in a temporary
 * game folder or load a record back and look at its members. The screen size that limits the
 * window position is global and outlives a test.
 */
#include "data/settings.h"

#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "data/system_data.h"
#include "tests/support/temp_folder.h"

namespace {

CheckedVector<IniKey> DefaultKeys() {
    CheckedVector<IniKey> keys;
    for (const auto& d : kIniKeyDefaults) {
        IniKey k;
        k.Set(d.key, d.value);
        keys.push_back(k);
    }
    return keys;
}

struct IniCase {
    const char* name;
    std::string text;
    bool ok;
    std::vector<int32_t> values;  // the eight values after a successful read
};

TEST(IniFile, ReadsKeyValueLines) {
    const std::vector<int32_t> defaults = {0, 1, 0, 1, 0, 60, 2, 1};
    // Keys match by exact case. A number stops at the first character that doesn't belong to it,
    // so "30fps" gives 30, and an empty value gives 0 rather than the default 60. A text succeeds
    // once it reaches Exit with its line feed, or a NUL. The NUL case passes its length, 20,
    // because the string would otherwise stop at the embedded NUL after 11 characters.
    IniCase cases[] = {
        {"one key then Exit", "Bgm=0\nExit\n", true, {0, 0, 0, 1, 0, 60, 2, 1}},
        {"blanks around =", "Bgm = 0 \r\nExit\r\n", true, {0, 0, 0, 1, 0, 60, 2, 1}},
        {"comment after value", "FrameRate=30 / thirty frames\nExit\n", true, {0, 1, 0, 1, 0, 30, 2, 1}},
        {"comment straight after value", "FrameRate=30/thirty\nExit\n", true, {0, 1, 0, 1, 0, 30, 2, 1}},
        {"lower-case key ignored", "bgm=0\nExit\n", true, defaults},
        {"digits then letters", "FrameRate=30fps\nExit\n", true, {0, 1, 0, 1, 0, 30, 2, 1}},
        {"empty value", "FrameRate=\nExit\n", true, {0, 1, 0, 1, 0, 0, 2, 1}},
        {"negative value", "SeVolume=-5\nExit\n", true, {0, 1, -5, 1, 0, 60, 2, 1}},
        {"two pairs on a line", "Direct3D=1 Bgm=0\nExit\n", true, {1, 0, 0, 1, 0, 60, 2, 1}},
        {"later value wins", "Bpp=16\nBpp=32\nExit\n", true, {0, 1, 0, 1, 32, 60, 2, 1}},
        {"comment lines", "/ settings\nVSync=0\nExit\n", true, {0, 1, 0, 1, 0, 60, 0, 1}},
        {"NUL ends the file", std::string("TestMode=0\n\0garbage", 20), true, {0, 1, 0, 1, 0, 60, 2, 0}},
        {"Exit without line feed", "Bgm=0\nExit", false, {}},
        {"no Exit", "Bgm=0\n", false, {}},
        {"empty file", "", false, {}},
        {"key too long", std::string(2048, 'k') + "=1\nExit\n", false, {}},
        {"value too long", "Bgm=" + std::string(2048, '1') + "\nExit\n", false, {}},
    };
    for (const auto& c : cases) {
        // Keys and settings are rebuilt for each case, so a value from one text can't pass for a
        // default in the next.
        CheckedVector<IniKey> keys = DefaultKeys();
        IniSettings s;
        SetIniDefaults(s, keys);
        EXPECT_EQ(ParseIniText(c.text, s, keys), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(std::vector<int32_t>(s.m_anValue, s.m_anValue + 8), c.values) << c.name;
    }
}

TEST(IniFile, ReadsThroughTheResolverAndFailsWhenMissing) {
    TempGameFolder game;
    CheckedVector<IniKey> keys = DefaultKeys();
    IniSettings s;
    EXPECT_FALSE(ReadIniFile("System.ini", s, keys));
    // The name on disk differs in case from the one asked for, so this read succeeds only if the
    // lookup ignores case.
    game.Write("SYSTEM.INI", "WindowMode=0\nExit\n");
    SetIniDefaults(s, keys);
    ASSERT_TRUE(ReadIniFile("System.ini", s, keys));
    EXPECT_EQ(s[IniSettings::WindowMode], 0);
}

TEST(SettingsRecords, FilesHaveTheirFixedLayouts) {
    TempGameFolder game;
    std::filesystem::create_directory(game.Path() / "user_data");
    BootSettings boot;
    boot.m_bNoDialog = 1;
    ASSERT_TRUE(boot.SaveFile(DataFileName[DATAFILE_BOOT]));
    // Little-endian words: version 450 (0x1C2), two blocks, the two values 1 and 1, then a string
    // count of 0.
    const uint8_t bootBytes[] = {0xC2, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(game.Read("user_data/Boot.dat"), std::string(reinterpret_cast<const char*>(bootBytes), 20));

    WindowPlacement w;
    w.Set(10, 20, 640, 480, 1);
    ASSERT_TRUE(w.SaveFile(DataFileName[DATAFILE_WINDOW]));
    std::string bytes = game.Read("user_data/Window.dat");
    // Version, block count, five 4-byte values and string count: 4 + 4 + 20 + 4 = 32.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes[4], 5);  // five blocks
    WindowPlacement back;
    ASSERT_TRUE(back.LoadFile(DataFileName[DATAFILE_WINDOW], true));
    EXPECT_EQ(back.SaveToBytes(), w.SaveToBytes());
}

TEST(SettingsRecords, WindowPositionIsKeptOnTheScreen) {
    SetFullScreenClientSize(1280, 720);
    WindowPlacement w;
    w.Set(-50, 5000, 100, 90, 0);
    WindowPlacement back;
    ASSERT_TRUE(back.LoadFromBytes(w.SaveToBytes(), false));
    EXPECT_EQ(back.m_nX, 0);
    EXPECT_EQ(back.m_nY, 720);
    EXPECT_EQ(back.m_nWidth, 100);  // the size is not limited
    // Lifts the limit again, since a later test in the same process would otherwise have its
    // window positions cut to 1280 x 720.
    SetFullScreenClientSize(INT32_MAX, INT32_MAX);
}

TEST(SettingsRecords, MissingBootFileKeepsTheDefaults) {
    TempGameFolder game;
    BootSettings boot;
    EXPECT_FALSE(boot.LoadFile(DataFileName[DATAFILE_BOOT], true));
    EXPECT_EQ(boot.m_nUseDirect3D, 1);
    EXPECT_EQ(boot.m_bNoDialog, 0);
}

}  // namespace
