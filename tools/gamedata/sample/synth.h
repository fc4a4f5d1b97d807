#pragma once
// A very small synthesiser for the sample's sounds: oscillators, a noise
// source with its own fixed seed and envelopes, adding into a buffer of
// floating-point samples. Everything is a pure function of its arguments.

#include <cstdint>
#include <vector>

namespace sample {

constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
    Wave wave = Wave::Square;
    double attackS = 0.005;
    double decayS = 0.0;  // 0: hold the level to the end, else fall to sustain over decayS
    double sustain = 1.0;
    double releaseS = 0.02;  // fade at the end of the note
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // in semitones
    double duty = 0.5;          // of the square
};

// Adds one note starting at startS seconds: the frequency glides from
// fromHz to toHz over the note (equal for a steady pitch). The buffer
// grows as needed.
void AddTone(std::vector<float>& out, double startS, double lengthS, double fromHz, double toHz,
             double level, const Voice& voice, uint32_t noiseSeed = 1);

// Noise through a one-pole low-pass (cutoff in Hz, 0 for none) and high-pass.
void AddNoise(std::vector<float>& out, double startS, double lengthS, double level,
              double lowPassHz, double highPassHz, const Voice& voice, uint32_t seed);

// The frequency of a MIDI key number (69 = A4 = 440 Hz).
double KeyToHz(int key);

// Scales the buffer so that its loudest sample has the given level.
void Normalise(std::vector<float>& samples, double peak);

std::vector<uint8_t> ToUnsigned8(const std::vector<float>& samples);
std::vector<int16_t> ToSigned16(const std::vector<float>& samples);

}  // namespace sample
