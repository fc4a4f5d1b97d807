// The vector kernels of pixel_rows.h for x86-64: SSE2 (every such processor)
// and AVX2 (compiled for that target alone and chosen at run time). Each
// handles whole groups of 4 or 8 pixels (16 or 32 bytes) and leaves the rest
// of a row to the scalar rule, so both give the same pixels.
#include "engine/draw/pixel_rows_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include "engine/draw/pixel_rows.h"

namespace pixel_rows {
namespace {

// ---- SSE2 ----

// The blend rule on four pixels: 16-bit lanes, (x + 127) / 255 exactly as
// (t + (t >> 8)) >> 8 with t = x + 128; pixels of alpha 0 keep d.
// s x a + d x (255 - a) + 128 is d x 256 - d + (s - d) x a + 128, whose
// value fits 16 bits: computed modulo 2^16 with one multiplication.
inline __m128i BlendLanes4(__m128i sh, __m128i dh) {
    // With s = 200, d = 100 and a = 128, t is 25600 - 100 + 12800 + 128 = 38428; adding t >> 8 =
    // 150 and shifting gives 150, the same as (38300 + 127) / 255.
    const __m128i c128 = _mm_set1_epi16(128);
    // Alpha is the fourth 16-bit lane of each pixel; selector 0xFF copies that lane over all four,
    // first in the low pixel, then in the high one.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
    __m128i t = _mm_sub_epi16(_mm_slli_epi16(dh, 8), dh);
    // The difference s - d may be negative and wrap, which does no harm because the complete sum
    // lies between 128 and 65153. The last addition also stays within 16 bits, at most 65407.
    t = _mm_add_epi16(_mm_add_epi16(t, _mm_mullo_epi16(_mm_sub_epi16(sh, dh), a)), c128);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i Blend4(__m128i s, __m128i d, __m128i force) {
    const __m128i zero = _mm_setzero_si128();
    // On a target without alpha, force sets the top byte to 255 before the arithmetic, as
    // BlendPixel does.
    const __m128i df = _mm_or_si128(d, force);
    // Interleaving with zero widens bytes to 16-bit lanes: pixels 0 and 1 go to lo, 2 and 3 to hi,
    // and the pack below puts them back in that order.
    const __m128i lo = BlendLanes4(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(df, zero));
    const __m128i hi = BlendLanes4(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(df, zero));
    const __m128i out = _mm_packus_epi16(lo, hi);
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero);
    // Clear pixels come from d and not from df, so their top byte stays exactly as it was in the
    // target.
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}

inline __m128i Select4(__m128i takeFirst, __m128i a, __m128i b) {
    // Works bit by bit, so each lane of takeFirst must be all ones or all zeros. SSE2 has no blend
    // instruction that would do this in one step.
    return _mm_or_si128(_mm_and_si128(takeFirst, a), _mm_andnot_si128(takeFirst, b));
}

// Sorts each group of four by alpha before any arithmetic: all opaque is stored without reading
// the target, all clear is skipped, a mix of just these two is selected, and only partial alphas
// reach Blend4.
bool BlendRowSse2(uint32_t* dst, const uint32_t* src, int32_t n, bool targetAlpha) {
    const __m128i force = targetAlpha ? _mm_setzero_si128() : _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i all = _mm_set1_epi32(-1);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Gathered ahead of the shortcuts below, so that skipped and directly stored groups count
        // in the result too.
        all = _mm_and_si128(all, s);
        const __m128i a = _mm_and_si128(s, alpha);
        const __m128i opaque = _mm_cmpeq_epi32(a, alpha);
        const int opaqueBits = _mm_movemask_epi8(opaque);
        __m128i* to = reinterpret_cast<__m128i*>(dst + i);
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(to, s);
            continue;
        }
        const int clearBits = _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero));
        if (clearBits == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(to);
        // Keyed texels (alpha 0 or 255 only) need no arithmetic.
        _mm_storeu_si128(to, (opaqueBits | clearBits) == 0xFFFF ? Select4(opaque, s, d) : Blend4(s, d, force));
    }
    // The alphas of all groups are tested together, once. For n below 4 no group ran, all is still
    // ones, and the remaining pixels alone decide.
    bool whole = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) == 0xFFFF;
    for (; i < n; ++i) {
        whole = whole && (src[i] >> 24) == 255u;
        dst[i] = BlendPixel(src[i], dst[i], targetAlpha);
    }
    return whole;
}

