/*
 * Builds MIDI files in memory. The Track methods append a delta time and an event and return the
 * track, so calls can be chained; File then wraps the tracks in chunks behind a header. Events
 * stay in call order, and the caller must finish each track with End, as File does not add it.
 */
#pragma once
// Standard MIDI Files written by code for the sound tests and benchmarks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace smftest {

// Splits v into 7-bit groups, lowest first, then writes them highest first with the top bit set on
// all but the last. 200 becomes 0x81 0x48, and 0 still gives one byte.
inline void PutVar(std::vector<uint8_t>& out, uint32_t v) {
    // Five groups hold 35 bits, enough for any 32-bit value.
    uint8_t tmp[5];
    int n = 0;
    do {
        tmp[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && n < 5);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(tmp[n] | (n > 0 ? 0x80 : 0)));
}

// Writes the lowest bytes of v, highest first: 480 in two bytes is 0x01 0xE0. Higher bits are
// dropped.
inline void PutBe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The events of one track, as raw bytes (deltas included).
struct Track {
    std::vector<uint8_t> bytes;
    // The data starts with the status byte; nothing is added or checked.
    Track& Event(uint32_t delta, std::initializer_list<int> data) {
        PutVar(bytes, delta);
        for (int b : data) bytes.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    Track& Meta(uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
        PutVar(bytes, delta);
        bytes.push_back(0xFF);
        bytes.push_back(type);
        PutVar(bytes, static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    Track& Tempo(uint32_t delta, uint32_t us) {
        // The tempo is 24 bits of microseconds per quarter note: 500000 is 07 A1 20.
        return Meta(delta, 0x51, {static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
    }
    Track& SysEx(uint32_t delta, const std::vector<uint8_t>& data) {
        PutVar(bytes, delta);
        bytes.push_back(0xF0);
        // The length counts only data, so a closing 0xF7 has to be part of it.
        PutVar(bytes, static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    Track& End(uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }
};

inline std::vector<uint8_t> Header(uint16_t format, uint16_t tracks, uint16_t division) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    // The header body is three 16-bit fields, hence 6.
    PutBe(out, 6, 4);
    PutBe(out, format, 2);
    PutBe(out, tracks, 2);
    PutBe(out, division, 2);
    return out;
}

inline void AppendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    // The size leaves out the eight bytes of id and length.
    PutBe(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

inline std::vector<uint8_t> File(uint16_t format, uint16_t division, const std::vector<Track>& tracks) {
    std::vector<uint8_t> out = Header(format, static_cast<uint16_t>(tracks.size()), division);
    for (const Track& t : tracks) AppendChunk(out, "MTrk", t.bytes);
    return out;
}

}  // namespace smftest
