#pragma once
// Sinks of the MIDI stream that are no synthesiser: one that forgets, and one
// that records for tests.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/midi_sink.h"

namespace sound {

// Renders silence and forgets every message.
class NullSink final : public platform::audio::MidiSink {
public:
    void ShortMessage(uint32_t) override {}
    void SysEx(std::span<const uint8_t>) override {}
    void Silence() override {}
    void ResetControllers() override {}
    void Render(float* lr, size_t frames) override;
};

// Renders silence and records every message with the frame at which it
// arrived (the number of frames rendered before it).
class RecordingSink final : public platform::audio::MidiSink {
public:
    enum class Kind { Short, SysEx, Silence, ResetControllers };
    struct Event {
        uint64_t frame;
        Kind kind;
        std::vector<uint8_t> bytes;  // the short message's 1 to 3 bytes, or the sysex body
        bool operator==(const Event&) const = default;
    };

    void ShortMessage(uint32_t message) override;
    void SysEx(std::span<const uint8_t> body) override;
    void Silence() override;
    void ResetControllers() override;
    void Render(float* lr, size_t frames) override;

    std::vector<Event> Events() const;
    // Only the short and sysex messages.
    std::vector<Event> Messages() const;
    uint64_t FramesRendered() const;
    void Clear();

private:
    void Add(Kind kind, std::vector<uint8_t> bytes);
    mutable std::mutex m_lock;
    std::vector<Event> m_events;
    uint64_t m_frames = 0;
};

}  // namespace sound