void BlendConstantRowSse2(uint32_t* dst, uint32_t color, int32_t n, bool targetAlpha) {
    const __m128i force = targetAlpha ? _mm_setzero_si128() : _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i s = _mm_set1_epi32(int32_t(color));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* to = reinterpret_cast<__m128i*>(dst + i);
        // No shortcut by alpha is needed, because BlendConstantRow has already dealt with 0 and
        // 255.
        _mm_storeu_si128(to, Blend4(s, _mm_loadu_si128(to), force));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(color, dst[i], targetAlpha);
}

void ReverseRowSse2(uint32_t* dst, const uint32_t* src, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // The group read is src[-i-3] to src[-i], its highest address being the first pixel
        // wanted. Selector 0x1B then reverses the four lanes.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_shuffle_epi32(v, 0x1B));
    }
    for (; i < n; ++i) dst[i] = *(src - i);
}

void GatherRowSse2(uint32_t* dst, const uint32_t* src, const int32_t* columns, int32_t n) {
    // SSE2 has no gather instruction, so this stays the scalar loop.
    for (int32_t i = 0; i < n; ++i) dst[i] = src[columns[i]];
}

void DoubleRowSse2(uint32_t* dst, const uint32_t* src, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Eight output pixels use four texels. Interleaving v with itself turns 0 1 2 3 into 0 0 1
        // 1 and 2 2 3 3.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i / 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_unpackhi_epi32(v, v));
    }
    // i is a multiple of 8 here, so the remaining pixels start on a whole pair.
    for (; i < n; ++i) dst[i] = src[i / 2];
}

// The keyed copy on one vector of pixels: m marks the pixels that match the key.
inline void KeyedStep128(__m128i* to, __m128i s, __m128i m) {
    // The mask has one bit per byte, so the same test serves pixels of 1, 2 and 4 bytes.
    const int bits = _mm_movemask_epi8(m);
    if (bits == 0) {
        _mm_storeu_si128(to, s);
    } else if (bits != 0xFFFF) {
        // In a mixed group the matching pixels are written back with the value just read from the
        // target. Groups without a match need no such read, and groups that match throughout are
        // not written.
        _mm_storeu_si128(to, Select4(m, _mm_loadu_si128(to), s));
    }
}

void KeyedCopy32Sse2(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t mask, uint32_t key) {
    const __m128i vm = _mm_set1_epi32(int32_t(mask)), vk = _mm_set1_epi32(int32_t(key));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The mask is applied for the comparison only; the pixel stored keeps all its bits.
        KeyedStep128(reinterpret_cast<__m128i*>(dst + i), s, _mm_cmpeq_epi32(_mm_and_si128(s, vm), vk));
    }
    for (; i < n; ++i)
        if ((src[i] & mask) != key) dst[i] = src[i];
}

void KeyedCopy16Sse2(uint16_t* dst, const uint16_t* src, int32_t n, uint16_t key) {
    // The cast changes the type alone: the comparison is for equal bits, so the sign plays no
    // part.
    const __m128i vk = _mm_set1_epi16(int16_t(key));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        KeyedStep128(reinterpret_cast<__m128i*>(dst + i), s, _mm_cmpeq_epi16(s, vk));
    }
    for (; i < n; ++i)
        if (src[i] != key) dst[i] = src[i];
}

