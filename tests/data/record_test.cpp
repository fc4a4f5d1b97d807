#include "data/record.h"

#include <gtest/gtest.h>

#include "platform/close_request.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/fixture_record.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> Le32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

FixtureRecord SampleRecord() {
    FixtureRecord r;
    r.m_nLevel = 12;
    for (int i = 0; i < 9; ++i) r.m_anStats[i] = i * 10 - 20;
    r.m_dScale = 1.25;
    r.m_nGated = 5;
    r.m_strTitle = "\x83\x5C\x95\x5C";  // ソ表: both with a 0x5C trail byte
    r.m_astrLines[0] = "one";
    r.m_astrLines[1] = "";
    r.m_strGated = "g";
    r.m_Leader.m_nId = 3;
    r.m_Leader.m_strName = "lead";
    FixtureItem a;
    a.m_nId = 1;
    a.m_dRate = -0.5;
    a.m_strName = "a";
    r.m_vecItems = {a, a};
    r.m_vecFlags = {1, -1, 0x7FFFFFFF};
    return r;
}

struct EmptyRecord : Record<EmptyRecord> {};

TEST(RecordStream, EmptyRecordIsTwoZeroCounts) {
    EmptyRecord e;
    RecordWriter w;
    e.Write(w);
    EXPECT_EQ(w.Data(), Le32({0, 0}));
    RecordReader r(w.Data(), DATA_VERSION);
    e.Read(r);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(RecordStream, StringsAreLengthWithZeroByte) {
    FixtureItem item;
    item.m_nId = 7;
    item.m_dRate = 2.0;
    item.m_strName = "abc";
    RecordWriter w;
    item.Write(w);
    std::vector<uint8_t> expected = Le32({2, 7});
    Append(expected, {0, 0, 0, 0, 0, 0, 0, 0x40});  // 2.0
    Append(expected, Le32({1, 4}));
    Append(expected, {'a', 'b', 'c', 0});
    EXPECT_EQ(w.Data(), expected);

    item.m_strName = "";
    RecordWriter w2;
    item.Write(w2);
    EXPECT_EQ(std::vector<uint8_t>(w2.Data().end() - 8, w2.Data().end()), Le32({1, 1}));
}

TEST(RecordStream, StringWithInnerZeroKeepsOnlyTheFirstPart) {
    FixtureItem item;
    item.m_strName = std::string("ab\0cd", 5);
    RecordWriter w;
    item.Write(w);
    EXPECT_EQ(item.m_strName, "ab");
    FixtureItem back;
    RecordReader r(w.Data(), DATA_VERSION);
    back.Read(r);
    EXPECT_EQ(back.m_strName, "ab");
}

TEST(RecordFile, RoundTripIsByteExact) {
    FixtureRecord r = SampleRecord();
    std::vector<uint8_t> bytes = r.SaveToBytes();
    FixtureRecord back;
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(bytes, false, &error)) << error;
    EXPECT_EQ(back.SaveToBytes(), bytes);
    EXPECT_EQ(back.m_strTitle, r.m_strTitle);
    EXPECT_EQ(back.m_vecItems.size(), 2u);
    EXPECT_EQ(back.m_vecFlags[2], 0x7FFFFFFF);
    EXPECT_EQ(back.m_anStats[0], -20);
}

}  // namespace
