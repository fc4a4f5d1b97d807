#pragma once
// Ogg Vorbis encoding for the tools that write game folders, and a decoder
// that lets them and their tests check what was written.
//
// The encoder is deterministic: a fixed stream serial number, no clock, and
// the same samples give the same bytes on every run.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// One mono stream of the samples at the given rate (VBR at a modest
// quality); empty when the encoder refuses the rate or the samples are empty.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& monoSamples, int rate);

struct DecodedOgg {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// The whole stream decoded from memory, or nothing when it is no Ogg Vorbis
// stream or a page is damaged.
std::optional<DecodedOgg> DecodeOggVorbis(std::span<const uint8_t> bytes);

}  // namespace platform
