// The eleven sound effects: PCM wave files the sound layer's loader takes
// (RIFF "WAVE", a "fmt " chunk of at most 18 bytes with the PCM tag, a
// "data" chunk), in the format its device opens, each a sound of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tests/sample/sample_files.h"

namespace {

using sample_test::Le16;
using sample_test::Le32;

// The effects in number order, as the player's built-in sound list names them.
const char* const kEffects[11] = {"wave/カーソル移動.wav", "wave/決定.wav",   "wave/キャンセル.wav",
                                  "wave/エラー.wav",       "wave/装備.wav",   "wave/メッセージ.wav",
                                  "wave/売買.wav",         "wave/クリア.wav", "wave/攻撃.wav",
                                  "wave/必殺.wav",         "wave/回復.wav"};

struct Wave {
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0, byteRate = 0;
    std::vector<uint8_t> data;
};

// Walks the chunks as a RIFF reader does: every size must stay inside its
// parent, chunks are padded to even sizes.
std::optional<Wave> ParseWave(const std::vector<uint8_t>& b, std::string& why) {
    auto fail = [&](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF")
        return fail("no RIFF chunk");
    if (Le32(b, 4) != b.size() - 8) return fail("RIFF size differs from the file");
    if (std::string(b.begin() + 8, b.begin() + 12) != "WAVE") return fail("not a WAVE form");
    Wave w;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        uint32_t size = Le32(b, at + 4);
        if (at + 8 + size > b.size()) return fail("a chunk runs past the end");
        if (id == "fmt ") {
            if (size < 16 || size > 18) return fail("fmt chunk of an unexpected size");
            w.format = Le16(b, at + 8);
            w.channels = Le16(b, at + 10);
            w.rate = Le32(b, at + 12);
            w.byteRate = Le32(b, at + 16);
            w.blockAlign = Le16(b, at + 20);
            w.bits = Le16(b, at + 22);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("data before fmt");
            w.data.assign(b.begin() + static_cast<long>(at) + 8,
                          b.begin() + static_cast<long>(at + 8 + size));
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveData) return fail("no data chunk");
    return w;
}

TEST(SampleSounds, ElevenEffectsInTheDevicesFormat) {
    for (const char* path : kEffects) {
        SCOPED_TRACE(path);
        std::string why;
        auto wave = ParseWave(sample_test::ReadSampleFile(path), why);
        ASSERT_TRUE(wave) << why;
        EXPECT_EQ(wave->format, 1) << "PCM";
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->rate, 22050u);
        EXPECT_EQ(wave->bits, 8);
        EXPECT_EQ(wave->blockAlign, 1);
        EXPECT_EQ(wave->byteRate, 22050u);
        double seconds = wave->data.size() / 22050.0;
        EXPECT_GT(seconds, 0.01);
        EXPECT_LT(seconds, 3.0);
        // Audible: some samples well away from the 8-bit middle.
        int loudest = 0;
        for (uint8_t s : wave->data) loudest = std::max(loudest, std::abs(s - 128));
        EXPECT_GT(loudest, 40);
        // It ends near silence, so the sound does not click when it stops.
        EXPECT_LT(std::abs(wave->data.back() - 128), 16);
    }
}

TEST(SampleSounds, EveryEffectSoundsDifferent) {
    std::set<std::vector<uint8_t>> seen;
    for (const char* path : kEffects)
        EXPECT_TRUE(seen.insert(sample_test::ReadSampleFile(path)).second) << path;
}

}  // namespace
