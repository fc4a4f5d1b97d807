/*
 * Plays MIDI through FluidSynth and renders it to stereo floats on request. CreateFluidSynthSink
 * builds the settings, the synthesizer and the SoundFont in that order, and hands them to the sink
 * as one Handles object. Short messages and SysEx then change the synthesizer's state, and Render
 * turns that state into samples. Alternatively, PlayWithLibraryPlayer lets the library's own
 * player feed the same synthesizer.
 */
#include "platform/audio/fluidsynth_sink.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <mutex>

#include "platform/diagnostics.h"
#include "platform/env.h"
#include "platform/files.h"

namespace platform::audio {
namespace {

void LogFluidError(int, const char* message, void*) {
    ReportDiagnostic(std::string("FluidSynth: ") + (message ? message : ""));
}

// The library prints every warning on stderr; only its errors are worth a
// line in the report log.
void QuietLibraryLog() {
    // The log functions are set for the whole process, not per synthesizer, so once is enough
    // however many sinks are created.
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, LogFluidError, nullptr);
        fluid_set_log_function(FLUID_ERR, LogFluidError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// Used both to configure the synthesizer and to bound the loops in Silence and ResetControllers,
// so that they reach every channel.
constexpr int kChannels = 16;

// Debian's FluidSynth is built with OpenMP: loading a SoundFont starts a team
// of worker threads that stay alive and spin. The synthesiser renders on the
// audio thread and needs none of them, so the calling thread (the runtime's
// setting is per thread) asks for one thread before the library starts any.
// The runtime is looked up at run time: without OpenMP there is nothing to do.
void OneOpenMpThread() {
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

}  // namespace

struct FluidSynthSink::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    // The order matters: the player uses the synthesizer, and the synthesizer uses the settings,
    // so each goes before what it depends on. The null checks cover a creation that stopped half
    // way.
    ~Handles() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

// A GAME_SOUNDFONT that is unset, empty or names no existing file falls through to the system
// fonts, which are tried in the order listed. Returns nullopt when none exists.
std::optional<std::string> FindGeneralMidiSoundFont() {
    if (auto custom = GetEnv("GAME_SOUNDFONT"); custom && !custom->empty() && FileExists(*custom))
        return *custom;
    for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        std::string path = std::string("/usr/share/sounds/sf2/") + name;
        if (FileExists(path)) return path;
    }
    return std::nullopt;
}

// On failure the sink stays null and error says why; returning early destroys handles, which frees
// whatever had been created by then.
SynthResult CreateFluidSynthSink(int rate, const std::string& soundFontPath) {
    QuietLibraryLog();
    OneOpenMpThread();
    SynthResult result;
    auto handles = std::make_unique<FluidSynthSink::Handles>();
    handles->settings = new_fluid_settings();
    if (!handles->settings) {
        result.error = "cannot create synthesizer settings";
        return result;
    }
    // The synthesizer reads these settings when it is created, so they must be in place before
    // new_fluid_synth.
    fluid_settings_setnum(handles->settings, "synth.sample-rate", rate);
    fluid_settings_setnum(handles->settings, "synth.gain", kSynthGain);
    fluid_settings_setint(handles->settings, "synth.midi-channels", kChannels);
    fluid_settings_setstr(handles->settings, "synth.midi-bank-select", "gs");
    // No shell, no server and no threads of its own: the mixer renders it.
    fluid_settings_setint(handles->settings, "synth.cpu-cores", 1);
    handles->synth = new_fluid_synth(handles->settings);
    if (!handles->synth) {
        result.error = "cannot create synthesizer";
        return result;
    }
    // Success returns the font's id rather than FLUID_OK, hence the comparison with FLUID_FAILED.
    // The final 1 reassigns the channels' presets so that they use the new font.
    if (fluid_synth_sfload(handles->synth, soundFontPath.c_str(), 1) == FLUID_FAILED) {
        result.error = "cannot load SoundFont " + soundFontPath;
        return result;
    }
    result.sink = std::make_unique<FluidSynthSink>(std::move(handles));
    return result;
}

FluidSynthSink::FluidSynthSink(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}
FluidSynthSink::~FluidSynthSink() = default;

// The status byte is lowest, followed by the two data bytes. For example, 0x643C93 gives status
// 0x90, channel 3, d1 60 and d2 100: a note-on for key 60 at velocity 100. System messages (0xF0
// and up) match no case and are ignored.
void FluidSynthSink::ShortMessage(uint32_t message) {
    fluid_synth_t* synth = m_handles->synth;
    const int status = message & 0xF0;
    const int channel = message & 0x0F;
    const int d1 = (message >> 8) & 0x7F;
    const int d2 = (message >> 16) & 0x7F;
    switch (status) {
        case 0x80: fluid_synth_noteoff(synth, channel, d1); break;
        case 0x90:
            // In MIDI a note-on with velocity 0 means note-off.
            if (d2 == 0)
                fluid_synth_noteoff(synth, channel, d1);
            else
                fluid_synth_noteon(synth, channel, d1, d2);
            break;
        case 0xA0: fluid_synth_key_pressure(synth, channel, d1, d2); break;
        case 0xB0: fluid_synth_cc(synth, channel, d1, d2); break;
        case 0xC0: fluid_synth_program_change(synth, channel, d1); break;
        case 0xD0: fluid_synth_channel_pressure(synth, channel, d1); break;
        // The two 7-bit halves form a 14-bit value, low half first: d1 0 and d2 64 give 8192, the
        // centre position with no bend.
        case 0xE0: fluid_synth_pitch_bend(synth, channel, d1 | d2 << 7); break;
        default: break;
    }
}

void FluidSynthSink::SysEx(std::span<const uint8_t> body) {
    if (body.empty()) return;
    fluid_synth_sysex(m_handles->synth, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()),
                      nullptr, nullptr, nullptr, 0);
}

// The pedals are lifted first, since a held pedal would keep notes sounding after their note-off.
// The notes then fade through their release, so ActiveVoices may stay above zero for a while.
void FluidSynthSink::Silence() {
    for (int channel = 0; channel < kChannels; ++channel) {
        fluid_synth_cc(m_handles->synth, channel, 64, 0);  // sustain
        fluid_synth_cc(m_handles->synth, channel, 66, 0);  // sostenuto
    }
    fluid_synth_all_notes_off(m_handles->synth, -1);
}

void FluidSynthSink::ResetControllers() {
    for (int channel = 0; channel < kChannels; ++channel) fluid_synth_cc(m_handles->synth, channel, 121, 0);
}

void FluidSynthSink::Render(float* lr, size_t frames) {
    // Both channels go into one interleaved buffer: left starts at index 0, right at index 1, each
    // with a step of 2. Two frames fill lr[0] to lr[3], so lr must hold 2 * frames floats.
    fluid_synth_write_float(m_handles->synth, static_cast<int>(frames), lr, 0, 2, lr, 1, 2);
}

int FluidSynthSink::ActiveVoices() const { return fluid_synth_get_active_voice_count(m_handles->synth); }

// A sink has at most one player. Because its timing follows rendered samples, the music advances
// only as Render is called.
bool FluidSynthSink::PlayWithLibraryPlayer(std::span<const uint8_t> midiFile) {
    if (m_handles->player) return false;
    // The player follows the samples rendered, not the wall clock.
    fluid_settings_setstr(m_handles->settings, "player.timing-source", "sample");
    m_handles->player = new_fluid_player(m_handles->synth);
    if (!m_handles->player) return false;
    if (fluid_player_add_mem(m_handles->player, midiFile.data(), midiFile.size()) != FLUID_OK) return false;
    // -1 repeats the file without end.
    fluid_player_set_loop(m_handles->player, -1);
    return fluid_player_play(m_handles->player) == FLUID_OK;
}

std::optional<FluidSynthSink::Program> FluidSynthSink::ChannelProgram(int channel) const {
    fluid_preset_t* preset = fluid_synth_get_channel_preset(m_handles->synth, channel);
    if (!preset) return std::nullopt;
    return Program{fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)};
}

}  // namespace platform::audio
