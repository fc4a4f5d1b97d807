#pragma once
// Row kernels of the software drawing: the same pixel rules as the scalar
// code beside them, several pixels at a time where the processor allows it.
//
// Every kernel gives exactly the result of its scalar rule (the rules are
// written out below), on every level; the levels differ only in speed. The
// level is chosen once from the processor (AVX2 when it answers for it, else
// SSE2 on x86-64, else the scalar code); tests may force a lower one.
//
// Blend rule of the quad rasteriser, per pixel, s an ARGB8888 texel and d the
// target pixel: alpha 0 leaves d as it is; otherwise every channel becomes
// (s x a + d' x (255 - a) + 127) / 255, with d' = d whose top byte reads 255
// on a target without alpha (XRGB8888 fetches as opaque). Alpha 255 thus
// stores s.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) || defined(__clang__)
#define GAME_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GAME_ALWAYS_INLINE inline
#endif

namespace pixel_rows {

enum class Level : uint8_t { Scalar, Sse2, Avx2 };

// The best level this processor runs.
Level BestLevel();
// The level in use (BestLevel unless a test set another).
Level CurrentLevel();
// For tests: a level above BestLevel is taken as BestLevel.
void SetLevelForTest(Level level);

// (x + 127) / 255 for x up to 255 x 255, computed as the kernels do.
constexpr uint32_t Div255(uint32_t x) {
    const uint32_t t = x + 128u;
    return (t + (t >> 8)) >> 8;
}

// The blend rule for one pixel; targetAlpha false for XRGB8888 targets.
constexpr uint32_t BlendPixel(uint32_t s, uint32_t d, bool targetAlpha) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (!targetAlpha) d |= 0xFF000000u;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 255u, dc = (d >> shift) & 255u;
        out |= Div255(sc * a + dc * (255u - a)) << shift;
    }
    return out;
}

// dst[i] = BlendPixel(src[i], dst[i]) for n pixels. True when every src
// pixel had alpha 255, so that dst now equals src.
bool BlendRow(uint32_t* dst, const uint32_t* src, int32_t n, bool targetAlpha);
// dst[i] = BlendPixel(color, dst[i]) for n pixels.
void BlendConstantRow(uint32_t* dst, uint32_t color, int32_t n, bool targetAlpha);

// The first and the last kSize of n bytes (kSize <= n <= 2 kSize).
template <size_t kSize>
GAME_ALWAYS_INLINE void CopyHeadAndTail(unsigned char* d, const unsigned char* s, size_t n) {
    std::memcpy(d, s, kSize);
    std::memcpy(d + n - kSize, s + n - kSize, kSize);
}

// memcpy of one row (dst and src apart): short rows, such as those of
// 16 x 16 map cells, are copied inline in two overlapping moves instead of
// through a call.
GAME_ALWAYS_INLINE void CopyBytes(void* dst, const void* src, size_t n) {
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    if (n > 128) {
        std::memcpy(d, s, n);
    } else if (n > 64) {
        CopyHeadAndTail<64>(d, s, n);
    } else if (n > 32) {
        CopyHeadAndTail<32>(d, s, n);
    } else if (n > 16) {
        CopyHeadAndTail<16>(d, s, n);
    } else if (n >= 8) {
        CopyHeadAndTail<8>(d, s, n);
    } else if (n >= 4) {
        CopyHeadAndTail<4>(d, s, n);
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = s[i];
    }
}

// CopyBytes of n bytes on each of rows rows, the rows dstPitch and srcPitch
// bytes apart (a rectangle, dst and src apart).
void CopyRows(void* dst, ptrdiff_t dstPitch, const void* src, ptrdiff_t srcPitch, size_t n,
              int32_t rows);
// CopyRows of the level in use, for a caller that copies many small
// rectangles (n and rows above 0) and looks the level up once for all.
using CopyRowsKernel = void (*)(unsigned char* dst, ptrdiff_t dstPitch, const unsigned char* src,
                                ptrdiff_t srcPitch, size_t n, int32_t rows);
CopyRowsKernel CurrentCopyRows();

// dst[i] = src[-i]: src points at the first texel read, the others lie to its left.
void ReverseRow(uint32_t* dst, const uint32_t* src, int32_t n);
// dst[i] = src[columns[i]].
void GatherRow(uint32_t* dst, const uint32_t* src, const int32_t* columns, int32_t n);
// dst[i] = src[(i + phase) / 2], phase 0 or 1: every texel twice (a 2x stretch).
void DoubleRow(uint32_t* dst, const uint32_t* src, int32_t phase, int32_t n);
// The columns of a table are those of DoubleRow from columns[0]: the phase
// (0 or 1), or -1 when they are not.
int32_t DoubledPhase(const int32_t* columns, int32_t n);

// The colour-key copy of the "DirectDraw" blit: dst[i] = src[i] unless
// (src[i] AND mask) == key. A key with bits outside the pixel never matches.
void KeyedCopyRow(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t mask, uint32_t key);
void KeyedCopyRow(uint16_t* dst, const uint16_t* src, int32_t n, uint32_t key);
void KeyedCopyRow(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t key);

}  // namespace pixel_rows
