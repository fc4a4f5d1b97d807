// How long rendering one second of sound takes, in blocks of 512 frames:
//   RenderOneSecond  a busy 16-channel MIDI tune through the General MIDI
//                    synthesiser, two looping sound effects and an Ogg stream,
//                    with the MIDI player's callbacks run between blocks;
//   ProgramMidi      the tune alone through the program's MIDI path (its
//                    player, the MIDI stream device and the mixer);
//   BareFluidSynth   the same file on the same SoundFont through FluidSynth's
//                    own file player, rendered straight from the synthesiser.
// The counter realtime_ratio is render time over real time (below 1 keeps
// up; the smaller, the more room for the game); voices is the mean count of
// voices sounding, so that a heavy tune is not taken for a slow path;
// threads is the count of the process's threads once the SoundFont is loaded
// (the library's OpenMP team would add its spinning workers).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/ogg_encode/ogg_encode.h"
#include "engine/sound/callback_pump.h"
#include "engine/sound/mixer.h"
#include "engine/sound/ogg_voice.h"
#include "engine/sound/pcm_voice.h"
#include "engine/sound/smfplay.h"
#include "platform/audio/fluidsynth_sink.h"
#include "platform/files.h"
#include "platform/machine.h"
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

// The tune in a game folder of its own, and the synthesiser.
struct TuneSetup {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "audio-render-bench";
    std::vector<uint8_t> tune = BusyTune();
    audio::SynthResult synth;
    std::string error;

    TuneSetup() {
        auto soundFont = audio::FindGeneralMidiSoundFont();
        if (!soundFont) {
            error = "no General MIDI SoundFont installed";
            return;
        }
        std::filesystem::create_directories(folder / "bgm");
        platform::WriteFileAtomic(folder / "bgm" / "busy.mid", tune);
        platform::SetGameRoot(folder);
        synth = audio::CreateFluidSynthSink(kRate, *soundFont);
        if (!synth.sink) error = synth.error;
    }
    ~TuneSetup() { std::filesystem::remove_all(folder); }
};

void SetCounters(benchmark::State& state, double voiceSum, double blocks) {
    state.counters["realtime_ratio"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["voices"] = blocks > 0 ? voiceSum / blocks : 0;
    state.counters["threads"] = platform::CountProcessThreads();
}

// The program's MIDI player on a mixer; with effects, also two looping
// sound effects and an Ogg stream.
void RenderProgram(benchmark::State& state, bool effects) {
    TuneSetup setup;
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    auto mixer = std::make_shared<sound::Mixer>(kRate);
    ManualPump* pump = nullptr;
    SmfOutput output{mixer, setup.synth.sink.get(), sound::kMidiNoSynth, [&pump] {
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
    std::optional<sound::PcmVoice> cursor, attack;
    std::optional<sound::OggVoice> ogg;
    if (effects) {
        cursor.emplace(mixer, effect);
        attack.emplace(mixer, effect);
        cursor->SetAttenuation(-600);
        cursor->Restart(true);
        attack->Restart(true);
        std::vector<float> tone;
        for (int i = 0; i < kRate * 3; ++i) {
            float v = static_cast<float>(0.3 * std::sin(i * 2 * 3.14159265 * 330 / kRate));
            tone.push_back(v);
            tone.push_back(-v);
        }
        ogg.emplace(mixer);
        ogg->Load(platform::EncodeOggVorbis(tone, 2, kRate));
        ogg->SetLoopCount(sound::kEndlessLoops);
        ogg->Play();
    }

    std::vector<float> out(kBlock * 2);
    double voices = 0, blocks = 0;
    for (auto _ : state) {
        for (size_t done = 0; done < static_cast<size_t>(kRate); done += kBlock) {
            mixer->Render(out.data(), std::min<size_t>(kBlock, kRate - done));
            pump->RunPending();
            voices += setup.synth.sink->ActiveVoices();
            blocks += 1;
        }
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, voices, blocks);
}

void RenderOneSecond(benchmark::State& state) { RenderProgram(state, true); }
void ProgramMidi(benchmark::State& state) { RenderProgram(state, false); }

void BareFluidSynth(benchmark::State& state) {
    TuneSetup setup;
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    if (!setup.synth.sink->PlayWithLibraryPlayer(setup.tune)) {
        state.SkipWithError("the library's player refused the tune");
        return;
    }
    std::vector<float> out(kBlock * 2);
    double voices = 0, blocks = 0;
    for (auto _ : state) {
        for (size_t done = 0; done < static_cast<size_t>(kRate); done += kBlock) {
            setup.synth.sink->Render(out.data(), std::min<size_t>(kBlock, kRate - done));
            voices += setup.synth.sink->ActiveVoices();
            blocks += 1;
        }
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, voices, blocks);
}

}  // namespace

BENCHMARK(RenderOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(ProgramMidi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BareFluidSynth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
