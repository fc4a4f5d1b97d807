#pragma once
// Where the MIDI stream device sends its messages: a synthesiser that also
// renders the sound (fluidsynth_sink.h), or a double of engine/sound
// (midi_sink_doubles.h). A sink is used from one thread at a time: the stream
// calls it only while the mixer lock is held.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::audio {

class MidiSink {
public:
    virtual ~MidiSink() = default;
    // A channel message (status 0x80 .. 0xEF): status | data1 << 8 | data2 << 16.
    virtual void ShortMessage(uint32_t message) = 0;
    // A system-exclusive message without its leading F0 and trailing F7.
    virtual void SysEx(std::span<const uint8_t> body) = 0;
    // Sustain off and every sounding note released, on every channel.
    virtual void Silence() = 0;
    // Every controller of every channel back to its default.
    virtual void ResetControllers() = 0;
    // Writes (not adds) frames of interleaved stereo.
    virtual void Render(float* lr, size_t frames) = 0;
    // False while the synthesiser is still being made (its SoundFont loads):
    // a stream then holds its clock, so a tune starts from its beginning once
    // it can sound. Any thread.
    virtual bool Ready() const { return true; }
};

}  // namespace platform::audio
