// The wave reader and the conversion of what it accepts into mixer samples.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/pcm.h"
#include "platform/audio/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace audio = platform::audio;
    audio::WaveFile wave;
    if (audio::ParseWave(std::span<const uint8_t>(data, size), wave) != audio::WaveStatus::Ok) return 0;
    if (wave.data.size() > size) __builtin_trap();
    // Small outputs only: a fuzzer's 100 Hz file would otherwise expand 441 times.
    if (wave.data.size() <= 4096) audio::ConvertPcm(wave.format, wave.data, 44100);
    return 0;
}
