/*
 * Plays small MIDI files, built in a temporary folder, through a player, a mixer and a recording
 * sink, and checks at which output frame each message arrives. Most tests stand in for both the
 * audio and the callback thread: Step renders a block and then runs the queued notices, so
 * refills, loops and the end of a tune fall on known frames. A test can withhold those notices by
 * clearing the shared pump pointer. The last test uses real threads instead and checks only that
 * looping and deletion work while another thread renders.
 */
#include "engine/sound/smfplay.h"

#include <gtest/gtest.h>

#include "engine/sound/midi_sink_doubles.h"
#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/smf_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using smftest::File;
using smftest::Track;
using Kind = sound::RecordingSink::Kind;

// One tick at 96 per quarter note and the default tempo.
constexpr double kFramesPerTick = 229.6875;
// Whole-number form of the constant above, so the result is rounded down without floating-point
// error: tick 1 gives 229, tick 96 gives 22050.
uint64_t FrameOfTick(uint64_t tick) { return tick * 2296875 / 10000; }

// The players borrow the sink through output and call back into the fixture through makePump, so a
// player has to be destroyed before the fixture; the tests do this by keeping players in local
// variables.
class PlayerTest : public ::testing::Test {
protected:
    static constexpr size_t kBlock = 512;
    TempGameFolder game;
    std::shared_ptr<sound::Mixer> mixer = std::make_shared<sound::Mixer>(44100);
    sound::RecordingSink sink;
    // Not owned: the player holds the pump, so this pointer dangles once the player is gone. Clear
    // it before calling Step after a deletion.
    ManualPump* pump = nullptr;  // the pump of the newest player
    SmfOutput output;

    void SetUp() override {
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        output.mixer = mixer;
        output.sink = &sink;
        // Ownership goes to the player while the fixture keeps a raw pointer. The player's
        // constructor calls this, so pump is already set when the constructor returns.
        output.makePump = [this] {
            auto p = std::make_unique<ManualPump>();
            pump = p.get();
            return p;
        };
    }

    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        game.Write(name, bytes);
        // Without this a file written after the folder was first listed could go unnoticed, and
        // the player would find no tune.
        platform::GameFolder().ForgetAll();
    }

    // Renders in device-sized blocks and lets the player's callback run
    // after each, as the audio thread and the callback thread would.
    void Step(size_t frames) {
        std::vector<float> out(kBlock * 2);
        for (size_t done = 0; done < frames; done += kBlock) {
            // The last block is shortened, so exactly the requested number of frames is rendered:
            // 30000 frames are 58 blocks of 512 and one of 304.
            mixer->Render(out.data(), std::min(kBlock, frames - done));
            // The notices run after the whole block, so a player reacts at the next block border
            // at the earliest, even if its event fell in the middle of the block. With no pump
            // set, notices stay queued.
            if (pump) pump->RunPending();
        }
    }

    std::vector<uint64_t> NoteOnFrames() {
        std::vector<uint64_t> out;
        for (const auto& e : sink.Messages())
            if ((e.bytes[0] & 0xF0) == 0x90) out.push_back(e.frame);
        return out;
    }
    // The log is written in Shift_JIS; it is converted here so that the tests can search it with
    // plain UTF-8 literals.
    std::string Report() { return sjis::ToUtf8(game.Read("Report_Game.txt")); }

    static std::vector<uint8_t> ShortTune() {
        // Note at 0, off at 96, end at 192 ticks (44100 frames).
        return File(0, 96, {Track().Event(0, {0x90, 60, 100}).Event(96, {0x80, 60, 0}).End(96)});
    }
};

