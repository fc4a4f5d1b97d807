#pragma once
// The eleven sound effects the player loads at start-up, synthesised.

#include <cstdint>
#include <vector>

namespace sample {

struct SoundEffectFile {
    const char* gamePath;  // UTF-8; written in CP932
    std::vector<float> (*make)();
    double peak;  // loudness of the loudest sample, 0..1: ticks stay quiet
};

// In effect-number order: cursor, confirm, cancel, refused, equip, message,
// buy or sell, stage clear, attack, critical hit, healing.
const std::vector<SoundEffectFile>& SampleSoundEffects();

// The wave file of an effect (22050 Hz, 8 bits, mono, as the sound layer
// opens its device).
std::vector<uint8_t> RenderSoundEffect(const SoundEffectFile& effect);

}  // namespace sample
