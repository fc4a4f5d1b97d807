/*
 * Plays queued buffers of timed events into a MIDI sink, driven by the mixer. The control calls
 * change state under m_lock; RenderAdd does the playing: NextEvent reads the front event, DueFrame
 * places it on the clock, and Dispatch sends it and moves on. The queue holds plain pointers to
 * the caller's headers, so a header and its data must stay alive while MHDR_INQUEUE is set. A
 * caller opens the stream, prepares a buffer, queues it with Out and calls Restart, since an
 * opened stream is paused.
 */
#include "engine/sound/midi_stream.h"

#include <algorithm>

namespace sound {
namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kSmpteBit = 0x8000;

}  // namespace

std::string MidiErrorText(int result) {
    switch (result) {
        case kMidiOk: return "no error";
        case kMidiNoDevice: return "no audio output";
        case kMidiNoSynth: return "no MIDI synthesizer";
        case kMidiNoSoundFont: return "no SoundFont found";
        case kMidiNotOpen: return "stream not open";
        case kMidiAlreadyOpen: return "stream already open";
        case kMidiUnprepared: return "buffer not prepared";
        case kMidiStillPlaying: return "buffer still queued";
        case kMidiQueueFull: return "too many buffers queued";
        case kMidiInvalidParam: return "invalid parameter";
        case kMidiBadTimeDiv: return "invalid time division";
        default: return "unknown error " + std::to_string(result);
    }
}

// The mixer holds a plain pointer to the stream, so it must be detached before the memory goes. If
// the stream is not open, Close just returns an error code.
MidiStream::~MidiStream() { Close(); }

int MidiStream::Open(std::shared_ptr<Mixer> mixer, platform::audio::MidiSink* sink, Post post) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_open) return kMidiAlreadyOpen;
        if (!mixer) return kMidiNoDevice;
        if (!sink) return kMidiNoSynth;
        m_mixer = std::move(mixer);
        m_sink = sink;
        m_post = std::move(post);
        m_open = true;
        m_running = false;
        m_division = 96;
        m_tick = m_frame = m_tempoTick = m_tempoFrame = 0;
        m_tempo = kDefaultTempo;
        m_pendingSilence = m_pendingReset = false;
        m_queueHead = m_queueCount = 0;
    }
    // The stream lock is released by now. Attach takes the mixer lock, and a thread in RenderAdd
    // holds that one while it waits for the stream lock, so holding both here could deadlock.
    m_mixer->Attach(this);
    return kMidiOk;
}

int MidiStream::SetTimeDiv(uint32_t division) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) return kMidiNotOpen;
    division &= 0xFFFF;
    // Either case would make the divisor in DueFrame zero.
    if (division == 0 || ((division & kSmpteBit) && (division & 0xFF) == 0)) return kMidiBadTimeDiv;
    // The ticks so far are converted at the old division before the new one is stored, so the
    // change affects only later ticks. m_tempoFrame comes first because DueFrame still needs the
    // old m_tempoTick.
    m_tempoFrame = DueFrame(m_tick);
    m_tempoTick = m_tick;
    m_division = division;
    return kMidiOk;
}

int MidiStream::Prepare(MidiHeader& header) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!header.data || header.bufferLength == 0) return kMidiInvalidParam;
    header.flags |= MHDR_PREPARED;
    return kMidiOk;
}

int MidiStream::Unprepare(MidiHeader& header) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (header.flags & MHDR_INQUEUE) return kMidiStillPlaying;
    header.flags &= ~MHDR_PREPARED;
    return kMidiOk;
}

int MidiStream::Out(MidiHeader& header) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) return kMidiNotOpen;
    if (!(header.flags & MHDR_PREPARED)) return kMidiUnprepared;
    if (header.flags & MHDR_INQUEUE) return kMidiStillPlaying;
    // NextEvent bounds its reads by bytesRecorded alone, so this check ties them to the buffer's
    // size. A count of 0 passes, and RenderAdd returns such a buffer unplayed.
    if (header.bytesRecorded > header.bufferLength) return kMidiInvalidParam;
    if (m_queueCount == m_queue.size()) return kMidiQueueFull;
    header.flags = (header.flags & ~MHDR_DONE) | MHDR_INQUEUE;
    header.offset = 0;
    // The queue is a ring: with the head at 14 and 3 buffers queued, the next goes to slot 17 % 16
    // = 1.
    m_queue[(m_queueHead + m_queueCount) % m_queue.size()] = &header;
    ++m_queueCount;
    return kMidiOk;
}

int MidiStream::Restart() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) return kMidiNotOpen;
    m_running = true;
    return kMidiOk;
}

int MidiStream::Pause() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) return kMidiNotOpen;
    // Queue, tick and clock are kept, so Restart goes on with the same event.
    m_running = false;
    m_pendingSilence = true;
    return kMidiOk;
}

int MidiStream::Stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) return kMidiNotOpen;
    StopLocked();
    return kMidiOk;
}

