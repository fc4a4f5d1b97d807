#pragma once
// PCM sample data as the mixer plays it: float stereo at the output rate,
// converted once when a sound is loaded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/sound/wave_file.h"

namespace sound {

struct PcmSamples {
    std::vector<float> lr;  // interleaved stereo
    size_t Frames() const { return lr.size() / 2; }
};

// The sample rates a sound buffer accepts, and its largest size in bytes.
constexpr uint32_t kMinBufferRate = 100;
constexpr uint32_t kMaxBufferRate = 200000;
constexpr uint64_t kMaxBufferBytes = 0x0FFFFFFF;

// True for a format a sound buffer can be made of: PCM with 1 or 2 channels,
// 8 (unsigned) or 16 (signed little-endian) bits, a rate the buffers accept
// and a block align of channels * bits / 8.
bool IsPlayablePcm(const WaveFormat& format);

// The whole frames of data, converted to float stereo at outRate (linear
// interpolation when the rates differ); null when the format is not playable,
// when there is not one whole frame, or when the converted samples would
// exceed the largest buffer size.
std::shared_ptr<const PcmSamples> ConvertPcm(const WaveFormat& format, std::span<const uint8_t> data,
                                             int outRate);

// Linear-interpolation resampling of interleaved stereo frames, output frame
// j taken at input position j * inRate / outRate (exact integer steps).
std::vector<float> ResampleStereo(std::span<const float> lr, int inRate, int outRate);

}  // namespace sound
