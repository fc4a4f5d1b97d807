/*
 * Runs FriendUnit::SetRandomName on name lists written into a temporary game folder, with the
 * random number scripted so that the picked line is known. The method draws a number only if the
 * file has a line that counts, and takes it modulo the number of such lines. It returns 1 with the
 * name replaced, or 0 with the old name kept.
 */
#include <gtest/gtest.h>

#include "data/friend_unit.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::string_literals;

// draws is how many random numbers the call may use: 0 when no line counts, otherwise 1, even if
// no name comes out of it.
struct NameCase {
    const char* what;
    // A std::string because some contents hold zero bytes, which would end a C string.
    std::string file;
    int draw;
    int32_t result;
    std::string name;
    uint64_t draws;
};

TEST(RandomName, PicksACountedLine) {
    TempGameFolder game;
    const NameCase cases[] = {
        {"CR LF lines", "Alpha\r\nBravo\r\nCharlie\r\n", 1, 1, "Bravo", 1},
        {"the draw is taken modulo the lines", "Alpha\r\nBravo\r\nCharlie\r\n", 5, 1, "Charlie", 1},
        {"a last line without a line feed is never picked", "Alpha\nBravo", 7, 1, "Alpha", 1},
        {"empty lines are passed over", "\nAlpha\n\n\nBravo\n", 1, 1, "Bravo", 1},
        {"a line feed at the very start is not counted", "\nAlpha\n", 0, 1, "Alpha", 1},
        {"a long line gives 16 bytes", "ABCDEFGHIJKLMNOPQRS\n", 0, 1, "ABCDEFGHIJKLMNOP", 1},
        {"a cut never splits a character", "ABCDEFGHIJKLMNO\x83\x41Z\n", 0, 1, "ABCDEFGHIJKLMNO", 1},
        {"a whole character at the end stays", "ABCDEFGHIJKLMN\x83\x41Z\n", 0, 1, "ABCDEFGHIJKLMN\x83\x41", 1},
        {"a trail byte that looks like a letter", "\x83\x61\x83\x5C\n", 0, 1, "\x83\x61\x83\x5C", 1},
        {"a zero byte ends the name", "Ab\0cd\nEf\n"s, 0, 1, "Ab", 1},
        {"a line of zero bytes counts but gives the next name", "\0\0\nEf\n"s, 0, 1, "Ef", 1},
        {"a lone carriage return stays", "A\rB\n", 0, 1, "A\rB", 1},
        {"only the one before a line feed goes", "A\r\r\nB\n", 0, 1, "A\r", 1},
        {"lower-case letters are kept as they are", "alice\n", 0, 1, "alice", 1},
        {"an empty file", "", 0, 0, "before", 0},
        {"only line feeds", "\n\n\n", 0, 0, "before", 0},
        {"a last line only", "Alpha", 0, 0, "before", 0},
        {"the file ends inside the name", "\0\0\n"s, 0, 0, "before", 1},
    };
    for (const auto& c : cases) {
        game.Write("data/RandomName.txt", c.file);
        platform::GameFolder().ForgetAll();
        FriendUnit u;
        u.m_strName = "before";
        // Draws() is compared with the count of a single case, so Script has to start the count
        // again.
        platform::GameRandom().Script({c.draw});
        EXPECT_EQ(u.SetRandomName(), c.result) << c.what;
        EXPECT_EQ(u.m_strName, c.name) << c.what;
        EXPECT_EQ(platform::GameRandom().Draws(), c.draws) << c.what;
    }
}

// Without the file no number is drawn, so the random sequence is not moved on.
TEST(RandomName, MissingFileKeepsTheName) {
    TempGameFolder game;
    FriendUnit u;
    u.m_strName = "kept";
    platform::GameRandom().Seed(3);
    EXPECT_EQ(u.SetRandomName(), 0);
    EXPECT_EQ(u.m_strName, "kept");
    EXPECT_EQ(platform::GameRandom().Draws(), 0u);

    // Found without regard to case, as on the game's own system.
    game.Write("DATA/randomname.TXT", std::string_view("Zed\n"));
    platform::GameFolder().ForgetAll();
    EXPECT_EQ(u.SetRandomName(), 1);
    EXPECT_EQ(u.m_strName, "Zed");
}

}  // namespace
