#pragma once
// The MIDI stream device: buffers of timed MIDI events are queued to it and
// played in order, in the manner of the Windows MIDI stream functions, so
// the program's own MIDI player keeps its double-buffer design.
//
// A buffer holds events of 12 bytes or more, little-endian: the delta time
// in ticks, a stream id (0), and an event word. The word's bits 24..29 give
// the type (0 a short message in the low 24 bits, 1 a tempo in microseconds
// per quarter note, 2 nothing); bit 30 asks for a position callback when the
// event has played; bit 31 marks a long message whose length is in the low
// 24 bits and whose bytes follow, padded to a multiple of 4.
//
// The clock is the count of frames the mixer renders: Render cuts its block
// at each due event, renders the sink up to it and then sends the event, so
// the timing is exact to the frame. Event frames are computed exactly from
// the tick count since the last tempo change. The clock runs only while the
// stream is running and has a buffer to play: an empty queue holds it, and so
// does a sink that is not ready yet (its SoundFont still loading).
//
// When an event with the callback bit has played, the stream first returns
// its buffer if it was the buffer's last event (DONE set, INQUEUE cleared),
// then posts a position notice that carries the event word itself. Buffers
// that are returned also post a done notice. Posting only enqueues; the
// owner handles notices on its own thread.
//
// The sink is used only on the audio thread: silencing and resets asked for
// by other threads wait for the next Render (or for Close, which detaches
// the stream under the mixer lock and then carries them out).
//
// Locks: a call takes the stream lock; Render runs under the mixer lock and
// takes the stream lock. Open and Close take the mixer lock first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/sound/mixer.h"
#include "platform/audio/midi_sink.h"

namespace sound {

constexpr uint32_t MEVT_F_SHORT = 0x00000000;
constexpr uint32_t MEVT_F_CALLBACK = 0x40000000;
constexpr uint32_t MEVT_F_LONG = 0x80000000;
constexpr uint32_t MEVT_SHORTMSG = 0x00;
constexpr uint32_t MEVT_TEMPO = 0x01;
constexpr uint32_t MEVT_NOP = 0x02;
constexpr uint32_t MEVT_LONGMSG = 0x00;
constexpr uint32_t kEventTypeMask = 0x3F;

constexpr uint32_t MHDR_DONE = 0x1;
constexpr uint32_t MHDR_PREPARED = 0x2;
constexpr uint32_t MHDR_INQUEUE = 0x4;

constexpr uint32_t kDefaultTempo = 500000;
constexpr size_t kStreamEventSize = 12;

// One buffer of the stream (the fields of MIDIHDR that are used). Its flags
// change on the audio thread while it is queued: read them with
// MidiStream::Flags.
struct MidiHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;
    uint32_t bytesRecorded = 0;
    uintptr_t user = 0;
    uint32_t flags = 0;
    uint32_t offset = 0;
};

struct MidiNotice {
    enum class Kind { Position, Done };
    Kind kind = Kind::Position;
    uintptr_t user = 0;    // the header's user value
    uint32_t offset = 0;   // the event's offset in the buffer
    uint32_t event = 0;    // the event word as it was in the buffer
};

// Results of the stream calls (0 = success).
enum MidiResult : int {
    kMidiOk = 0,
    kMidiNoDevice,
    kMidiNoSynth,
    kMidiNoSoundFont,
    kMidiNotOpen,
    kMidiAlreadyOpen,
    kMidiUnprepared,
    kMidiStillPlaying,
    kMidiQueueFull,
    kMidiInvalidParam,
    kMidiBadTimeDiv,
};

// The text of a result, in CP932 (English texts are plain ASCII).
std::string MidiErrorText(int result);

class MidiStream final : public AudioSource {
public:
    using Post = std::function<void(const MidiNotice&)>;

    MidiStream() = default;
    ~MidiStream() override;
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    // Attaches to the mixer, paused, with the default tempo and 96 ticks per
    // quarter note. post receives the notices on the audio thread.
    int Open(std::shared_ptr<Mixer> mixer, platform::audio::MidiSink* sink, Post post);
    // Ticks per quarter note, or with bit 15 set an SMPTE division (high
    // byte minus the frame rate, -29 meaning 29.97; low byte ticks per
    // frame). 0 and 0 ticks per frame are refused.
    int SetTimeDiv(uint32_t division);
    int Prepare(MidiHeader& header);
    int Unprepare(MidiHeader& header);
    int Out(MidiHeader& header);
    int Restart();
    int Pause();
    // Silences, returns every buffer and sets the position to 0.
    int Stop();
    // Stop, and every controller back to its default.
    int Reset();
    int Close();

    uint32_t Flags(const MidiHeader& header) const;
    bool IsOpen() const;
    // The stream's clock in frames since the last Stop.
    uint64_t PositionFrames() const;

    void RenderAdd(float* lr, size_t frames, float* scratch) override;

private:
    struct Event {
        uint32_t delta;
        uint32_t word;
        uint32_t size;  // bytes the event takes in the buffer
    };
    bool NextEvent(Event& event) const;
    uint64_t DueFrame(uint64_t tick) const;
    void Dispatch(const Event& event);
    void ReturnFront();
    void ApplyPendingSinkCommands();
    void StopLocked();

    std::shared_ptr<Mixer> m_mixer;
    platform::audio::MidiSink* m_sink = nullptr;
    Post m_post;
    mutable std::mutex m_lock;
    bool m_open = false;
    bool m_running = false;
    uint32_t m_division = 96;
    uint32_t m_tempo = kDefaultTempo;
    uint64_t m_tick = 0;          // tick of the last event played
    uint64_t m_frame = 0;         // the clock
    uint64_t m_tempoTick = 0;     // tick and frame of the last tempo change
    uint64_t m_tempoFrame = 0;
    bool m_pendingSilence = false;
    bool m_pendingReset = false;
    std::array<MidiHeader*, 16> m_queue{};
    size_t m_queueHead = 0;
    size_t m_queueCount = 0;
};

}  // namespace sound
