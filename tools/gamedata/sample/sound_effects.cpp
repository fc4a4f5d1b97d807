/*
 * Builds each effect by adding tones and noise bursts into one float buffer, at start times given
 * in seconds, so overlapping notes mix. The table pairs a game path with its maker function and
 * peak level. RenderSoundEffect runs the maker, scales the result to that peak and encodes it as a
 * wave file, so levels inside a maker only balance its parts against each other.
 */
#include "tools/gamedata/sample/sound_effects.h"

#include "tools/gamedata/sample/synth.h"
#include "tools/gamedata/sample/wave_writer.h"

namespace sample {
namespace {

// A struck sound: a 2 ms attack, then a straight fall to silence over decayS. With sustain at 0,
// the part of a note beyond attack and decay is silent, so decayS is chosen close to the note's
// length.
Voice Blip(Wave wave, double decayS) {
    Voice v;
    v.wave = wave;
    v.attackS = 0.002;
    v.decayS = decayS;
    v.sustain = 0.0;
    v.releaseS = 0.005;
    return v;
}

// A short high square tick.
std::vector<float> CursorTick() {
    std::vector<float> s;
    AddTone(s, 0, 0.035, 1760, 1760, 0.5, Blip(Wave::Square, 0.03));
    return s;
}

// Two rising bell notes.
std::vector<float> ConfirmChime() {
    std::vector<float> s;
    AddTone(s, 0.00, 0.09, 1319, 1319, 0.6, Blip(Wave::Triangle, 0.09));
    AddTone(s, 0.06, 0.22, 1976, 1976, 0.6, Blip(Wave::Triangle, 0.2));
    AddTone(s, 0.06, 0.22, 3952, 3952, 0.15, Blip(Wave::Sine, 0.12));
    return s;
}

// Two falling notes.
std::vector<float> Cancel() {
    std::vector<float> s;
    AddTone(s, 0.00, 0.06, 880, 880, 0.45, Blip(Wave::Square, 0.06));
    AddTone(s, 0.05, 0.10, 587, 587, 0.45, Blip(Wave::Square, 0.1));
    return s;
}

// A low rough buzz.
std::vector<float> Buzzer() {
    std::vector<float> s;
    Voice v;
    v.wave = Wave::Saw;
    v.releaseS = 0.03;
    v.vibratoHz = 30;
    v.vibratoDepth = 0.5;
    // The two saws stay about 6 Hz apart while both sink, so they beat roughly six times a second.
    // decayS is left at 0, which holds the level until the release.
    AddTone(s, 0, 0.25, 110, 104, 0.7, v);
    AddTone(s, 0, 0.25, 116, 110, 0.4, v);
    return s;
}

// A metallic clank: a noise burst and two inharmonic ringing partials.
std::vector<float> Equip() {
    std::vector<float> s;
    AddNoise(s, 0, 0.04, 0.6, 6000, 800, Blip(Wave::Noise, 0.04), 4);
    AddTone(s, 0, 0.25, 1210, 1200, 0.35, Blip(Wave::Sine, 0.22));
    AddTone(s, 0, 0.20, 1873, 1870, 0.25, Blip(Wave::Sine, 0.18));
    AddTone(s, 0.01, 0.12, 420, 400, 0.3, Blip(Wave::Triangle, 0.1));
    return s;
}

// The soft blip of text appearing.
std::vector<float> MessageBlip() {
    std::vector<float> s;
    AddTone(s, 0, 0.025, 988, 988, 0.35, Blip(Wave::Triangle, 0.025));
    return s;
}

// Two coins: bright pairs of notes.
std::vector<float> Coins() {
    std::vector<float> s;
    for (int k = 0; k < 2; ++k) {
        // The second pair starts at 0.09 s while the first pair's long note, lasting until 0.24 s,
        // still rings under it.
        double t = k * 0.09;
        AddTone(s, t, 0.05, 1976, 1976, 0.45, Blip(Wave::Square, 0.05));
        AddTone(s, t + 0.04, 0.20, 2637, 2637, 0.45, Blip(Wave::Square, 0.2));
    }
    return s;
}

// Stage clear: a rising arpeggio into a held major chord.
std::vector<float> Fanfare() {
    std::vector<float> s;
    Voice lead;
    lead.wave = Wave::Square;
    lead.duty = 0.25;
    lead.attackS = 0.005;
    lead.releaseS = 0.04;
    const int run[4] = {72, 76, 79, 84};
    // The last of the four notes ends at 4 * 0.11 = 0.44 s, exactly where the chord and bass come
    // in; a change of tempo must move both.
    for (int k = 0; k < 4; ++k)
        AddTone(s, k * 0.11, 0.11, KeyToHz(run[k]), KeyToHz(run[k]), 0.35, lead);
    // Copied from lead, so the chord keeps its narrow pulse and attack. It falls towards 0.2 over
    // 1.1 s, and the release fades the last 0.3 s of the 1.3 s note.
    Voice hold = lead;
    hold.decayS = 1.1;
    hold.sustain = 0.2;
    hold.releaseS = 0.3;
    hold.vibratoHz = 5.5;
    hold.vibratoDepth = 0.15;
    for (int key : {72, 76, 79, 84}) AddTone(s, 0.44, 1.3, KeyToHz(key), KeyToHz(key), 0.22, hold);
    Voice bass = hold;
    bass.wave = Wave::Triangle;
    AddTone(s, 0.44, 1.3, KeyToHz(48), KeyToHz(48), 0.4, bass);
    return s;
}

// A hit: a thump falling in pitch under a burst of noise.
std::vector<float> Hit() {
    std::vector<float> s;
    AddTone(s, 0, 0.15, 180, 55, 0.8, Blip(Wave::Sine, 0.15));
    AddNoise(s, 0, 0.12, 0.7, 3500, 200, Blip(Wave::Noise, 0.11), 8);
    return s;
}

// A critical hit: a sharp crack, a heavier thump and a second strike.
std::vector<float> CriticalHit() {
    std::vector<float> s;
    AddNoise(s, 0, 0.03, 0.9, 0, 3000, Blip(Wave::Noise, 0.03), 9);
    AddTone(s, 0, 0.22, 240, 45, 0.9, Blip(Wave::Sine, 0.22));
    AddNoise(s, 0.01, 0.2, 0.8, 5000, 150, Blip(Wave::Noise, 0.19), 10);
    // The second strike enters at 0.12 s, before the first thump has ended at 0.22 s, so the two
    // run together as one blow.
    AddTone(s, 0.12, 0.18, 160, 50, 0.7, Blip(Wave::Sine, 0.17));
    AddNoise(s, 0.12, 0.15, 0.6, 4000, 300, Blip(Wave::Noise, 0.14), 11);
    return s;
}

// Healing: a rising run of soft bells with a shimmer above it.
std::vector<float> HealingSparkle() {
    std::vector<float> s;
    const int run[6] = {79, 83, 86, 91, 95, 98};
    for (int k = 0; k < 6; ++k) {
        double t = k * 0.07;
        AddTone(s, t, 0.35, KeyToHz(run[k]), KeyToHz(run[k]), 0.3, Blip(Wave::Sine, 0.33));
        // Twelve keys up is one octave, a faint overtone that dies away before the main note.
        AddTone(s, t, 0.2, KeyToHz(run[k] + 12), KeyToHz(run[k] + 12), 0.08,
                Blip(Wave::Triangle, 0.18));
    }
    Voice shimmer = Blip(Wave::Noise, 0.5);
    // Replaces the 2 ms attack with a slow swell. Attack and decay together take 0.6 s, the whole
    // length of the noise.
    shimmer.attackS = 0.1;
    AddNoise(s, 0.05, 0.6, 0.12, 0, 7000, shimmer, 12);
    return s;
}

}  // namespace

const std::vector<SoundEffectFile>& SampleSoundEffects() {
    static const std::vector<SoundEffectFile> effects = {
        {"wave\\カーソル移動.wav", CursorTick, 0.5},
        {"wave\\決定.wav", ConfirmChime, 0.7},
        {"wave\\キャンセル.wav", Cancel, 0.6},
        {"wave\\エラー.wav", Buzzer, 0.7},
        {"wave\\装備.wav", Equip, 0.7},
        {"wave\\メッセージ.wav", MessageBlip, 0.4},
        {"wave\\売買.wav", Coins, 0.6},
        {"wave\\クリア.wav", Fanfare, 0.8},
        {"wave\\攻撃.wav", Hit, 0.85},
        {"wave\\必殺.wav", CriticalHit, 0.95},
        {"wave\\回復.wav", HealingSparkle, 0.7},
    };
    return effects;
}

std::vector<uint8_t> RenderSoundEffect(const SoundEffectFile& effect) {
    std::vector<float> samples = effect.make();
    // Scaling must come before the conversion to bytes: overlapping notes can add up beyond 1.0,
    // and ToUnsigned8 would clip them.
    Normalise(samples, effect.peak);
    return EncodeWave8(ToUnsigned8(samples), kSampleRate);
}

}  // namespace sample
