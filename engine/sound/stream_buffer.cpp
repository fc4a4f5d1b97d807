/*
 * Turns track bytes into stream records in two layers: one function decodes a single event and
 * checks its lengths, and the fill loop adds the carried delta, writes the record and moves on.
 * All state between buffers travels in StreamFill, so the caller must hand readPos and
 * pendingDelta from one result to the next call. The callback mark is set after the loop, once the
 * last record is known.
 */
#include "engine/sound/stream_buffer.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/midi_file.h"
#include "engine/sound/midi_stream.h"

namespace {

void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One event of the image as the stream will take it.
struct ImageEvent {
    uint32_t delta = 0;
    uint32_t next = 0;       // offset after the event
    bool makesEvent = false;
    bool isEnd = false;
    uint32_t word = 0;
    bool isLong = false;                // a system-exclusive event: its status, then its data
    uint8_t longStatus = 0;
    const uint8_t* longData = nullptr;
    uint32_t longDataLength = 0;
    // A long event adds its status byte and data, rounded up to 4: 5 data bytes make 6 with the
    // status, padded to 8, so 20 in all.
    uint32_t Size() const { return isLong ? 12 + ((longDataLength + 1 + 3u) & ~3u) : 12; }
};

// False means a length could not be decoded or the event runs past end. Each event must carry its
// own status byte, since no running status is kept between calls.
bool ReadEvent(std::span<const uint8_t> image, uint32_t pos, uint32_t end, ImageEvent& e) {
    auto rest = [&](uint32_t at) { return image.subspan(at, end - at); };
    int k = MidiFile::DecodeVarLen(rest(pos), e.delta);
    if (k == 0) return false;
    uint32_t p = pos + static_cast<uint32_t>(k);
    if (p >= end) return false;
    const uint8_t status = image[p++];
    auto need = [&](uint32_t n) { return n <= end - p; };
    if (status >= 0xC0 && status <= 0xDF) {
        if (!need(1)) return false;
        e.makesEvent = true;
        e.word = status | static_cast<uint32_t>(image[p]) << 8;
        e.next = p + 1;
    } else if (status == 0xF0 || status == 0xF7) {
        uint32_t length = 0;
        int m = MidiFile::DecodeVarLen(rest(p), length);
        if (m == 0 || !need(static_cast<uint32_t>(m)) || length > end - p - static_cast<uint32_t>(m)) return false;
        e.makesEvent = true;
        e.isLong = true;
        e.longStatus = status;
        e.longData = image.data() + p + m;
        e.longDataLength = length;
        // The length in the word counts the status byte too, as that byte is stored ahead of the
        // data.
        e.word = sound::MEVT_F_LONG | (length + 1);
        e.next = p + static_cast<uint32_t>(m) + length;
    } else if (status == 0xFF) {
        // The type byte must exist before rest(p + 1) is formed, or end - at would wrap below
        // zero.
        if (!need(1)) return false;
        const uint8_t type = image[p];
        uint32_t length = 0;
        int m = MidiFile::DecodeVarLen(rest(p + 1), length);
        if (m == 0 || length > end - p - 1 - static_cast<uint32_t>(m)) return false;
        const uint8_t* data = image.data() + p + 1 + m;
        e.next = p + 1 + static_cast<uint32_t>(m) + length;
        if (type == 0x2F && length == 0) {
            e.makesEvent = true;
            e.isEnd = true;
            e.word = kSmfEndEvent;
        } else if (type == 0x51 && length >= 3) {
            // Data 07 A1 20 becomes 07A120 in the low 24 bits, 500000 microseconds per quarter
            // note.
            e.makesEvent = true;
            e.word = sound::MEVT_TEMPO << 24 | static_cast<uint32_t>(data[0]) << 16 |
                     static_cast<uint32_t>(data[1]) << 8 | data[2];
        }
    } else {
        if (!need(2)) return false;
        e.makesEvent = true;
        e.word = status | static_cast<uint32_t>(image[p]) << 8 | static_cast<uint32_t>(image[p + 1]) << 16;
        e.next = p + 2;
    }
    return true;
}

}  // namespace

StreamFill FillStreamBuffer(std::span<const uint8_t> image, uint32_t readPos, uint32_t end, uint32_t pendingDelta,
                            std::span<uint8_t> buffer) {
    end = std::min<uint32_t>(end, static_cast<uint32_t>(image.size()));
    StreamFill fill;
    fill.readPos = readPos;
    fill.pendingDelta = pendingDelta;
    std::fill(buffer.begin(), buffer.end(), 0);
    const uint32_t capacity = static_cast<uint32_t>(buffer.size());
    int64_t lastWord = -1;  // offset of the last event word written

    while (fill.readPos < end) {
        ImageEvent e;
        if (!ReadEvent(image, fill.readPos, end, e)) {
            fill.readPos = end;  // a damaged image plays no further
            break;
        }
        // Summed in 64 bits and held at the 32-bit maximum instead of wrapping. A skipped text
        // event at delta 10 followed by a note at delta 20 writes the note with 30.
        uint32_t delta = static_cast<uint32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(e.delta) + fill.pendingDelta, 0xFFFFFFFFu));
        if (!e.makesEvent) {
            fill.pendingDelta = delta;
            fill.readPos = e.next;
            continue;
        }
        const uint32_t size = e.Size();
        if (size > capacity) {
            ++fill.dropped;
            fill.pendingDelta = delta;
            fill.readPos = e.next;
            continue;
        }
        // readPos and pendingDelta still describe this event, so the next buffer can start with
        // it. bytesUsed never exceeds capacity, so the subtraction cannot wrap.
        if (size > capacity - fill.bytesUsed) break;
        uint8_t* out = buffer.data() + fill.bytesUsed;
        Put32(out, delta);
        Put32(out + 4, 0);
        Put32(out + 8, e.word);
        if (e.isLong) {
            out[12] = e.longStatus;
            if (e.longDataLength > 0) std::memcpy(out + 13, e.longData, e.longDataLength);
        }
        lastWord = fill.bytesUsed + 8;
        fill.bytesUsed += size;
        fill.pendingDelta = 0;
        fill.readPos = e.next;
        if (e.isEnd) {
            fill.wroteEnd = true;
            break;
        }
    }
    // Still -1 when nothing was written, and then no word is touched. The end event already has
    // the bit, so setting it again changes nothing.
    if (lastWord >= 0) {
        uint8_t* word = buffer.data() + lastWord;
        Put32(word, Get32(word) | sound::MEVT_F_CALLBACK);
    }
    return fill;
}
