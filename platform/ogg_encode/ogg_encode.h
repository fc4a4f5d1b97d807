#pragma once
// Ogg Vorbis encoding for the tools that write game folders.
//
// The encoder is deterministic: a fixed stream serial number, no clock, and
// the same samples give the same bytes on every run. Tools use it to write
// game folders, tests and benchmarks to make their Ogg files with code.

#include <cstdint>
#include <vector>

namespace platform {

// One stream of interleaved float frames (-1..1) at the given rate, VBR at
// the given quality; empty when the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                     float quality = 0.4f);

// One mono stream of 16-bit samples (VBR at a modest quality); empty when the
// encoder refuses the rate or the samples are empty.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& monoSamples, int rate);

}  // namespace platform
