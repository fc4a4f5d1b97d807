#pragma once
// The kernel tables behind pixel_rows.h, one per level (pixel_rows.cpp holds
// the scalar one and the choice, pixel_rows_x86.cpp the vector ones).

#include <cstddef>
#include <cstdint>

namespace pixel_rows {

struct Kernels {
    bool (*blendRow)(uint32_t* dst, const uint32_t* src, int32_t n, bool targetAlpha);
    void (*blendConstantRow)(uint32_t* dst, uint32_t color, int32_t n, bool targetAlpha);
    void (*reverseRow)(uint32_t* dst, const uint32_t* src, int32_t n);
    void (*gatherRow)(uint32_t* dst, const uint32_t* src, const int32_t* columns, int32_t n);
    // n pixels of dst[i] = src[i / 2].
    void (*doubleRow)(uint32_t* dst, const uint32_t* src, int32_t n);
    void (*keyedCopy32)(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t mask, uint32_t key);
    void (*keyedCopy16)(uint16_t* dst, const uint16_t* src, int32_t n, uint16_t key);
    void (*keyedCopy8)(uint8_t* dst, const uint8_t* src, int32_t n, uint8_t key);
    void (*copyRows)(unsigned char* dst, ptrdiff_t dstPitch, const unsigned char* src,
                     ptrdiff_t srcPitch, size_t n, int32_t rows);
};

// CopyRows with the moves of CopyBytes: the scalar level's and the SSE2
// level's, and the rows no vector kernel takes.
void CopyRowsPlain(unsigned char* dst, ptrdiff_t dstPitch, const unsigned char* src,
                   ptrdiff_t srcPitch, size_t n, int32_t rows);

const Kernels& ScalarKernels();
// Null where the build has no such code (not x86-64).
const Kernels* Sse2Kernels();
const Kernels* Avx2Kernels();
// The processor runs AVX2 code (and the system saves its registers).
bool CpuHasAvx2();

}  // namespace pixel_rows
