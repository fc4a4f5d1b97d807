/*
 * Blends, copies, mirrors and stretches pixel rows through a table of function pointers picked for
 * the processor. The public functions settle empty rows and trivial cases themselves, then call
 * through Use(), which returns the table in g_kernels or, on the first call, has FirstUse choose
 * one. SetLevelForTest is the one place that stores g_level and g_kernels, and start-up goes
 * through it too. The scalar kernels define the result that the vector ones must reproduce.
 */
#include "engine/draw/pixel_rows.h"

#include <atomic>
#include <cstring>

#include "engine/draw/pixel_rows_kernels.h"

namespace pixel_rows {
namespace {

bool BlendRowScalar(uint32_t* dst, const uint32_t* src, int32_t n, bool targetAlpha) {
    uint32_t all = 0xFFFFFFFFu;
    for (int32_t i = 0; i < n; ++i) {
        // ANDing the pixels keeps a top byte of 255 only if every alpha was 255; alphas 255 and
        // 254 leave 254, so the result is false.
        all &= src[i];
        dst[i] = BlendPixel(src[i], dst[i], targetAlpha);
    }
    return (all >> 24) == 255u;
}

void BlendConstantRowScalar(uint32_t* dst, uint32_t color, int32_t n, bool targetAlpha) {
    for (int32_t i = 0; i < n; ++i) dst[i] = BlendPixel(color, dst[i], targetAlpha);
}

void ReverseRowScalar(uint32_t* dst, const uint32_t* src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = *(src - i);
}

void GatherRowScalar(uint32_t* dst, const uint32_t* src, const int32_t* columns, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = src[columns[i]];
}

void DoubleRowScalar(uint32_t* dst, const uint32_t* src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = src[i / 2];
}

template <class T>
void KeyedCopyScalar(T* dst, const T* src, int32_t n, uint32_t mask, uint32_t key) {
    // Pixels are widened to 32 bits before the test, so one template serves all three depths. A
    // matching pixel leaves dst unwritten.
    for (int32_t i = 0; i < n; ++i)
        if ((uint32_t(src[i]) & mask) != key) dst[i] = src[i];
}

void KeyedCopy32Scalar(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t mask, uint32_t key) {
    KeyedCopyScalar(dst, src, n, mask, key);
}
void KeyedCopy16Scalar(uint16_t* dst, const uint16_t* src, int32_t n, uint16_t key) {
    KeyedCopyScalar(dst, src, n, 0xFFFFu, key);
}
void KeyedCopy8Scalar(uint8_t* dst, const uint8_t* src, int32_t n, uint8_t key) {
    KeyedCopyScalar(dst, src, n, 0xFFu, key);
}

template <class CopyRow>
GAME_ALWAYS_INLINE void EachRow(unsigned char* d, ptrdiff_t dstPitch, const unsigned char* s,
                                ptrdiff_t srcPitch, int32_t rows, CopyRow copy) {
    for (int32_t y = 0; y < rows; ++y, d += dstPitch, s += srcPitch) copy(d, s);
}

const Kernels kScalar{BlendRowScalar,    BlendConstantRowScalar, ReverseRowScalar,
                      GatherRowScalar,   DoubleRowScalar,        KeyedCopy32Scalar,
                      KeyedCopy16Scalar, KeyedCopy8Scalar,       CopyRowsPlain};

const Kernels* KernelsOf(Level level) {
    // A level without a table falls to the next one down. The processor is not asked here, so
    // callers must have limited the level first, as SetLevelForTest does.
    if (level == Level::Avx2 && Avx2Kernels()) return Avx2Kernels();
    if (level >= Level::Sse2 && Sse2Kernels()) return Sse2Kernels();
    return &kScalar;
}

// Written once at the first use and by tests; read by every drawing call.
std::atomic<const Kernels*> g_kernels{nullptr};
std::atomic<Level> g_level{Level::Scalar};

// Apart from Use, so that every kernel call is a load and a jump.
[[gnu::noinline]] const Kernels& FirstUse() {
    // Threads that arrive here together all compute and store the same choice, so no lock is
    // needed.
    SetLevelForTest(BestLevel());
    return *g_kernels.load(std::memory_order_acquire);
}

const Kernels& Use() {
    const Kernels* k = g_kernels.load(std::memory_order_acquire);
    if (k) [[likely]]
        return *k;
    return FirstUse();
}

}  // namespace

// The choice by length is made once for the rectangle, not once per row.
void CopyRowsPlain(unsigned char* d, ptrdiff_t dstPitch, const unsigned char* s, ptrdiff_t srcPitch,
                   size_t n, int32_t rows) {
    if (n > 128) {
        EachRow(d, dstPitch, s, srcPitch, rows,
                [n](unsigned char* to, const unsigned char* from) { std::memcpy(to, from, n); });
    } else if (n > 64) {
        EachRow(d, dstPitch, s, srcPitch, rows, [n](unsigned char* to, const unsigned char* from) {
            // For n = 100 the two moves cover bytes 0 to 63 and 36 to 99. The constant size lets
            // the compiler expand them inline, which a length known only at run time would not.
            CopyHeadAndTail<64>(to, from, n);
        });
    } else if (n > 32) {
        EachRow(d, dstPitch, s, srcPitch, rows, [n](unsigned char* to, const unsigned char* from) {
            CopyHeadAndTail<32>(to, from, n);
        });
    } else {
        EachRow(d, dstPitch, s, srcPitch, rows,
                [n](unsigned char* to, const unsigned char* from) { CopyBytes(to, from, n); });
    }
}

const Kernels& ScalarKernels() { return kScalar; }

Level BestLevel() {
    if (Avx2Kernels() && CpuHasAvx2()) return Level::Avx2;
    // SSE2 is part of every x86-64 processor, so having the table is proof enough, while AVX2 must
    // also be asked for.
    if (Sse2Kernels()) return Level::Sse2;
    return Level::Scalar;
}

Level CurrentLevel() {
    // Called for its side effect: before the first choice g_level would still read Scalar.
    Use();
    return g_level.load(std::memory_order_acquire);
}

void SetLevelForTest(Level level) {
    if (level > BestLevel()) level = BestLevel();
    // Stored before g_kernels, so a thread that sees the new table through its acquire load also
    // sees a level at least as recent.
    g_level.store(level, std::memory_order_release);
    g_kernels.store(KernelsOf(level), std::memory_order_release);
}

bool BlendRow(uint32_t* dst, const uint32_t* src, int32_t n, bool targetAlpha) {
    // An empty row counts as opaque, since no pixel contradicts it.
    return n > 0 ? Use().blendRow(dst, src, n, targetAlpha) : true;
}

void BlendConstantRow(uint32_t* dst, uint32_t color, int32_t n, bool targetAlpha) {
    const uint32_t a = color >> 24;
    if (n <= 0 || a == 0) return;
    // Blending at alpha 255 gives color itself, so a plain fill does. The kernels therefore see
    // only alphas 1 to 254.
    if (a == 255) {
        for (int32_t i = 0; i < n; ++i) dst[i] = color;
        return;
    }
    Use().blendConstantRow(dst, color, n, targetAlpha);
}

void ReverseRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    if (n > 0) Use().reverseRow(dst, src, n);
}

