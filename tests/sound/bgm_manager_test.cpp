/*
 * Exercises the background music manager with two channels, playing Ogg through the mixer and MIDI
 * through a synthesiser. Most tests let a recording sink and a hand-driven pump stand in for the
 * synthesiser and its thread, so that music time moves just as far as the test renders. A file is
 * first assigned to a tune number, then started by Play or by a MusicRequest that takes the scene
 * into account. Voice positions, recorded MIDI messages and the report log show what happened. The
 * later tests cover a missing output, a slow or failed synthesiser and a real SoundFont.
 */
#include "platform/ogg_encode/ogg_encode.h"
#include "engine/sound/bgm_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "engine/sound/midi_sink_doubles.h"
#include "engine/sound/output.h"
#include "engine/sound/sound_effects.h"
#include "engine/util/log.h"
#include "platform/audio/fluidsynth_sink.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/smf_builder.h"
#include "tests/support/temp_folder.h"

namespace {

namespace audio = platform::audio;
using smftest::File;
using smftest::Track;

constexpr MusicRequestScene kTitle{0, -1, false};
constexpr MusicRequestScene kBattle{4, 3, false};
// This scene and the next differ in their second number alone, 2 against 4, and 4 is the first
// number of kBattle. That difference lets a tune go on after a battle.
constexpr MusicRequestScene kStageFromWorldMap{3, 2, false};
constexpr MusicRequestScene kStageAfterBattle{3, 4, false};

// Makes a stereo sine tone with the same sample on both sides. Two seconds give 88200 frames, long
// enough that the position tests do not reach the end.
std::vector<uint8_t> ToneFile(double seconds) {
    std::vector<float> lr;
    for (int i = 0; i < static_cast<int>(44100 * seconds); ++i) {
        float v = static_cast<float>(0.4 * std::sin(i * 0.05));
        lr.push_back(v);
        lr.push_back(v);
    }
    return platform::EncodeOggVorbis(lr, 2, 44100);
}

// The manager owns the sink and the pump; synth and pump merely point at them and are null until
// the factories have run. The folder is declared before the manager, so it is destroyed after it.
class BgmTest : public ::testing::Test {
protected:
    TempGameFolder game;
    BgmManager bgm;
    sound::RecordingSink* synth = nullptr;
    ManualPump* pump = nullptr;

    void SetUp() override {
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        // Encoding is slow compared with the tests, so the tone is made once and shared by all
        // tests of the fixture.
        static const std::vector<uint8_t> tone = ToneFile(2.0);
        game.Write("bgm/Stage.ogg", tone);
        game.Write("bgm/Title.ogg", tone);
        game.Write("bgm/Battle.mid", File(0, 96, {Track().Event(0, {0x90, 60, 100}).Event(96, {0x80, 60, 0}).End(96)}));
        game.Write("bgm/Stage.mid", File(0, 96, {Track().Event(0, {0x91, 50, 90}).End(192)}));
        // The folder object may hold answers from before the files existed, so tests that add
        // files later call this again before they play them.
        platform::GameFolder().ForgetAll();
        // The backends have to be in place before Init, which sets up the players that use them.
        bgm.SetBackendsForTest({[this] {
                                    auto sink = std::make_unique<sound::RecordingSink>();
                                    synth = sink.get();
                                    return sink;
                                },
                                [this] {
                                    auto p = std::make_unique<ManualPump>();
                                    pump = p.get();
                                    return p;
                                }});
        auto ogg = DefaultOggTable();
        auto midi = DefaultMidiTable();
        ASSERT_EQ(bgm.Init(2, ogg, midi, 4), 1);
    }
    void TearDown() override { bgm.UnInit(); }

