#pragma once
// Ogg Vorbis encoding for the tools that write game folders.
//
// The encoder is deterministic: a fixed stream serial number, no clock, and
// the same samples give the same bytes on every run.

#include <cstdint>
#include <vector>

namespace platform {

// One mono stream of the samples at the given rate (VBR at a modest
// quality); empty when the encoder refuses the rate or the samples are empty.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& monoSamples, int rate);

}  // namespace platform
