#pragma once
// The two "Direct3D" batches: blits and fills queued by one drawing routine
// (a line of text, a border, a wave) and drawn together when it closes them.
//
// - A batch is global and does not nest: a begin while one is open empties
//   it. Open and close it inside one routine; SpriteBatchScope and
//   FillBatchScope close it on every return path.
// - A batch is not the same as its blits done one by one: in a run of copies
//   without colour key from a keyed source, all the entries' destination
//   rectangles are cleared before any entry is drawn.
// - Only quads onto render targets are queued. Software copies (onto bitmap
//   textures, or from system-memory textures) and the key-colour clear of a
//   fill are done at once even while a batch is open, so they land before the
//   quads queued earlier. The game never mixes the two in one batch.
// - Without a "Direct3D" context begin and end only close the batch.

#include <cstdint>
#include <vector>

#include "engine/draw/soft_raster.h"

struct SurfaceData;

struct BatchEntry {
    int32_t nKey = 0;  // insertion number (the base list is always empty)
    SurfaceData* lpDst = nullptr;
    SurfaceData* lpSrc = nullptr;
    int32_t nDstX = 0, nDstY = 0, nDstW = 0, nDstH = 0;
    int32_t nSrcX = 0, nSrcY = 0, nSrcW = 0, nSrcH = 0;
    int32_t bColorKey = 0;
    uint32_t dwColor = 0xFFFFFFFFu;
    TextureOp nColorOp = TextureOp::Modulate;
    TextureOp nAlphaOp = TextureOp::SelectArg1;
    int32_t nReserved = 0;
};

struct SpriteBatch {
    int32_t bOpen = 0;
    std::vector<BatchEntry> vecEntries;
    int32_t nCounter = 0;
    int32_t bSort = 0;
};

struct FillEntry {
    SurfaceData* lpSD = nullptr;
    int32_t nX = 0, nY = 0, nW = 0, nH = 0;
    uint32_t dwColor = 0;
};

struct FillBatch {
    int32_t bOpen = 0;
    std::vector<FillEntry> vecEntries;
};

extern SpriteBatch g_SpriteBatch;
extern FillBatch g_FillBatch;

void DDBeginBatch(int32_t sort);
int DDEndBatch();
// Makes room for more entries in the sprite batch.
void GrowSpriteBatch();
// Queues a blit onto a render target, already resolved and clipped by
// DDStretchBlt, with the blit colour and operations of the context (passed by
// the caller, which holds it). Only while the sprite batch is open.
[[gnu::always_inline]] inline void QueueBatchBlt(SurfaceData& dst, int32_t dx, int32_t dy,
                                                 int32_t dw, int32_t dh, SurfaceData& src,
                                                 int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                                 int32_t colorKey, uint32_t bltColor,
                                                 TextureOp colorOp, TextureOp alphaOp) {
    // Made in place: a copy of an entry built field by field on the stack
    // would wait for those narrow stores to land. Room is made apart, so
    // that the common case is a few stores.
    std::vector<BatchEntry>& entries = g_SpriteBatch.vecEntries;
    if (entries.size() == entries.capacity()) [[unlikely]]
        GrowSpriteBatch();
    BatchEntry& e = entries.emplace_back();
    e.nKey = g_SpriteBatch.nCounter++;
    e.lpDst = &dst;
    e.lpSrc = &src;
    e.nDstX = dx, e.nDstY = dy, e.nDstW = dw, e.nDstH = dh;
    e.nSrcX = sx, e.nSrcY = sy, e.nSrcW = sw, e.nSrcH = sh;
    e.bColorKey = colorKey;
    e.dwColor = bltColor;
    e.nColorOp = colorOp;
    e.nAlphaOp = alphaOp;
}
void DDBeginFillBatch();
void DDEndFillBatch();

// Opens the batch for its lifetime.
class SpriteBatchScope {
public:
    explicit SpriteBatchScope(int32_t sort) { DDBeginBatch(sort); }
    ~SpriteBatchScope() {
        if (!m_ended) DDEndBatch();
    }
    int End() {
        m_ended = true;
        return DDEndBatch();
    }
    SpriteBatchScope(const SpriteBatchScope&) = delete;
    SpriteBatchScope& operator=(const SpriteBatchScope&) = delete;

private:
    bool m_ended = false;
};

class FillBatchScope {
public:
    FillBatchScope() { DDBeginFillBatch(); }
    ~FillBatchScope() { DDEndFillBatch(); }
    FillBatchScope(const FillBatchScope&) = delete;
    FillBatchScope& operator=(const FillBatchScope&) = delete;
};
