/*
 * Plays background music by number from an Ogg or a MIDI player, trying the second when the first
 * cannot start. Init takes the shared output, opens the synthesiser and sizes the tables; SetFile
 * changes an entry and its kind, which PlayLocked reads to pick a side. m_States records which
 * side a channel last started, and ResumeLocked goes by that. Public methods take m_Lock once and
 * call the Locked methods for shared work, because a std::mutex must not be locked again by its
 * own thread.
 */
#include "engine/sound/bgm_manager.h"

#include "engine/sound/loading_synth.h"
#include "engine/sound/output.h"
#include "engine/util/log.h"
#include "engine/util/text.h"
#include "platform/audio/fluidsynth_sink.h"
#include "platform/sjis.h"

namespace audio = platform::audio;

namespace {

using Guard = std::lock_guard<std::mutex>;

// Both tables are built in the same order, so one number means the same tune in either format.
std::vector<BgmEntry> Table(const char* ext) {
    std::vector<BgmEntry> table;
    for (const char* name : {"Title", "WorldMap", "Stage", "Battle"})
        table.push_back({std::string("bgm\\") + name + "." + ext, 0});
    return table;
}

// On the loading thread.
void ReportSynthFailure(const std::string& error) { ReportLog("MIDI : %s", error.c_str()); }

}  // namespace

std::vector<BgmEntry> DefaultMidiTable() { return Table("mid"); }
std::vector<BgmEntry> DefaultOggTable() { return Table("ogg"); }

BgmManager::~BgmManager() { UnInit(); }

void BgmManager::SetBackendsForTest(Backends backends) {
    Guard guard(m_Lock);
    m_TestBackends = std::move(backends);
}

int BgmManager::Init(int channels, std::span<const BgmEntry> oggTable, std::span<const BgmEntry> midiTable,
                     int count) {
    Guard guard(m_Lock);
    // A repeated Init first gives back the output it holds, so acquires and releases stay in
    // balance.
    if (m_bInitialised) UnInitLocked();
    m_bInitialised = 1;
    m_bUseGgs = m_Ggs.Init();
    m_SmfPlayers.SetSlotCount(0);

    std::string error;
    std::shared_ptr<sound::Mixer> mixer = sound::AcquireOutput(&error);
    m_bHoldsOutput = mixer != nullptr;
    if (!mixer) ReportLog("Bgm : %s", error.c_str());
    // A failed Ogg start-up still leaves every table sized, so MIDI works and
    // a music request never meets an empty table.
    int result = m_Ogg.Init(mixer);
    // The MIDI players get their output before SetChannelCountLocked gives them slots.
    OpenSynth(mixer);

    SetChannelCountLocked(channels);
    size_t n = static_cast<size_t>(count < 0 ? 0 : count);
    // count alone sets the size: 10 with a four-entry table leaves numbers 4 to 9 empty, and
    // surplus entries are ignored.
    m_OggTable.assign(n, BgmEntry{});
    m_MidiTable.assign(n, BgmEntry{});
    for (size_t i = 0; i < n; ++i) {
        if (i < oggTable.size()) m_OggTable[static_cast<long long>(i)] = oggTable[i];
        if (i < midiTable.size()) m_MidiTable[static_cast<long long>(i)] = midiTable[i];
    }
    m_Kinds.assign(n, BGMKIND_UNDECIDED);
    m_nCurrent = -1;
    // This is the Ogg side's result only; MIDI trouble is logged or shows when a tune is played.
    return result;
}

void BgmManager::OpenSynth(const std::shared_ptr<sound::Mixer>& mixer) {
    SmfOutput output;
    output.mixer = mixer;
    output.makePump = m_TestBackends.makePump;
    // The first source that applies wins. Where no synthesiser is made, the sink stays null and
    // missingSinkResult carries the reason.
    if (!mixer) {
        output.missingSinkResult = sound::kMidiNoDevice;
    } else if (m_TestBackends.makeSink) {
        m_lpSynth = m_TestBackends.makeSink();
    } else if (m_TestBackends.loadSink) {
        m_lpSynth = std::make_unique<sound::LoadingSynth>(
            [load = m_TestBackends.loadSink] { return sound::LoadingSynth::Made{load(), "no synthesiser"}; },
            ReportSynthFailure);
    } else if (auto path = audio::FindGeneralMidiSoundFont(); !path) {
        ReportLog("%s", sjis::SJ("MIDI : SoundFontが見つかりません。MIDIの曲は鳴りません").c_str());
        output.missingSinkResult = sound::kMidiNoSoundFont;
    } else {
        m_lpSynth = std::make_unique<sound::LoadingSynth>(
            [rate = mixer->Rate(), soundFont = *path] {
                audio::SynthResult made = audio::CreateFluidSynthSink(rate, soundFont);
                return sound::LoadingSynth::Made{std::move(made.sink), made.error};
            },
            ReportSynthFailure);
    }
    // The output borrows this pointer while m_lpSynth keeps ownership, so the players must let go
    // of it before the synthesiser is destroyed.
    output.sink = m_lpSynth.get();
    m_SmfPlayers.SetOutput(std::move(output));
}

