#include "platform/sjis.h"

#include <gtest/gtest.h>

namespace {

TEST(Sjis, WalkerKeepsTrailBackslashInsideCharacter) {
    // "ソ\a": ソ is 83 5C, so the only separator-looking byte is a trail byte.
    std::string text = "\x83\x5C\\a";
    sjis::Walker w(text);
    ASSERT_TRUE(w.IsDoubleByte());
    EXPECT_EQ(w.Char(), "\x83\x5C");
    w.Next();
    EXPECT_EQ(w.Byte(), '\\');
    w.Next();
    EXPECT_EQ(w.Byte(), 'a');
    w.Next();
    EXPECT_TRUE(w.Done());
}

TEST(Sjis, LoneLeadByteAtEndIsOneCharacter) {
    std::string text = "a\x83";
    sjis::Walker w(text);
    w.Next();
    EXPECT_FALSE(w.IsDoubleByte());
    EXPECT_EQ(w.Char().size(), 1u);
}

TEST(Sjis, ConvertsBothWaysWithCp932Rules) {
    struct Case {
        const char* cp932;
        const char* utf8;
    } cases[] = {
        {"\x83\x4A\x81\x5B\x83\x5C\x83\x8B", "カーソル"},
        {"\x5C", "\\"},                  // a backslash, not the yen sign
        {"\x7E", "~"},                   // a tilde, not the overline
        {"\x87\x40", "①"},              // NEC row 13
        {"\xB1", "ｱ"},                   // half-width kana is one byte
        {"\x95\x5C\x8E\xA6", "表示"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sjis::ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(sjis::FromUtf8(c.utf8), c.cp932) << c.utf8;
    }
}

TEST(Sjis, InvalidBytesAreReportedOrReplaced) {
    bool ok = true;
    EXPECT_EQ(sjis::ToUtf8("a\x85\x40", &ok), "");  // 85 40 is unassigned
    EXPECT_FALSE(ok);
    EXPECT_EQ(sjis::ToUtf8("a\x85\x40"), "a\xEF\xBF\xBD");
    EXPECT_EQ(sjis::FromUtf8("a\xF0\x9F\x98\x80"), "a?");  // an emoji CP932 lacks
}

TEST(Sjis, CutAtCharBoundaryNeverSplitsACharacter) {
    std::string text = "ab\x83\x4A\x83\x4A";
    EXPECT_EQ(sjis::CutAtCharBoundary(text, 3), 2u);
    EXPECT_EQ(sjis::CutAtCharBoundary(text, 4), 4u);
    EXPECT_EQ(sjis::CutAtCharBoundary(text, 100), 6u);
}

TEST(Sjis, SJCachesTheConversion) {
    const std::string& a = sjis::SJ("エラー");
    EXPECT_EQ(a, "\x83\x47\x83\x89\x81\x5B");
    EXPECT_EQ(&a, &sjis::SJ("エラー"));
}

}  // namespace
