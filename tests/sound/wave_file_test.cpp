/*
 * Checks the two steps that turn a wave file into samples: ParseWave finds the format and data
 * chunks and says why a file is refused, and ConvertPcm turns the data into float stereo at the
 * output's rate. The files are built in memory, many of them damaged on purpose with wrong sizes,
 * missing chunks or an early end. ConvertPcm can still give nothing for a file that ParseWave
 * accepts, so the two results have to be checked separately.
 */
#include "engine/sound/wave_file.h"

#include <gtest/gtest.h>

#include "engine/sound/pcm.h"
#include "tests/support/wave_builder.h"

namespace {

using sound::ParseWave;
using sound::WaveFile;
using sound::WaveStatus;
using namespace wavetest;

// Takes ints so that character literals and numbers can be mixed in one list without narrowing
// errors.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(static_cast<uint8_t>(b));
    return out;
}

TEST(WaveFile, ReadsFormatAndDataSkippingOtherChunks) {
    // An odd-sized LIST chunk before the format and a JUNK chunk between
    // format and data: both are skipped with their padding.
    auto file = Riff({{"LIST", Bytes({1, 2, 3})},
                      {"fmt ", FormatBody(1, 2, 22050, 16)},
                      {"JUNK", Bytes({9})},
                      {"data", Bytes({1, 0, 2, 0, 3, 0, 4, 0})}});
    WaveFile wave;
    ASSERT_EQ(ParseWave(file, wave), WaveStatus::Ok);
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.samplesPerSec, 22050u);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    // Two channels of two bytes each.
    EXPECT_EQ(wave.format.blockAlign, 4);
    EXPECT_EQ(wave.data, Bytes({1, 0, 2, 0, 3, 0, 4, 0}));
}

