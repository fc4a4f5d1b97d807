#pragma once
// The program's own MIDI player: streams a MidiFile image into a MIDI stream
// device through two buffers of 24000 bytes in turn. Each buffer's last
// event calls back; the callback thread (a CallbackPump) then refills the
// buffer that came back while the other plays, and at the end event stops,
// rewinds and, when looping, plays again.
//
// Threads: the window thread calls Play, Stop and the destructor (through
// the music manager); the pump's thread handles notices; the audio thread
// renders the stream. The player's lock guards its fields and is taken
// before the stream's own lock; stream calls made under it never wait for
// the pump's thread.
//
// Shutdown (destructor): under the lock, mark closing; without the lock,
// quit and join the pump's thread (no notice is handled for a player being
// deleted); reset the stream, unprepare both buffers, close the stream,
// which detaches it from the mixer; then free the buffers and the pump.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sound/callback_pump.h"
#include "engine/sound/midi_file.h"
#include "engine/sound/midi_stream.h"
#include "engine/sound/mixer.h"
#include "engine/util/checked_vector.h"
#include "platform/audio/midi_sink.h"

// Where players play: the mixer, the synthesiser (null with the reason it is
// missing) and how to make each player's pump (default: a thread).
struct SmfOutput {
    std::shared_ptr<sound::Mixer> mixer;
    platform::audio::MidiSink* sink = nullptr;
    int missingSinkResult = sound::kMidiNoSynth;
    std::function<std::unique_ptr<CallbackPump>()> makePump;
};

class smfplay : public MidiFile {
public:
    static constexpr int kBufferCount = 2;
    static constexpr uint32_t kBufferSize = 24000;

    smfplay(const std::string& file, const SmfOutput& output);
    ~smfplay() override;

    // Starts (from stopped) or continues (from paused); loop: play again
    // from the start after the end.
    void Play(int loop);
    // pause 1: pauses a playing tune; pause 0: stops and rewinds, with the
    // first buffer filled and queued again for the next start.
    void Stop(int pause);

    // 0 stopped, 1 playing, 2 paused.
    int32_t State();
    bool HasStream();
    uint32_t ReadPosition();

    static std::string GetErrorText(int result);

private:
    bool Open(const SmfOutput& output);
    void PlayLocked(int loop);
    void StopLocked(int pause);
    void QueueBuffer();
    void FillBuffer(sound::MidiHeader& header);
    void HandleNotice(const sound::MidiNotice& notice);
    void LogStreamFailure(const char* utf8Format, int result);
    bool AtEnd() const { return m_nReadPos >= ImageEnd(); }

    int32_t m_nCurrentBuffer = 0;
    std::unique_ptr<sound::MidiStream> m_lpStream;
    std::array<sound::MidiHeader, kBufferCount> m_Headers{};
    std::array<std::vector<uint8_t>, kBufferCount> m_Buffers;
    uint32_t m_nReadPos = kSmfImageHeader;
    int32_t m_nState = 0;
    std::unique_ptr<CallbackPump> m_lpPump;
    int32_t m_bLoop = 0;
    uint32_t m_nPendingDelta = 0;
    std::mutex m_Lock;
    bool m_bClosing = false;
};

// One player slot per music channel. At most one player exists at a time:
// PlayFile deletes every player before it makes the new one.
class SmfPlayerList {
public:
    void SetOutput(SmfOutput output) { m_Output = std::move(output); }
    void SetSlotCount(int n);
    int PlayFile(int channel, const std::string& file, int loop);
    void StopAll(int pause);
    void DeleteAll();
    // The player of a channel, or null (for tests).
    smfplay* Player(int channel);

private:
    CheckedVector<std::unique_ptr<smfplay>> m_Slots;
    SmfOutput m_Output;
};
