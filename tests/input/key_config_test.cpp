// The key configuration file user_data\CustomKey.dat.
#include "engine/input/key_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// The file as the configuration tool lays it out, written independently of
// the reader.
std::vector<uint8_t> Encode(const KeyConfig& c) {
    std::vector<uint8_t> out;
    // The value becomes unsigned before the shift, so a negative number is cut up as its bit
    // pattern: -2 goes out as FE FF FF FF, lowest byte first.
    auto put32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Twelve entries of 4 + 2 + 2 bytes make 96, and the three 32-bit values after them bring the
    // image to 108. The order of these calls is the layout under test, so it must not follow a
    // mere reordering of the struct.
    for (const KeyEntry& e : c.m_aKey) {
        put32(e.m_nDevice);
        put16(e.m_wCode);
        put16(e.m_wReserved);
    }
    put32(c.m_nCount);
    put32(c.m_nJoystick);
    put32(c.m_bCustom);
    return out;
}

// Every field different and using all bytes, so a misplaced field shows.
KeyConfig Sample() {
    KeyConfig c;
    for (int i = 0; i < KEYENTRY_COUNT; ++i) {
        // Entries 0, 3, 6 and 9 get the keyboard, the rest device 1 or 2. The code differs in both
        // of its bytes from entry to entry: entry 11 gets 0x0B00 + 0x41 + 11 = 0x0B4C.
        c.m_aKey[static_cast<size_t>(i)] = {i % 3 == 0 ? KEYDEVICE_KEYBOARD : i % 3,
                                            static_cast<uint16_t>(0x0100 * i + 0x41 + i),
                                            static_cast<uint16_t>(0xA000 + i)};
    }
    // Entry 5 would otherwise hold 5 % 3 = 2. A negative device checks that the sign survives the
    // trip through the file.
    c.m_aKey[5].m_nDevice = -2;
    c.m_nCount = 9;
    c.m_nJoystick = 0x01020304;
    c.m_bCustom = 1;
    return c;
}

void ExpectSame(const KeyConfig& a, const KeyConfig& b) {
    for (size_t i = 0; i < a.m_aKey.size(); ++i) {
        EXPECT_EQ(a.m_aKey[i].m_nDevice, b.m_aKey[i].m_nDevice) << "entry " << i;
        EXPECT_EQ(a.m_aKey[i].m_wCode, b.m_aKey[i].m_wCode) << "entry " << i;
        EXPECT_EQ(a.m_aKey[i].m_wReserved, b.m_aKey[i].m_wReserved) << "entry " << i;
    }
    EXPECT_EQ(a.m_nCount, b.m_nCount);
    EXPECT_EQ(a.m_nJoystick, b.m_nJoystick);
    EXPECT_EQ(a.m_bCustom, b.m_bCustom);
}

const char* const kPath = "user_data\\CustomKey.dat";

TEST(KeyConfigFile, ValidFileIsReadWhole) {
    TempGameFolder game;
    std::vector<uint8_t> bytes = Encode(Sample());
    ASSERT_EQ(bytes.size(), KEYCONFIG_FILE_SIZE);
    EXPECT_EQ(bytes[0], 8);  // entry 0's device, little-endian
    game.Write("user_data/CustomKey.dat", bytes);
    KeyConfig c;
    ASSERT_EQ(LoadKeyConfig(kPath, c), 1);
    ExpectSame(c, Sample());
}

TEST(KeyConfigFile, FoundWhateverTheCaseOfItsName) {
    TempGameFolder game;
    game.Write("User_Data/CUSTOMKEY.DAT", Encode(Sample()));
    KeyConfig c;
    ASSERT_EQ(LoadKeyConfig(kPath, c), 1);
    EXPECT_EQ(c.m_bCustom, 1);
}

TEST(KeyConfigFile, MissingFileFailsAndLeavesConfigUnchanged) {
    TempGameFolder game;
    // The configuration starts out filled, so a failed load that cleared or partly wrote it would
    // show in the comparison.
    KeyConfig c = Sample();
    EXPECT_EQ(LoadKeyConfig(kPath, c), 0);
    ExpectSame(c, Sample());
    game.Write("user_data/CustomKey.dat/inner", std::string("x"));  // a folder, not a file
    EXPECT_EQ(LoadKeyConfig(kPath, c), 0);
    ExpectSame(c, Sample());
}

// Length 0 counts too: an empty file still loads with result 1 and gives an all-zero
// configuration. With 6 bytes, entry 0 keeps its device and code and everything after them is
// zero. Because c starts as the full sample, a field the loader left alone would keep its old
// value and fail the comparison.
TEST(KeyConfigFile, EveryTruncationFillsFromTheFrontAndLeavesTheRestZero) {
    TempGameFolder game;
    const std::vector<uint8_t> full = Encode(Sample());
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        game.Write("user_data/CustomKey.dat", cut);
        KeyConfig c = Sample();
        ASSERT_EQ(LoadKeyConfig(kPath, c), 1) << n;
        std::vector<uint8_t> expected(full.size(), 0);
        std::memcpy(expected.data(), full.data(), n);
        EXPECT_EQ(Encode(c), expected) << "length " << n;
    }
}

TEST(KeyConfigFile, BytesBeyond108AreIgnored) {
    TempGameFolder game;
    std::vector<uint8_t> bytes = Encode(Sample());
    // The first 108 bytes stay as encoded and 0xEE fills the rest up to 4096, so reading from the
    // wrong end or offset would show.
    bytes.resize(4096, 0xEE);
    game.Write("user_data/CustomKey.dat", bytes);
    KeyConfig c;
    ASSERT_EQ(LoadKeyConfig(kPath, c), 1);
    ExpectSame(c, Sample());
}

TEST(KeyConfigFile, DamagedValuesAreKeptAsReadForThePollToBound) {
    // The reader keeps the image raw; the poll bounds counts, devices and
    // codes when it uses them.
    TempGameFolder game;
    std::vector<uint8_t> bytes(KEYCONFIG_FILE_SIZE, 0xFF);
    game.Write("user_data/CustomKey.dat", bytes);
    KeyConfig c;
    ASSERT_EQ(LoadKeyConfig(kPath, c), 1);
    EXPECT_EQ(c.m_aKey[11].m_nDevice, -1);
    EXPECT_EQ(c.m_aKey[11].m_wCode, 0xFFFF);
    EXPECT_EQ(c.m_nCount, -1);
    EXPECT_EQ(c.m_nJoystick, -1);
    EXPECT_EQ(c.m_bCustom, -1);
}

// The codes run left, right, up, down and then buttons 1 to 8, which is not the numeric order of
// the arrow keys: 39 comes before 38. Starting from the sample shows that the defaults overwrite
// every field, the reserved ones included.
TEST(KeyConfigFile, DefaultsAreArrowsAndZXCVASDF) {
    KeyConfig c = Sample();
    SetDefaultKeyConfig(c);
    const uint16_t codes[KEYENTRY_COUNT] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (int i = 0; i < KEYENTRY_COUNT; ++i) {
        EXPECT_EQ(c.m_aKey[static_cast<size_t>(i)].m_nDevice, KEYDEVICE_KEYBOARD);
        EXPECT_EQ(c.m_aKey[static_cast<size_t>(i)].m_wCode, codes[i]);
        EXPECT_EQ(c.m_aKey[static_cast<size_t>(i)].m_wReserved, 0);
    }
    EXPECT_EQ(c.m_nCount, 12);
    EXPECT_EQ(c.m_nJoystick, 1);
    EXPECT_EQ(c.m_bCustom, 0);
}

}  // namespace
