#pragma once
// Background music by number and channel.
//
// A music number is a slot holding a file name (0 title, 1 camp and world
// map, 2 stage, 3 battle); a channel is a playing place (0 the field, 1 the
// battle), so the stage tune can wait during a battle and go on after it.
// Ogg Vorbis files play through the Ogg back end; MIDI files through the
// program's own MIDI player (the run-time MIDI library is absent here, so
// the manager always runs without it).
//
// Scenes set a file with SetFile and then ask the window thread, with a
// blocking music request, to play it; the window thread runs MusicRequest
// (or Play, Resume and Stop from its close handler). One lock guards every
// entry, so shut-down's UnInit cannot overlap a request.
//
// The manager holds the audio output from Init to UnInit, and the MIDI
// synthesiser with its SoundFont, loaded once from Init on a thread of its
// own (loading_synth.h): Init does not wait for it, and a MIDI tune asked for
// meanwhile starts as soon as the synthesiser is ready. A missing SoundFont
// is reported and MIDI stays silent; the game plays on.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/sound/ggs_player.h"
#include "engine/sound/ogg_player.h"
#include "engine/sound/smfplay.h"
#include "engine/util/checked_vector.h"
#include "platform/audio/midi_sink.h"

enum BgmKind : int32_t {
    BGMKIND_UNDECIDED = 0,  // try Ogg, then MIDI
    BGMKIND_OGG = 1,
    BGMKIND_MIDI = 2,
};

enum BgmState : int32_t {
    BGMSTATE_IDLE = 0,
    BGMSTATE_OGG = 1,
    BGMSTATE_MIDI = 2,
};

// Music numbers and channels.
constexpr int BGM_TITLE = 0, BGM_WORLDMAP = 1, BGM_STAGE = 2, BGM_BATTLE = 3;
constexpr int BGMCH_FIELD = 0, BGMCH_BATTLE = 1;

// The scene a music request finds (scene numbers: 0 title, 1 camp, 2 world
// map, 3 stage, 4 battle).
struct MusicRequestScene {
    int scene = -1;
    int previousScene = -1;
    bool eventPageRunning = false;
};

// The built-in tables given to Init: "bgm\Title.mid" ... and "bgm\Title.ogg" ...
std::vector<BgmEntry> DefaultMidiTable();
std::vector<BgmEntry> DefaultOggTable();

class BgmManager {
public:
    static constexpr size_t kMaxFileName = 259;

    BgmManager() = default;
    ~BgmManager();
    BgmManager(const BgmManager&) = delete;
    BgmManager& operator=(const BgmManager&) = delete;

    int Init(int channels, std::span<const BgmEntry> oggTable, std::span<const BgmEntry> midiTable, int count);
    void SetChannelCount(int n);
    // 1 for a MIDI or Ogg file, 0 otherwise.
    int SetFile(int number, const std::string& file, int32_t volume);
    int Play(int channel, int number, int loop, int pauseOther, int force);
    void Resume(int channel, int number, int loop, int pauseOther, int force, int mode);
    void Stop();
    int UnInit();

    // The music request of the window thread: Play or Resume as the scene
    // asks, read and done under one hold of the lock.
    void MusicRequest(int channel, int number, const MusicRequestScene& scene);

    bool IsInitialised();
    int32_t ChannelState(int channel);
    int32_t Current();
    int32_t KindOf(int number);
    BgmEntry OggEntry(int number);
    BgmEntry MidiEntry(int number);

    // MIDI can sound: the synthesiser is loaded (false without one).
    bool MusicReady();

    // Test hooks: the synthesiser made at once (makeSink) or on the loading
    // thread (loadSink), instead of FluidSynth with the system's SoundFont,
    // and the MIDI players' pumps (instead of threads).
    struct Backends {
        std::function<std::unique_ptr<platform::audio::MidiSink>()> makeSink;
        std::function<std::unique_ptr<CallbackPump>()> makePump;
        std::function<std::unique_ptr<platform::audio::MidiSink>()> loadSink = {};
    };
    void SetBackendsForTest(Backends backends);
    SmfPlayerList& MidiPlayersForTest() { return m_SmfPlayers; }
    OggPlayer& OggPlayersForTest() { return m_Ogg; }

private:
    void SetChannelCountLocked(int n);
    int PlayLocked(int channel, int number, int loop, int pauseOther, int force);
    void ResumeLocked(int channel, int number, int loop, int pauseOther, int force, int mode);
    void StopLocked();
    int UnInitLocked();
    bool TryOgg(int channel, int number, int loop, int pauseOther);
    bool TryMidi(int channel, int number, int loop);
    void StopMidiSide(int pause);
    void OpenSynth(const std::shared_ptr<sound::Mixer>& mixer);

    std::mutex m_Lock;
    int32_t m_bInitialised = 0;
    OggPlayer m_Ogg;
    CheckedVector<BgmEntry> m_OggTable;
    int32_t m_bUseGgs = 0;
    GgsPlayer m_Ggs;
    SmfPlayerList m_SmfPlayers;
    CheckedVector<BgmEntry> m_MidiTable;
    int32_t m_nCurrent = -1;
    CheckedVector<int32_t> m_Kinds;
    CheckedVector<int32_t> m_States;

    bool m_bHoldsOutput = false;
    std::unique_ptr<platform::audio::MidiSink> m_lpSynth;
    Backends m_TestBackends;
};
