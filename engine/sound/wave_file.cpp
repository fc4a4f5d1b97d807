/*
 * Parses by walking chunk headers with one search helper, used for both the outer and the inner
 * level, that moves its position past what it finds. The outer pass settles riffEnd and subPos;
 * the format and data searches then share subPos, so their order matters. The output is filled
 * only after every check has passed, so a failed parse leaves the caller's WaveFile as it was.
 */
#include "engine/sound/wave_file.h"

#include <cstring>
#include <optional>

namespace sound {
namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Chunk {
    size_t dataStart;  // first byte after the 8-byte chunk header
    uint32_t size;     // as declared
};

// The first chunk with the id in [pos, end), whose 8-byte header lies wholly
// inside; pos is left after the found chunk (with padding).
std::optional<Chunk> FindChunk(std::span<const uint8_t> file, size_t& pos, size_t end, const char* id) {
    while (pos + 8 <= end) {
        const uint8_t* head = file.data() + pos;
        Chunk chunk{pos + 8, Le32(head + 4)};
        // In 64 bits, so a huge declared size cannot wrap. An odd size has a pad byte: data at 20
        // with size 5 puts the next header at 26.
        uint64_t next = static_cast<uint64_t>(chunk.dataStart) + chunk.size + (chunk.size & 1);
        // Held at end, so after an overlong chunk the next search finds nothing.
        pos = next > end ? end : static_cast<size_t>(next);
        if (std::memcmp(head, id, 4) == 0) return chunk;
    }
    return std::nullopt;
}

}  // namespace

WaveStatus ParseWave(std::span<const uint8_t> file, WaveFile& out) {
    // The RIFF chunk of form WAVE among the top-level chunks.
    size_t pos = 0;
    size_t riffEnd = 0;
    size_t subPos = 0;
    for (;;) {
        std::optional<Chunk> riff = FindChunk(file, pos, file.size(), "RIFF");
        if (!riff) return WaveStatus::NotRiffWave;
        uint64_t declaredEnd = static_cast<uint64_t>(riff->dataStart) + riff->size;
        size_t end = declaredEnd > file.size() ? file.size() : static_cast<size_t>(declaredEnd);
        if (riff->size >= 4 && riff->dataStart + 4 <= end &&
            std::memcmp(file.data() + riff->dataStart, "WAVE", 4) == 0) {
            riffEnd = end;
            subPos = riff->dataStart + 4;
            break;
        }
    }

    std::optional<Chunk> fmt = FindChunk(file, subPos, riffEnd, "fmt ");
    if (!fmt) return WaveStatus::NoFormat;
    if (fmt->size > kMaxFormatChunk) return WaveStatus::BadFormat;
    if (fmt->dataStart + fmt->size > file.size()) return WaveStatus::BadFormat;
    // Zeroed first, so a 16-byte chunk leaves extraSize at 0.
    uint8_t raw[kMaxFormatChunk] = {};
    std::memcpy(raw, file.data() + fmt->dataStart, fmt->size);
    WaveFormat format;
    format.formatTag = Le16(raw);
    format.channels = Le16(raw + 2);
    format.samplesPerSec = Le32(raw + 4);
    format.avgBytesPerSec = Le32(raw + 8);
    format.blockAlign = Le16(raw + 12);
    format.bitsPerSample = Le16(raw + 14);
    format.extraSize = Le16(raw + 16);
    if (format.formatTag != kWaveFormatPcm) return WaveStatus::NotPcm;

    std::optional<Chunk> data = FindChunk(file, subPos, riffEnd, "data");
    if (!data) return WaveStatus::NoData;
    size_t available = file.size() - data->dataStart;
    // Cut at the end of the file, not at riffEnd, so a RIFF size declared too small does not
    // shorten the samples: 1000 bytes declared with 600 left gives 600.
    size_t size = data->size < available ? data->size : available;
    out.format = format;
    out.data.assign(file.begin() + static_cast<ptrdiff_t>(data->dataStart),
                    file.begin() + static_cast<ptrdiff_t>(data->dataStart + size));
    return WaveStatus::Ok;
}

}  // namespace sound
