/*
 * Checks how the event data of a loaded MIDI image is turned into the buffers a MIDI stream plays.
 * Each test builds a file, loads it into an image, fills one or more buffers and decodes them back
 * into events to compare. Successive fills are chained by passing on the read position and the
 * pending delta of the one before; if either were lost, events would repeat or shift in time.
 */
#include "engine/sound/stream_buffer.h"

#include <gtest/gtest.h>

#include "engine/sound/midi_file.h"
#include "engine/sound/midi_stream.h"
#include "tests/support/smf_builder.h"

namespace {

using smftest::File;
using smftest::Track;

struct StreamEvent {
    uint32_t delta;
    uint32_t word;
    std::vector<uint8_t> data;  // a long event's bytes with their padding
    bool operator==(const StreamEvent&) const = default;
};

// Reads the buffer back by its own rules, not with the code under test: each event has a 12-byte
// header of little-endian words (delta, a word that must be zero, event word), and a long event is
// followed by its bytes.
std::vector<StreamEvent> Decode(const std::vector<uint8_t>& buffer, uint32_t used) {
    auto get = [&](size_t at) {
        return static_cast<uint32_t>(buffer[at]) | buffer[at + 1] << 8 | buffer[at + 2] << 16 |
               static_cast<uint32_t>(buffer[at + 3]) << 24;
    };
    std::vector<StreamEvent> out;
    for (size_t p = 0; p + 12 <= used;) {
        StreamEvent e{get(p), get(p + 8), {}};
        EXPECT_EQ(get(p + 4), 0u);
        p += 12;
        if (e.word & sound::MEVT_F_LONG) {
            // The low 24 bits hold the true length, and the data is padded to a multiple of four:
            // 6 bytes take up 8.
            size_t padded = ((e.word & 0xFFFFFF) + 3) & ~3u;
            // The padding is copied as well, so a comparison also checks that it was written as
            // zeros.
            e.data.assign(buffer.begin() + static_cast<ptrdiff_t>(p), buffer.begin() + static_cast<ptrdiff_t>(p + padded));
            p += padded;
        }
        out.push_back(e);
    }
    return out;
}

std::vector<uint8_t> Image(const std::vector<uint8_t>& file) {
    auto image = MidiFile::Init(file, "t.mid");
    EXPECT_TRUE(image);
    // EXPECT_TRUE does not end the test, so a failed load gives an empty image instead of reading
    // through an empty result.
    return image ? *image : std::vector<uint8_t>{};
}

constexpr uint32_t CB = sound::MEVT_F_CALLBACK;
constexpr uint32_t LONG = sound::MEVT_F_LONG;

TEST(StreamBuffer, ConvertsEveryKindOfEvent) {
    auto image = Image(File(0, 96, {Track()
                                        .Event(0, {0x90, 60, 100})
                                        .Event(1, {0xC5, 7})
                                        .Meta(480, 0x03, {'t', 'i', 't', 'l', 'e'})  // no stream event
                                        .Event(0, {0xE0, 0x00, 0x40})
                                        .Tempo(2, 0x07A120)
                                        .SysEx(3, {0x41, 0x10, 0x42, 0x12, 0xF7})  // 5 bytes
                                        .End(4)}));
    // Filled with 0xEE so that a byte FillStreamBuffer leaves untouched shows up in the padding or
    // after the last event.
    std::vector<uint8_t> buffer(24000, 0xEE);
    StreamFill fill = FillStreamBuffer(image, kSmfImageHeader, static_cast<uint32_t>(image.size()), 0, buffer);
    EXPECT_TRUE(fill.wroteEnd);
    EXPECT_EQ(fill.readPos, image.size());
    EXPECT_EQ(fill.pendingDelta, 0u);
    auto events = Decode(buffer, fill.bytesUsed);
    std::vector<StreamEvent> expected = {
        {0, 0x00649000 | 0x90 | 60 << 8, {}},
        {1, 0xC5 | 7 << 8, {}},
        {480, 0xE0 | 0x40 << 16, {}},  // the title's delta carried on
        {2, sound::MEVT_TEMPO << 24 | 0x07A120, {}},
        {3, LONG | 6, {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7, 0, 0}},
        {4, kSmfEndEvent, {}},
    };
    // A short message is packed with its status in the lowest byte, then the two data bytes: 0x90,
    // 60 and 100 give 0x643C90.
    expected[0].word = 0x90 | 60 << 8 | 100 << 16;
    EXPECT_EQ(events, expected);
    // Six headers, plus the system exclusive message of 6 bytes padded to 8: 80 bytes in all.
    EXPECT_EQ(fill.bytesUsed, 6 * 12 + 8u);
    EXPECT_EQ(buffer[fill.bytesUsed], 0);  // the rest of the buffer is cleared
}

TEST(StreamBuffer, FullBufferStopsAndItsLastEventCallsBack) {
    Track t;
    for (int i = 0; i < 5; ++i) t.Event(10, {0x90, i, 1});
    auto image = Image(File(0, 96, {t.Meta(7, 0x01, {'x'}).Event(1, {0x80, 1, 0}).End()}));
    const uint32_t end = static_cast<uint32_t>(image.size());
    // After three events 8 bytes remain, less than a header, so the fill must stop there and not
    // write part of an event.
    std::vector<uint8_t> buffer(3 * 12 + 8);  // room for three events
    StreamFill first = FillStreamBuffer(image, kSmfImageHeader, end, 0, buffer);
    auto events = Decode(buffer, first.bytesUsed);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].word & CB, 0u);
    // The callback flag on the last event tells the player that this buffer is used up and can be
    // refilled; on an earlier event the notice would come too soon.
    EXPECT_EQ(events[2].word, CB | 0x90 | 2 << 8 | 1 << 16);
    EXPECT_FALSE(first.wroteEnd);

    StreamFill second = FillStreamBuffer(image, first.readPos, end, first.pendingDelta, buffer);
    events = Decode(buffer, second.bytesUsed);
    // The last two notes and the note off fill this buffer; the text event between them takes no
    // room.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].delta, 10u);
    EXPECT_EQ(events[2].delta, 8u);  // the text's 7 plus its own 1, across the meta
    EXPECT_EQ(events[2].word & CB, CB);

    StreamFill third = FillStreamBuffer(image, second.readPos, end, second.pendingDelta, buffer);
    events = Decode(buffer, third.bytesUsed);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].word, kSmfEndEvent);
    // Set only by the fill that writes the end event, not by one that merely ran out of space, so
    // the caller can tell whether more is to come.
    EXPECT_TRUE(third.wroteEnd);
    EXPECT_EQ(third.readPos, end);
}