    // Renders in blocks of at most 512 frames and runs the pump's pending work after each, in
    // place of a background thread. Render(3000) is five full blocks and one of 440. Without the
    // pump step, a MIDI tune would not be fed while frames go by.
    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        for (size_t done = 0; done < frames; done += 512) {
            sound::CurrentMixer()->Render(out.data() + 2 * done, std::min<size_t>(512, frames - done));
            if (pump) pump->RunPending();
        }
        return out;
    }
    sound::OggVoice* Ogg(int channel) { return bgm.OggPlayersForTest().Player(channel); }
    // Counts messages by their first byte, which holds both the kind and the channel: 0x90 is a
    // note-on on the first MIDI channel, 0x91 on the second. The synthesiser must have been made
    // already, since synth is followed unchecked.
    size_t NotesOn(uint8_t status) {
        size_t n = 0;
        for (const auto& e : synth->Messages()) n += e.bytes[0] == status;
        return n;
    }
    std::string Report() { return sjis::ToUtf8(game.Read("Report_Game.txt")); }
};

TEST_F(BgmTest, SetFileSortsByExtension) {
    struct Case {
        std::string file;
        int result;
        int32_t kind;
        std::string midi;
        std::string ogg;
    } cases[] = {
        {"bgm\\Stage.MID", 1, BGMKIND_MIDI, "bgm\\Stage.mid", "bgm\\Stage.ogg"},
        {"bgm\\a.mid", 1, BGMKIND_MIDI, "bgm\\a.mid", "bgm\\Stage.ogg"},
        {"bgm\\b.ogg", 1, BGMKIND_OGG, "bgm\\Stage.mid", "bgm\\b.ogg"},
        {"bgm\\c.OGG", 1, BGMKIND_OGG, "bgm\\Stage.mid", "bgm\\c.OGG"},
        {"bgm\\d.wav", 0, BGMKIND_UNDECIDED, "bgm\\d.wav", "bgm\\d.wav"},
        {"bgm\\e.Mid", 0, BGMKIND_UNDECIDED, "bgm\\e.Mid", "bgm\\e.Mid"},
        {"noextension", 0, BGMKIND_UNDECIDED, "", ""},
        {std::string(256, 'x') + ".ogg", 0, BGMKIND_UNDECIDED, "", ""},  // 260 bytes
        {std::string(255, 'x') + ".ogg", 1, BGMKIND_OGG, "bgm\\Stage.mid", std::string(255, 'x') + ".ogg"},
    };
    for (const Case& c : cases) {
        // Both entries get known names first, so each case shows which one the call replaced. A
        // known ending changes its own entry alone; an unknown one returns 0 but puts the name
        // into both. All-upper and all-lower endings are known, a mixed one such as .Mid is not.
        bgm.SetFile(2, "bgm\\Stage.mid", 100);
        bgm.SetFile(2, "bgm\\Stage.ogg", 100);
        EXPECT_EQ(bgm.SetFile(2, c.file, 70), c.result) << c.file;
        EXPECT_EQ(bgm.KindOf(2), c.kind) << c.file;
        EXPECT_EQ(bgm.MidiEntry(2).m_szFile, c.midi) << c.file;
        EXPECT_EQ(bgm.OggEntry(2).m_szFile, c.ogg) << c.file;
    }
    // The last case is an Ogg file at 70, so the MIDI entry keeps the 100 given at the top of the
    // round.
    EXPECT_EQ(bgm.MidiEntry(2).m_nVolume, 100);
    EXPECT_EQ(bgm.OggEntry(2).m_nVolume, 70);
}

TEST_F(BgmTest, SameNumberPlaysOnUnlessForced) {
    bgm.SetFile(2, "bgm\\Stage.ogg", 100);
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 0), 1);
    EXPECT_EQ(bgm.ChannelState(0), BGMSTATE_OGG);
    Render(3000);
    // Asking for the tune that is already playing succeeds without touching it, so the position
    // stays at 3000 instead of going back to 0.
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 0), 1);
    EXPECT_EQ(Ogg(0)->PositionFrames(), 3000);
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 1);  // forced: loaded and played again
    EXPECT_EQ(Ogg(0)->PositionFrames(), 0);
    EXPECT_EQ(bgm.Current(), 2);
}