TEST_F(PlayerTest, TuneLongerThanOneBufferPlaysThroughItsRefills) {
    Track t;
    for (int i = 0; i < 5000; ++i) t.Event(1, {0x90, i % 128, 1});
    Write("bgm/long.mid", File(1, 96, {t.End(1)}));
    smfplay player("bgm\\long.mid", output);
    ASSERT_TRUE(player.HasStream());
    player.Play(0);
    EXPECT_EQ(player.State(), 1);
    // The end event lies at tick 5001, so one more tick and 2048 frames leave room for the end to
    // play and for its notice to be handled.
    Step(static_cast<size_t>(5002 * kFramesPerTick) + 2048);
    auto frames = NoteOnFrames();
    ASSERT_EQ(frames.size(), 5000u);  // 60000 bytes of events: three buffers
    // The first note has a delta of 1, so note k is due at tick k + 1. A pause or a lost delta at
    // a buffer border would shift all the later frames.
    for (size_t k = 0; k < frames.size(); ++k) ASSERT_EQ(frames[k], FrameOfTick(k + 1)) << k;
    // The end stopped and rewound it, the first buffer filled again.
    EXPECT_EQ(player.State(), 0);
    // The first buffer takes 2000 events of 12 bytes. In the image each of these notes needs only
    // 4 bytes, one for the delta and three for the message, which gives the read position after
    // the refill.
    EXPECT_EQ(player.ReadPosition(), kSmfImageHeader + 2000 * 4);
}

TEST_F(PlayerTest, LoopStartsAgainAfterTheEnd) {
    Write("bgm/loop.mid", ShortTune());
    smfplay player("bgm\\loop.mid", output);
    player.Play(1);
    Step(44100 * 3);
    auto frames = NoteOnFrames();
    ASSERT_GE(frames.size(), 3u);
    // The end plays in the block holding frame 44100; the callback restarts
    // the tune at the start of the next block.
    EXPECT_EQ(frames[0], 0u);
    // 44100 lies in the block from 44032 to 44543, so the restart comes at 87 * 512 = 44544. The
    // second round ends at 88644 and restarts at 174 * 512 = 89088, which is again 44544 later.
    EXPECT_EQ(frames[1], 44544u);
    EXPECT_EQ(frames[2], 44544u + 44544u);
    EXPECT_EQ(player.State(), 1);
}

TEST_F(PlayerTest, WithoutLoopItStaysStoppedAndRewound) {
    Write("bgm/once.mid", ShortTune());
    smfplay player("bgm\\once.mid", output);
    player.Play(0);
    Step(44100 * 3);
    EXPECT_EQ(NoteOnFrames(), (std::vector<uint64_t>{0}));
    EXPECT_EQ(player.State(), 0);
    // Play starts it again from the beginning.
    player.Play(0);
    Step(kBlock);
    EXPECT_EQ(NoteOnFrames().size(), 2u);
}

TEST_F(PlayerTest, PauseContinuesStopStartsOver) {
    Write("bgm/p.mid", ShortTune());
    smfplay player("bgm\\p.mid", output);
    player.Play(0);
    // Twenty whole blocks, well before the note off at 22050, so the pause catches the note still
    // sounding.
    Step(10240);
    player.Stop(1);
    EXPECT_EQ(player.State(), 2);
    Step(10240);
    player.Play(0);
    EXPECT_EQ(player.State(), 1);
    // Brings the total to 51200 frames: past the delayed note off at 32290 but short of the
    // delayed end at 54340, so just two messages are expected.
    Step(30720);
    auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].frame, 22050u + 10240u);  // the note off, late by the pause
    auto events = sink.Events();
    // Pausing must silence the synth, because the note off is held back until play goes on and the
    // note would otherwise ring through the pause.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::Silence; }));

    player.Stop(0);
    EXPECT_EQ(player.State(), 0);
    sink.Clear();
    player.Play(0);
    Step(kBlock);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].bytes, (std::vector<uint8_t>{0x90, 60, 100}));
}

