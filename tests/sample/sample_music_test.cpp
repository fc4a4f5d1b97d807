// The music: each of the four music numbers under the names of the music
// manager's built-in tables, as a Standard MIDI File of format 1 and as an
// Ogg Vorbis stream (the player's readers decode them in sample_readers_test).

#include <gtest/gtest.h>

#include <map>

#include "tests/sample/sample_files.h"
#include "tools/gamedata/sample/midi_writer.h"

namespace {

using sample_test::Be32;
using sample_test::Le32;

// Checks the bytes of the sample's MIDI and Ogg files with small parsers of its own, so that a
// mistake shared by writer and player would still show. The MIDI test cuts a file into chunks and
// hands each to WalkTrack, which reads delta times and lengths through ReadVarLen and leaves its
// findings in a Track; the tracks are then compared with one another. The Ogg test steps from page
// to page by the sizes in each segment table and recomputes every checksum with OggCrc. A separate
// test calls the MIDI writer's number encoder directly.
const char* const kTunes[4] = {"bgm/Title", "bgm/WorldMap", "bgm/Stage", "bgm/Battle"};

// What one walk leaves for the checks. The end tick and the flag beside it are set only when an
// end-of-track event is met, so a failed walk leaves them at zero and false.
struct Track {
    uint32_t endTick = 0;
    bool endedAtChunkEnd = false;
    std::map<int, int> openNotes;  // (channel << 8 | key) -> count of note-ons without off
    std::set<int> channels;
    int notes = 0;
};

// Takes seven bits from each byte, high group first, until a byte has its top bit clear: 0x81 0x00
// gives 1 << 7 | 0 = 128. It moves at past what it read. It only ever clears ok, so the caller
// sets it true first and tests it afterwards, since 0 is also a valid value.
uint32_t ReadVarLen(const std::vector<uint8_t>& b, size_t& at, size_t end, bool& ok) {
    uint32_t v = 0;
    // Four bytes are the format's limit and give 28 bits, so v cannot overflow.
    for (int n = 0; n < 4; ++n) {
        if (at >= end) break;
        uint8_t byte = b[at++];
        v = v << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return v;
    }
    // Reached when the chunk ends inside a number or a fourth byte still asks for another.
    ok = false;
    return 0;
}

// Reads one track chunk's events with running status, as a MIDI file reader
// does; false when an event runs past the chunk.
bool WalkTrack(const std::vector<uint8_t>& b, size_t from, size_t end, Track& t) {
    bool ok = true;
    uint8_t status = 0;
    uint32_t tick = 0;
    for (size_t at = from; at < end && ok;) {
        tick += ReadVarLen(b, at, end, ok);
        if (!ok || at >= end) return false;
        // With the top bit clear the byte is already data: the previous status stays in force and
        // at does not move.
        if (b[at] & 0x80) status = b[at++];
        if (status == 0xFF) {
            if (at >= end) return false;
            uint8_t type = b[at++];
            uint32_t len = ReadVarLen(b, at, end, ok);
            if (!ok || at + len > end) return false;
            at += len;
            if (type == 0x2F) {
                t.endTick = tick;
                // Compared after the event's payload is skipped, so it is true only if nothing
                // follows the end-of-track event.
                t.endedAtChunkEnd = at == end;
                return true;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t len = ReadVarLen(b, at, end, ok);
            // A length that overshoots the chunk ends the loop and so comes to the false return
            // below.
            at += len;
        } else if (status >= 0x80) {
            int kind = status & 0xF0, channel = status & 0x0F;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. The note branches below can therefore read b[at + 1] once this length is
            // checked.
            size_t len = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (at + len > end) return false;
            t.channels.insert(channel);
            if (kind == 0x90 && b[at + 1] > 0) {
                ++t.openNotes[channel << 8 | b[at]];
                ++t.notes;
            } else if (kind == 0x80 || (kind == 0x90 && b[at + 1] == 0)) {
                // A note-on with velocity 0 is a release too. The count may drop below zero, which
                // keeps a release without a note visible.
                --t.openNotes[channel << 8 | b[at]];
            }
            at += len;
        } else {
            return false;  // data byte with no status
        }
    }
    return false;  // no end-of-track
}

TEST(SampleMusic, MidiFilesAreFormatOneWithClosedTracks) {
    for (const char* name : kTunes) {
        std::string path = std::string(name) + ".mid";
        SCOPED_TRACE(path);
        auto b = sample_test::ReadSampleFile(path);
        // The 14-byte header and the 8-byte head of a first chunk, so the fixed offsets read below
        // exist.
        ASSERT_GE(b.size(), 22u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
        EXPECT_EQ(Be32(b, 4), 6u);
        EXPECT_EQ(b[8] << 8 | b[9], 1) << "format";
        const int declared = b[10] << 8 | b[11];
        EXPECT_EQ(declared, 5) << "conductor, melody, chords, bass, drums";
        EXPECT_EQ(b[12] << 8 | b[13], 480) << "ticks per quarter";
        std::vector<Track> tracks;
        for (size_t at = 14; at < b.size();) {
            ASSERT_LE(at + 8, b.size());
            EXPECT_EQ(std::string(b.begin() + static_cast<long>(at),
                                  b.begin() + static_cast<long>(at) + 4),
                      "MTrk");
            // The stored length leaves out the chunk's own 8-byte head. The end is asserted before
            // WalkTrack indexes up to it.
            size_t end = at + 8 + Be32(b, at + 4);
            ASSERT_LE(end, b.size());
            Track t;
            EXPECT_TRUE(WalkTrack(b, at + 8, end, t)) << "track " << tracks.size();
            EXPECT_TRUE(t.endedAtChunkEnd)
                << "track " << tracks.size() << " has bytes after its end";
            // A positive count is a note never released, a negative one a release too many.
            for (auto [note, open] : t.openNotes)
                EXPECT_EQ(open, 0) << "note " << note << " left sounding";
            tracks.push_back(t);
            at = end;
        }
        ASSERT_EQ(static_cast<int>(tracks.size()), declared);
        // A loop of whole bars: every track ends on the same tick.
        for (const Track& t : tracks) EXPECT_EQ(t.endTick, tracks[0].endTick);
        // A bar of four quarters at 480 ticks is 1920 ticks.
        EXPECT_EQ(tracks[0].endTick % 1920, 0u);
        EXPECT_GE(tracks[0].endTick, 4u * 1920);
        for (size_t i = 1; i < tracks.size(); ++i) EXPECT_GT(tracks[i].notes, 8) << "track " << i;
        // Channels count from 0 in the status byte, so 9 is the channel musicians call 10.
        EXPECT_EQ(tracks.back().channels, std::set<int>{9}) << "drums on channel 10";
    }
}

// The values lie on both sides of the points where another byte is needed: 0x7F fits in one, 0x80
// takes two, 0x3FFF is the last for two and 0x4000 the first for three.
TEST(SampleMusic, VariableLengthQuantities) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{0, {0x00}},
                          {0x7F, {0x7F}},
                          {0x80, {0x81, 0x00}},
                          {0x2000, {0xC0, 0x00}},
                          {0x3FFF, {0xFF, 0x7F}},
                          {0x4000, {0x81, 0x80, 0x00}},
                          {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        sample::AppendVarLen(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

// The CRC of Ogg pages: polynomial 0x04C11DB7, no reflection, initial 0,
// computed with the checksum field zeroed.
uint32_t OggCrc(const std::vector<uint8_t>& page) {
    uint32_t crc = 0;
    for (uint8_t byte : page) {
        // The byte enters at the top because this CRC works from the highest bit down.
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

TEST(SampleMusic, OggFilesArePagedMonoVorbisStreams) {
    for (int n = 0; n < 4; ++n) {
        std::string path = std::string(kTunes[n]) + ".ogg";
        SCOPED_TRACE(path);
        auto b = sample_test::ReadSampleFile(path);
        ASSERT_GE(b.size(), 28u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "OggS");
        uint32_t serial = Le32(b, 14);
        uint32_t expectSequence = 0;
        size_t at = 0;
        int lastFlags = 0;
        while (at < b.size()) {
            ASSERT_LE(at + 27, b.size());
            ASSERT_EQ(std::string(b.begin() + static_cast<long>(at),
                                  b.begin() + static_cast<long>(at) + 4),
                      "OggS");
            EXPECT_EQ(b[at + 4], 0) << "version";
            int flags = b[at + 5];
            if (at == 0) {
                EXPECT_EQ(flags & 2, 2) << "first page begins the stream";
            }
            EXPECT_EQ(Le32(b, at + 14), serial);
            // Pages count from 0 without a gap, and the shared serial shows that they belong to
            // one stream.
            EXPECT_EQ(Le32(b, at + 18), expectSequence++);
            size_t segments = b[at + 26], body = 0;
            ASSERT_LE(at + 27 + segments, b.size());
            // The body length is the sum of the table's entries: two segments of 255 and 10 make a
            // page of 27 + 2 + 265 = 294 bytes.
            for (size_t s = 0; s < segments; ++s) body += b[at + 27 + s];
            size_t size = 27 + segments + body;
            ASSERT_LE(at + size, b.size());
            std::vector<uint8_t> page(b.begin() + static_cast<long>(at),
                                      b.begin() + static_cast<long>(at + size));
            // Read before the field is zeroed in the copy; b itself stays as it was.
            uint32_t stored = Le32(page, 22);
            for (int k = 22; k < 26; ++k) page[static_cast<size_t>(k)] = 0;
            EXPECT_EQ(OggCrc(page), stored) << "page " << expectSequence - 1;
            if (at == 0) {
                // The identification header: mono at the sound rate.
                ASSERT_GE(body, 30u);
                // The packet begins after the fixed header and the segment table.
                size_t h = 27 + segments;
                EXPECT_EQ(std::string(page.begin() + static_cast<long>(h),
                                      page.begin() + static_cast<long>(h) + 7),
                          "\x01vorbis");
                EXPECT_EQ(page[h + 11], 1) << "channels";
                EXPECT_EQ(Le32(page, h + 12), 22050u);
            }
            lastFlags = flags;
            at += size;
        }
        EXPECT_EQ(lastFlags & 4, 4) << "last page ends the stream";
    }
}

}  // namespace