TEST_F(BgmTest, FileOfNoKnownKindFailsBothWays) {
    bgm.SetFile(2, "bgm\\Stage.ogg", 100);
    bgm.Play(0, 2, 1, 0, 0);
    // The call returns 0 but has still stored the name, so the forced Play tries the new file. Its
    // failure ends the old tune as well: the channel is idle and no number is current.
    EXPECT_EQ(bgm.SetFile(2, "bgm\\Stage.wav", 100), 0);
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 0);
    EXPECT_EQ(bgm.ChannelState(0), BGMSTATE_IDLE);
    EXPECT_EQ(bgm.Current(), -1);
    EXPECT_FALSE(Ogg(0)->IsPlaying());
    EXPECT_NE(Report().find("Ogg bgm\\Stage.wav 読み込み失敗"), std::string::npos);
}

TEST_F(BgmTest, UndecidedKindTriesOggThenMidi) {
    // The contents are a valid MIDI file, so the failure below is due to the name alone.
    game.Write("bgm/Both.xyz", File(0, 96, {Track().Event(0, {0x92, 1, 1}).End(10)}));
    platform::GameFolder().ForgetAll();
    bgm.SetFile(2, "bgm\\Both.xyz", 100);  // neither entry has a known extension
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 0);  // the MIDI player wants exactly "mid"
    // The built-in table's names are tried as they stand for a number never set.
    EXPECT_EQ(bgm.KindOf(1), BGMKIND_UNDECIDED);
    game.Write("bgm/WorldMap.mid", File(0, 96, {Track().Event(0, {0x92, 1, 1}).End(10)}));
    platform::GameFolder().ForgetAll();
    EXPECT_EQ(bgm.Play(0, 1, 1, 0, 1), 1);  // no WorldMap.ogg: MIDI plays
    EXPECT_EQ(bgm.ChannelState(0), BGMSTATE_MIDI);
}

TEST_F(BgmTest, OggStageTuneGoesOnAfterABattle) {
    bgm.SetFile(2, "bgm\\Stage.ogg", 100);
    bgm.MusicRequest(0, 2, kStageFromWorldMap);
    EXPECT_EQ(bgm.ChannelState(0), BGMSTATE_OGG);
    Render(10240);

    bgm.SetFile(3, "bgm\\Battle.mid", 100);
    // The battle tune runs on channel 1, which leaves the stage voice on channel 0 in place. It is
    // paused and keeps its position of 10240 while the battle's 4096 frames are rendered.
    bgm.MusicRequest(1, 3, kBattle);
    EXPECT_EQ(bgm.ChannelState(1), BGMSTATE_MIDI);
    EXPECT_FALSE(Ogg(0)->IsPlaying());
    EXPECT_EQ(Ogg(0)->PositionFrames(), 10240);
    Render(4096);
    EXPECT_EQ(NotesOn(0x90), 1u);

    bgm.MusicRequest(0, 2, kStageAfterBattle);
    EXPECT_TRUE(Ogg(0)->IsPlaying());
    EXPECT_EQ(Ogg(0)->PositionFrames(), 10240);  // where the battle interrupted it
    auto* battlePlayer = bgm.MidiPlayersForTest().Player(1);
    ASSERT_NE(battlePlayer, nullptr);
    EXPECT_EQ(battlePlayer->State(), 0);  // the MIDI side is stopped
    Render(1024);
    EXPECT_EQ(Ogg(0)->PositionFrames(), 10240 + 1024);
}

TEST_F(BgmTest, OggBattleTuneWaitsTheOggStageTune) {
    bgm.SetFile(2, "bgm\\Stage.ogg", 100);
    bgm.MusicRequest(0, 2, kStageFromWorldMap);
    Render(5120);
    // Both tunes are Ogg here. They can wait for each other because each channel has a voice of
    // its own.
    bgm.SetFile(3, "bgm\\Title.ogg", 100);
    bgm.MusicRequest(1, 3, kBattle);
    EXPECT_TRUE(Ogg(1)->IsPlaying());
    EXPECT_FALSE(Ogg(0)->IsPlaying());
    Render(2048);
    bgm.MusicRequest(0, 2, kStageAfterBattle);
    EXPECT_FALSE(Ogg(1)->IsPlaying());
    EXPECT_TRUE(Ogg(0)->IsPlaying());
    EXPECT_EQ(Ogg(0)->PositionFrames(), 5120);
}

