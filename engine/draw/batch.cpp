#include "engine/draw/batch.h"

#include <algorithm>

#include "engine/draw/draw_state.h"
#include "engine/draw/render_target.h"

namespace {

bool SameRun(const BatchEntry& a, const BatchEntry& b) {
    return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.bColorKey == b.bColorKey &&
           a.dwColor == b.dwColor && a.nColorOp == b.nColorOp && a.nAlphaOp == b.nAlphaOp &&
           a.nReserved == b.nReserved;
}

void DrawRun(const BatchEntry* first, const BatchEntry* last) {
    SurfaceData& dst = *first->lpDst;
    SurfaceData& src = *first->lpSrc;
    if (!src.Pixels() || !BeginTargetDraw(dst)) return;
    if (first->bColorKey == 0 && src.lpDT && src.lpDT->bColorKey) {
        const uint32_t clear = TransparentClearColor(dst);
        for (const BatchEntry* e = first; e != last; ++e)
            ClearRect(*dst.Pixels(), e->nDstX, e->nDstY, e->nDstW, e->nDstH, clear);
    }
    for (const BatchEntry* e = first; e != last; ++e)
        DrawSurfaceQuad(dst, src,
                        Quad{e->nDstX, e->nDstY, e->nDstW, e->nDstH, e->nSrcX, e->nSrcY, e->nSrcW,
                             e->nSrcH, e->dwColor},
                        e->nColorOp, e->nAlphaOp);
    EndTargetDraw();
}

}  // namespace

void DDBeginBatch(int32_t sort) {
    g_SpriteBatch.vecEntries.clear();
    g_SpriteBatch.nCounter = 0;
    g_SpriteBatch.bSort = sort;
    g_SpriteBatch.bOpen = lpDTCon ? 1 : 0;
}

int DDEndBatch() {
    std::vector<BatchEntry>& entries = g_SpriteBatch.vecEntries;
    if (lpDTCon && !entries.empty()) {
        if (g_SpriteBatch.bSort)
            std::stable_sort(entries.begin(), entries.end(),
                             [](const BatchEntry& a, const BatchEntry& b) { return a.nKey < b.nKey; });
        const BatchEntry* begin = entries.data();
        const BatchEntry* end = begin + entries.size();
        for (const BatchEntry* run = begin; run != end;) {
            const BatchEntry* next = run + 1;
            while (next != end && SameRun(*run, *next)) ++next;
            DrawRun(run, next);
            run = next;
        }
    }
    entries.clear();
    g_SpriteBatch.nCounter = 0;
    g_SpriteBatch.bOpen = 0;
    return 0;
}

void QueueBatchBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                   SurfaceData& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                   int32_t colorKey) {
    // Filled in place: a copy of an entry built field by field on the stack
    // would wait for those narrow stores to land.
    BatchEntry& e = g_SpriteBatch.vecEntries.emplace_back();
    e.nKey = g_SpriteBatch.nCounter++;
    e.lpDst = &dst;
    e.lpSrc = &src;
    e.nDstX = dx, e.nDstY = dy, e.nDstW = dw, e.nDstH = dh;
    e.nSrcX = sx, e.nSrcY = sy, e.nSrcW = sw, e.nSrcH = sh;
    e.bColorKey = colorKey;
    e.dwColor = lpDTCon->dwBltColor;
    e.nColorOp = lpDTCon->nBltColorOp;
    e.nAlphaOp = lpDTCon->nBltAlphaOp;
}

void DDBeginFillBatch() {
    g_FillBatch.vecEntries.clear();
    g_FillBatch.bOpen = lpDTCon ? 1 : 0;
}

void DDEndFillBatch() {
    std::vector<FillEntry>& entries = g_FillBatch.vecEntries;
    if (lpDTCon && lpDevice) {
        // The fill batch draws the diffuse colour; its disabled alpha
        // operation passes the diffuse alpha on, as the immediate fill does.
        TextureStage stage;
        stage.colorOp = TextureOp::SelectArg2;
        stage.colorArg2 = TextureArg::Diffuse;
        stage.alphaOp = TextureOp::Disable;
        for (size_t run = 0; run < entries.size();) {
            size_t next = run + 1;
            while (next < entries.size() && entries[next].lpSD == entries[run].lpSD) ++next;
            SurfaceData& sd = *entries[run].lpSD;
            if (BeginTargetDraw(sd)) {
                lpDevice->stage = stage;
                for (size_t j = run; j < next; ++j) {
                    const FillEntry& e = entries[j];
                    DrawQuad(*sd.Pixels(), Quad{e.nX, e.nY, e.nW, e.nH, 0, 0, 0, 0, e.dwColor}, nullptr,
                             stage, lpDevice->states.dwTextureFactor);
                }
                EndTargetDraw();
            }
            run = next;
        }
    }
    entries.clear();
    g_FillBatch.bOpen = 0;
}