void KeyedCopy8Sse2(uint8_t* dst, const uint8_t* src, int32_t n, uint8_t key) {
    // Sixteen one-byte pixels fill a vector, so rows shorter than that go wholly through the loop
    // at the end.
    const __m128i vk = _mm_set1_epi8(int8_t(key));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        KeyedStep128(reinterpret_cast<__m128i*>(dst + i), s, _mm_cmpeq_epi8(s, vk));
    }
    for (; i < n; ++i)
        if (src[i] != key) dst[i] = src[i];
}

// The entries are matched to the fields of Kernels by position. The two 32-bit row copies and
// other kernels of equal signature could be swapped without a compile error, so keep the order.
const Kernels kSse2{BlendRowSse2,    BlendConstantRowSse2, ReverseRowSse2,
                    GatherRowSse2,   DoubleRowSse2,        KeyedCopy32Sse2,
                    KeyedCopy16Sse2, KeyedCopy8Sse2,       CopyRowsPlain};

// ---- AVX2 ----

#define GAME_AVX2 __attribute__((target("avx2")))

// Two pixels per 128-bit half in 16-bit lanes, as Blend4 does; the alpha
// of each pixel is spread over its lanes by one byte shuffle.
GAME_AVX2 inline __m256i BlendLanes8(__m256i sh, __m256i dh, __m256i a) {
    const __m256i c128 = _mm256_set1_epi16(128);
    __m256i t = _mm256_sub_epi16(_mm256_slli_epi16(dh, 8), dh);
    // The same wrapping sum as in BlendLanes4, with the alpha lanes supplied by the caller.
    t = _mm256_add_epi16(_mm256_add_epi16(t, _mm256_mullo_epi16(_mm256_sub_epi16(sh, dh), a)), c128);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

GAME_AVX2 inline __m256i Blend8(__m256i s, __m256i d, __m256i force) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i df = _mm256_or_si256(d, force);
    // Indices count within each 128-bit half: byte 3 is the alpha of its first pixel, byte 7 of
    // its second. Each -1 writes a zero byte, which makes the alpha a 16-bit value.
    const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                             3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphaHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                             11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    // Unpacking works within each half, so lo holds pixels 0, 1, 4, 5 and hi holds 2, 3, 6, 7. The
    // pack works by halves as well and restores the order without a permutation.
    const __m256i lo = BlendLanes8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(df, zero),
                                   _mm256_shuffle_epi8(s, alphaLo));
    const __m256i hi = BlendLanes8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(df, zero),
                                   _mm256_shuffle_epi8(s, alphaHi));
    const __m256i out = _mm256_packus_epi16(lo, hi);
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero);
    // Takes the untouched target d where the alpha is 0, not the version with its top byte forced.
    return _mm256_blendv_epi8(out, d, clear);
}

GAME_AVX2 bool BlendRowAvx2(uint32_t* dst, const uint32_t* src, int32_t n, bool targetAlpha) {
    const __m256i force = targetAlpha ? _mm256_setzero_si256() : _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    __m256i all = _mm256_set1_epi32(-1);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        all = _mm256_and_si256(all, s);
        const __m256i a = _mm256_and_si256(s, alpha);
        const __m256i opaque = _mm256_cmpeq_epi32(a, alpha);
        const uint32_t opaqueBits = uint32_t(_mm256_movemask_epi8(opaque));
        __m256i* to = reinterpret_cast<__m256i*>(dst + i);
        // The mask fills all 32 bits, hence the unsigned type and the constant twice as wide as in
        // the SSE2 kernel.
        if (opaqueBits == 0xFFFFFFFFu) {
            _mm256_storeu_si256(to, s);
            continue;
        }
        const uint32_t clearBits = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)));
        if (clearBits == 0xFFFFFFFFu) continue;
        const __m256i d = _mm256_loadu_si256(to);
        // Both masks cover whole pixels, so the byte-wise blend cannot mix two sources within one
        // pixel.
        _mm256_storeu_si256(to, (opaqueBits | clearBits) == 0xFFFFFFFFu ? _mm256_blendv_epi8(d, s, opaque)
                                                                        : Blend8(s, d, force));
    }
    bool whole = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, alpha), alpha))) ==
                 0xFFFFFFFFu;
    if (i == n) return whole;
    // The call must stand left of the &&: with whole first, a row that already had a translucent
    // pixel would never get its last pixels drawn.
    return BlendRowSse2(dst + i, src + i, n - i, targetAlpha) && whole;
}