TEST_F(BgmTest, MidiStageTuneStartsAgainAfterABattle) {
    bgm.SetFile(2, "bgm\\Stage.mid", 100);
    bgm.MusicRequest(0, 2, kStageFromWorldMap);
    EXPECT_EQ(bgm.ChannelState(0), BGMSTATE_MIDI);
    Render(1024);
    EXPECT_EQ(NotesOn(0x91), 1u);
    bgm.SetFile(3, "bgm\\Title.ogg", 100);
    bgm.MusicRequest(1, 3, kBattle);
    EXPECT_EQ(bgm.ChannelState(1), BGMSTATE_OGG);
    // Unlike an Ogg voice, the MIDI player gives up its place here, which is why the note-on is
    // heard a second time after the battle.
    EXPECT_EQ(bgm.MidiPlayersForTest().Player(0)->State(), 0);  // stopped, not paused (pause other 0)
    bgm.MusicRequest(0, 2, kStageAfterBattle);
    EXPECT_FALSE(Ogg(1)->IsPlaying());
    Render(1024);
    EXPECT_EQ(NotesOn(0x91), 2u);  // played again from its start
}

TEST_F(BgmTest, ResumeOfAMidiChannelPlaysNothing) {
    bgm.SetFile(2, "bgm\\Stage.mid", 100);
    bgm.Play(0, 2, 1, 1, 1);
    bgm.Stop();
    Render(512);
    // The count is taken after the stop and compared with itself a full second of sound later, so
    // it does not matter whether the first note got out before the stop.
    size_t before = NotesOn(0x91);
    bgm.Resume(0, 2, 1, 1, 1, 1);
    Render(44100);
    EXPECT_EQ(NotesOn(0x91), before);
    bgm.Resume(1, 3, 1, 1, 1, 1);  // idle channel
    EXPECT_EQ(bgm.Current(), -1);
}

TEST_F(BgmTest, OggVolumeIsALinearLevel) {
    bgm.SetFile(2, "bgm\\Stage.ogg", 100);
    bgm.Play(0, 2, 1, 0, 1);
    auto full = Render(2048);
    bgm.SetFile(2, "bgm\\Stage.ogg", 50);
    // The forced start plays the file from its beginning again, so the three renderings can be
    // compared sample by sample. Scaling by 0.5 does not round in floating point, which allows the
    // exact comparison below.
    bgm.Play(0, 2, 1, 0, 1);
    auto half = Render(2048);
    bgm.SetFile(2, "bgm\\Stage.ogg", 250);  // above 100: full level
    bgm.Play(0, 2, 1, 0, 1);
    auto over = Render(2048);
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i], full[i] * 0.5f) << i;
    EXPECT_EQ(over, full);
}

TEST_F(BgmTest, TitleTunePlaysOnceAndIsForced) {
    bgm.SetFile(0, "bgm\\Title.ogg", 100);
    bgm.MusicRequest(0, 0, kTitle);
    // The tone lasts 88200 frames and the rendering goes 2048 past that, so a looping tune would
    // still be playing. The second request names the same number and has to start it anew.
    Render(44100 * 2 + 2048);
    EXPECT_FALSE(Ogg(0)->IsPlaying());
    bgm.MusicRequest(0, 0, kTitle);
    EXPECT_TRUE(Ogg(0)->IsPlaying());
}

TEST_F(BgmTest, EachStartWithoutASynthIsReported) {
    // SetUp has already initialised the manager with a working sink, so it is shut down before the
    // backends are replaced.
    bgm.UnInit();
    bgm.SetBackendsForTest({[] { return std::unique_ptr<audio::MidiSink>(); }, [this] {
                                auto p = std::make_unique<ManualPump>();
                                pump = p.get();
                                return p;
                            }});
    auto ogg = DefaultOggTable();
    auto midi = DefaultMidiTable();
    bgm.Init(2, ogg, midi, 4);
    bgm.SetFile(3, "bgm\\Battle.mid", 100);
    // A start counts as successful even with no synthesiser behind it; the report is the sole
    // sign. The second search begins one character after the first hit, so it needs a second
    // entry.
    EXPECT_EQ(bgm.Play(1, 3, 1, 0, 1), 1);
    EXPECT_EQ(bgm.Play(1, 3, 1, 0, 1), 1);
    std::string report = Report();
    size_t first = report.find("Midi bgm\\Battle.mid Open no MIDI synthesizer");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(report.find("Midi bgm\\Battle.mid Open", first + 1), std::string::npos);
}