void BgmManager::SetChannelCount(int n) {
    Guard guard(m_Lock);
    if (m_bInitialised) SetChannelCountLocked(n);
}

void BgmManager::SetChannelCountLocked(int n) {
    if (!m_bUseGgs) m_SmfPlayers.SetSlotCount(n);
    m_Ogg.CreatePlayers(n);
    // Each channel becomes idle, so a later Resume stops the music instead of continuing it.
    m_States.assign(static_cast<size_t>(n < 0 ? 0 : n), BGMSTATE_IDLE);
}

int BgmManager::SetFile(int number, const std::string& file, int32_t volume) {
    Guard guard(m_Lock);
    if (!m_bInitialised) return 0;
    std::string ext;
    // A name beyond the 259 bytes of an entry is refused whole, like a name
    // with no extension, rather than cut into another name.
    if (file.size() > kMaxFileName || !GetExt(ext, file)) {
        m_MidiTable[number] = BgmEntry{};
        m_OggTable[number] = BgmEntry{};
        m_Kinds[number] = BGMKIND_UNDECIDED;
        return 0;
    }
    if (ext == "mid" || ext == "MID") {
        std::string name;
        ChangeExt(name, file, "mid");
        m_MidiTable[number] = BgmEntry{name, volume};
        // An older Ogg entry for this number stays in its table, but the kind keeps PlayLocked
        // from trying it.
        m_Kinds[number] = BGMKIND_MIDI;
        return 1;
    }
    if (ext == "ogg" || ext == "OGG") {
        m_OggTable[number] = BgmEntry{file, volume};
        m_Kinds[number] = BGMKIND_OGG;
        return 1;
    }
    // Another extension goes into both tables undecided, so PlayLocked tries it as Ogg and then as
    // MIDI, although 0 is returned.
    m_MidiTable[number] = BgmEntry{file, volume};
    m_OggTable[number] = BgmEntry{file, volume};
    m_Kinds[number] = BGMKIND_UNDECIDED;
    return 0;
}

void BgmManager::StopMidiSide(int pause) { m_SmfPlayers.StopAll(pause); }

bool BgmManager::TryOgg(int channel, int number, int loop, int pauseOther) {
    const BgmEntry entry = m_OggTable[number];
    // A failed start returns before the state changes or the other side is stopped, which leaves
    // PlayLocked free to try MIDI.
    if (!m_Ogg.Play(channel, entry, loop, entry.m_nVolume)) return false;
    m_States[channel] = BGMSTATE_OGG;
    StopMidiSide(pauseOther);
    return true;
}

bool BgmManager::TryMidi(int channel, int number, int loop) {
    const BgmEntry entry = m_MidiTable[number];
    if (!m_SmfPlayers.PlayFile(channel, entry.m_szFile, loop)) return false;
    m_States[channel] = BGMSTATE_MIDI;
    m_Ogg.Stop();
    return true;
}

int BgmManager::Play(int channel, int number, int loop, int pauseOther, int force) {
    Guard guard(m_Lock);
    return PlayLocked(channel, number, loop, pauseOther, force);
}

int BgmManager::PlayLocked(int channel, int number, int loop, int pauseOther, int force) {
    if (!m_bInitialised) return 0;
    // A repeated request for the current number lets the tune run on; force starts it again.
    if (number == m_nCurrent && !force) return 1;
    m_nCurrent = number;
    const int32_t kind = m_Kinds[number];
    // An undecided number passes both tests, so Ogg is tried first and MIDI second.
    if (kind != BGMKIND_MIDI && TryOgg(channel, number, loop, pauseOther)) return 1;
    if (kind != BGMKIND_OGG && TryMidi(channel, number, loop)) return 1;
    m_States[channel] = BGMSTATE_IDLE;
    // Forgetting the number makes the next request try again instead of taking the tune as already
    // playing.
    m_nCurrent = -1;
    m_Ogg.Stop();
    StopMidiSide(0);
    return 0;
}