TEST(StreamBuffer, MetaDeltaIsCarriedIntoTheNextBuffer) {
    auto image = Image(File(0, 96, {Track().Event(0, {0x90, 1, 1}).Meta(100, 0x06, {'m'}).Event(5, {0x80, 1, 0}).End()}));
    const uint32_t end = static_cast<uint32_t>(image.size());
    std::vector<uint8_t> buffer(12);
    StreamFill first = FillStreamBuffer(image, kSmfImageHeader, end, 0, buffer);
    EXPECT_EQ(Decode(buffer, first.bytesUsed).size(), 1u);
    // The marker needs no space, so the fill reads past it even though the buffer is full. Its 100
    // ticks would vanish if they were not handed to the next call.
    EXPECT_EQ(first.pendingDelta, 100u);
    StreamFill second = FillStreamBuffer(image, first.readPos, end, first.pendingDelta, buffer);
    auto events = Decode(buffer, second.bytesUsed);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].delta, 105u);
}

TEST(StreamBuffer, EventLargerThanAnyBufferIsDroppedWithItsDeltaCarried) {
    // With the leading 0xF0 the message has 24001 bytes, before its header is counted, so it does
    // not fit even an empty buffer. Stopping at it as for a full buffer would repeat forever.
    std::vector<uint8_t> huge(24000, 0x11);
    huge.back() = 0xF7;
    auto image = Image(File(0, 96, {Track().Event(3, {0x90, 1, 1}).SysEx(40, huge).Event(2, {0x80, 1, 0}).End()}));
    std::vector<uint8_t> buffer(24000);
    StreamFill fill = FillStreamBuffer(image, kSmfImageHeader, static_cast<uint32_t>(image.size()), 0, buffer);
    EXPECT_EQ(fill.dropped, 1u);
    auto events = Decode(buffer, fill.bytesUsed);
    ASSERT_EQ(events.size(), 3u);
    // The dropped event's 40 ticks plus the note off's own 2, so later events keep their time.
    EXPECT_EQ(events[1].delta, 42u);
    EXPECT_EQ(events[1].word, 0x80 | 1 << 8);
    EXPECT_TRUE(fill.wroteEnd);
}

TEST(StreamBuffer, NeverReadsPastTheEnd) {
    auto image = Image(File(0, 96, {Track().Event(0, {0x90, 1, 1}).SysEx(1, {1, 2, 3}).Event(1, {0x80, 1, 0}).End()}));
    std::vector<uint8_t> buffer(240);
    // Cuts the image after every byte, from no event data at all to the full length, so the end
    // falls inside deltas, messages and lengths alike.
    for (uint32_t end = kSmfImageHeader; end <= image.size(); ++end) {
        // A copy of exactly this length, so a read past the end leaves the vector and does not
        // quietly find the rest of the image.
        std::vector<uint8_t> cut(image.begin(), image.begin() + end);
        StreamFill fill = FillStreamBuffer(cut, kSmfImageHeader, end, 0, buffer);
        EXPECT_LE(fill.readPos, end);
        EXPECT_LE(fill.bytesUsed, buffer.size());
    }
}

}  // namespace