GAME_AVX2 void BlendConstantRowAvx2(uint32_t* dst, uint32_t color, int32_t n, bool targetAlpha) {
    const __m256i force = targetAlpha ? _mm256_setzero_si256() : _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i s = _mm256_set1_epi32(int32_t(color));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* to = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(to, Blend8(s, _mm256_loadu_si256(to), force));
    }
    // At most seven pixels remain, of which the SSE2 kernel can still take four at once. It
    // accepts a length of 0.
    BlendConstantRowSse2(dst + i, color, n - i, targetAlpha);
}

GAME_AVX2 void ReverseRowAvx2(uint32_t* dst, const uint32_t* src, int32_t n) {
    // Reversal has to move pixels between the two 128-bit halves, which takes a permutation over
    // all eight lanes.
    const __m256i order = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src - i - 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permutevar8x32_epi32(v, order));
    }
    // dst moves forward while src moves back, so the remainder begins at src - i.
    ReverseRowSse2(dst + i, src - i, n - i);
}

GAME_AVX2 void GatherRowAvx2(uint32_t* dst, const uint32_t* src, const int32_t* columns, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        // The factor 4 turns column numbers into byte offsets. The columns need no order and may
        // repeat.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), at, 4));
    }
    for (; i < n; ++i) dst[i] = src[columns[i]];
}

GAME_AVX2 void DoubleRowAvx2(uint32_t* dst, const uint32_t* src, int32_t n) {
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i / 2));
        // For texels 0 to 7, lo is 0 0 1 1 4 4 5 5 and hi is 2 2 3 3 6 6 7 7, since unpacking
        // works by halves.
        const __m256i lo = _mm256_unpacklo_epi32(v, v), hi = _mm256_unpackhi_epi32(v, v);
        // Selector 0x20 joins the two low halves into 0 0 1 1 2 2 3 3, and 0x31 below joins the
        // high ones into 4 4 5 5 6 6 7 7.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    // i is a multiple of 16, so the source offset is exact and the SSE2 kernel starts on a fresh
    // pair.
    DoubleRowSse2(dst + i, src + i / 2, n - i);
}

GAME_AVX2 inline void KeyedStep256(__m256i* to, __m256i s, __m256i m) {
    const uint32_t bits = uint32_t(_mm256_movemask_epi8(m));
    if (bits == 0) {
        _mm256_storeu_si256(to, s);
    } else if (bits != 0xFFFFFFFFu) {
        // The blend takes its second operand where m is set, so matching pixels keep the target's
        // value.
        _mm256_storeu_si256(to, _mm256_blendv_epi8(s, _mm256_loadu_si256(to), m));
    }
}

GAME_AVX2 void KeyedCopy32Avx2(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t mask, uint32_t key) {
    const __m256i vm = _mm256_set1_epi32(int32_t(mask)), vk = _mm256_set1_epi32(int32_t(key));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        KeyedStep256(reinterpret_cast<__m256i*>(dst + i), s, _mm256_cmpeq_epi32(_mm256_and_si256(s, vm), vk));
    }
    // Passes the rest on with the same mask and key, so the rule does not change at the seam.
    KeyedCopy32Sse2(dst + i, src + i, n - i, mask, key);
}