int MidiStream::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) return kMidiNotOpen;
    StopLocked();
    m_pendingReset = true;
    return kMidiOk;
}

// The caller holds m_lock. Every queued buffer gets its done notice here, on the calling thread.
// Tempo and position start afresh, but the time division stays as set.
void MidiStream::StopLocked() {
    m_running = false;
    while (m_queueCount > 0) ReturnFront();
    m_tick = m_frame = m_tempoTick = m_tempoFrame = 0;
    m_tempo = kDefaultTempo;
    m_pendingSilence = true;
}

int MidiStream::Close() {
    // This copy keeps the mixer alive until mixerGuard has unlocked its mutex; m_mixer.reset()
    // below may drop the stream's own reference while the lock is still held.
    std::shared_ptr<Mixer> mixer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_open) return kMidiNotOpen;
        mixer = m_mixer;
    }
    // Detached under the mixer lock, so no Render touches the buffers or the
    // sink after this; the sink commands still pending are carried out here,
    // where no other source can be rendering either.
    auto mixerGuard = mixer->Guard();
    mixer->DetachLocked(this);
    std::lock_guard<std::mutex> guard(m_lock);
    ApplyPendingSinkCommands();
    // Buffers are only flagged as done here; unlike in ReturnFront, no notice is posted.
    while (m_queueCount > 0) {
        MidiHeader* header = m_queue[m_queueHead];
        m_queueHead = (m_queueHead + 1) % m_queue.size();
        --m_queueCount;
        header->flags = (header->flags & ~MHDR_INQUEUE) | MHDR_DONE;
    }
    m_open = false;
    m_running = false;
    m_sink = nullptr;
    m_post = nullptr;
    m_mixer.reset();
    return kMidiOk;
}

uint32_t MidiStream::Flags(const MidiHeader& header) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return header.flags;
}

bool MidiStream::IsOpen() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open;
}

uint64_t MidiStream::PositionFrames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frame;
}

// Reads the front event without consuming it. The caller holds m_lock and has checked that the
// queue is not empty. False means that no complete event is left.
bool MidiStream::NextEvent(Event& event) const {
    const MidiHeader* header = m_queue[m_queueHead];
    // 64 bits keep the sums below from wrapping around near the top of the 32-bit range.
    uint64_t offset = header->offset;
    if (offset + kStreamEventSize > header->bytesRecorded) return false;
    const uint8_t* p = header->data + offset;
    event.delta = Le32(p);
    event.word = Le32(p + 8);
    event.size = kStreamEventSize;
    if (event.word & MEVT_F_LONG) {
        // Rounds the length up to a multiple of 4: 5 data bytes take 8, so the event's size is 20.
        uint64_t padded = ((event.word & 0xFFFFFF) + 3u) & ~3u;
        if (offset + kStreamEventSize + padded > header->bytesRecorded) return false;
        event.size += static_cast<uint32_t>(padded);
    }
    return true;
}

// Converts a tick to a frame, rounding down, from the last tempo change. With 96 ticks per
// quarter, tempo 500000 and 44100 Hz, tick 96 is frame 22050. Tick 1 falls on 229.69 and becomes
// 229, tick 2 on 459.38 and becomes 459: the rounding does not add up from event to event. The
// products need 128 bits, as a 32-bit delta times a 24-bit tempo times the rate can pass 64.
uint64_t MidiStream::DueFrame(uint64_t tick) const {
    using u128 = unsigned __int128;
    u128 ticks = tick - m_tempoTick;
    u128 rate = static_cast<u128>(m_mixer ? m_mixer->Rate() : kPreferredRate);
    u128 num, den;
    if (m_division & kSmpteBit) {
        // With bit 15 set the high byte is -128 to -1, so fps is never 0. For 0xE728 it is 25 with
        // 40 ticks per frame, 1000 ticks a second.
        uint32_t fps = static_cast<uint32_t>(-static_cast<int8_t>(m_division >> 8));
        uint32_t perFrame = m_division & 0xFF;
        if (fps == 29) {
            // Both sides are scaled by 100 to stay in whole numbers: at one tick per frame, 2997
            // ticks last exactly 100 seconds.
            num = ticks * rate * 100;
            den = static_cast<u128>(2997) * perFrame;
        } else {
            num = ticks * rate;
            den = static_cast<u128>(fps) * perFrame;
        }
    } else {
        num = ticks * m_tempo * rate;
        den = static_cast<u128>(m_division) * 1000000u;
    }
    u128 frames = num / den;
    u128 due = m_tempoFrame + frames;
    // A time beyond 64 bits is held at the maximum; wrapped around, it would look long past and
    // play at once.
    return due > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(due);
}

void MidiStream::ReturnFront() {
    MidiHeader* header = m_queue[m_queueHead];
    m_queueHead = (m_queueHead + 1) % m_queue.size();
    --m_queueCount;
    header->flags = (header->flags & ~MHDR_INQUEUE) | MHDR_DONE;
    // Runs with m_lock held, so the post function must not call back into the stream: the mutex is
    // not recursive. The flags are already updated when the notice goes out.
    if (m_post) m_post({MidiNotice::Kind::Done, header->user, header->offset, 0});
}