TEST_F(BgmTest, UnInitRunsOnceAndTheOutputOutlivesBothUsers) {
    // The sound effects and the music share one mixer, and each holds it for itself. It goes away
    // when the second of them lets go, whichever that is.
    ASSERT_TRUE(DS_Init(22050, 8, 1));
    auto mixer = sound::CurrentMixer();
    DS_UnInit();
    EXPECT_EQ(sound::CurrentMixer(), mixer);  // the music still holds it
    EXPECT_EQ(bgm.UnInit(), 1);
    EXPECT_EQ(sound::CurrentMixer(), nullptr);
    EXPECT_EQ(bgm.UnInit(), 0);
    EXPECT_FALSE(bgm.IsInitialised());
    EXPECT_EQ(bgm.SetFile(2, "bgm\\Stage.ogg", 100), 0);
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 0);
    // Nothing is returned to check; the request just has to be harmless after the shutdown.
    bgm.MusicRequest(0, 2, kBattle);
}

// Refuses to open: a rate of 0 means failure, and the error text is what the manager writes to the
// report after "Bgm : ".
struct FailingDevice : audio::OutputDevice {
    int Open(int, std::string& error) override {
        error = "no sound card";
        return 0;
    }
    void Start(audio::FrameSource&) override {}
    void Close() override {}
};

TEST(BgmWithoutOutput, TablesAreSizedAndEveryAttemptFailsQuietly) {
    TempGameFolder game;
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    sound::InstallOutputDevice(std::make_unique<FailingDevice>());
    BgmManager bgm;
    auto ogg = DefaultOggTable();
    auto midi = DefaultMidiTable();
    EXPECT_EQ(bgm.Init(2, ogg, midi, 4), 0);
    // The failing device is taken out again as soon as Init has tried it, so that later tests do
    // not inherit it.
    sound::InstallOutputDevice(nullptr);
    // The tables were sized although Init failed, so files can still be assigned. The last check
    // of the report makes sure that no index was noted as out of range.
    EXPECT_EQ(bgm.SetFile(2, "bgm\\Stage.ogg", 100), 1);
    EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 0);
    bgm.MusicRequest(1, 3, kBattle);
    EXPECT_EQ(bgm.ChannelState(1), BGMSTATE_IDLE);
    bgm.UnInit();
    std::string report = game.Read("Report_Game.txt");
    EXPECT_NE(report.find("Bgm : no sound card"), std::string::npos);
    EXPECT_EQ(report.find(sjis::SJ("Vector外参照")), std::string::npos);
}