// Stop can come between the rendering of the end event and the handling of its notice. The looping
// player must then look at its present state and not start the tune again, whether it was paused
// or stopped.
TEST_F(PlayerTest, LateEndCallbackDoesNotRestartAStoppedTune) {
    Write("bgm/late.mid", ShortTune());
    for (int pause : {1, 0}) {
        smfplay player("bgm\\late.mid", output);
        // Kept aside so that the test can deliver the notices itself after pump is cleared for
        // Step.
        ManualPump* own = pump;
        player.Play(1);
        pump = nullptr;  // the callback thread falls behind
        // 45124 frames go past the end at 44100, so the end notice is waiting while the player
        // still counts as playing.
        Step(44100 + 1024);
        player.Stop(pause);
        own->RunPending();  // now the end arrives
        EXPECT_EQ(player.State(), pause ? 2 : 0) << pause;
        sink.Clear();
        Step(44100);
        own->RunPending();
        EXPECT_TRUE(NoteOnFrames().empty()) << pause;
        // This pump dies with the player at the end of the round. The next player's constructor
        // replaces the pointer before Step reads it.
        pump = own;
    }
}

// The image is still loaded when there is no sink, so HasImage alone does not tell whether a tune
// can sound; HasStream does. The result code set in output selects the reason written to the
// report.
TEST_F(PlayerTest, PlayerWithoutSynthIgnoresPlayAndStop) {
    Write("bgm/s.mid", ShortTune());
    output.sink = nullptr;
    output.missingSinkResult = sound::kMidiNoSoundFont;
    smfplay player("bgm\\s.mid", output);
    EXPECT_TRUE(player.HasImage());
    EXPECT_FALSE(player.HasStream());
    player.Play(1);
    EXPECT_EQ(player.State(), 0);
    player.Stop(0);
    EXPECT_NE(Report().find("Midi bgm\\s.mid Open no SoundFont found"), std::string::npos);
}

// A pump that cannot start, as when the callback thread cannot be created.
struct DeadPump : CallbackPump {
    bool Start(Handler) override { return false; }
    void Post(const sound::MidiNotice&) override {}
    void Quit() override {}
};

TEST_F(PlayerTest, PlayerWhoseCallbackThreadDoesNotStartHasNoStream) {
    Write("bgm/n.mid", ShortTune());
    // Replaces the fixture's function, so pump stays null and Step only renders.
    output.makePump = [] { return std::make_unique<DeadPump>(); };
    smfplay player("bgm\\n.mid", output);
    EXPECT_FALSE(player.HasStream());
    player.Play(1);
    Step(4096);
    EXPECT_EQ(player.State(), 0);
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_NE(Report().find("Midi bgm\\n.mid Open cannot start the callback thread"), std::string::npos);
}

TEST_F(PlayerTest, DivisionZeroKeepsTheDefault) {
    Write("bgm/z.mid", File(0, 0, {Track().Event(96, {0x90, 1, 1}).End()}));
    smfplay player("bgm\\z.mid", output);
    EXPECT_NE(Report().find("Midi bgm\\z.mid Property invalid time division"), std::string::npos);
    player.Play(0);
    Step(30000);
    // The note at tick 96 sounds after half a second, 22050 frames, which means 96 ticks per
    // quarter note are used when the header gives zero.
    EXPECT_EQ(NoteOnFrames(), (std::vector<uint64_t>{22050}));
}

TEST_F(PlayerTest, OversizedSysExIsDroppedAndTheTunePlaysOn) {
    // With its leading status byte the message is larger than a whole stream buffer, so waiting
    // for an empty buffer would never help and the event has to be skipped.
    std::vector<uint8_t> huge(30000, 0x01);
    huge.back() = 0xF7;
    Write("bgm/x.mid", File(0, 96, {Track().SysEx(0, huge).Event(96, {0x90, 1, 1}).End()}));
    smfplay player("bgm\\x.mid", output);
    player.Play(0);
    Step(30000);
    EXPECT_EQ(NoteOnFrames(), (std::vector<uint64_t>{22050}));
    EXPECT_NE(Report().find("バッファに入らないイベントを飛ばしました"), std::string::npos);
}

