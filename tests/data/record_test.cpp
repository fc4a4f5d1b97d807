/*
 * Pins the stored form of records and how reading copes with old and damaged data. A stream is a
 * block count with the blocks, a string count with the strings, then nested records and lists; a
 * whole file puts the version word in front. Tests compare streams with bytes laid out by Le32 and
 * Append, or load such bytes into a fixture record. A failed load must leave its target as it was.
 * The last tests go through real files in a temporary game folder.
 */
#include "data/record.h"

#include <gtest/gtest.h>

#include "platform/close_request.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/fixture_record.h"
#include "tests/support/temp_folder.h"
#include "engine/util/log.h"
#include "platform/sjis.h"

namespace {

// Lays out each value as four bytes, lowest first, whatever the byte order of the machine: 450
// becomes C2 01 00 00 and -1 becomes four FF bytes.
std::vector<uint8_t> Le32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The gated members get 5 and "g", which differ from their defaults 77 and "default", so a test
// can tell a value that was read from one that was kept.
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
    // Block count 2 and the id; the 8 bytes of the double follow, then string count 1 and length
    // 4, which is three letters and the zero byte.
    std::vector<uint8_t> expected = Le32({2, 7});
    Append(expected, {0, 0, 0, 0, 0, 0, 0, 0x40});  // 2.0
    Append(expected, Le32({1, 4}));
    Append(expected, {'a', 'b', 'c', 0});
    EXPECT_EQ(w.Data(), expected);

    item.m_strName = "";
    RecordWriter w2;
    item.Write(w2);
    // An empty string is stored as the length 1 alone, with no zero byte after it, so the stream
    // ends with the string count and that length.
    EXPECT_EQ(std::vector<uint8_t>(w2.Data().end() - 8, w2.Data().end()), Le32({1, 1}));
}

