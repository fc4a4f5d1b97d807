/*
 * Checks how a standard MIDI file held in memory becomes one image with a single merged track, or
 * is refused with a line in the report log. The conversion tests build a file from Track and File,
 * in some cases change bytes by index, pass it through Convert and compare what follows the
 * image's header with a literal event list. Refusals are read back from the report. The last tests
 * load by path through the game folder and try the variable-length number coding on its own.
 */
#include "engine/sound/midi_file.h"

#include <gtest/gtest.h>

#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/smf_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using smftest::File;
using smftest::Track;

// The events of an image after its 22-byte header.
std::vector<uint8_t> Events(const std::vector<uint8_t>& image) {
    // The 22 bytes are the 14-byte MThd chunk plus the MTrk name and its four-byte length, so the
    // result starts at the first delta time. The image has to be at least that long, or the start
    // would lie past its end.
    return std::vector<uint8_t>(image.begin() + kSmfImageHeader, image.end());
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(static_cast<uint8_t>(b));
    return out;
}

class MidiFileTest : public ::testing::Test {
protected:
    TempGameFolder game;
    // Refusals are written to this log, so it has to exist before Convert is called.
    void SetUp() override { ASSERT_TRUE(CreateReportLog("Report_Game.txt")); }
    // The log is stored as Shift-JIS; converting it lets the UTF-8 literals below be searched for
    // in it.
    std::string Report() { return sjis::ToUtf8(game.Read("Report_Game.txt")); }
    std::optional<std::vector<uint8_t>> Convert(const std::vector<uint8_t>& file) {
        return MidiFile::Init(file, "bgm\\t.mid");
    }
};

TEST_F(MidiFileTest, FormatOneTracksMergeInTimeThenTrackOrder) {
    auto file = File(1, 480,
                     {Track().Tempo(0, 400000).Event(10, {0x90, 1, 1}).End(5),
                      Track().Event(10, {0x91, 2, 2}).Event(0, {3, 3}).End(20),  // running status
                      Track().Event(0, {0xC2, 7}).Event(10, {0x92, 4, 4}).End(0)});
    auto image = Convert(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::vector<uint8_t>(image->begin(), image->begin() + 14),
              Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}));
    // Each delta counts from the previous event in the merged order, whichever track that came
    // from. The tracks end at 15, 30 and 10, so the single end event sits at 30, which is 20 after
    // the last event at 10.
    EXPECT_EQ(Events(*image), Bytes({
                                  0, 0xFF, 0x51, 3, 0x06, 0x1A, 0x80,  // track 0 at 0
                                  0, 0xC2, 7,                          // track 2 at 0
                                  10, 0x90, 1, 1,                      // at 10: tracks 0, 1, 1, 2
                                  0, 0x91, 2, 2,
                                  0, 0x91, 3, 3,                       // running status written out
                                  0, 0x92, 4, 4,
                                  20, 0xFF, 0x2F, 0x00,                // one end, at the latest end (30)
                              }));
    uint32_t length = (*image)[18] << 24 | (*image)[19] << 16 | (*image)[20] << 8 | (*image)[21];
    EXPECT_EQ(length, image->size() - kSmfImageHeader);
}

TEST_F(MidiFileTest, HeaderRefusals) {
    auto good = File(0, 96, {Track().Event(0, {0x90, 1, 1}).End()});
    // Bytes 4 to 7 are the header chunk's length, high byte first, so changing byte 7 from 6 to 8
    // is enough to have the file refused.
    auto withLength = [&](uint8_t n) {
        auto f = good;
        f[7] = n;
        return f;
    };
    auto withFormat = [&](uint8_t n) {
        auto f = good;
        f[9] = n;
        return f;
    };
    auto noTracks = good;
    // Bytes 10 and 11 are the track count, and byte 14 is the first letter of the first track
    // chunk's name.
    noTracks[11] = 0;
    auto otherChunk = good;
    otherChunk[14] = 'X';
    struct Case {
        std::vector<uint8_t> file;
        const char* message;
    } cases[] = {
        {{'M', 'T', 'h', 'x', 0, 0, 0, 6}, "標準MIDIでない(4)"},
        {{}, "標準MIDIでない(4)"},
        {withLength(8), "標準MIDIでない(6)"},
        {withFormat(2), "対応フォーマットが2でない"},
        {withFormat(3), "対応フォーマットが0または1でない"},
        {otherChunk, "標準MIDIでない(4)"},
        {noTracks, "標準MIDIでない(4)"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 16), "標準MIDIでない(4)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Convert(c.file)) << c.message;
        std::string report = Report();
        EXPECT_NE(report.find(std::string("Midi bgm\\t.mid Init ") + c.message), std::string::npos) << c.message;
    }
}