void BgmManager::Resume(int channel, int number, int loop, int pauseOther, int force, int mode) {
    Guard guard(m_Lock);
    ResumeLocked(channel, number, loop, pauseOther, force, mode);
}

void BgmManager::ResumeLocked(int channel, int number, int loop, int pauseOther, int force, int mode) {
    if (!m_bInitialised) return;
    if (number == m_nCurrent && !force) return;
    m_nCurrent = number;
    // Modes 0 and 1 set the resume flag directly; other modes take it from pauseOther.
    const int resume = mode == 0 ? 0 : mode == 1 ? 1 : pauseOther;
    // The channel's last side decides what happens. The number is only remembered and does not
    // select a file here.
    switch (m_States[channel]) {
        case BGMSTATE_IDLE:
            m_nCurrent = -1;
            m_Ogg.Stop();
            StopMidiSide(pauseOther);
            break;
        case BGMSTATE_OGG:
            m_Ogg.Resume(channel, resume, loop);
            m_SmfPlayers.StopAll(0);
            break;
        case BGMSTATE_MIDI:
            DebugErrorBoxF("%s", sjis::SJ("MIDI(smfplay)のリスタートは非対応！").c_str());
            m_Ogg.Stop();
            break;
        default:
            break;
    }
}

void BgmManager::Stop() {
    Guard guard(m_Lock);
    StopLocked();
}

void BgmManager::StopLocked() {
    if (!m_bInitialised) return;
    StopMidiSide(0);
    m_Ogg.Stop();
}

int BgmManager::UnInit() {
    Guard guard(m_Lock);
    return UnInitLocked();
}

int BgmManager::UnInitLocked() {
    if (!m_bInitialised) return 0;
    // Players go first, then the output that points at the synthesiser, then the synthesiser
    // itself, and the shared output last. It is released only if Init obtained it.
    m_Ogg.Release();
    m_SmfPlayers.SetSlotCount(0);  // deletes every player first
    m_SmfPlayers.SetOutput({});
    m_lpSynth.reset();
    if (m_bHoldsOutput) sound::ReleaseOutput();
    m_bHoldsOutput = false;
    m_bInitialised = 0;
    return 1;
}

void BgmManager::MusicRequest(int channel, int number, const MusicRequestScene& scene) {
    Guard guard(m_Lock);
    if (!m_bInitialised) return;
    // The last three arguments are loop, pauseOther and force. Scene 0 plays once from the start,
    // 1 and 2 let the same tune run on, and 4 restarts it in a loop.
    switch (scene.scene) {
        case 0:
            PlayLocked(channel, number, 0, 0, 1);
            break;
        case 1:
        case 2:
            PlayLocked(channel, number, 1, 0, 0);
            break;
        case 4:
            PlayLocked(channel, number, 1, 0, 1);
            break;
        case 3:
            // Scene 3 starts music only for a running event page or after scene 2 or 4; otherwise
            // the request changes nothing.
            if (scene.eventPageRunning || scene.previousScene == 2) {
                PlayLocked(channel, number, 1, 1, 1);
            } else if (scene.previousScene == 4) {
                // A MIDI stage tune starts again; an Ogg one goes on where
                // the battle interrupted it.
                if (m_States[channel] == BGMSTATE_MIDI)
                    PlayLocked(channel, number, 1, 1, 1);
                else
                    ResumeLocked(channel, number, 1, 1, 1, 1);
            }
            break;
        default:
            break;
    }
}

bool BgmManager::MusicReady() {
    Guard guard(m_Lock);
    // Also false when no synthesiser was made, so waiting for true may never end.
    return m_lpSynth && m_lpSynth->Ready();
}

bool BgmManager::IsInitialised() {
    Guard guard(m_Lock);
    return m_bInitialised != 0;
}

int32_t BgmManager::ChannelState(int channel) {
    Guard guard(m_Lock);
    return m_States[channel];
}

int32_t BgmManager::Current() {
    Guard guard(m_Lock);
    return m_nCurrent;
}

int32_t BgmManager::KindOf(int number) {
    Guard guard(m_Lock);
    return m_Kinds[number];
}

BgmEntry BgmManager::OggEntry(int number) {
    Guard guard(m_Lock);
    return m_OggTable[number];
}

BgmEntry BgmManager::MidiEntry(int number) {
    Guard guard(m_Lock);
    return m_MidiTable[number];
}
