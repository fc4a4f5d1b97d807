/*
 * Checks the small helpers for integer arithmetic, random chances, Shift-JIS text, file
 * extensions, formatting and rectangles, mostly with tables of inputs and expected results. The
 * cases sit at the limits: halves, 32-bit overflow, division by zero, and texts that end inside a
 * two-byte character. Chances are tested by scripting the next random value, so the result does
 * not depend on luck.
 */
#include <gtest/gtest.h>

#include "engine/util/format.h"
#include "engine/util/game_math.h"
#include "engine/util/rect.h"
#include "engine/util/text.h"
#include "platform/random.h"
#include "platform/sjis.h"

namespace {

TEST(PercentOf, RoundsHalvesAwayFromZero) {
    struct Case {
        int32_t a, b, expected;
    } cases[] = {
        {150, 1, 2},  {-150, 1, -2}, {7, 50, 4},   {99, 1, 1},    {49, 1, 0},
        {0, 12345, 0}, {1, 50, 1},   {-1, 50, -1}, {-49, 1, 0},   {200, 150, 300},
        // Products beyond 32 bits: the result, not a wrapped one.
        {100000, 100000, 100000000}, {2147483647, 100, 2147483647}, {2147483647, 200, 2147483647},
        {-2147483647 - 1, 200, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentOf(c.a, c.b), c.expected) << c.a << " x " << c.b;
}

// A draw of 32767 gives the roll 67 + 1 = 68, which passes for 68 and fails for 67.
TEST(PercentChance, DrawsOneValueAndComparesItsRoll) {
    // The roll is rand() % 100 + 1.
    struct Case {
        int draw;
        int32_t n;
        bool expected;
    } cases[] = {
        {0, 1, true}, {1, 1, false}, {99, 100, true}, {99, 99, false},
        {32767, 68, true}, {32767, 67, false}, {0, 0, false}, {0, -5, false}, {99, 1000, true},
    };
    for (const auto& c : cases) {
        platform::GameRandom().Script({c.draw});
        EXPECT_EQ(PercentChance(c.n), c.expected) << c.draw << " " << c.n;
        // Even chances of 0, below 0 or above 100 use up one value, so the later random sequence
        // does not depend on the chance asked for.
        EXPECT_EQ(platform::GameRandom().Draws(), 1u);
    }
}

// Results past 32 bits wrap: 65536 * 65536 is 2 to the 32nd and leaves 0. Dividing the smallest
// value by -1 would overflow in plain C++, and here gives that value back. Division cuts toward
// zero, so -7 / 2 is -3 with remainder -1. TruncToInt does not wrap but stops at the limits, and
// turns NaN into 0.
TEST(Wrap, ArithmeticWrapsAndDivisionIsGuarded) {
    EXPECT_EQ(wrap::Add(2147483647, 1), -2147483647 - 1);
    EXPECT_EQ(wrap::Sub(-2147483647 - 1, 1), 2147483647);
    EXPECT_EQ(wrap::Mul(65536, 65536), 0);
    EXPECT_EQ(wrap::Div(-2147483647 - 1, -1), -2147483647 - 1);
    EXPECT_EQ(wrap::Div(7, 0), 0);
    EXPECT_EQ(wrap::Div(-7, 2), -3);
    EXPECT_EQ(wrap::Mod(-7, 2), -1);
    EXPECT_EQ(wrap::Mod(-2147483647 - 1, -1), 0);
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToInt(1e300), 2147483647);
    EXPECT_EQ(TruncToInt(-1e300), -2147483647 - 1);
    EXPECT_EQ(TruncToInt(-2.9), -2);
}

TEST(CountTextChars, CountsShiftJisCharacters) {
    struct Case {
        std::string text;
        int32_t expected;
    } cases[] = {
        {sjis::SJ("剣盾a"), 3},
        {sjis::SJ("剣\n盾"), 2},      // a line feed counts as nothing
        {"\x83\x5C" "a", 2},          // ソ's trail byte is a backslash
        {"\xB1\xB2", 2},              // half-width kana are single bytes
        {"a\x83", 2},                 // a lone lead byte at the end is one character
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CountTextChars(c.text), c.expected);
}

TEST(Extensions, ChangeAndGet) {
    std::string out;
    EXPECT_TRUE(ChangeExt(out, "bgm\\Title.mid", "ogg"));
    EXPECT_EQ(out, "bgm\\Title.ogg");
    EXPECT_TRUE(ChangeExt(out, "bgm\\Title.mid", nullptr));
    EXPECT_EQ(out, "bgm\\Title");
    // Without a dot the call returns false, but the output still receives the unchanged name.
    EXPECT_FALSE(ChangeExt(out, "bgm\\Title", "ogg"));
    EXPECT_EQ(out, "bgm\\Title");
    // The last dot anywhere, folders included.
    EXPECT_TRUE(ChangeExt(out, "data\\stg.v2\\stage", "stg"));
    EXPECT_EQ(out, "data\\stg.stg");
    EXPECT_TRUE(GetExt(out, "bgm\\Title.MID"));
    EXPECT_EQ(out, "MID");
    EXPECT_FALSE(GetExt(out, "bgm\\Title"));
}

TEST(Format, FormatsIntoBoundedBuffers) {
    std::string s;
    Format(s, "%s=%d", "hp", 12);
    EXPECT_EQ(s, "hp=12");
    std::string big(6000, 'x');
    Format(s, "%s", big.c_str());
    // The limit is 5120 bytes with the closing NUL, and 260 for a line appended to a list.
    EXPECT_EQ(s.size(), 5119u);

    CheckedVector<std::string> lines;
    AppendFormatLine(lines, "%d damage", 5);
    std::string longName(300, 'y');
    AppendFormatLine(lines, "%s", longName.c_str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "5 damage");
    EXPECT_EQ(lines[1].size(), 259u);
}

TEST(Format, CutsAtACharacterBoundaryWhenTheBufferEndsInsideOne) {
    // 4 + 2 bytes into a buffer of 6 (5 bytes and the NUL): the cut would
    // fall between the lead and the trail byte of "\x82\xA0", so the character goes.
    EXPECT_EQ(FormatBoundedF(6, "%s", "abcd\x82\xA0"), "abcd");
    EXPECT_EQ(FormatBoundedF(7, "%s", "abcd\x82\xA0"), "abcd\x82\xA0");
    // The limit applies to the whole result and not to each argument, so the number is cut after
    // two digits.
    EXPECT_EQ(FormatBoundedF(6, "%s%d", "abc", 12345), "abc12");
}

TEST(Rect, StartsAtZero) {
    Rect r;
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
    // The four numbers are edges, not a position and a size: the width is 12 - 2 = 10.
    EXPECT_EQ(Rect(2, 3, 12, 8).Width(), 10);
}

}  // namespace