// Sends the front event, whose bounds NextEvent has checked, then steps the buffer past it.
// RenderAdd sets m_tick to the event's tick beforehand, which the tempo branch relies on.
void MidiStream::Dispatch(const Event& event) {
    MidiHeader* header = m_queue[m_queueHead];
    const uint8_t* bytes = header->data + header->offset + kStreamEventSize;
    const uint32_t type = (event.word >> 24) & kEventTypeMask;
    if (event.word & MEVT_F_LONG) {
        uint32_t length = event.word & 0xFFFFFF;
        // Only a complete system-exclusive message goes out; an F7 escape
        // carries bytes the synthesiser cannot take on their own.
        if (type == MEVT_LONGMSG && length >= 1 && bytes[0] == 0xF0) {
            // The sink gets the body without its frame bytes: F0 41 10 F7 has length 4 and goes
            // out as 41 10.
            size_t bodyLength = length - 1;
            if (bodyLength > 0 && bytes[length - 1] == 0xF7) --bodyLength;
            m_sink->SysEx(std::span<const uint8_t>(bytes + 1, bodyLength));
        }
    } else if (type == MEVT_SHORTMSG) {
        // Only channel messages: FF on a MIDI port is System Reset, and the
        // end-of-tune marker is written as FF 2F 00.
        uint32_t status = event.word & 0xFF;
        if (status >= 0x80 && status <= 0xEF) m_sink->ShortMessage(event.word & 0xFFFFFF);
    } else if (type == MEVT_TEMPO && !(m_division & kSmpteBit)) {
        // As in SetTimeDiv, the stretch at the old tempo is closed before the new one applies. An
        // SMPTE division fixes the length of a tick, so tempo events are skipped there.
        m_tempoFrame = DueFrame(m_tick);
        m_tempoTick = m_tick;
        m_tempo = event.word & 0xFFFFFF;
    }

    // Kept for the position notice, which reports where the event began.
    const uint32_t offset = header->offset;
    header->offset += event.size;
    // A tail too short for an event does not count as the end: with 30 bytes recorded, 6 remain
    // after two short events, and RenderAdd returns the buffer on its next pass.
    const bool last = header->offset >= header->bytesRecorded;
    if (event.word & MEVT_F_CALLBACK) {
        // The buffer is back before anyone hears of its last event, so the
        // owner can refill it at once.
        if (last) {
            // ReturnFront would post the done notice before the position notice, so its other
            // steps are done separately here.
            m_queueHead = (m_queueHead + 1) % m_queue.size();
            --m_queueCount;
            header->flags = (header->flags & ~MHDR_INQUEUE) | MHDR_DONE;
        }
        if (m_post) m_post({MidiNotice::Kind::Position, header->user, offset, event.word});
        if (last && m_post) m_post({MidiNotice::Kind::Done, header->user, header->offset, 0});
    } else if (last) {
        ReturnFront();
    }
}

// The caller holds m_lock. Requests are flags, so several Pause calls between two renders cause
// one Silence.
void MidiStream::ApplyPendingSinkCommands() {
    if (!m_sink) return;
    if (m_pendingSilence) m_sink->Silence();
    if (m_pendingReset) m_sink->ResetControllers();
    m_pendingSilence = m_pendingReset = false;
}

void MidiStream::RenderAdd(float* lr, size_t frames, float* scratch) {
    std::lock_guard<std::mutex> guard(m_lock);
    // While the sink is not ready, pending commands stay pending and lr is left as it is.
    if (!m_open || !m_sink->Ready()) return;
    ApplyPendingSinkCommands();
    size_t pos = 0;
    // Each pass either uses up an event or a buffer or renders at least one frame. Out cannot add
    // buffers while m_lock is held, so the loop ends.
    while (pos < frames) {
        size_t n = frames - pos;
        if (m_running && m_queueCount > 0) {
            Event event;
            if (!NextEvent(event)) {
                ReturnFront();  // a malformed buffer plays no further
                continue;
            }
            uint64_t tick = m_tick + event.delta;
            uint64_t due = DueFrame(tick);
            // Events with delta 0, or already late, go out one after another before any more
            // frames are rendered.
            if (due <= m_frame) {
                m_tick = tick;
                Dispatch(event);
                continue;
            }
            // With the clock at 1000, an event due at 1300 and 1024 frames wanted, 300 are
            // rendered, then the event is sent, and the remaining 724 follow.
            n = static_cast<size_t>(std::min<uint64_t>(n, due - m_frame));
        }
        m_sink->Render(scratch, n);
        float* out = lr + 2 * pos;
        for (size_t i = 0; i < 2 * n; ++i) out[i] += scratch[i];
        if (m_running && m_queueCount > 0) m_frame += n;
        pos += n;
    }
}

}  // namespace sound
