#pragma once
// RIFF wave files, read from a buffer that holds the whole file.
//
// Chunks are found the way the Windows multimedia file functions find them:
// the first top-level "RIFF" chunk of form "WAVE", then inside it the first
// "fmt " chunk, then the first "data" chunk after it; every other chunk (LIST,
// fact, JUNK, ...) is skipped by its length and its even-byte padding. Nothing
// is ever read past the end of the buffer: a chunk that claims more bytes than
// the file holds is cut at the end of the file.

#include <cstdint>
#include <span>
#include <vector>

namespace sound {

// The "fmt " chunk as stored (a WAVEFORMATEX of at most 18 bytes); fields a
// shorter chunk does not reach stay 0.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint32_t kMaxFormatChunk = 18;

enum class WaveStatus {
    Ok,
    NotRiffWave,    // no RIFF chunk of form WAVE
    NoFormat,       // no "fmt " chunk
    BadFormat,      // "fmt " larger than 18 bytes, or cut short by the end of the file
    NotPcm,         // format tag other than PCM
    NoData,         // no "data" chunk after "fmt "
};

struct WaveFile {
    WaveFormat format;
    std::vector<uint8_t> data;  // the sample bytes that are really in the file
};

WaveStatus ParseWave(std::span<const uint8_t> file, WaveFile& out);

}  // namespace sound
