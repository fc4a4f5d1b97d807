// How long rendering one second of sound takes: a busy 16-channel MIDI tune
// through the General MIDI synthesiser, two looping sound effects and an Ogg
// stream, mixed in blocks of 512 frames with the MIDI player's callbacks run
// between blocks. The counter realtime_ratio is render time over real time
// (below 1 keeps up; the smaller, the more room for the game).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "platform/ogg_encode/ogg_encode.h"
#include "engine/sound/callback_pump.h"
#include "engine/sound/mixer.h"
#include "engine/sound/ogg_voice.h"
#include "engine/sound/pcm_voice.h"
#include "engine/sound/smfplay.h"
#include "platform/audio/fluidsynth_sink.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/smf_builder.h"

namespace {

namespace audio = platform::audio;
constexpr int kRate = 44100;
constexpr size_t kBlock = 512;

// Sixteen channels, each with its own instrument, a note every sixteenth at
// 120 beats per minute, each held for an eighth: about 32 notes sound at once.
std::vector<uint8_t> BusyTune() {
    std::vector<smftest::Track> tracks;
    tracks.push_back(smftest::Track().Tempo(0, 500000).End(96 * 64));
    for (int ch = 0; ch < 16; ++ch) {
        smftest::Track t;
        t.Event(0, {0xC0 | ch, (ch * 8) % 128});
        t.Event(0, {0xB0 | ch, 7, 90});
        const int step = 24;  // a sixteenth at 96 per quarter
        for (int n = 0; n < 256; ++n) {
            int key = 36 + (n * 7 + ch * 5) % 48;
            t.Event(n == 0 ? 0 : step - 12, {0x90 | ch, key, 80});
            t.Event(12, {0x80 | ch, key, 0});
        }
        tracks.push_back(t.End());
    }
    return smftest::File(1, 96, tracks);
}

void RenderOneSecond(benchmark::State& state) {
    auto soundFont = audio::FindGeneralMidiSoundFont();
    if (!soundFont) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    auto folder = std::filesystem::temp_directory_path() / "audio-render-bench";
    std::filesystem::create_directories(folder / "bgm");
    auto tune = BusyTune();
    platform::WriteFileAtomic(folder / "bgm" / "busy.mid", tune);
    platform::SetGameRoot(folder);

    auto mixer = std::make_shared<sound::Mixer>(kRate);
    audio::SynthResult synth = audio::CreateFluidSynthSink(kRate, *soundFont);
    if (!synth.sink) {
        state.SkipWithError(synth.error.c_str());
        return;
    }
    ManualPump* pump = nullptr;
    SmfOutput output{mixer, synth.sink.get(), sound::kMidiNoSynth, [&pump] {
                         auto p = std::make_unique<ManualPump>();
                         pump = p.get();
                         return p;
                     }};
    smfplay player("bgm\\busy.mid", output);
    if (!player.HasStream()) {
        state.SkipWithError("the tune did not load");
        return;
    }
    player.Play(1);

    std::mt19937 noise(7);
    std::uniform_real_distribution<float> dist(-0.3f, 0.3f);
    auto effect = std::make_shared<sound::PcmSamples>();
    for (int i = 0; i < kRate / 3; ++i) {
        float v = dist(noise);
        effect->lr.push_back(v);
        effect->lr.push_back(v);
    }
    sound::PcmVoice cursor(mixer, effect), attack(mixer, effect);
    cursor.SetAttenuation(-600);
    cursor.Restart(true);
    attack.Restart(true);

    std::vector<float> tone;
    for (int i = 0; i < kRate * 3; ++i) {
        float v = static_cast<float>(0.3 * std::sin(i * 2 * 3.14159265 * 330 / kRate));
        tone.push_back(v);
        tone.push_back(-v);
    }
    sound::OggVoice ogg(mixer);
    ogg.Load(platform::EncodeOggVorbis(tone, 2, kRate));
    ogg.SetLoopCount(sound::kEndlessLoops);
    ogg.Play();

    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < static_cast<size_t>(kRate); done += kBlock) {
            mixer->Render(out.data(), std::min<size_t>(kBlock, kRate - done));
            pump->RunPending();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_ratio"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(RenderOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