// The status names the first check that fails, in the order RIFF header, format chunk, its size,
// its tag, data. The 40-byte format chunk is therefore BadFormat before its tag matters, while the
// 18-byte one passes the size check and fails as NotPcm.
TEST(WaveFile, RefusesWhatTheLoaderRefuses) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        WaveStatus status;
    } cases[] = {
        {"not riff", Bytes({'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}), WaveStatus::NotRiffWave},
        {"other form", Riff({{"fmt ", FormatBody(1, 1, 8000, 8)}}, "AVI "), WaveStatus::NotRiffWave},
        {"empty", {}, WaveStatus::NotRiffWave},
        {"no fmt", Riff({{"data", Bytes({1, 2})}}), WaveStatus::NoFormat},
        {"extensible fmt of 40 bytes", Riff({{"fmt ", FormatBody(0xFFFE, 2, 44100, 16, 40)}, {"data", Bytes({0, 0})}}),
         WaveStatus::BadFormat},
        {"compressed", Riff({{"fmt ", FormatBody(2, 1, 22050, 4, 18)}, {"data", Bytes({0, 0})}}), WaveStatus::NotPcm},
        {"no data", Riff({{"fmt ", FormatBody(1, 1, 8000, 8)}}), WaveStatus::NoData},
        // A data chunk before the format is not found after it.
        {"data before fmt", Riff({{"data", Bytes({1, 2})}, {"fmt ", FormatBody(1, 1, 8000, 8)}}), WaveStatus::NoData},
    };
    for (const Case& c : cases) {
        WaveFile wave;
        EXPECT_EQ(ParseWave(c.file, wave), c.status) << c.name;
    }
}

TEST(WaveFile, FormatChunkCutByTheEndOfTheFileIsRefused) {
    auto file = Riff({{"fmt ", FormatBody(1, 1, 8000, 8)}});
    file.resize(file.size() - 4);  // the chunk says 16 bytes, 12 are there
    WaveFile wave;
    EXPECT_EQ(ParseWave(file, wave), WaveStatus::BadFormat);
}

TEST(WaveFile, DataLongerThanTheFileKeepsOnlyTheBytesThere) {
    // One size is simply too large; the other is the largest a 32-bit field can hold, where adding
    // it to an offset in 32 bits would wrap round and seem to fit.
    for (int64_t declared : {int64_t{1000}, int64_t{0xFFFFFFFF}}) {
        auto file = Riff({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", Bytes({10, 20, 30}), declared}});
        // Otherwise the file would really hold a fourth byte after the data, and the result would
        // be 10, 20, 30, 0.
        file.pop_back();  // the padding byte
        WaveFile wave;
        ASSERT_EQ(ParseWave(file, wave), WaveStatus::Ok) << declared;
        EXPECT_EQ(wave.data, Bytes({10, 20, 30})) << declared;
    }
}

// Tries every length from the empty file to the whole one. A refusal is fine at any length; what
// counts is that an accepted file never yields more data than it has bytes and that its format was
// read in full.
TEST(WaveFile, EveryTruncationIsReadSafely) {
    auto file = PcmWave(1, 8000, 16, Samples16({1, -1, 300, -300, 5}));
    for (size_t n = 0; n <= file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(n));
        WaveFile wave;
        WaveStatus status = ParseWave(cut, wave);
        if (status == WaveStatus::Ok) {
            EXPECT_LE(wave.data.size(), n);
            EXPECT_EQ(wave.format.samplesPerSec, 8000u);
        }
    }
}

TEST(Pcm, PlayableFormats) {
    using sound::IsPlayablePcm;
    using sound::WaveFormat;
    // The tag is fixed to PCM, so a refusal below comes from the numbers given and not from the
    // tag.
    auto fmt = [](uint16_t ch, uint32_t rate, uint16_t bits, int align) {
        WaveFormat f;
        f.formatTag = 1;
        f.channels = ch;
        f.samplesPerSec = rate;
        f.bitsPerSample = bits;
        f.blockAlign = static_cast<uint16_t>(align);
        return f;
    };
    EXPECT_TRUE(IsPlayablePcm(fmt(1, 22050, 8, 1)));
    EXPECT_TRUE(IsPlayablePcm(fmt(2, 44100, 16, 4)));
    // The block align here and in the next case agrees with the channel count, so it is the count
    // itself that is refused.
    EXPECT_FALSE(IsPlayablePcm(fmt(0, 22050, 8, 0)));     // no channels
    EXPECT_FALSE(IsPlayablePcm(fmt(3, 22050, 8, 3)));     // more than stereo
    EXPECT_FALSE(IsPlayablePcm(fmt(1, 0, 8, 1)));         // no rate
    EXPECT_FALSE(IsPlayablePcm(fmt(1, 22050, 12, 2)));    // odd bits
    // Two channels of 16 bits need 2 * 16 / 8 = 4 bytes per frame, not 2.
    EXPECT_FALSE(IsPlayablePcm(fmt(2, 22050, 16, 2)));    // block align does not match
    EXPECT_FALSE(IsPlayablePcm(fmt(1, 400000, 16, 2)));   // beyond the buffers' rates
}

TEST(Pcm, ConvertsEightAndSixteenBitToFloatStereo) {
    using namespace sound;
    WaveFile eight;
    ASSERT_EQ(ParseWave(PcmWave(1, 44100, 8, Bytes({128, 255, 0})), eight), WaveStatus::Ok);
    auto s8 = ConvertPcm(eight.format, eight.data, 44100);
    ASSERT_TRUE(s8);
    // Eight-bit samples are unsigned with silence at 128: 255 becomes (255 - 128) / 128 and 0
    // becomes -1. The single channel is copied to both sides.
    EXPECT_EQ(s8->lr, (std::vector<float>{0, 0, 127 / 128.0f, 127 / 128.0f, -1, -1}));

    WaveFile sixteen;
    ASSERT_EQ(ParseWave(PcmWave(2, 44100, 16, Samples16({16384, -32768, 1, 2})), sixteen), WaveStatus::Ok);
    sixteen.data.push_back(7);  // a partial frame is dropped
    auto s16 = ConvertPcm(sixteen.format, sixteen.data, 44100);
    ASSERT_TRUE(s16);
    // Sixteen-bit samples are signed and divided by 32768, so -32768 is exactly -1 while the
    // positive side stays just below 1.
    EXPECT_EQ(s16->lr, (std::vector<float>{0.5f, -1.0f, 1 / 32768.0f, 2 / 32768.0f}));
}

TEST(Pcm, ResamplesByLinearInterpolation) {
    using namespace sound;
    // Three frames of left and right: (0, 0), (1, -1) and (0, 1). The sides differ, so mixing them
    // up would show.
    std::vector<float> in = {0, 0, 1, -1, 0, 1};
    auto up = ResampleStereo(in, 22050, 44100);
    // Doubling the rate puts a midpoint after each frame, such as (0.5, 0) between (1, -1) and (0,
    // 1). The last frame has no next one and is repeated.
    EXPECT_EQ(up, (std::vector<float>{0, 0, 0.5f, -0.5f, 1, -1, 0.5f, 0, 0, 1, 0, 1}));
    auto down = ResampleStereo(in, 44100, 22050);
    // Three frames at half the rate make 1.5, rounded down to one, so the end is cut rather than
    // padded.
    EXPECT_EQ(down, (std::vector<float>{0, 0}));
}

TEST(Pcm, NothingToPlayIsNoBuffer) {
    using namespace sound;
    WaveFile wave;
    // A stereo 16-bit frame takes 4 bytes and only 3 are there. The file itself still parses, so
    // it is the null from ConvertPcm that tells the caller there is nothing to play.
    ASSERT_EQ(ParseWave(PcmWave(2, 22050, 16, Bytes({1, 2, 3})), wave), WaveStatus::Ok);
    EXPECT_EQ(ConvertPcm(wave.format, wave.data, 44100), nullptr);  // not one whole frame
}

}  // namespace
