/*
 * Plays hand-written event buffers through MidiStream and checks which messages reach a recording
 * sink and at which output frame. A playback test fills a BufferWriter, hands it to the stream
 * with Queue, calls Restart and renders the mixer; time advances only in Render, so the expected
 * frames can be worked out by hand at 44100 per second. The sink goes on counting frames while the
 * stream is paused or has nothing queued, so later events appear shifted. Other tests cover buffer
 * flags and notices, the commands that stop or reset playback, and the error codes.
 */
#include "engine/sound/midi_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/midi_sink_doubles.h"

namespace {

using namespace sound;
using Kind = RecordingSink::Kind;

// Writes stream events into a buffer as a player would.
struct BufferWriter {
    std::vector<uint8_t> bytes;
    void Put32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // A short event is twelve bytes: the delta in ticks, a word left at zero, and the event word.
    // Twelve is therefore also the step between the offsets seen in position notices.
    BufferWriter& Short(uint32_t delta, uint32_t word) {
        Put32(delta);
        Put32(0);
        Put32(word);
        return *this;
    }
    // The event word carries the data size without padding, while the bytes are filled with zeros
    // up to a multiple of four so that the next event starts aligned. Six data bytes give a size
    // of 6 and occupy 8.
    BufferWriter& Long(uint32_t delta, std::vector<uint8_t> data, uint32_t flags = 0) {
        Put32(delta);
        Put32(0);
        Put32(MEVT_F_LONG | flags | static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        while (bytes.size() % 4) bytes.push_back(0);
        return *this;
    }
};

// Puts the status in the lowest byte, so Note(0x90, 60, 100) is 0x643C90.
uint32_t Note(uint8_t status, uint8_t key, uint8_t velocity) {
    return status | static_cast<uint32_t>(key) << 8 | static_cast<uint32_t>(velocity) << 16;
}
// The microseconds per quarter note share the word with the event type in the top byte, so they
// must stay below 2^24.
uint32_t Tempo(uint32_t us) { return MEVT_TEMPO << 24 | us; }

using PlayList = std::vector<std::pair<uint64_t, std::vector<uint8_t>>>;

class StreamTest : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>(kRate);
    RecordingSink sink;
    std::vector<MidiNotice> notices;
    std::vector<uint32_t> flagsAtNotice;  // the header's flags when its notice came
    // The buffers outlive the stream, which may still hold them queued.
    std::vector<MidiHeader> headers = std::vector<MidiHeader>(2);
    std::vector<std::vector<uint8_t>> storage = std::vector<std::vector<uint8_t>>(2);
    // Declared after what it uses, so it is destroyed first, while the sink, the headers and the
    // notice lists still exist.
    MidiStream stream;

    void SetUp() override {
        // The callback finds the header by the notice's user value, so a queued header has to
        // carry 0 or 1 there. Copying the flags at once lets a test see whether the buffer had
        // already been returned at that moment.
        ASSERT_EQ(stream.Open(mixer, &sink,
                              [this](const MidiNotice& n) {
                                  notices.push_back(n);
                                  flagsAtNotice.push_back(headers[n.user].flags);
                              }),
                  kMidiOk);
    }

    MidiHeader& Queue(int index, const BufferWriter& writer) {
        storage[index] = writer.bytes;
        // A short buffer is made larger than its content, so bytesRecorded and not bufferLength
        // has to end playback. The resize comes before data() is taken, because it may move the
        // storage. For the same reason an index must not be queued again while the stream still
        // holds it.
        storage[index].resize(std::max<size_t>(writer.bytes.size(), 64));
        MidiHeader& h = headers[index];
        h.data = storage[index].data();
        h.bufferLength = static_cast<uint32_t>(storage[index].size());
        h.bytesRecorded = static_cast<uint32_t>(writer.bytes.size());
        h.user = static_cast<uintptr_t>(index);
        EXPECT_EQ(stream.Prepare(h), kMidiOk);
        EXPECT_EQ(stream.Out(h), kMidiOk);
        return h;
    }

    void Render(size_t frames) {
        std::vector<float> out(frames * 2);
        mixer->Render(out.data(), frames);
    }