GAME_AVX2 void KeyedCopy16Avx2(uint16_t* dst, const uint16_t* src, int32_t n, uint16_t key) {
    const __m256i vk = _mm256_set1_epi16(int16_t(key));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        KeyedStep256(reinterpret_cast<__m256i*>(dst + i), s, _mm256_cmpeq_epi16(s, vk));
    }
    // Up to 15 pixels are left, enough for one more SSE2 group of eight.
    KeyedCopy16Sse2(dst + i, src + i, n - i, key);
}

GAME_AVX2 void KeyedCopy8Avx2(uint8_t* dst, const uint8_t* src, int32_t n, uint8_t key) {
    const __m256i vk = _mm256_set1_epi8(int8_t(key));
    int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        KeyedStep256(reinterpret_cast<__m256i*>(dst + i), s, _mm256_cmpeq_epi8(s, vk));
    }
    // Up to 31 pixels are left, and the SSE2 kernel can take sixteen of them together.
    KeyedCopy8Sse2(dst + i, src + i, n - i, key);
}

// Rows of 32 to 128 bytes (16 x 16 cells at 16 and 32 bits) in 32-byte
// moves, the last one ending at the row's end; other rows as CopyBytes
// copies them.
GAME_AVX2 inline __m256i Load32(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
GAME_AVX2 inline void Store32(unsigned char* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

GAME_AVX2 void CopyRowsAvx2(unsigned char* d, ptrdiff_t dstPitch, const unsigned char* s,
                            ptrdiff_t srcPitch, size_t n, int32_t rows) {
    // Under 32 bytes n - 32 would wrap round, and over 128 four moves would leave a gap in the
    // middle.
    if (n < 32 || n > 128) {
        CopyRowsPlain(d, dstPitch, s, srcPitch, n, rows);
        return;
    }
    const size_t last = n - 32;
    if (n <= 64) {
        for (int32_t y = 0; y < rows; ++y, d += dstPitch, s += srcPitch) {
            // For n = 40 the moves cover bytes 0 to 31 and 8 to 39; for n = 32 both cover the same
            // bytes.
            const __m256i a = Load32(s), b = Load32(s + last);
            Store32(d, a);
            Store32(d + last, b);
        }
        return;
    }
    for (int32_t y = 0; y < rows; ++y, d += dstPitch, s += srcPitch) {
        // For n = 100 the moves start at 0, 32, 36 and 68, so together they cover bytes 0 to 99.
        // The third starts at n - 64, which is at least 1 here.
        const __m256i a = Load32(s), b = Load32(s + 32), c = Load32(s + last - 32),
                      e = Load32(s + last);
        Store32(d, a);
        Store32(d + 32, b);
        Store32(d + last - 32, c);
        Store32(d + last, e);
    }
}

// Filled by position like kSse2, with its own rectangle copy in the last place.
const Kernels kAvx2{BlendRowAvx2,    BlendConstantRowAvx2, ReverseRowAvx2,
                    GatherRowAvx2,   DoubleRowAvx2,        KeyedCopy32Avx2,
                    KeyedCopy16Avx2, KeyedCopy8Avx2,       CopyRowsAvx2};

}  // namespace

const Kernels* Sse2Kernels() { return &kSse2; }
// Not null even on a processor without AVX2, so BestLevel must also ask CpuHasAvx2 before this
// table is used.
const Kernels* Avx2Kernels() { return &kAvx2; }
bool CpuHasAvx2() {
    __builtin_cpu_init();  // in case the first drawing runs before the runtime's own initialisation
    return __builtin_cpu_supports("avx2");
}

}  // namespace pixel_rows

#else

namespace pixel_rows {

// Null from both functions makes BestLevel answer Scalar and KernelsOf return the scalar table.
const Kernels* Sse2Kernels() { return nullptr; }
const Kernels* Avx2Kernels() { return nullptr; }
bool CpuHasAvx2() { return false; }

}  // namespace pixel_rows

#endif
