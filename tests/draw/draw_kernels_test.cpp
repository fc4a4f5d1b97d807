// The drawing kernels against the scalar rules they replace: every kernel
// level (scalar, SSE2, AVX2, as far as this processor runs them) must give the
// pixels of the per-pixel rules written out here, which are the rules of the
// quad rasteriser and of the "DirectDraw" blitter as they stood before any
// vector code: column and row tables by division, one pixel at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/bitmap_file.h"
#include "engine/draw/dd_blit.h"
#include "engine/draw/image.h"
#include "engine/draw/pixel_rows.h"
#include "engine/draw/soft_raster.h"
#include "tests/draw/kernel_fixtures.h"

namespace {

using namespace kernel_fixtures;
using platform::FetchArgb;
using platform::StoreRounded;

// ---- The scalar rules ----

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// The % operator keeps the sign of its left operand, so a negative coordinate needs one more size
// added: -3 in a texture 16 wide gives -3 and then 13. The size must be above zero.
int32_t Wrap(int64_t v, int32_t size) {
    const int64_t m = v % size;
    return int32_t(m < 0 ? m + size : m);
}
// Adding 127 before the division rounds to the nearest value: 128 * 3 = 384 gives 511 / 255 = 2,
// where plain division would give 1. Multiplying by 255 returns the other factor unchanged.
uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// Alpha is blended by the same formula as the colours, so the result of blending onto an opaque
// pixel need not be opaque: alpha 128 over 255 gives (128 * 128 + 255 * 127 + 127) / 255 = 191.
// Source alpha 0 returns d exactly and 255 returns s exactly. The division binds before the shift,
// so each channel is finished before it moves to its place.
uint32_t ReferenceBlend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((s >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255 << shift;
    return out;
}

// Put of the rasteriser: alpha 0 leaves the pixel, 255 stores the texel,
// anything else blends with the fetched pixel.
uint32_t ReferencePut(PixelFormat f, uint32_t raw, uint32_t s) {
    const uint32_t a = s >> 24;
    // The raw pixel is returned without a trip through FetchArgb and StoreRounded, so a clear
    // texel leaves every stored bit as it was, whatever the format does with unused bits.
    if (a == 0) return raw;
    if (a == 255) return StoreRounded(f, s);
    return StoreRounded(f, ReferenceBlend(s, FetchArgb(f, raw)));
}

uint32_t Argument(TextureArg arg, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    return arg == TextureArg::Texture ? texel : arg == TextureArg::Diffuse ? diffuse : factor;
}
// Disable ignores both arguments and passes the diffuse colour through. Modulate is the one case
// that leaves the switch, to multiply all four channels; an argument of 0xFFFFFFFF then changes
// nothing.
uint32_t Operate(TextureOp op, uint32_t a1, uint32_t a2, uint32_t diffuse) {
    switch (op) {
        case TextureOp::Disable: return diffuse;
        case TextureOp::SelectArg1: return a1;
        case TextureOp::SelectArg2: return a2;
        case TextureOp::Modulate: break;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= Mul8((a1 >> shift) & 255, (a2 >> shift) & 255) << shift;
    return out;
}
// Both operations run on whole ARGB words and the masks then keep alpha from one and colour from
// the other, so the two may use different operations and arguments without affecting each other.
uint32_t ReferenceStage(const TextureStage& st, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    const uint32_t color = Operate(st.colorOp, Argument(st.colorArg1, texel, diffuse, factor),
                                   Argument(st.colorArg2, texel, diffuse, factor), diffuse);
    const uint32_t alpha = Operate(st.alphaOp, Argument(st.alphaArg1, texel, diffuse, factor),
                                   Argument(st.alphaArg2, texel, diffuse, factor), diffuse);
    return (alpha & 0xFF000000u) | (color & 0x00FFFFFFu);
}

// The textured quad, pixel by pixel with tables of divisions.
void ReferenceQuad(Image& target, const Quad& q, const Image& tex, const TextureStage& st, uint32_t factor) {
    // Clipping limits only which pixels are visited. The texel is still computed from the distance
    // to the unclipped edge q.dx or q.dy, so cutting a quad does not shift its picture. The 64-bit
    // sums keep dx + dw from overflowing, and a quad with no width or height visits no pixel, so
    // it never divides by zero.
    const int64_t x0 = std::max<int64_t>(q.dx, 0), y0 = std::max<int64_t>(q.dy, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(q.dx) + q.dw, target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(q.dy) + q.dh, target.Height());
    for (int64_t y = y0; y < y1; ++y) {
        // Sampling is at pixel centres, hence 2n + 1 over twice the size. Doubling 17 texels to 34
        // pixels gives 17 / 68 = 0, 51 / 68 = 0, 85 / 68 = 1, so each texel appears twice.
        // Rounding must go down for mirrored quads: with size 27 and source size -27 the first
        // step is -27 / 54 = -1, so a source start of 30 begins at texel 29; truncation would
        // begin at 30.
        const int32_t ty = Wrap(q.sy + FloorDiv((2 * (y - q.dy) + 1) * q.sh, 2 * int64_t(q.dh)), tex.Height());
        for (int64_t x = x0; x < x1; ++x) {
            const int32_t tx = Wrap(q.sx + FloorDiv((2 * (x - q.dx) + 1) * q.sw, 2 * int64_t(q.dw)), tex.Width());
            // The texel is fetched anew for each pixel, after all earlier pixels were stored. That
            // order decides the result when the texture and the target are the same image.
            const uint32_t texel = ReferenceStage(st, FetchArgb(tex.Format(), tex.Get(tx, ty)), q.diffuse, factor);
            target.Set(int32_t(x), int32_t(y), ReferencePut(target.Format(), target.Get(int32_t(x), int32_t(y)), texel));
        }
    }
}

// The "DirectDraw" copy, pixel by pixel: nearest by trunc(j x sw / dw), key
// compared on the colour bits.
void ReferenceDdCopy(Image& dst, const Rect& dr, const Image& src, const Rect& sr, std::optional<uint32_t> key) {
    // The mask affects only the key comparison. A pixel that passes is stored with its top byte
    // intact.
    const uint32_t mask = dst.Format() == PixelFormat::XRGB8888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (int32_t i = 0; i < dr.Height(); ++i) {
        const int32_t sy = sr.m_nTop + int32_t(int64_t(i) * sr.Height() / dr.Height());
        for (int32_t j = 0; j < dr.Width(); ++j) {
            // Unlike the quad rule, this samples at the left edge of each pixel: shrinking 40
            // columns to 10 reads 0, 4, 8, where centre sampling would read 2, 6, 10. Nothing is
            // clipped or wrapped, so both rectangles must lie inside their images.
            const uint32_t p = src.Get(sr.m_nLeft + int32_t(int64_t(j) * sr.Width() / dr.Width()), sy);
            if (!key || (p & mask) != (*key & mask)) dst.Set(dr.m_nLeft + j, dr.m_nTop + i, p);
        }
    }
}

// ---- Row kernels ----

TEST_P(KernelLevels, BlendRowMatchesTheRuleForEveryAlphaAndTargetByte) {
    // Every alpha level over destinations whose top byte is 0, 255 or
    // anything between, on targets with and without alpha, in rows whose
    // widths are not multiples of 4, 8 or 16.
    uint32_t seed = 7;
    for (bool targetAlpha : {true, false}) {
        for (int32_t width : {1, 3, 7, 13, 31, 37}) {
            for (uint32_t a = 0; a < 256; ++a) {
                std::vector<uint32_t> src(static_cast<size_t>(width)), dst(static_cast<size_t>(width)), want(static_cast<size_t>(width));
                for (int32_t i = 0; i < width; ++i) {
                    src[size_t(i)] = (a << 24) | (Next(seed) & 0xFFFFFFu);
                    // The three kinds of top byte alternate along the row, so one vector holds a
                    // mixture of them and no shortcut for a uniform destination can hide an error.
                    dst[size_t(i)] = i % 3 == 0 ? Next(seed) : i % 3 == 1 ? (Next(seed) | 0xFF000000u)
                                                                          : (Next(seed) & 0xFFFFFFu);
                    const uint32_t d = dst[size_t(i)];
                    // A target without alpha is blended as if its top byte were 255. The clear
                    // case is kept apart because that forced byte would otherwise be stored; a
                    // clear texel must leave even the unused byte alone.
                    want[size_t(i)] = a == 0 ? d : ReferenceBlend(src[size_t(i)], targetAlpha ? d : d | 0xFF000000u);
                }
                const bool whole = pixel_rows::BlendRow(dst.data(), src.data(), width, targetAlpha);
                ASSERT_EQ(dst, want) << "alpha " << a << " width " << width << " target alpha " << targetAlpha;
                // The return value reports whether every source texel was opaque, which a caller
                // can't tell from the pixels written.
                EXPECT_EQ(whole, a == 255);
            }
        }
    }
}

TEST_P(KernelLevels, BlendRowWithOneOddTexelAtEveryPositionOfAVector) {
    // Rows of keyed texels (alpha 0 or 255), opaque rows and clear rows, each
    // with one texel of another kind at every position of a 32-pixel row.
    const uint32_t kinds[] = {0x00000000u, 0xFF123456u, 0x80ABCDEFu, 0x01FFFFFFu, 0xFE010203u};
    uint32_t seed = 11;
    for (uint32_t base : kinds) {
        for (uint32_t odd : kinds) {
            for (int32_t at = 0; at < 32; ++at) {
                std::vector<uint32_t> src(32), dst(32), want(32);
                for (int32_t i = 0; i < 32; ++i) {
                    // The base at index 1 becomes a keyed row by clearing every fifth texel. The
                    // odd texel is chosen first, so it wins when it falls on one of those places.
                    src[size_t(i)] = i == at ? odd : (i % 5 == 0 && base == kinds[1] ? kinds[0] : base);
                    dst[size_t(i)] = Next(seed);
                    want[size_t(i)] = (src[size_t(i)] >> 24) == 0 ? dst[size_t(i)] : ReferenceBlend(src[size_t(i)], dst[size_t(i)]);
                }
                uint32_t all = 0xFFFFFFFFu;
                // The AND leaves 255 in the top byte only if every alpha is 255; a single 0xFE
                // among them already gives 0xFE.
                for (uint32_t s : src) all &= s;
                EXPECT_EQ(pixel_rows::BlendRow(dst.data(), src.data(), 32, true), (all >> 24) == 255u);
                ASSERT_EQ(dst, want) << std::hex << base << " with " << odd << " at " << std::dec << at;
            }
        }
    }
}

TEST_P(KernelLevels, ConstantBlendMatchesTheRule) {
    uint32_t seed = 3;
    for (bool targetAlpha : {true, false}) {
        for (uint32_t a = 0; a < 256; ++a) {
            const uint32_t color = (a << 24) | (Next(seed) & 0xFFFFFFu);
            // A width of 29 is 16 + 8 + 4 + 1, so after blocks of any of these sizes a remainder
            // is still left for narrower steps.
            std::vector<uint32_t> dst(29), want(29);
            for (size_t i = 0; i < dst.size(); ++i) {
                dst[i] = Next(seed);
                want[i] = a == 0 ? dst[i] : ReferenceBlend(color, targetAlpha ? dst[i] : dst[i] | 0xFF000000u);
            }
            pixel_rows::BlendConstantRow(dst.data(), color, 29, targetAlpha);
            ASSERT_EQ(dst, want) << "alpha " << a << " target alpha " << targetAlpha;
        }
    }
}

TEST_P(KernelLevels, ReverseGatherAndDoubleReadTheTexelsTheySay) {
    std::vector<uint32_t> texels(100);
    // The multiplier is odd, so the products stay distinct in 32 bits and a texel read from a
    // wrong index can't match by chance.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u);
    for (int32_t n : {1, 2, 5, 8, 9, 16, 17, 33, 47}) {
        std::vector<uint32_t> out(static_cast<size_t>(n));
        // The pointer names the first texel read, not the start of a range: the row walks down
        // from index n + 2 and ends at index 3.
        pixel_rows::ReverseRow(out.data(), texels.data() + n + 2, n);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(out[size_t(i)], texels[size_t(n + 2 - i)]) << n;
        std::vector<int32_t> columns(static_cast<size_t>(n));
        // Since 37 shares no factor with 100, the columns are scattered and don't repeat: 5, 42,
        // 79, 16 and so on. A kernel that assumed neighbouring columns would fail.
        for (int32_t i = 0; i < n; ++i) columns[size_t(i)] = (i * 37 + 5) % 100;
        pixel_rows::GatherRow(out.data(), texels.data(), columns.data(), n);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(out[size_t(i)], texels[size_t(columns[size_t(i)])]) << n;
        // The phase tells whether the first texel is shown twice or once: phase 0 reads 3, 3, 4, 4
        // and phase 1 reads 3, 4, 4, 5.
        for (int32_t phase : {0, 1}) {
            pixel_rows::DoubleRow(out.data(), texels.data() + 3, phase, n);
            for (int32_t i = 0; i < n; ++i) ASSERT_EQ(out[size_t(i)], texels[size_t(3 + (i + phase) / 2)]) << n;
        }
    }
}

// DoubledPhase returns the phase to hand to DoubleRow, or -1 when the columns are not a plain
// doubling. A texel shown three times, a jump back to column 0 and a lone column all give -1; the
// pairs must also step up by one.
TEST(DoubledColumns, OnlyEveryColumnTwiceCounts) {
    const std::vector<int32_t> even{4, 4, 5, 5, 6}, odd{4, 5, 5, 6, 6}, thrice{4, 4, 4, 5}, wrapped{4, 4, 0, 0};
    EXPECT_EQ(pixel_rows::DoubledPhase(even.data(), 5), 0);
    EXPECT_EQ(pixel_rows::DoubledPhase(odd.data(), 5), 1);
    EXPECT_EQ(pixel_rows::DoubledPhase(thrice.data(), 4), -1);
    EXPECT_EQ(pixel_rows::DoubledPhase(wrapped.data(), 4), -1);
    EXPECT_EQ(pixel_rows::DoubledPhase(even.data(), 1), -1);
}

TEST_P(KernelLevels, KeyedCopyAtEveryPositionAndWidth) {
    uint32_t seed = 5;
    for (int32_t width : {1, 4, 7, 8, 15, 16, 17, 31, 32, 33, 63, 65}) {
        for (int32_t at = 0; at < width && at < 40; ++at) {
            std::vector<uint32_t> s32(static_cast<size_t>(width)), d32(static_cast<size_t>(width));
            std::vector<uint16_t> s16(static_cast<size_t>(width)), d16(static_cast<size_t>(width));
            std::vector<uint8_t> s8(static_cast<size_t>(width)), d8(static_cast<size_t>(width));
            for (int32_t i = 0; i < width; ++i) {
                // One keyed pixel visits each tested position, and more follow at every seventh
                // place, so vectors with one key and with several both occur.
                const bool keyed = i == at || (i + at) % 7 == 0;
                // The key in the colour bits, whatever the top byte holds.
                s32[size_t(i)] = keyed ? (Next(seed) & 0xFF000000u) | 0x00FF00FFu : Next(seed) | 1u;
                // Clearing the lowest bit keeps random pixels from equalling the key 0xF81F, and
                // the modulo below does the same for bytes, since 0xFE is 254 and the values stay
                // under 200.
                s16[size_t(i)] = keyed ? 0xF81Fu : uint16_t(Next(seed) & 0xF81Eu);
                s8[size_t(i)] = keyed ? 0xFE : uint8_t(Next(seed) % 200);
                d32[size_t(i)] = Next(seed);
                d16[size_t(i)] = uint16_t(Next(seed));
                d8[size_t(i)] = uint8_t(Next(seed));
            }
            auto w32 = d32;
            auto w16 = d16;
            auto w8 = d8;
            // The expected rows come from comparing the pixels, not from the keyed flag, so a
            // random 32-bit pixel that happens to equal the key is still treated correctly.
            for (int32_t i = 0; i < width; ++i) {
                if ((s32[size_t(i)] & 0xFFFFFFu) != 0x00FF00FFu) w32[size_t(i)] = s32[size_t(i)];
                if (s16[size_t(i)] != 0xF81Fu) w16[size_t(i)] = s16[size_t(i)];
                if (s8[size_t(i)] != 0xFE) w8[size_t(i)] = s8[size_t(i)];
            }
            pixel_rows::KeyedCopyRow(d32.data(), s32.data(), width, 0x00FFFFFFu, 0x00FF00FFu);
            pixel_rows::KeyedCopyRow(d16.data(), s16.data(), width, 0xF81Fu);
            pixel_rows::KeyedCopyRow(d8.data(), s8.data(), width, 0xFEu);
            ASSERT_EQ(d32, w32) << width << " " << at;
            ASSERT_EQ(d16, w16) << width << " " << at;
            ASSERT_EQ(d8, w8) << width << " " << at;
            // A key wider than the pixel matches nothing.
            pixel_rows::KeyedCopyRow(d16.data(), s16.data(), width, 0x1F81Fu);
            ASSERT_EQ(d16, s16);
        }
    }
}

TEST_P(KernelLevels, CopyRowsCopiesEveryRowAndNothingBeside) {
    // Row lengths on both sides of every move size of the kernels (4 to 128
    // bytes), the rows further apart than they are long, guard bytes around.
    uint32_t seed = 13;
    for (size_t n :
         {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 96, 127, 128, 129, 200, 640}) {
        for (int32_t rows : {0, 1, 2, 5, 16}) {
            // The two pitches differ and leave gaps of 9 and 23 bytes, so rows start at changing
            // alignments. The extra source byte keeps that buffer non-empty with zero rows; the 72
            // extra target bytes are 8 ahead of the first row and 64 behind the last pitch.
            const ptrdiff_t srcPitch = ptrdiff_t(n) + 9, dstPitch = ptrdiff_t(n) + 23;
            std::vector<uint8_t> src(size_t(srcPitch) * size_t(rows) + 1),
                dst(size_t(dstPitch) * size_t(rows) + 72);
            for (uint8_t& b : src) b = uint8_t(Next(seed));
            for (uint8_t& b : dst) b = uint8_t(Next(seed));
            // The expected buffer starts as a copy of the random target, so the comparison also
            // covers the gaps and guard bytes, where a move wider than the row would show.
            std::vector<uint8_t> want = dst;
            for (int32_t r = 0; r < rows; ++r)
                std::memcpy(&want[size_t(r * dstPitch + 8)], &src[size_t(r * srcPitch)], n);
            pixel_rows::CopyRows(dst.data() + 8, dstPitch, src.data(), srcPitch, n, rows);
            ASSERT_EQ(dst, want) << n << " bytes, " << rows << " rows";
        }
    }
}

// ---- Quads against the per-pixel rasteriser ----

struct QuadCase {
    const char* what;
    Quad quad;
};

// The cases are drawn on targets of 40 x 24. In the doubled quad with an odd clip the first
// visible pixel is number 3, which samples texel 1 while pixels 4 and 5 both sample texel 2, so
// the row begins in the middle of a pair. The wrapping quad runs from column 25 past the right
// edge of a texture 32 wide, and the one from the left starts at -6, which is column 26 there.
const QuadCase kQuads[] = {
    {"same size", {3, 2, 29, 11, 1, 2, 29, 11}},
    {"clipped left and top", {-5, -3, 29, 11, 0, 0, 29, 11}},
    {"clipped right and bottom", {20, 15, 29, 11, 2, 1, 29, 11}},
    {"mirrored", {1, 1, 27, 9, 30, 0, -27, 9}},
    {"mirrored and clipped", {-4, 2, 27, 9, 30, 3, -27, -9}},
    {"doubled", {0, 0, 34, 18, 3, 2, 17, 9}},
    {"doubled from an odd clip", {-3, -1, 34, 18, 3, 2, 17, 9}},
    {"tripled", {2, 0, 39, 21, 1, 1, 13, 7}},
    {"halved", {0, 3, 15, 5, 0, 0, 30, 10}},
    {"stretched unevenly", {1, 1, 37, 13, 2, 3, 23, 11}},
    {"mirrored and doubled", {0, 0, 30, 10, 20, 5, -15, 5}},
    {"wrapping", {0, 0, 33, 12, 25, 14, 33, 12}},
    {"from left of the texture", {5, 5, 20, 8, -6, -3, 20, 8}},
    {"one pixel", {7, 7, 1, 1, 4, 4, 1, 1}},
};

const PixelFormat kTargets[] = {PixelFormat::RGB565, PixelFormat::ARGB1555, PixelFormat::XRGB8888,
                                PixelFormat::ARGB8888};
const PixelFormat kTextures[] = {PixelFormat::ARGB1555, PixelFormat::RGB565, PixelFormat::XRGB8888,
                                 PixelFormat::ARGB8888};

// Only the operations and second arguments are set; the first arguments keep the defaults of
// TextureStage.
TextureStage Stage(TextureOp colorOp, TextureArg c2, TextureOp alphaOp, TextureArg a2) {
    TextureStage st;
    st.colorOp = colorOp;
    st.colorArg2 = c2;
    st.alphaOp = alphaOp;
    st.alphaArg2 = a2;
    return st;
}

TEST_P(KernelLevels, TexturedQuadsMatchThePerPixelRasteriser) {
    const TextureStage stages[] = {
        TextureStage{},  // the blit: texture times white
        Stage(TextureOp::Modulate, TextureArg::Diffuse, TextureOp::Modulate, TextureArg::Diffuse),
        Stage(TextureOp::SelectArg1, TextureArg::Diffuse, TextureOp::SelectArg2, TextureArg::TFactor),
    };
    // White leaves a modulated texel unchanged. The second colour has alpha 0x80, which turns an
    // opaque texel into a blended one: 255 times 128 gives 128.
    const uint32_t diffuses[] = {0xFFFFFFFFu, 0x80FF8040u};
    uint32_t seed = 1;
    for (PixelFormat tf : kTextures) {
        // Noise has every alpha; the keyed texture only 0 and 255; the marked
        // one is opaque and says so.
        std::vector<Image> textures;
        textures.push_back(Noise(32, 16, tf, Next(seed)));
        if (tf == PixelFormat::ARGB8888) {
            textures.push_back(Keyed(32, 16, Next(seed)));
            Image opaque = Keyed(32, 16, Next(seed));
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 32; ++x) opaque.Set(x, y, opaque.Get(x, y) | 0xFF000000u);
            // The mark must come after the last Set, because a write makes the image forget what
            // it knew of its opacity.
            opaque.MarkOpaque(32, 16);
            textures.push_back(std::move(opaque));
        }
        for (const Image& tex : textures) {
            for (PixelFormat df : kTargets) {
                const Image start = Noise(40, 24, df, Next(seed));
                for (const QuadCase& c : kQuads) {
                    for (const TextureStage& st : stages) {
                        for (uint32_t diffuse : diffuses) {
                            Quad q = c.quad;
                            q.diffuse = diffuse;
                            Image want = start, got = start;
                            ReferenceQuad(want, q, tex, st, 0xC0306090u);
                            DrawQuad(got, q, &tex, st, 0xC0306090u);
                            std::string where;
                            ASSERT_TRUE(SameImage(got, want, where))
                                << c.what << " texture " << platform::PixelFormatName(tf) << " target "
                                << platform::PixelFormatName(df) << " diffuse " << std::hex << diffuse << " at "
                                << where;
                        }
                    }
                }
            }
        }
    }
}

TEST_P(KernelLevels, ConstantQuadsMatchThePerPixelRule) {
    // Colour selects the diffuse argument and alpha is disabled, which also yields diffuse, so
    // each pixel receives the quad's colour and no texture is needed.
    TextureStage fill;
    fill.colorOp = TextureOp::SelectArg2;
    fill.colorArg2 = TextureArg::Diffuse;
    fill.alphaOp = TextureOp::Disable;
    uint32_t seed = 9;
    for (PixelFormat df : kTargets) {
        const Image start = Noise(37, 9, df, Next(seed));
        // Steps of 5 still hit both ends, 0 and 255, where the pixel is left alone or stored
        // without blending.
        for (uint32_t a = 0; a < 256; a += 5) {
            const uint32_t color = (a << 24) | (Next(seed) & 0xFFFFFFu);
            Image got = start, want = start;
            // Two columns are cut off at the left, so the quad covers x 0 to 35 and y 1 to 7.
            // Column 36 and rows 0 and 8 stay outside and must keep their noise.
            DrawQuad(got, Quad{-2, 1, 38, 7, 0, 0, 0, 0, color}, nullptr, fill, 0);
            for (int32_t y = 1; y < 8; ++y)
                for (int32_t x = 0; x < 36; ++x) want.Set(x, y, ReferencePut(df, want.Get(x, y), color));
            std::string where;
            ASSERT_TRUE(SameImage(got, want, where)) << platform::PixelFormatName(df) << " alpha " << a << " " << where;
        }
    }
}

TEST_P(KernelLevels, AQuadFromItsOwnTargetReadsPixelsInOrder) {
    // The texture is the target: each pixel reads what the pixels before it
    // may have written.
    Image want = Noise(24, 12, PixelFormat::ARGB8888, 77);
    Image got = want;
    // The source lies one pixel right and one down, so in row order each texel is read before it
    // is overwritten. Pixel (0, 0) reads (1, 1), which is written a row later; working from the
    // bottom up would read blended pixels instead.
    const Quad q{0, 0, 20, 10, 1, 1, 20, 10};
    ReferenceQuad(want, q, want, TextureStage{}, 0);
    DrawQuad(got, q, &got, TextureStage{}, 0);
    std::string where;
    EXPECT_TRUE(SameImage(got, want, where)) << where;
}

// ---- The "DirectDraw" blitter against its per-pixel copy ----

TEST_P(KernelLevels, DirectDrawCopiesMatchThePerPixelCopy) {
    struct Case {
        const char* what;
        Rect dst, src;
    };
    // Right and bottom edges are exclusive: the doubled case stretches 23 x 11 pixels to 46 x 22.
    // The last two cases touch the final row and corner of the 48 x 24 target, where writing too
    // far would leave the image.
    const Case cases[] = {
        {"same size", Rect(3, 2, 40, 19), Rect(1, 1, 38, 18)},
        {"doubled", Rect(0, 0, 46, 22), Rect(2, 3, 25, 14)},
        {"stretched", Rect(1, 1, 44, 23), Rect(0, 2, 17, 9)},
        {"shrunk", Rect(5, 5, 15, 12), Rect(0, 0, 40, 20)},
        {"a 16 x 16 cell", Rect(16, 4, 32, 20), Rect(32, 8, 48, 24)},
        {"a whole row", Rect(0, 23, 48, 24), Rect(0, 0, 48, 1)},
        {"one pixel", Rect(47, 23, 48, 24), Rect(0, 0, 1, 1)},
    };
    uint32_t seed = 21;
    for (PixelFormat f : {PixelFormat::Index8, PixelFormat::RGB565, PixelFormat::XRGB8888}) {
        const uint32_t key = f == PixelFormat::Index8 ? 0x3Au : f == PixelFormat::RGB565 ? 0xF81Fu : 0x00FF00FFu;
        Image src = Noise(48, 24, f, Next(seed));
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 48; ++x)
                if ((x * 3 + y) % 5 == 0) src.Set(x, y, f == PixelFormat::XRGB8888 ? (Next(seed) & 0xFF000000u) | key : key);
        const Image start = Noise(48, 24, f, Next(seed));
        for (const Case& c : cases) {
            // Without a key the same key-coloured pixels must be copied like any others.
            for (std::optional<uint32_t> k : {std::optional<uint32_t>(), std::optional<uint32_t>(key)}) {
                Image got = start, want = start;
                ASSERT_TRUE(DdBlt(got, c.dst, src, c.src, k));
                ReferenceDdCopy(want, c.dst, src, c.src, k);
                std::string where;
                ASSERT_TRUE(SameImage(got, want, where))
                    << c.what << " " << platform::PixelFormatName(f) << (k ? " keyed " : " ") << where;
            }
        }
    }
}

// Each TEST_P above runs once for every level that Levels() returns, with LevelName supplying the
// test's suffix. The plain TEST cases run once.
INSTANTIATE_TEST_SUITE_P(Levels, KernelLevels, ::testing::ValuesIn(Levels()), LevelName);

// ---- What a texture knows of its opacity ----

TEST(TextureOpacity, TheLoaderVouchesOnlyForUnkeyedBitmapsAndWritesForgetIt) {
    platform::BmpImage bmp;
    bmp.width = 5;
    bmp.height = 3;
    bmp.bitCount = 24;
    for (uint32_t i = 0; i < 15; ++i) bmp.pixels.push_back(0x102030u + i);
    // Padded to 8 x 4: the padding is transparent and not vouched for.
    auto plain = BitmapToTexture(bmp, PixelFormat::ARGB8888, 0xFF00FF, 8, 4);
    EXPECT_TRUE(plain->KnownOpaque(0, 0, 5, 3));
    EXPECT_FALSE(plain->KnownOpaque(0, 0, 6, 3));
    EXPECT_FALSE(plain->KnownOpaque(0, 0, 5, 4));
    auto sixteen = BitmapToTexture(bmp, PixelFormat::ARGB1555, 0xFF00FF, 5, 3);
    EXPECT_TRUE(sixteen->KnownOpaque(0, 0, 5, 3));

    // Index 7 is row 1, column 2 in a bitmap 5 wide. This single keyed texel withdraws the promise
    // even for the opaque texel at (0, 0), and is itself stored as fully clear.
    bmp.pixels[7] = 0xFF00FF;  // one keyed texel
    auto keyed = BitmapToTexture(bmp, PixelFormat::ARGB8888, 0xFF00FF, 5, 3);
    EXPECT_FALSE(keyed->KnownOpaque(0, 0, 1, 1));
    EXPECT_EQ(keyed->Get(2, 1), 0u);

    plain->Set(0, 0, 0x00000000u);
    EXPECT_FALSE(plain->KnownOpaque(0, 0, 1, 1));
}

TEST(TextureOpacity, AnOpaqueTextureDrawsAsTheSameTextureUnmarked) {
    platform::BmpImage bmp;
    bmp.width = 19;
    bmp.height = 7;
    bmp.bitCount = 24;
    uint32_t seed = 4;
    // The cleared lowest bit keeps every pixel different from the key 0xFFFFFF, so the loader can
    // vouch for the whole bitmap.
    for (int32_t i = 0; i < 19 * 7; ++i) bmp.pixels.push_back(Next(seed) & 0xFFFFFEu);
    auto marked = BitmapToTexture(bmp, PixelFormat::ARGB8888, 0xFFFFFF, 19, 7);
    ASSERT_TRUE(marked->KnownOpaque(0, 0, 19, 7));
    // Both textures hold the same pixels and differ only in the opacity mark, so any difference
    // between the two drawings comes from the path chosen for opaque texels. At 19 x 7 many of the
    // quads also run past the edges and wrap.
    Image unmarked = *marked;
    unmarked.Bits();  // a write access forgets
    ASSERT_FALSE(unmarked.KnownOpaque(0, 0, 1, 1));
    for (const QuadCase& c : kQuads) {
        for (PixelFormat df : kTargets) {
            const Image start = Noise(40, 24, df, 99);
            Image a = start, b = start;
            DrawQuad(a, c.quad, marked.get(), TextureStage{}, 0);
            DrawQuad(b, c.quad, &unmarked, TextureStage{}, 0);
            std::string where;
            ASSERT_TRUE(SameImage(a, b, where)) << c.what << " " << platform::PixelFormatName(df) << " " << where;
        }
    }
}

}  // namespace