// The synthesiser is made on the loading thread: Init does not wait for it,
// and a tune asked for meanwhile holds its clock and then starts from its
// first event.
TEST(BgmLoadingSynth, TuneAskedForBeforeTheSynthIsReadyStartsFromItsBeginning) {
    TempGameFolder game;
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    game.Write("bgm/Tune.mid", File(0, 96, {Track().Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100}).Event(96, {0x80, 60, 0}).End(96)}));
    platform::GameFolder().ForgetAll();
    std::promise<void> release;
    // The factory that waits on this is passed around as a copyable function object, and a plain
    // future cannot be copied, hence the shared one. Until release is set, the loading thread
    // stands still and the test decides when the synthesiser appears.
    std::shared_future<void> released = release.get_future().share();
    sound::RecordingSink* synth = nullptr;
    ManualPump* pump = nullptr;
    BgmManager bgm;
    bgm.SetBackendsForTest({{},
                            [&pump] {
                                auto p = std::make_unique<ManualPump>();
                                pump = p.get();
                                return p;
                            },
                            [&synth, released] {
                                released.wait();
                                auto sink = std::make_unique<sound::RecordingSink>();
                                synth = sink.get();
                                return sink;
                            }});
    auto ogg = DefaultOggTable();
    auto midi = DefaultMidiTable();
    bgm.Init(2, ogg, midi, 4);
    bgm.SetFile(2, "bgm\\Tune.mid", 100);
    ASSERT_EQ(bgm.Play(0, 2, 0, 0, 1), 1);
    std::vector<float> out(2 * 512);
    auto render = [&](int blocks) {
        for (int i = 0; i < blocks; ++i) {
            sound::CurrentMixer()->Render(out.data(), 512);
            if (pump) pump->RunPending();
        }
    };
    // 40 blocks of 512 are 20480 frames, about 0.46 seconds at 44100. They must not count as music
    // time.
    render(40);  // half a second while the SoundFont loads
    EXPECT_FALSE(bgm.MusicReady());
    release.set_value();
    // Gives the loading thread at least ten seconds. synth is written on that thread, so it is
    // read after MusicReady has turned true.
    for (int i = 0; i < 10000 && !bgm.MusicReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(bgm.MusicReady());
    // 50 blocks are 25600 frames, enough to pass the note-off due at 22050.
    render(50);
    ASSERT_NE(synth, nullptr);
    const auto messages = synth->Messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], (sound::RecordingSink::Event{0, sound::RecordingSink::Kind::Short, {0xC0, 5}}));
    EXPECT_EQ(messages[1], (sound::RecordingSink::Event{0, sound::RecordingSink::Kind::Short, {0x90, 60, 100}}));
    // A quarter note at 120 beats per minute after the first note.
    EXPECT_EQ(messages[2].frame, 22050u);
    bgm.UnInit();
}

// A synthesiser that cannot be made is reported from the loading thread and
// leaves MIDI silent; Ogg music plays on.
TEST(BgmLoadingSynth, FailedLoadIsReportedAndMusicNeverReady) {
    TempGameFolder game;
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    BgmManager bgm;
    // The empty entries leave the other backends as they are; the third is the factory run on the
    // loading thread, and its null result stands for a failed load.
    bgm.SetBackendsForTest({{}, {}, [] { return std::unique_ptr<audio::MidiSink>(); }});
    auto ogg = DefaultOggTable();
    auto midi = DefaultMidiTable();
    bgm.Init(2, ogg, midi, 4);
    bgm.UnInit();  // waits for the loading thread
    EXPECT_FALSE(bgm.MusicReady());
    EXPECT_NE(sjis::ToUtf8(game.Read("Report_Game.txt")).find("MIDI : no synthesiser"), std::string::npos);
}

TEST(BgmWithSynth, MidiTuneSoundsThroughTheSoundFont) {
    // The SoundFont is a file of the machine, not of the tests, so its absence skips the test
    // instead of failing it.
    if (!audio::FindGeneralMidiSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempGameFolder game;
    game.Write("bgm/Tune.mid",
               File(0, 96, {Track().Event(0, {0xC0, 0}).Event(0, {0x90, 60, 110}).Event(96, {0x80, 60, 0}).End(96)}));
    platform::GameFolder().ForgetAll();
    BgmManager bgm;
    auto ogg = DefaultOggTable();
    auto midi = DefaultMidiTable();
    bgm.Init(2, ogg, midi, 4);
    bgm.SetFile(2, "bgm\\Tune.mid", 100);
    ASSERT_EQ(bgm.Play(0, 2, 1, 0, 1), 1);
    // The SoundFont loads on its own thread; the tune waits for it.
    for (int i = 0; i < 10000 && !bgm.MusicReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(bgm.MusicReady());
    std::vector<float> out(2 * 22050);
    sound::CurrentMixer()->Render(out.data(), 22050);
    double energy = 0;
    for (float v : out) energy += v * v;
    // Silence would sum to 0. Over 44100 samples a sum of 1.0 is a mean level of about 0.005, low
    // enough for any SoundFont's piano note to pass.
    EXPECT_GT(energy, 1.0);
    bgm.UnInit();
}

}  // namespace
