/*
 * Turns raw wave data into the float stereo frames that voices play. ConvertPcm checks the format,
 * widens each sample to a float, doubles mono to both sides and hands the result to ResampleStereo
 * for the output rate. The format check comes first because later divisions rely on a nonzero rate
 * and block align.
 */
#include "engine/sound/pcm.h"

#include <algorithm>

namespace sound {

bool IsPlayablePcm(const WaveFormat& format) {
    if (format.formatTag != kWaveFormatPcm) return false;
    if (format.channels < 1 || format.channels > 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.samplesPerSec < kMinBufferRate || format.samplesPerSec > kMaxBufferRate) return false;
    return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

std::vector<float> ResampleStereo(std::span<const float> lr, int inRate, int outRate) {
    size_t inFrames = lr.size() / 2;
    if (inRate == outRate || inFrames == 0 || inRate <= 0 || outRate <= 0)
        return std::vector<float>(lr.begin(), lr.begin() + static_cast<ptrdiff_t>(inFrames * 2));
    uint64_t outFrames = static_cast<uint64_t>(inFrames) * static_cast<uint64_t>(outRate) /
                         static_cast<uint64_t>(inRate);
    if (outFrames == 0) outFrames = 1;
    std::vector<float> out(static_cast<size_t>(outFrames) * 2);
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Position is kept in whole numbers, so no rounding error builds up. From 22050 to 44100,
        // j = 3 gives 66150: input frame 1, remainder 22050, so halfway to frame 2.
        uint64_t scaled = j * static_cast<uint64_t>(inRate);
        size_t i = static_cast<size_t>(scaled / static_cast<uint64_t>(outRate));
        float frac = static_cast<float>(scaled % static_cast<uint64_t>(outRate)) / static_cast<float>(outRate);
        // The last input frame has no successor and is blended with itself, which holds its value
        // instead of reading past the end.
        size_t k = i + 1 < inFrames ? i + 1 : i;
        for (int c = 0; c < 2; ++c) {
            float a = lr[2 * i + c];
            float b = lr[2 * k + c];
            out[2 * j + c] = a + (b - a) * frac;
        }
    }
    return out;
}

std::shared_ptr<const PcmSamples> ConvertPcm(const WaveFormat& format, std::span<const uint8_t> data,
                                             int outRate) {
    if (!IsPlayablePcm(format) || outRate <= 0) return nullptr;
    size_t frames = data.size() / format.blockAlign;
    if (frames == 0) return nullptr;
    uint64_t outFrames = static_cast<uint64_t>(frames) * static_cast<uint64_t>(outRate) / format.samplesPerSec;
    // Checked before allocating. The larger count is used because both the input-rate and the
    // output-rate copies exist at once, at 8 bytes a frame.
    if (std::max<uint64_t>(frames, outFrames) * 2 * sizeof(float) > kMaxBufferBytes) return nullptr;
    auto samples = std::make_shared<PcmSamples>();
    std::vector<float> lr(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* p = data.data() + f * format.blockAlign;
        float ch[2] = {0.0f, 0.0f};
        for (int c = 0; c < format.channels; ++c) {
            if (format.bitsPerSample == 8) {
                // Unsigned bytes centre on 128: 0 becomes -1.0, 128 becomes 0 and 255 becomes
                // about 0.992.
                ch[c] = (static_cast<int>(p[c]) - 128) / 128.0f;
            } else {
                auto v = static_cast<int16_t>(static_cast<uint16_t>(p[2 * c] | p[2 * c + 1] << 8));
                ch[c] = v / 32768.0f;
            }
        }
        lr[2 * f] = ch[0];
        lr[2 * f + 1] = format.channels == 2 ? ch[1] : ch[0];
    }
    samples->lr = ResampleStereo(lr, static_cast<int>(format.samplesPerSec), outRate);
    return samples;
}

}  // namespace sound
