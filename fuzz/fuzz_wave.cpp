// The wave reader and the conversion of what it accepts into mixer samples.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/sound/pcm.h"
#include "engine/sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sound::WaveFile wave;
    if (sound::ParseWave(std::span<const uint8_t>(data, size), wave) != sound::WaveStatus::Ok) return 0;
    if (wave.data.size() > size) __builtin_trap();
    // Small outputs only: a fuzzer's 100 Hz file would otherwise expand 441 times.
    if (wave.data.size() <= 4096) sound::ConvertPcm(wave.format, wave.data, 44100);
    return 0;
}
