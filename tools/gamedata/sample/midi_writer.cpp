/*
 * Turns a Tune into the bytes of a MIDI file. Each track is first collected as events with
 * absolute ticks, in whatever order is convenient; TrackChunk then sorts them, converts the ticks
 * to deltas and puts the length in front. EncodeMidi writes the file header and appends the
 * conductor track, followed by one track per instrument, all given the same end tick.
 */
#include "tools/gamedata/sample/midi_writer.h"

#include <algorithm>
#include <string>

namespace sample {
namespace {

struct Event {
    // Counted from the start of the tune; the file's deltas are worked out only after sorting.
    int tick;
    int order;  // at equal ticks: set-up first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

// MIDI files store numbers with the high byte first, so the little-endian helpers of le_bytes.h do
// not fit here.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> e = {0xFF, type};
    AppendVarLen(e, static_cast<uint32_t>(data.size()));
    e.insert(e.end(), data.begin(), data.end());
    return e;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Sorts the events, writes them with their deltas and closes the track at
// endTick.
std::vector<uint8_t> TrackChunk(std::vector<Event> events, int endTick) {
    // The sort has to be stable: events with equal tick and order, such as the track name and the
    // controller settings at tick 0, keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    int last = 0;
    for (const Event& e : events) {
        AppendVarLen(body, static_cast<uint32_t>(e.tick - last));
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        last = e.tick;
    }
    // The last delta pads the track with silence up to endTick. If an event lies beyond endTick,
    // the max keeps the difference from wrapping to a huge unsigned value, and the track ends
    // right after that event.
    AppendVarLen(body, static_cast<uint32_t>(std::max(0, endTick - last)));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    PutBig32(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> ConductorTrack(const Tune& tune) {
    // MIDI gives the tempo as microseconds per quarter note in three bytes: 120 bpm is 500000,
    // written 07 A1 20. The bpm must be at least 4, or the value no longer fits 24 bits.
    const uint32_t microsPerQuarter = static_cast<uint32_t>(60000000 / tune.bpm);
    std::vector<Event> events = {
        {0, 0, Meta(0x03, Text(tune.name))},
        {0, 0, Meta(0x58, {4, 2, 24, 8})},  // 4/4, a click per quarter
        {0, 0,
         Meta(0x51, {static_cast<uint8_t>(microsPerQuarter >> 16),
                     static_cast<uint8_t>(microsPerQuarter >> 8),
                     static_cast<uint8_t>(microsPerQuarter)})},
    };
    return TrackChunk(events, tune.LengthTicks());
}

std::vector<uint8_t> InstrumentTrack(const Instrument& instrument, int endTick) {
    const uint8_t ch = static_cast<uint8_t>(instrument.channel & 0x0F);
    std::vector<Event> events = {
        {0, 0, Meta(0x03, Text(instrument.name))},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(instrument.volume)}},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(instrument.pan)}},
    };
    // On the drum channel the key selects the sound, so no program change is sent and the
    // instrument's program number is not used.
    if (instrument.channel != kDrumChannel)
        events.push_back(
            {0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(instrument.program)}});
    for (const Note& n : instrument.notes) {
        uint8_t key = static_cast<uint8_t>(n.key);
        events.push_back(
            {n.startTick,
             2,
             {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(n.velocity)}});
        // The length must be above zero: at equal ticks the note-off sorts before its own note-on,
        // and the note would be left sounding.
        events.push_back(
            {n.startTick + n.lengthTicks, 1, {static_cast<uint8_t>(0x80 | ch), key, 0}});
    }
    return TrackChunk(events, endTick);
}

}  // namespace

// Splits the value into groups of 7 bits, lowest first, then writes them in reverse with the top
// bit set on all but the last. For example 200 is split into 0x48 and 0x01 and written as 81 48.
// The do-while makes zero one byte; bits above the 28th are dropped.
void AppendVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && n < 4);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
}

std::vector<uint8_t> EncodeMidi(const Tune& tune) {
    // The header's length field is 6, for three 16-bit numbers: format 1, the track count and the
    // ticks per quarter. The count includes the conductor track, so four instruments give 5.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    const uint16_t tracks = static_cast<uint16_t>(1 + tune.instruments.size());
    out.push_back(static_cast<uint8_t>(tracks >> 8));
    out.push_back(static_cast<uint8_t>(tracks));
    out.push_back(static_cast<uint8_t>(kTicksPerQuarter >> 8));
    out.push_back(static_cast<uint8_t>(kTicksPerQuarter));
    auto append = [&](const std::vector<uint8_t>& chunk) {
        out.insert(out.end(), chunk.begin(), chunk.end());
    };
    append(ConductorTrack(tune));
    for (const Instrument& i : tune.instruments) append(InstrumentTrack(i, tune.LengthTicks()));
    return out;
}

}  // namespace sample
