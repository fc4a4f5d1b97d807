#pragma once
// PCM wave files: RIFF "WAVE" with a 16-byte "fmt " chunk and a "data" chunk
// (padded to an even size as RIFF chunks are).

#include <cstdint>
#include <vector>

namespace sample {

// Mono 8-bit unsigned samples at the rate.
std::vector<uint8_t> EncodeWave8(const std::vector<uint8_t>& samples, int rate);

}  // namespace sample