TEST_F(PlayerTest, PlayerListKeepsOnePlayerAndNeedsTheLowerCaseExtension) {
    Write("bgm/a.mid", ShortTune());
    Write("bgm/b.mid", ShortTune());
    SmfPlayerList list;
    list.SetOutput(output);
    list.SetSlotCount(2);
    EXPECT_EQ(list.PlayFile(0, "bgm\\a.mid", 1), 1);
    ASSERT_NE(list.Player(0), nullptr);
    EXPECT_EQ(list.Player(0)->State(), 1);
    // Playing in one slot deletes the players of the other slots, so a pointer taken from Player
    // must not be kept across a PlayFile call.
    EXPECT_EQ(list.PlayFile(1, "bgm\\b.mid", 1), 1);
    EXPECT_EQ(list.Player(0), nullptr);  // deleted
    ASSERT_NE(list.Player(1), nullptr);
    // The old player is deleted before the name is refused, so a failed call also ends the music
    // that was playing.
    EXPECT_EQ(list.PlayFile(0, "bgm\\a.MID", 1), 0);
    EXPECT_EQ(list.Player(0), nullptr);
    EXPECT_EQ(list.Player(1), nullptr);
    EXPECT_EQ(list.PlayFile(0, "bgm\\missing.mid", 1), 0);
    ASSERT_NE(list.Player(0), nullptr);  // stays in its slot without an image
    EXPECT_FALSE(list.Player(0)->HasImage());
    list.StopAll(0);
    list.DeleteAll();
    EXPECT_EQ(list.Player(0), nullptr);
}

// The destructor has to leave the shared synth quiet and with its controllers reset for the next
// player, and take the player's source out of the mixer.
TEST_F(PlayerTest, DeletingAPlayerSilencesAndDetachesIt) {
    Write("bgm/d.mid", ShortTune());
    {
        smfplay player("bgm\\d.mid", output);
        player.Play(1);
        Step(kBlock);
    }
    auto events = sink.Events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2].kind, Kind::Silence);
    EXPECT_EQ(events.back().kind, Kind::ResetControllers);
    // The pump was destroyed with the player, and Step would call it through a dangling pointer.
    pump = nullptr;
    uint64_t before = sink.FramesRendered();
    Step(kBlock);
    // The mixer still renders here, but the sink's count stands still because nothing connects the
    // two any more.
    EXPECT_EQ(sink.FramesRendered(), before);
}

// The real callback thread, with the audio thread rendering at the same time
// as the window thread starts, stops and deletes players.
TEST_F(PlayerTest, ThreadsLoopAndDeleteSafely) {
    Write("bgm/t.mid", File(0, 96, {Track().Event(0, {0x90, 1, 1}).Event(4, {0x80, 1, 0}).End(4)}));
    output.makePump = nullptr;  // a thread per player
    pump = nullptr;
    SmfPlayerList list;
    list.SetOutput(output);
    list.SetSlotCount(2);
    std::atomic<bool> done{false};
    std::thread audioThread([&] {
        std::vector<float> out(kBlock * 2);
        while (!done) {
            mixer->Render(out.data(), kBlock);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < 6; ++round) {
        // The slots alternate, so each new player replaces one in the other slot while the audio
        // thread may be in the middle of a render.
        ASSERT_EQ(list.PlayFile(round % 2, "bgm\\t.mid", 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        list.StopAll(round % 2);
    }
    size_t before = NoteOnFrames().size();
    ASSERT_EQ(list.PlayFile(0, "bgm\\t.mid", 1), 1);
    // A tune of 1840 frames loops on its own: wait until it has come round
    // a few times.
    for (int i = 0; i < 400 && NoteOnFrames().size() < before + 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(NoteOnFrames().size(), before + 4);
    // Deletion comes before the audio thread is told to end, so it too runs against a live render.
    // The join then has to come before the mixer and the sink are destroyed.
    list.DeleteAll();
    done = true;
    audioThread.join();
}

}  // namespace
