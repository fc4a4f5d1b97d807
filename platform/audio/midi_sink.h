#pragma once
// Where the MIDI stream device sends its messages: a synthesiser that also
// renders the sound, or a recorder for tests. A sink is used from one thread
// at a time: the stream calls it only while the mixer lock is held.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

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
};

// Renders silence and forgets every message.
class NullSink final : public MidiSink {
public:
    void ShortMessage(uint32_t) override {}
    void SysEx(std::span<const uint8_t>) override {}
    void Silence() override {}
    void ResetControllers() override {}
    void Render(float* lr, size_t frames) override;
};

// Renders silence and records every message with the frame at which it
// arrived (the number of frames rendered before it).
class RecordingSink final : public MidiSink {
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

}  // namespace platform::audio
