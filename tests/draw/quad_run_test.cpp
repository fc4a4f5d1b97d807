// A run of quads against the same quads drawn one by one by DrawQuad (whose
// pixels the kernel tables check against the per-pixel rules): at every
// kernel level, on 16- and 32-bit targets, from opaque, keyed and blended
// textures, with quads inside, on and across every edge of the target and of
// the texture, and the scaled and mirrored ones the run leaves to DrawQuad.
#include "engine/draw/quad_run.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/draw/image.h"
#include "engine/draw/soft_raster.h"
#include "tests/draw/kernel_fixtures.h"

namespace {

using namespace kernel_fixtures;

class QuadRunLevels : public KernelLevels {};

// Quads at their own size unless said otherwise, on a 40 x 24 target from a
// 32 x 16 texture.
const Quad kRun[] = {
    {3, 2, 16, 8, 4, 3, 16, 8},              // inside both
    {0, 0, 16, 16, 0, 0, 16, 16},            // at the corners of both
    {24, 8, 16, 16, 16, 0, 16, 16},          // at the far corners of both
    {-5, 4, 16, 8, 2, 1, 16, 8},             // across the target's left edge
    {30, -3, 16, 8, 0, 2, 16, 8},            // across the right and top edges
    {10, 20, 8, 8, 20, 4, 8, 8},             // across the bottom edge
    {-20, 0, 16, 8, 0, 0, 16, 8},            // wholly off the target
    {5, 5, 16, 8, 24, 0, 16, 8},             // texels across the texture's right edge: they wrap
    {5, 5, 8, 8, -3, 12, 8, 8},              // across its left and bottom edges
    {1, 14, 1, 1, 31, 15, 1, 1},             // one pixel, the texture's last
    {2, 3, 33, 5, 0, 0, 33, 5},              // wider than the texture
    {6, 6, 20, 10, 2, 2, 10, 5},             // doubled
    {0, 9, 12, 6, 20, 3, -12, 6},            // mirrored
    {8, 1, 0, 4, 0, 0, 0, 4},                // empty
    {INT32_MAX - 4, 0, 16, 8, 0, 0, 16, 8},  // far off, without overflow
    {-8, -8, 16, 16, INT32_MIN + 8, 0, 16, 16},  // texels far off
};

// The textures of every kind the run tells apart.
std::vector<Image> Textures(uint32_t& seed) {
    std::vector<Image> textures;
    textures.push_back(Noise(32, 16, PixelFormat::ARGB8888, Next(seed)));  // every alpha
    textures.push_back(Keyed(32, 16, Next(seed)));
    // Opaque and vouched for in its top-left 20 x 10 only: quads inside that
    // part are copied, the others blended.
    Image part = Noise(32, 16, PixelFormat::ARGB8888, Next(seed));
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) part.Set(x, y, part.Get(x, y) | 0xFF000000u);
    part.MarkOpaque(20, 10);
    textures.push_back(std::move(part));
    Image opaque = Noise(32, 16, PixelFormat::ARGB8888, Next(seed));
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) opaque.Set(x, y, opaque.Get(x, y) | 0xFF000000u);
    opaque.MarkOpaque(32, 16);
    textures.push_back(std::move(opaque));
    textures.push_back(Noise(32, 16, PixelFormat::ARGB1555, Next(seed)));
    textures.push_back(Noise(32, 16, PixelFormat::XRGB8888, Next(seed)));
    return textures;
}

TextureStage Stage(TextureOp colorOp, TextureArg c2, TextureOp alphaOp, TextureArg a2) {
    TextureStage st;
    st.colorOp = colorOp;
    st.colorArg2 = c2;
    st.alphaOp = alphaOp;
    st.alphaArg2 = a2;
    return st;
}

TEST_P(QuadRunLevels, EveryQuadOfARunAsDrawQuadDrawsIt) {
    const TextureStage stages[] = {
        TextureStage{},  // the blit: texture times the diffuse colour
        Stage(TextureOp::SelectArg1, TextureArg::Diffuse, TextureOp::SelectArg1,
              TextureArg::Diffuse),
        Stage(TextureOp::SelectArg1, TextureArg::Diffuse, TextureOp::SelectArg2,
              TextureArg::TFactor),
    };
    const PixelFormat targets[] = {PixelFormat::RGB565, PixelFormat::ARGB1555,
                                   PixelFormat::XRGB8888, PixelFormat::ARGB8888};
    uint32_t seed = 31;
    const std::vector<Image> textures = Textures(seed);
    for (size_t t = 0; t < textures.size(); ++t) {
        for (PixelFormat df : targets) {
            const Image start = Noise(40, 24, df, Next(seed));
            for (const TextureStage& st : stages) {
                for (uint32_t diffuse : {0xFFFFFFFFu, 0x80FF8040u}) {
                    Image got = start, want = start;
                    QuadRun run(got, textures[t], st, diffuse, 0xC0306090u);
                    for (Quad q : kRun) {
                        run.Draw(q.dx, q.dy, q.dw, q.dh, q.sx, q.sy, q.sw, q.sh);
                        q.diffuse = diffuse;
                        DrawQuad(want, q, &textures[t], st, 0xC0306090u);
                    }
                    std::string where;
                    ASSERT_TRUE(SameImage(got, want, where))
                        << "texture " << t << " target " << platform::PixelFormatName(df)
                        << " diffuse " << std::hex << diffuse << " at " << where;
                }
            }
        }
    }
}

TEST_P(QuadRunLevels, ARunFromItsOwnTargetReadsPixelsInOrder) {
    Image want = Noise(40, 24, PixelFormat::ARGB8888, 57);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 40; ++x) want.Set(x, y, want.Get(x, y) | 0xFF000000u);
    Image got = want;
    QuadRun run(got, got, TextureStage{}, 0xFFFFFFFFu, 0);
    for (const Quad& q : kRun) {
        run.Draw(q.dx, q.dy, q.dw, q.dh, q.sx, q.sy, q.sw, q.sh);
        DrawQuad(want, q, &want, TextureStage{}, 0);
    }
    std::string where;
    EXPECT_TRUE(SameImage(got, want, where)) << where;
}

TEST_P(QuadRunLevels, ADrawnRunForgetsTheTargetsOpacity) {
    Image target = Noise(40, 24, PixelFormat::ARGB8888, 3);
    target.MarkOpaque(40, 24);
    const Image texture = Noise(32, 16, PixelFormat::ARGB8888, 4);
    QuadRun run(target, texture, TextureStage{}, 0xFFFFFFFFu, 0);
    run.Draw(-20, 0, 16, 8, 0, 0, 16, 8);  // off the target: nothing drawn
    EXPECT_TRUE(target.KnownOpaque(0, 0, 40, 24));
    run.Draw(0, 0, 16, 8, 0, 0, 16, 8);
    EXPECT_FALSE(target.KnownOpaque(0, 0, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, QuadRunLevels, ::testing::ValuesIn(Levels()), LevelName);

}  // namespace
