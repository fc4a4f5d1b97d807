/*
 * Turns notes into samples: AddTone and AddNoise work out a start and a length in samples, grow
 * the buffer to fit and add their signal, shaped by Envelope, to what is there. Since notes are
 * added and not written over, they may come in any order and overlap. The sum has no upper limit,
 * so Normalise belongs after the last note and before a conversion to integers.
 */
#include "tools/gamedata/sample/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {
namespace {

double Envelope(double t, double length, const Voice& v) {
    double level = v.sustain;
    if (t < v.attackS) {
        level = t / v.attackS;
    } else if (v.decayS > 0.0) {
        double d = (t - v.attackS) / v.decayS;
        level = d >= 1.0 ? v.sustain : 1.0 - (1.0 - v.sustain) * d;
    } else {
        level = 1.0;
    }
    double toEnd = length - t;
    if (toEnd < v.releaseS) level *= std::max(0.0, toEnd / v.releaseS);
    return level;
}

// A 32-bit xorshift: the sounds' only randomness, seeded per note.
struct Noise {
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

void Grow(std::vector<float>& out, size_t size) {
    if (out.size() < size) out.resize(size, 0.0f);
}

}  // namespace

double KeyToHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

void AddTone(std::vector<float>& out, double startS, double lengthS, double fromHz, double toHz,
             double level, const Voice& voice, uint32_t noiseSeed) {
    if (voice.wave == Wave::Noise) {
        AddNoise(out, startS, lengthS, level, 0.0, 0.0, voice, noiseSeed);
        return;
    }
    const size_t first = static_cast<size_t>(std::lround(startS * kSampleRate));
    const size_t count = static_cast<size_t>(std::lround(lengthS * kSampleRate));
    Grow(out, first + count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double frac = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The glide is even in pitch, not in Hz: from 200 to 50 Hz it passes 100 halfway. Both
        // frequencies must be above zero.
        double hz = fromHz * std::pow(toHz / fromHz, frac);
        if (voice.vibratoDepth > 0.0)
            hz *= std::pow(2.0, voice.vibratoDepth / 12.0 *
                                    std::sin(2 * std::numbers::pi * voice.vibratoHz * t));
        // Phase is summed step by step, so the wave stays continuous while glide or vibrato
        // changes the frequency.
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        double s = 0.0;
        switch (voice.wave) {
            case Wave::Sine:
                s = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                s = phase < voice.duty ? 0.8 : -0.8;
                break;
            case Wave::Triangle:
                s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                break;
            case Wave::Saw:
                s = (2 * phase - 1) * 0.7;
                break;
            case Wave::Noise:
                break;
        }
        out[first + i] += static_cast<float>(s * level * Envelope(t, lengthS, voice));
    }
}

void AddNoise(std::vector<float>& out, double startS, double lengthS, double level,
              double lowPassHz, double highPassHz, const Voice& voice, uint32_t seed) {
    const size_t first = static_cast<size_t>(std::lround(startS * kSampleRate));
    const size_t count = static_cast<size_t>(std::lround(lengthS * kSampleRate));
    Grow(out, first + count);
    // Adding 1 keeps seed 0 from giving state 0, which xorshift could not leave.
    Noise noise{seed * 2654435761u + 1};
    // With no cutoff the factor is 1, and low simply becomes the new noise value.
    const double lowA =
        lowPassHz > 0 ? 1.0 - std::exp(-2 * std::numbers::pi * lowPassHz / kSampleRate) : 1.0;
    const double highA =
        highPassHz > 0 ? std::exp(-2 * std::numbers::pi * highPassHz / kSampleRate) : 0.0;
    double low = 0.0, lastLow = 0.0, high = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        low += lowA * (noise.Next() - low);
        // The high-pass feeds on the change in low, so lastLow may be updated only after this
        // line.
        high = highPassHz > 0 ? highA * (high + low - lastLow) : low;
        lastLow = low;
        out[first + i] += static_cast<float>(high * level * Envelope(t, lengthS, voice));
    }
}

void Normalise(std::vector<float>& samples, double peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (loudest <= 0.0f) return;
    float k = static_cast<float>(peak / loudest);
    for (float& s : samples) s *= k;
}

std::vector<uint8_t> ToUnsigned8(const std::vector<float>& samples) {
    std::vector<uint8_t> out(samples.size());
    // Silence is 128; 1.0 becomes 255 and -1.0 becomes 1, with anything beyond clamped.
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] =
            static_cast<uint8_t>(std::clamp(std::lround(128.0 + samples[i] * 127.0), 0L, 255L));
    return out;
}

std::vector<int16_t> ToSigned16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] =
            static_cast<int16_t>(std::clamp(std::lround(samples[i] * 32767.0), -32767L, 32767L));
    return out;
}

}  // namespace sample
