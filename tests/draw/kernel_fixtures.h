#pragma once
// What the kernel exactness tests share: pseudo-random images, a keyed
// texture, an image comparison that says where, and the kernel levels this
// processor runs, each test of a KernelLevels suite run once at each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/image.h"
#include "engine/draw/pixel_rows.h"

namespace kernel_fixtures {

using pixel_rows::Level;

inline uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed ^ (seed >> 15);
}

inline Image Noise(int32_t w, int32_t h, PixelFormat f, uint32_t seed) {
    Image img(w, h, f);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) img.Set(x, y, Next(seed));
    return img;
}

// Texels of alpha 0 and 255 only (a keyed texture), about one in three keyed.
inline Image Keyed(int32_t w, int32_t h, uint32_t seed) {
    Image img(w, h, PixelFormat::ARGB8888);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = Next(seed);
            img.Set(x, y, v % 3 == 0 ? 0u : (v | 0xFF000000u));
        }
    return img;
}

inline bool SameImage(const Image& a, const Image& b, std::string& where) {
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.Get(x, y) != b.Get(x, y)) {
                where = "(" + std::to_string(x) + "," + std::to_string(y) + ") " +
                        std::to_string(a.Get(x, y)) + " != " + std::to_string(b.Get(x, y));
                return false;
            }
    return true;
}

inline std::vector<Level> Levels() {
    std::vector<Level> levels{Level::Scalar};
    if (pixel_rows::BestLevel() >= Level::Sse2) levels.push_back(Level::Sse2);
    if (pixel_rows::BestLevel() >= Level::Avx2) levels.push_back(Level::Avx2);
    return levels;
}

inline const char* NameOf(Level level) {
    return level == Level::Avx2 ? "AVX2" : level == Level::Sse2 ? "SSE2" : "scalar";
}

inline std::string LevelName(const ::testing::TestParamInfo<Level>& info) {
    return NameOf(info.param);
}

class KernelLevels : public ::testing::TestWithParam<Level> {
protected:
    void SetUp() override { pixel_rows::SetLevelForTest(GetParam()); }
    void TearDown() override { pixel_rows::SetLevelForTest(pixel_rows::BestLevel()); }
};

}  // namespace kernel_fixtures