void GatherRow(uint32_t* dst, const uint32_t* src, const int32_t* columns, int32_t n) {
    if (n > 0) Use().gatherRow(dst, src, columns, n);
}

void DoubleRow(uint32_t* dst, const uint32_t* src, int32_t phase, int32_t n) {
    if (n <= 0) return;
    // Phase 1 starts on the second copy of a texel: it is written once, and the rest begins on a
    // whole pair. For n = 1 the kernel then gets a length of 0 and must accept it.
    if (phase) {
        *dst++ = *src++;
        --n;
    }
    Use().doubleRow(dst, src, n);
}

int32_t DoubledPhase(const int32_t* columns, int32_t n) {
    if (n < 2) return -1;
    // The first two columns suggest the phase and the loop proves it: 5 5 6 6 gives 0, 5 6 6 7
    // gives 1, and 5 7 fails at the second column because 6 was expected.
    const int32_t phase = columns[0] == columns[1] ? 0 : 1;
    for (int32_t i = 0; i < n; ++i)
        if (columns[i] != columns[0] + (i + phase) / 2) return -1;
    return phase;
}

void KeyedCopyRow(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t mask, uint32_t key) {
    if (n > 0) Use().keyedCopy32(dst, src, n, mask, key);
}

void KeyedCopyRow(uint16_t* dst, const uint16_t* src, int32_t n, uint32_t key) {
    if (n <= 0) return;
    // Narrowing such a key would create false matches: 0x1F81F would become 0xF81F and drop those
    // pixels.
    if (key > 0xFFFFu) {
        std::memcpy(dst, src, size_t(n) * 2);
        return;
    }
    Use().keyedCopy16(dst, src, n, uint16_t(key));
}

void KeyedCopyRow(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t key) {
    if (n <= 0) return;
    if (key > 0xFFu) {
        std::memcpy(dst, src, size_t(n));
        return;
    }
    Use().keyedCopy8(dst, src, n, uint8_t(key));
}

// The returned kernel skips the checks of CopyRows, and a caller that holds it does not notice a
// later change of level.
CopyRowsKernel CurrentCopyRows() { return Use().copyRows; }

void CopyRows(void* dst, ptrdiff_t dstPitch, const void* src, ptrdiff_t srcPitch, size_t n,
              int32_t rows) {
    if (n > 0 && rows > 0)
        Use().copyRows(static_cast<unsigned char*>(dst), dstPitch,
                       static_cast<const unsigned char*>(src), srcPitch, n, rows);
}

}  // namespace pixel_rows
