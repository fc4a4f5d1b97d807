#pragma once
// The General MIDI synthesiser: one FluidSynth instance rendering at the
// output rate, with no audio driver of its own (the mixer pulls from it).

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/midi_sink.h"

namespace platform::audio {

// The synthesiser's output level: the library's default 0.2 is far below
// the sound effects.
constexpr float kSynthGain = 0.6f;

// The General MIDI SoundFont to use: the file named by GAME_SOUNDFONT when it
// exists, else the first of the system's default-GM.sf2, FluidR3_GM.sf2 and
// TimGM6mb.sf2 under /usr/share/sounds/sf2.
std::optional<std::string> FindGeneralMidiSoundFont();

class FluidSynthSink;

struct SynthResult {
    std::unique_ptr<FluidSynthSink> sink;
    std::string error;  // why there is no sink
};

// A synthesiser at rate with the SoundFont loaded. Starts no thread: the
// library's OpenMP team is held to the calling thread.
SynthResult CreateFluidSynthSink(int rate, const std::string& soundFontPath);

class FluidSynthSink final : public MidiSink {
public:
    ~FluidSynthSink() override;

    void ShortMessage(uint32_t message) override;
    void SysEx(std::span<const uint8_t> body) override;
    void Silence() override;
    void ResetControllers() override;
    void Render(float* lr, size_t frames) override;

    // The bank and program a channel plays (for tests of the bank fallback).
    struct Program {
        int bank;
        int program;
    };
    std::optional<Program> ChannelProgram(int channel) const;
    // The voices sounding now.
    int ActiveVoices() const;

    // For the audio benchmark: plays a Standard MIDI File, looping, through
    // the library's own file player on this synthesiser (timed by Render),
    // to compare the program's MIDI player with. False when the library
    // refuses the file.
    bool PlayWithLibraryPlayer(std::span<const uint8_t> midiFile);

    // The library's objects, made by CreateFluidSynthSink.
    struct Handles;
    explicit FluidSynthSink(std::unique_ptr<Handles> handles);

private:
    std::unique_ptr<Handles> m_handles;
};

}  // namespace platform::audio
