/*
 * Mixes the notes of a tune into one floating-point buffer, then fits it to the tune's length,
 * normalises it and converts it to 16-bit samples. Notes on the drum channel become short noise
 * bursts and tones chosen by key; other notes are played as tones with their instrument's voice.
 */
#include "tools/gamedata/sample/music_render.h"

namespace sample {
namespace {

// With sustain at zero the sound dies away within decayS by itself, however long the note is;
// callers pass about the duration of the hit.
Voice Hit(double decayS) {
    Voice v;
    v.attackS = 0.001;
    v.decayS = decayS;
    v.sustain = 0.0;
    v.releaseS = 0.005;
    return v;
}

void AddDrum(std::vector<float>& out, double at, int key, double level, uint32_t seed) {
    switch (key) {
        case 36:  // kick
            AddTone(out, at, 0.16, 140, 45, level * 1.4, [] {
                Voice v = Hit(0.16);
                v.wave = Wave::Sine;
                return v;
            }());
            break;
        case 38:  // snare
            AddNoise(out, at, 0.14, level * 0.9, 7000, 400, Hit(0.13), seed);
            AddTone(out, at, 0.06, 220, 180, level * 0.5, [] {
                Voice v = Hit(0.06);
                v.wave = Wave::Triangle;
                return v;
            }());
            break;
        case 42:  // closed hat
            AddNoise(out, at, 0.04, level * 0.45, 0, 6000, Hit(0.04), seed);
            break;
        case 46:  // open hat
            AddNoise(out, at, 0.2, level * 0.4, 0, 5000, Hit(0.2), seed);
            break;
        default:  // crash and anything else
            AddNoise(out, at, 0.8, level * 0.5, 0, 3500, Hit(0.8), seed);
            break;
    }
}

}  // namespace

std::vector<int16_t> RenderTune(const Tune& tune) {
    std::vector<float> mix;
    const double tick = tune.TickSeconds();
    // Starts at a fixed value and advances with every drum note, so successive noise hits differ
    // while each run gives the same samples.
    uint32_t seed = 1;
    for (const Instrument& instrument : tune.instruments)
        for (const Note& n : instrument.notes) {
            // Velocity scales the instrument's level linearly: a drum hit of 110 at level 0.35
            // gives about 0.30.
            double at = n.startTick * tick, level = instrument.level * n.velocity / 127.0;
            if (instrument.channel == kDrumChannel)
                AddDrum(mix, at, n.key, level, seed++);
            else
                AddTone(mix, at, n.lengthTicks * tick, KeyToHz(n.key), KeyToHz(n.key), level,
                        instrument.voice);
        }
    // Cuts off sound ringing past the end, or pads with silence, to reach the exact loop length;
    // adding 0.5 rounds to the nearest sample. Doing it before Normalise keeps the cut part out of
    // the level.
    mix.resize(static_cast<size_t>(tune.LengthTicks() * tick * kSampleRate + 0.5), 0.0f);
    Normalise(mix, 0.8);
    return ToSigned16(mix);
}

}  // namespace sample
