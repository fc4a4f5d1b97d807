/*
 * Draws queued blits and fills in groups instead of one by one. A begin empties its global queue
 * and opens it only while a "Direct3D" context exists; callers then append entries, and the end
 * cuts the queue into runs of neighbours that share their state, sets up the target once per run
 * and draws the entries in order. Entries hold plain pointers to surface records, so those records
 * must stay valid until the end call. Both ends empty and close the queue even when nothing could
 * be drawn.
 */
#include "engine/draw/batch.h"

#include <algorithm>

#include "engine/draw/draw_state.h"
#include "engine/draw/quad_run.h"
#include "engine/draw/render_target.h"

namespace {

// Compares all that DrawRun takes from the first entry alone. The key and the rectangles are left
// out because they are read per entry; a new field that affects shared set-up must be compared
// here too.
bool SameRun(const BatchEntry& a, const BatchEntry& b) {
    return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.bColorKey == b.bColorKey &&
           a.dwColor == b.dwColor && a.nColorOp == b.nColorOp && a.nAlphaOp == b.nAlphaOp &&
           a.nReserved == b.nReserved;
}

void DrawRun(const BatchEntry* first, const BatchEntry* last) {
    SurfaceData& dst = *first->lpDst;
    SurfaceData& src = *first->lpSrc;
    // The source is tested first, so a return here never leaves a target opened without its
    // EndTargetDraw.
    if (!src.Pixels() || !BeginTargetDraw(dst)) return;
    if (first->bColorKey == 0 && src.lpDT && src.lpDT->bColorKey) {
        const uint32_t clear = TransparentClearColor(dst);
        // A loop of its own: clearing inside the draw loop would let a later entry wipe what an
        // overlapping earlier one drew.
        for (const BatchEntry* e = first; e != last; ++e)
            ClearRect(*dst.Pixels(), e->nDstX, e->nDstY, e->nDstW, e->nDstH, clear);
    }
    // The entries of a run share their stage, texture and target: set up once.
    Image* target = dst.Pixels();
    if (target && lpDevice) {
        lpDevice->stage = BlitStage(first->nColorOp, first->nAlphaOp);
        QuadRun quads(*target, *src.Pixels(), lpDevice->stage, first->dwColor,
                      lpDevice->states.dwTextureFactor);
        for (const BatchEntry* e = first; e != last; ++e)
            quads.Draw(e->nDstX, e->nDstY, e->nDstW, e->nDstH, e->nSrcX, e->nSrcY, e->nSrcW,
                       e->nSrcH);
    }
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
        // Only neighbours are joined, which keeps the painting order: sources A, A, B, A give
        // three runs, not two.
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

void GrowSpriteBatch() {
    std::vector<BatchEntry>& entries = g_SpriteBatch.vecEntries;
    // Doubling keeps reallocations rare: the capacity goes from 0 to 256, then 512, then 1024.
    entries.reserve(std::max<size_t>(256, 2 * entries.capacity()));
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
            // Only the surface splits a run of fills, since each quad carries its own colour.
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