TEST_F(MidiFileTest, MetaAndSysExBytesAreKept) {
    // 480 needs two bytes: 3 * 128 + 96 gives 0x83 0x60. The SysEx length of 5 counts the closing
    // 0xF7.
    auto file = File(0, 96, {Track().Meta(480, 0x03, {'n', 'a', 'm', 'e'}).Event(0, {0x90, 60, 100})
                                 .SysEx(0, {0x41, 0x10, 0x42, 0x12, 0xF7}).End(1)});
    auto image = Convert(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Events(*image), Bytes({0x83, 0x60, 0xFF, 0x03, 4, 'n', 'a', 'm', 'e', 0, 0x90, 60, 100, 0, 0xF0, 5, 0x41,
                                     0x10, 0x42, 0x12, 0xF7, 1, 0xFF, 0x2F, 0}));
}

TEST_F(MidiFileTest, DamagedTracksPlayWhatWasRead) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> events;
    };
    // A track with no end event, ending at its chunk's end.
    auto noEnd = File(0, 96, {Track().Event(0, {0x90, 1, 1}).Event(7, {0x80, 1, 0})});
    // A chunk length that stops before the end event: the track ends there.
    auto shortChunk = File(0, 96, {Track().Event(0, {0x90, 1, 1}).Event(7, {0x80, 1, 0}).End()});
    // Byte 21 is the low byte of the track length; 4 covers just the first event, a delta and
    // three message bytes.
    shortChunk[21] = 4;
    // A delta of five bytes ends the track.
    auto longVar = File(0, 96, {Track().Event(0, {0x90, 1, 1})});
    longVar.insert(longVar.end(), {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 2, 2});
    // The appended bytes have to be counted in the chunk length, or the track would end before the
    // long delta is reached.
    longVar[21] = static_cast<uint8_t>(longVar.size() - 22);
    // A data byte with no running status yet ends the track.
    auto noStatus = File(0, 96, {Track().Event(3, {0x40, 0x40})});
    auto noStatusThen = File(1, 96, {Track().Event(3, {0x40, 0x40}), Track().Event(2, {0x90, 5, 5}).End()});
    // An unknown chunk between tracks is skipped by its length.
    auto unknown = smftest::Header(1, 2, 96);
    smftest::AppendChunk(unknown, "MTrk", Track().Event(1, {0x90, 1, 1}).End().bytes);
    smftest::AppendChunk(unknown, "XFIH", Bytes({1, 2, 3}));
    smftest::AppendChunk(unknown, "MTrk", Track().Event(2, {0x91, 2, 2}).End().bytes);
    // An event cut by the end of the file is not played.
    auto cut = File(0, 96, {Track().Event(0, {0x90, 1, 1}).Event(5, {0x80, 1, 0})});
    // Drops the last data byte while the chunk length still counts it. The delta of 5 goes with
    // the lost event, so the end event comes at 0 and not at 5.
    cut.pop_back();

    Case cases[] = {
        {"no end", noEnd, Bytes({0, 0x90, 1, 1, 7, 0x80, 1, 0, 0, 0xFF, 0x2F, 0})},
        {"short chunk", shortChunk, Bytes({0, 0x90, 1, 1, 0, 0xFF, 0x2F, 0})},
        {"long var", longVar, Bytes({0, 0x90, 1, 1, 0, 0xFF, 0x2F, 0})},
        {"no status then a track", noStatusThen, Bytes({2, 0x90, 5, 5, 0, 0xFF, 0x2F, 0})},
        {"unknown chunk", unknown, Bytes({1, 0x90, 1, 1, 1, 0x91, 2, 2, 0, 0xFF, 0x2F, 0})},
        {"cut", cut, Bytes({0, 0x90, 1, 1, 0, 0xFF, 0x2F, 0})},
    };
    for (const Case& c : cases) {
        auto image = Convert(c.file);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(Events(*image), c.events) << c.name;
    }
    EXPECT_FALSE(Convert(noStatus));  // nothing usable
}

