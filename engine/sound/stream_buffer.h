#pragma once
// Conversion of a format-0 MIDI image into MIDI stream buffers: each event
// becomes 12 bytes (delta, stream id 0, event word) and a system-exclusive
// event also its bytes, padded to a multiple of 4.
//
// Meta events other than tempo and end of track make no stream event; their
// delta is carried to the next event written, also into the next buffer.
// The end of track becomes the short message FF 2F 00 with the callback bit,
// and conversion stops there. When an event does not fit in the rest of the
// buffer, conversion stops, and the last event written gets the callback
// bit, so that the player hears when to refill. An event larger than a whole
// buffer could never be written: it is dropped (its delta carried on), so the
// music does not stall on it.

#include <cstdint>
#include <span>

constexpr uint32_t kSmfEndEvent = 0x40000000u | 0x002FFFu;  // MEVT_F_CALLBACK | FF 2F 00

struct StreamFill {
    uint32_t bytesUsed = 0;
    uint32_t readPos = 0;       // offset in the image of the next event to convert
    uint32_t pendingDelta = 0;  // delta carried to the next event written
    uint32_t dropped = 0;       // events too large for any buffer
    bool wroteEnd = false;
};

// Converts events of image from readPos (never past end) into buffer.
StreamFill FillStreamBuffer(std::span<const uint8_t> image, uint32_t readPos, uint32_t end, uint32_t pendingDelta,
                            std::span<uint8_t> buffer);