    PlayList Played() {
        PlayList out;
        for (const auto& e : sink.Messages()) out.emplace_back(e.frame, e.bytes);
        return out;
    }
};


TEST_F(StreamTest, EventsSoundAtTheirFrameAtTheDefaultTempo) {
    ASSERT_EQ(stream.SetTimeDiv(480), kMidiOk);
    // 480 ticks at 500000 us per quarter note = half a second = 22050 frames.
    Queue(0, BufferWriter().Short(0, Note(0x90, 60, 100)).Short(480, Note(0x80, 60, 0)).Short(1, Note(0xC3, 5, 0)));
    ASSERT_EQ(stream.Restart(), kMidiOk);
    Render(30000);
    // The last event is 22050 / 480 = 45.94 frames after the second, at 22095.94, and frames are
    // rounded down.
    EXPECT_EQ(Played(), (PlayList{{0, {0x90, 60, 100}}, {22050, {0x80, 60, 0}}, {22095, {0xC3, 5}}}));
}

TEST_F(StreamTest, TempoChangeCountsFromWhereItHappens) {
    ASSERT_EQ(stream.SetTimeDiv(96), kMidiOk);
    Queue(0, BufferWriter()
                 .Short(96, Tempo(250000))        // at 22050
                 .Short(96, Note(0x90, 1, 1))     // a quarter at 250000 us = 11025 later
                 .Short(1, Note(0x90, 2, 1)));    // 1/96 of 0.25 s = 114.84 frames
    stream.Restart();
    Render(40000);
    EXPECT_EQ(Played(), (PlayList{{33075, {0x90, 1, 1}}, {33189, {0x90, 2, 1}}}));
}

TEST_F(StreamTest, FramesAreExactOverLongRuns) {
    // One tick is 229.6875 frames: no rounding error may add up.
    ASSERT_EQ(stream.SetTimeDiv(96), kMidiOk);
    BufferWriter w;
    for (int i = 0; i < 1000; ++i) w.Short(1, Note(0x90, static_cast<uint8_t>(i % 128), 1));
    Queue(0, w);
    stream.Restart();
    Render(230000);
    auto played = Played();
    ASSERT_EQ(played.size(), 1000u);
    // The expected frame comes from the total, in integers: tick 2 is at 459.375, so 459, where
    // adding a rounded 229 twice would give 458.
    for (int k = 1; k <= 1000; ++k)
        ASSERT_EQ(played[k - 1].first, static_cast<uint64_t>(k * 2296875ull / 10000)) << k;
}

TEST_F(StreamTest, SmpteDivisionCountsFramesPerSecond) {
    // The last column is ticks / (fps * perFrame) seconds in frames: 150 / 300 is half a second,
    // 22050. The code 29 stands for 29.97 frames per second: 8991 ticks at 899.1 a second last 10
    // seconds.
    struct Case {
        int fps;
        uint32_t perFrame;
        uint32_t ticks;
        uint64_t frame;
    } cases[] = {{25, 40, 1000, 44100}, {30, 10, 150, 22050}, {29, 30, 2997 * 3, 441000}, {24, 2, 48, 44100}};
    for (const Case& c : cases) {
        MidiStream s;
        RecordingSink rec;
        ASSERT_EQ(s.Open(mixer, &rec, nullptr), kMidiOk);
        // The rate goes negated into the high byte and the ticks per frame into the low one; 25
        // and 40 give 0xE728.
        uint32_t division = static_cast<uint32_t>(static_cast<uint8_t>(-c.fps)) << 8 | c.perFrame;
        ASSERT_EQ(s.SetTimeDiv(division), kMidiOk);
        BufferWriter w;
        w.Short(0, Tempo(100000)).Short(c.ticks, Note(0x90, 1, 1));  // tempo means nothing here
        std::vector<uint8_t> bytes = w.bytes;
        MidiHeader h{bytes.data(), static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(bytes.size())};
        s.Prepare(h);
        s.Out(h);
        s.Restart();
        std::vector<float> out(2 * 500000);
        mixer->Render(out.data(), 500000);
        auto played = rec.Messages();
        ASSERT_EQ(played.size(), 1u) << c.fps;
        EXPECT_EQ(played[0].frame - 0, c.frame) << c.fps;
        // Detaches the stream while rec and the buffer still exist; both are locals of this pass.
        s.Close();
        sink.Clear();
    }
}

TEST_F(StreamTest, TimeDivisionZeroIsRefused) {
    EXPECT_EQ(stream.SetTimeDiv(0), kMidiBadTimeDiv);
    EXPECT_EQ(stream.SetTimeDiv(0xE700), kMidiBadTimeDiv);  // SMPTE with no ticks per frame
    // The default stays usable.
    Queue(0, BufferWriter().Short(96, Note(0x90, 1, 1)));
    stream.Restart();
    Render(30000);
    EXPECT_EQ(Played(), (PlayList{{22050, {0x90, 1, 1}}}));
}

TEST_F(StreamTest, OnlyChannelMessagesAndWholeSysExReachTheSink) {
    Queue(0, BufferWriter()
                 .Short(0, 0x002FFF)                           // end marker FF 2F 00: System Reset on a port
                 .Short(0, Note(0xF8, 0, 0))                   // real time: not for the synth
                 .Long(0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7})  // 6 bytes padded to 8
                 .Long(0, {0xF7, 0x01, 0x02})                  // escape: ignored
                 .Short(0, MEVT_NOP << 24 | 0x90)
                 .Short(0, Note(0xEF, 0x7F, 0x7F)));
    stream.Restart();
    Render(100);
    auto events = sink.Messages();
    // Two of the six events get through, and the SysEx arrives without its leading 0xF0 and
    // closing 0xF7.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::SysEx);
    EXPECT_EQ(events[0].bytes, (std::vector<uint8_t>{0x41, 0x10, 0x42, 0x12}));
    EXPECT_EQ(events[1].bytes, (std::vector<uint8_t>{0xEF, 0x7F, 0x7F}));
}

