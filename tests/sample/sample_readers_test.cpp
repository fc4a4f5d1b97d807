// The player's own readers take the sample's files, found through the
// player's own tables of names: the bitmap reader, the wave loader of the
// sound effects, the MIDI file converter and the Ogg voice.

#include <gtest/gtest.h>

#include "data/settings.h"
#include "data/system_data.h"
#include "engine/sound/bgm_manager.h"
#include "engine/sound/midi_file.h"
#include "engine/sound/mixer.h"
#include "engine/sound/ogg_voice.h"
#include "engine/sound/sound_effects.h"
#include "platform/image/bmp.h"
#include "platform/paths.h"
#include "tests/sample/sample_files.h"

namespace {

namespace fs = std::filesystem;

// Points the path resolver at the sample game for one test.
class SampleReaders : public testing::Test {
protected:
    void SetUp() override {
        // Kept before the root is replaced, so TearDown can put it back for tests that follow in
        // the same program.
        m_previous = platform::GameFolder().Root();
        platform::SetGameRoot(sample_test::SampleGame());
    }
    void TearDown() override { platform::SetGameRoot(m_previous); }

private:
    fs::path m_previous;
};

// Decodes each bitmap twice, with the player's reader and the tests' own, and compares size,
// colours and pixels. ParseBitmap gives the top row first, so equal indices also prove the
// player's row order.
TEST_F(SampleReaders, EveryBitmapDecodesWithThePlayersReader) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sample_test::SampleGame() / "bmp")) {
        if (!entry.is_regular_file()) continue;
        ++count;
        std::string path = fs::relative(entry.path(), sample_test::SampleGame()).string();
        SCOPED_TRACE(path);
        auto bytes = sample_test::ReadSampleFile(path);
        std::string error, why;
        auto player = platform::DecodeBmp(bytes, &error);
        ASSERT_TRUE(player) << error;
        auto own = sample_test::ParseBitmap(bytes, why);
        ASSERT_TRUE(own) << why;
        EXPECT_EQ(player->bitCount, 8);
        EXPECT_EQ(player->width, own->width);
        EXPECT_EQ(player->height, own->height);
        // Stops the test here if the table is short, because the loop indexes all 256 entries.
        ASSERT_EQ(player->colorTable.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            const auto& c = player->colorTable[static_cast<size_t>(i)];
            EXPECT_EQ(sample_test::Colour({c.r, c.g, c.b}), own->table[static_cast<size_t>(i)])
                << i;
        }
        EXPECT_EQ(player->indices, own->pixels) << "rows in the same order";
    }
    // Without the count, an empty folder would pass.
    EXPECT_EQ(count, 23);
}

TEST_F(SampleReaders, TheSoundListFindsEveryEffect) {
    CheckedVector<SoundData> list;
    FillSoundList(list);
    ASSERT_EQ(list.size(), 11u);
    for (size_t i = 0; i < list.size(); ++i) {
        WaveData wave;
        ASSERT_TRUE(LoadWaveFile(list[i].m_szFile, wave)) << "effect " << i;
        EXPECT_EQ(wave.format.formatTag, sound::kWaveFormatPcm);
        EXPECT_EQ(wave.format.samplesPerSec, 22050u);
        EXPECT_FALSE(wave.data.empty());
        // Each wave is released before the next turn makes a new one.
        FreeWaveData(wave);
    }
}

TEST_F(SampleReaders, TheMusicTablesFindAMidiAndAnOggFileForEveryNumber) {
    const int kBpm[4] = {96, 112, 120, 150};
    auto midi = DefaultMidiTable();
    auto ogg = DefaultOggTable();
    ASSERT_EQ(midi.size(), 4u);
    ASSERT_EQ(ogg.size(), 4u);
    // The mixer runs at the files' own rate, so rendered frames and stream positions count in the
    // same unit.
    auto mixer = std::make_shared<sound::Mixer>(22050);
    for (size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        auto smf = platform::ReadGameFile(midi[n].m_szFile);
        ASSERT_TRUE(smf) << midi[n].m_szFile;
        auto image = MidiFile::Init(*smf, midi[n].m_szFile);
        ASSERT_TRUE(image) << "the MIDI player refuses it";
        // Asks for more than a bare header: the converted image must also hold a fair amount of
        // event data.
        EXPECT_GT(image->size(), kSmfImageHeader + 100);

        auto vorbis = platform::ReadGameFile(ogg[n].m_szFile);
        ASSERT_TRUE(vorbis) << ogg[n].m_szFile;
        sound::OggVoice voice(mixer);
        ASSERT_TRUE(voice.Load(*vorbis));
        EXPECT_EQ(voice.FileRate(), 22050);
        // Played once to its end, the stream is exactly eight bars long, so a
        // looping player comes round on the beat; and it is not silent.
        voice.Play();
        // Eight bars of four beats, in seconds, times the rate; 0.5 rounds to the nearest frame.
        // At 96 beats per minute that is 32 * 60 / 96 = 20 seconds, or 441000 frames.
        const size_t frames = static_cast<size_t>(8 * 4 * 60.0 / kBpm[n] * 22050 + 0.5);
        // The extra 4096 frames carry the mixer past the end, so the voice has a chance to stop.
        // Each frame takes two floats, one for each side.
        std::vector<float> out((frames + 4096) * 2);
        mixer->Render(out.data(), frames + 4096);
        EXPECT_FALSE(voice.IsPlaying());
        // One frame of slack allows for rounding in the length.
        EXPECT_NEAR(static_cast<double>(voice.PositionFrames()), static_cast<double>(frames), 1.0);
        float loudest = 0;
        for (float s : out) loudest = std::max(loudest, std::abs(s));
        EXPECT_GT(loudest, 0.25f);
    }
}

TEST_F(SampleReaders, SystemIniReadsThroughTheResolver) {
    // The reader is given the key list to look for, built here from the defaults table instead of
    // from System.dat, so this test needs no record file.
    CheckedVector<IniKey> keys;
    for (const auto& d : kIniKeyDefaults) {
        IniKey k;
        k.Set(d.key, d.value);
        keys.push_back(k);
    }
    IniSettings s;
    EXPECT_TRUE(ReadIniFile("System.ini", s, keys));
    EXPECT_EQ(s[IniSettings::WindowMode], 1);
}

}  // namespace