TEST(RecordStream, StringWithInnerZeroKeepsOnlyTheFirstPart) {
    FixtureItem item;
    item.m_strName = std::string("ab\0cd", 5);
    RecordWriter w;
    item.Write(w);
    // Writing shortens the member itself, not just the stored bytes.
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

namespace {

// The bytes a writer of an older version produced: the layout registered for
// that version, written by hand.
std::vector<uint8_t> WriteAsVersion(FixtureRecord& r, int version) {
    // Blocks and strings come from the layout of the given version, while the leader and the two
    // lists are written in the same way for each version.
    RecordWriter w;
    w.I32(version);
    Layout layout;
    r.RegisterMembers(layout, version);
    w.I32(static_cast<int32_t>(layout.Blocks().size()));
    for (const auto& b : layout.Blocks()) w.Bytes(b.p, static_cast<size_t>(b.size) * b.count);
    w.I32(static_cast<int32_t>(layout.Strings().size()));
    for (const auto& s : layout.Strings()) w.String(*s.p);
    r.m_Leader.Write(w);
    WriteRecordList(w, r.m_vecItems);
    WriteIntList(w, r.m_vecFlags);
    return w.Take();
}

// 104 is the first version that stores the gated members. A 103 file leaves them at the values the
// new record was built with.
TEST(RecordVersions, GatedMembersKeepTheirDefaultsInOlderFiles) {
    FixtureRecord source = SampleRecord();
    FixtureRecord old;
    ASSERT_TRUE(old.LoadFromBytes(WriteAsVersion(source, 103), false));
    EXPECT_EQ(old.m_nGated, 77);
    EXPECT_EQ(old.m_strGated, "default");
    EXPECT_EQ(old.m_nLevel, 12);
    EXPECT_EQ(old.m_astrLines[0], "one");
    EXPECT_EQ(old.m_vecFlags.size(), 3u);

    FixtureRecord gate;
    ASSERT_TRUE(gate.LoadFromBytes(WriteAsVersion(source, 104), false));
    EXPECT_EQ(gate.m_nGated, 5);
    EXPECT_EQ(gate.m_strGated, "g");
    // Whatever was read, the record writes the current layout.
    EXPECT_EQ(gate.SaveToBytes(), source.SaveToBytes());
}

TEST(RecordVersions, FewerBlocksThanRegisteredLeaveTheRestAlone) {
    // Version 450 file with only 2 blocks and 1 string.
    std::vector<uint8_t> bytes = Le32({450, 2, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 3});
    Append(bytes, {'a', 'b', 0});
    // The leader's two counts and the two list counts take four of these zeros. Bytes left over
    // after the tail do not fail the load.
    Append(bytes, Le32({0, 0, 0, 0, 0, 0}));  // leader: no blocks, no strings; empty lists
    FixtureRecord r = SampleRecord();
    ASSERT_TRUE(r.LoadFromBytes(bytes, false));
    EXPECT_EQ(r.m_nLevel, 9);
    EXPECT_EQ(r.m_anStats[8], 9);
    EXPECT_EQ(r.m_dScale, 1.25);         // not in the file: kept
    EXPECT_EQ(r.m_astrLines[0], "one");  // likewise
    EXPECT_EQ(r.m_strTitle, "ab");
}

TEST(RecordDamage, EveryTruncationFailsAndLeavesTheTargetUnchanged) {
    FixtureRecord source = SampleRecord();
    std::vector<uint8_t> bytes = source.SaveToBytes();
    FixtureRecord target;
    target.m_nLevel = 99;
    target.m_strTitle = "untouched";
    const std::vector<uint8_t> before = target.SaveToBytes();
    for (size_t len = 0; len < bytes.size(); ++len) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
        std::string error;
        EXPECT_FALSE(target.LoadFromBytes(cut, false, &error)) << "length " << len;
        EXPECT_FALSE(error.empty());
        // Compared after each length, so a failure names the first cut that changed the target.
        ASSERT_EQ(target.SaveToBytes(), before) << "length " << len;
    }
    EXPECT_TRUE(target.LoadFromBytes(bytes, false));
}

TEST(RecordDamage, HugeCountsFailAtOnce) {
    // A list count of 0x7FFFFFFF in a small file must not allocate or loop.
    FixtureRecord source;
    std::vector<uint8_t> bytes = source.SaveToBytes();
    // The item list's count sits after the base stream and the leader.
    size_t leaderEnd = bytes.size() - 8;  // item count, flag count
    bytes[leaderEnd] = 0xFF;
    bytes[leaderEnd + 1] = 0xFF;
    bytes[leaderEnd + 2] = 0xFF;
    bytes[leaderEnd + 3] = 0x7F;
    FixtureRecord target;
    std::string error;
    EXPECT_FALSE(target.LoadFromBytes(bytes, false, &error));
    EXPECT_NE(error.find("m_vecItems"), std::string::npos) << error;
    EXPECT_NE(error.find("count larger than the file"), std::string::npos) << error;

    // Errors name the member or count being read. In the first case the single word goes to
    // m_nLevel, which leaves nothing for m_anStats.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* what;
    } cases[] = {
        {Le32({450, 2, 0x7FFFFFFF}), "m_anStats: file ends early"},
        {Le32({450, -1}), "string count: file ends early"},  // a negative block count reads no block
        {Le32({450, 0, 1, -5}), "negative string length"},
        {Le32({450, 0, 1, 0x7FFFFFFF}), "string longer than the file"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(target.LoadFromBytes(c.bytes, false, &err));
        EXPECT_NE(err.find(c.what), std::string::npos) << err;
    }
}

// A file with more blocks or strings than the record registers is refused, logged and answered
// with a close request. The log line holds the index that was asked for and the registered number:
// block 2 of 2, and in the second half string 1 of 1.
TEST(RecordDamage, SurplusBlocksWriteTheIndexLineAndClose) {
    TempGameFolder game;
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    FixtureItem item;  // registers 2 blocks and 1 string
    std::vector<uint8_t> bytes = Le32({450, 3, 1, 0, 0, 0, 1});
    uint64_t before = platform::CloseRequestsPosted();
    std::string error;
    EXPECT_FALSE(item.LoadFromBytes(bytes, false, &error));
    EXPECT_EQ(platform::CloseRequestsPosted(), before + 1);
    EXPECT_EQ(game.Read("Report_Game.txt"), sjis::SJ("err Vector外参照 [2] ( 2 , 16 )\n"));
    EXPECT_EQ(item.m_nId, 0);  // nothing decoded into the record

    // Starts the report again, as the check below expects the second line alone.
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    // No blocks and two strings, each an empty one given by its length 1. The second has no
    // registered string to go to.
    std::vector<uint8_t> strings = Le32({450, 0, 2, 1, 1});
    EXPECT_FALSE(item.LoadFromBytes(strings, false));
    EXPECT_EQ(game.Read("Report_Game.txt"), sjis::SJ("err Vector外参照 [1] ( 1 , 16 )\n"));
}

// Clear sets members to zero or empty, not to their defaults: m_strGated becomes "" rather than
// "default".
TEST(RecordOps, ClearAndStripCR) {
    FixtureRecord r = SampleRecord();
    r.m_strTitle = "a\r\nb";
    r.m_astrLines[1] = "no cr";
    r.StripCR();
    EXPECT_EQ(r.m_strTitle, "a\nb");
    EXPECT_EQ(r.m_astrLines[1], "no cr");
    r.Clear();
    EXPECT_EQ(r.m_nLevel, 0);
    EXPECT_EQ(r.m_anStats[3], 0);
    EXPECT_EQ(r.m_dScale, 0.0);
    EXPECT_EQ(r.m_strGated, "");
    EXPECT_EQ(r.m_vecFlags.size(), 3u);  // lists held by the class are not members
}

TEST(RecordFiles, SaveIsAtomicAndLoadStripsCR) {
    TempGameFolder game;
    game.Write("user_data/Window.dat", "old");
    FixtureRecord r = SampleRecord();
    r.m_strTitle = "x\r\ny";
    // The fault stays set until it is put back to None, so that has to happen before the save that
    // should succeed.
    platform::InjectWriteFaultForTest(platform::WriteFault::Write);
    EXPECT_FALSE(r.SaveFile("user_data\\Window.dat"));
    platform::InjectWriteFaultForTest(platform::WriteFault::None);
    EXPECT_EQ(game.Read("user_data/Window.dat"), "old");
    // A failed save removes its temporary file as well as keeping the old one.
    EXPECT_FALSE(std::filesystem::exists(game.Path() / "user_data/Window.dat.tmp"));

    ASSERT_TRUE(r.SaveFile("user_data\\Window.dat"));
    FixtureRecord back;
    // The second argument asks for carriage returns to be stripped after loading. The file itself
    // still holds them, as the raw load below shows.
    ASSERT_TRUE(back.LoadFile("USER_DATA\\window.dat", true));
    EXPECT_EQ(back.m_strTitle, "x\ny");
    FixtureRecord raw;
    ASSERT_TRUE(raw.LoadFile("user_data\\Window.dat", false));
    EXPECT_EQ(raw.m_strTitle, "x\r\ny");
    EXPECT_FALSE(raw.LoadFile("user_data\\missing.dat", true));
}

TEST(RecordFiles, NumberedFilesTryFromTheHighestNumber) {
    TempGameFolder game;
    FixtureRecord a = SampleRecord();
    a.m_nLevel = 5;
    game.Write("data/stg/x.stg_005", a.SaveToBytes());
    a.m_nLevel = 120;
    game.Write("data/stg/x.stg_120", a.SaveToBytes());
    game.Write("data/stg/x.stg_500", std::string_view("damaged"));
    game.Write("data/stg/only.stg", a.SaveToBytes());

    FixtureRecord r;
    // The extension of the path is replaced by "stg" and a number, so x.dat leads to x.stg_500,
    // then to x.stg_120.
    ASSERT_TRUE(r.LoadNumberedFile("data\\stg\\x.dat", "stg", true));
    EXPECT_EQ(r.m_nLevel, 120);  // _500 exists but does not load: the next one down
    // A file without a number does not count, even though only.stg would load.
    EXPECT_FALSE(r.LoadNumberedFile("data\\stg\\only.dat", "stg", true));
}

}  // namespace