TEST_F(StreamTest, CallbackEventReturnsItsBufferBeforeTheNotice) {
    ASSERT_EQ(stream.SetTimeDiv(96), kMidiOk);
    MidiHeader& a = Queue(0, BufferWriter().Short(0, MEVT_F_CALLBACK | Note(0x90, 1, 1)).Short(96, MEVT_F_CALLBACK | Note(0x90, 2, 1)));
    MidiHeader& b = Queue(1, BufferWriter().Short(96, Note(0x90, 3, 1)));
    stream.Restart();
    Render(10);
    // A callback event in the middle of a buffer leaves it queued.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, MidiNotice::Kind::Position);
    EXPECT_EQ(notices[0].offset, 0u);
    EXPECT_TRUE(flagsAtNotice[0] & MHDR_INQUEUE);
    Render(30000);
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(notices[1].kind, MidiNotice::Kind::Position);
    EXPECT_EQ(notices[1].offset, 12u);
    EXPECT_EQ(notices[1].event, MEVT_F_CALLBACK | Note(0x90, 2, 1));
    // This callback event is the last one in its buffer, so the buffer is marked done before the
    // position notice, and the Done notice follows.
    EXPECT_EQ(flagsAtNotice[1] & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
    EXPECT_EQ(notices[2].kind, MidiNotice::Kind::Done);
    EXPECT_EQ(notices[2].user, 0u);
    EXPECT_EQ(stream.Flags(a) & MHDR_INQUEUE, 0u);
    EXPECT_TRUE(stream.Flags(b) & MHDR_INQUEUE);
    // The other buffer carries on from the last event's time.
    Render(30000);
    EXPECT_EQ(Played().back(), (std::pair<uint64_t, std::vector<uint8_t>>{44100, {0x90, 3, 1}}));
    EXPECT_EQ(stream.Flags(b) & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
}

TEST_F(StreamTest, AnEmptyQueueHoldsTheClock) {
    ASSERT_EQ(stream.SetTimeDiv(96), kMidiOk);
    Queue(0, BufferWriter().Short(96, Note(0x90, 1, 1)));
    stream.Restart();
    Render(50000);  // the buffer ends at 22050, then nothing is queued
    Queue(1, BufferWriter().Short(96, Note(0x90, 2, 1)));
    Render(50000);
    // The second buffer's delta counts from frame 50000, when it was queued, not from 22050 where
    // the first ended. The position leaves out the idle time: two quarters of 22050 make 44100.
    EXPECT_EQ(Played(), (PlayList{{22050, {0x90, 1, 1}}, {72050, {0x90, 2, 1}}}));
    EXPECT_EQ(stream.PositionFrames(), 44100u);
}

TEST_F(StreamTest, PauseFreezesAndSilencesRestartContinues) {
    ASSERT_EQ(stream.SetTimeDiv(96), kMidiOk);
    Queue(0, BufferWriter().Short(0, Note(0x90, 1, 1)).Short(96, Note(0x80, 1, 0)));
    stream.Restart();
    Render(10000);
    ASSERT_EQ(stream.Pause(), kMidiOk);
    Render(5000);
    stream.Restart();
    Render(20000);
    auto events = sink.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, Kind::Silence);
    EXPECT_EQ(events[1].frame, 10000u);  // carried out at the start of the next render
    // The note was due at 22050; the 5000 frames rendered during the pause move it to 27050 on the
    // sink's count.
    EXPECT_EQ(events[2].frame, 22050u + 5000u);
}

TEST_F(StreamTest, StopReturnsEveryBufferAndStartsAgainAtZero) {
    ASSERT_EQ(stream.SetTimeDiv(96), kMidiOk);
    MidiHeader& a = Queue(0, BufferWriter().Short(48, Note(0x90, 1, 1)).Short(48, Note(0x90, 2, 1)));
    MidiHeader& b = Queue(1, BufferWriter().Short(48, Note(0x90, 3, 1)));
    stream.Restart();
    // 48 ticks are 11025 frames, so 20000 frames play the first note and leave the second and the
    // other buffer waiting.
    Render(20000);
    ASSERT_EQ(stream.Stop(), kMidiOk);
    EXPECT_EQ(stream.Flags(a) & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
    EXPECT_EQ(stream.Flags(b) & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
    EXPECT_EQ(stream.PositionFrames(), 0u);
    size_t done = 0;
    for (const MidiNotice& n : notices) done += n.kind == MidiNotice::Kind::Done;
    EXPECT_EQ(done, 2u);
    // Stopped, a queued buffer waits for Restart.
    ASSERT_EQ(stream.Out(a), kMidiOk);
    Render(30000);
    EXPECT_EQ(Played().size(), 1u);
    stream.Restart();
    Render(12000);
    // Nothing moved during the 30000 idle frames; the buffer starts afresh at frame 50000 of the
    // sink.
    EXPECT_EQ(Played().back().first, 50000u + 11025u);
}

TEST_F(StreamTest, ResetAlsoResetsControllers) {
    stream.Reset();
    Render(1);
    auto events = sink.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Silence);
    EXPECT_EQ(events[1].kind, Kind::ResetControllers);
}

TEST_F(StreamTest, HeaderRules) {
    std::vector<uint8_t> bytes(24);
    MidiHeader h{bytes.data(), 24, 12};
    EXPECT_EQ(stream.Out(h), kMidiUnprepared);
    ASSERT_EQ(stream.Prepare(h), kMidiOk);
    // Restart is not called, so the header stays queued until Stop gives it back.
    ASSERT_EQ(stream.Out(h), kMidiOk);
    EXPECT_EQ(stream.Out(h), kMidiStillPlaying);
    EXPECT_EQ(stream.Unprepare(h), kMidiStillPlaying);
    stream.Stop();
    EXPECT_EQ(stream.Unprepare(h), kMidiOk);
    MidiHeader tooLong{bytes.data(), 24, 36};
    stream.Prepare(tooLong);
    EXPECT_EQ(stream.Out(tooLong), kMidiInvalidParam);
    MidiHeader none{};
    EXPECT_EQ(stream.Prepare(none), kMidiInvalidParam);
}

TEST_F(StreamTest, MalformedBufferIsReturnedUnplayed) {
    BufferWriter w;
    w.Short(0, Note(0x90, 1, 1));
    w.Put32(0);
    w.Put32(0);
    w.Put32(MEVT_F_LONG | 200);  // claims more bytes than the buffer holds
    MidiHeader& h = Queue(0, w);
    stream.Restart();
    Render(100);
    EXPECT_EQ(Played().size(), 1u);
    // The event before the bad one has sounded, and the buffer still comes back as done instead of
    // blocking the queue.
    EXPECT_EQ(stream.Flags(h) & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
}

TEST_F(StreamTest, CloseDetachesAndCarriesOutPendingCommands) {
    Queue(0, BufferWriter().Short(10, Note(0x90, 1, 1)));
    stream.Restart();
    // No render follows these commands, so Close has to carry them out itself. The unchanged frame
    // count below shows that the mixer no longer reaches the sink.
    stream.Reset();
    ASSERT_EQ(stream.Close(), kMidiOk);
    auto events = sink.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Silence);
    EXPECT_EQ(stream.Restart(), kMidiNotOpen);
    uint64_t before = sink.FramesRendered();
    Render(1000);
    EXPECT_EQ(sink.FramesRendered(), before);
}

TEST_F(StreamTest, OpenNeedsAMixerAndASink) {
    MidiStream other;
    EXPECT_EQ(other.Open(nullptr, &sink, nullptr), kMidiNoDevice);
    EXPECT_EQ(other.Open(mixer, nullptr, nullptr), kMidiNoSynth);
    EXPECT_EQ(stream.Open(mixer, &sink, nullptr), kMidiAlreadyOpen);
    EXPECT_FALSE(MidiErrorText(kMidiNoSoundFont).empty());
}

}  // namespace