TEST_F(MidiFileTest, TimesBeyondThirtyTwoBitsAreRefused) {
    Track fits, tooLong;
    for (int i = 0; i < 16; ++i) fits.Event(0x0FFFFFFF, {0x90, 1, 1});
    // Copied before End is called on fits, so the seventeenth event follows the sixteenth
    // directly. Sixteen deltas add up to 0xFFFFFFF0; one more passes 32 bits.
    tooLong = fits;
    tooLong.Event(0x0FFFFFFF, {0x90, 1, 1});
    EXPECT_TRUE(Convert(File(0, 96, {fits.End()})));  // 16 * 0x0FFFFFFF still fits
    EXPECT_FALSE(Convert(File(0, 96, {tooLong.End()})));
    EXPECT_NE(Report().find("Midi bgm\\t.mid Init 演奏時間が長すぎます"), std::string::npos);
}

TEST_F(MidiFileTest, EveryTruncationIsReadSafely) {
    auto file = File(1, 96, {Track().Tempo(0, 500000).Event(10, {0x90, 1, 1}).SysEx(3, {1, 2, 3, 0xF7}).End(4),
                             Track().Event(1, {0xC0, 3}).Event(2, {0xE0, 0, 64}).End()});
    // Runs from the empty file to the whole one. A refusal is accepted at any length, but an image
    // that does come back must hold at least a one-byte delta and the three-byte end event.
    for (size_t n = 0; n <= file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(n));
        auto image = Convert(cut);
        if (image) {
            ASSERT_GE(image->size(), kSmfImageHeader + 4);
            EXPECT_EQ(std::vector<uint8_t>(image->end() - 3, image->end()), Bytes({0xFF, 0x2F, 0})) << n;
        }
    }
}

TEST_F(MidiFileTest, CreateReadsThroughTheGameFolder) {
    game.Write("bgm/Stage.mid", File(0, 96, {Track().Event(0, {0x90, 1, 1}).End()}));
    platform::GameFolder().ForgetAll();
    // Separator and letter case differ from the name written above, so the lookup has to bridge
    // both.
    MidiFile file("bgm\\stage.MID");
    ASSERT_TRUE(file.HasImage());
    EXPECT_EQ(file.Division(), 96);
    EXPECT_EQ(file.ImageEnd(), file.Image().size());
    MidiFile missing("bgm\\none.mid");
    EXPECT_FALSE(missing.HasImage());
    EXPECT_NE(Report().find("Midi bgm\\none.mid Create ファイルが開けません"), std::string::npos);
}

// Each byte carries seven bits and all but the last have the top bit set, so four bytes hold 28
// bits and 0x10000000 does not fit. Both functions return the byte count, and 0 for a number that
// is too large, too long or cut short.
TEST(VarLen, EncodesAndDecodesUpToFourBytes) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {{0, {0}},
                 {0x7F, {0x7F}},
                 {0x80, {0x81, 0x00}},
                 {480, {0x83, 0x60}},
                 {0x3FFF, {0xFF, 0x7F}},
                 {0x200000, {0x81, 0x80, 0x80, 0x00}},
                 {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const Case& c : cases) {
        uint8_t out[4];
        int n = MidiFile::EncodeVarLen(c.value, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes) << c.value;
        uint32_t back = 0;
        EXPECT_EQ(MidiFile::DecodeVarLen(c.bytes, back), n);
        EXPECT_EQ(back, c.value);
    }
    uint8_t out[4];
    EXPECT_EQ(MidiFile::EncodeVarLen(0x10000000, out), 0);
    uint32_t v;
    const uint8_t five[] = {0x81, 0x81, 0x81, 0x81, 0x01};
    EXPECT_EQ(MidiFile::DecodeVarLen(five, v), 0);
    const uint8_t cutShort[] = {0x81, 0x81};
    EXPECT_EQ(MidiFile::DecodeVarLen(cutShort, v), 0);
}

}  // namespace
