// The Standard MIDI File reader, and the stream buffers a player would fill
// from the image it builds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/sound/midi_file.h"
#include "engine/sound/stream_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = MidiFile::Init(std::span<const uint8_t>(data, size), "fuzz.mid");
    if (!image) return 0;
    if (image->size() < kSmfImageHeader) __builtin_trap();
    const uint32_t end = static_cast<uint32_t>(image->size());
    std::vector<uint8_t> buffer(24000);
    uint32_t pos = kSmfImageHeader;
    uint32_t pending = 0;
    for (int fills = 0; pos < end && fills < 1000; ++fills) {
        StreamFill fill = FillStreamBuffer(*image, pos, end, pending, buffer);
        if (fill.readPos > end || fill.bytesUsed > buffer.size()) __builtin_trap();
        if (fill.readPos == pos && fill.bytesUsed == 0) __builtin_trap();  // no progress
        pos = fill.readPos;
        pending = fill.pendingDelta;
        if (fill.wroteEnd) break;
    }
    return 0;
}
