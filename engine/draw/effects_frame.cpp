/*
 * Works out rectangles and hands them to DDFillRect or DDBlt to make borders, framed pictures and
 * strip-cut copies. A border's four fills share one fill batch and a picture's strips share one
 * sprite batch, whose End() gives the strip blits their result. DDDrawFrame copies its image first
 * and then has DDDrawBorder run around it.
 */
#include "engine/draw/effects_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/util/game_math.h"

double SinDegrees(double degrees) { return std::sin(degrees * M_PI / 180.0); }

void DDDrawBorder(SurfaceData& sd, int32_t x, int32_t y, int32_t w, int32_t h, int32_t b,
                  uint32_t palNum) {
    FillBatchScope batch;
    DDFillRect(sd, x, y, w, b, palNum);
    DDFillRect(sd, x, wrap::Sub(wrap::Add(y, h), b), w, b, palNum);
    DDFillRect(sd, x, y, b, h, palNum);
    DDFillRect(sd, wrap::Sub(wrap::Add(x, w), b), y, b, h, palNum);
}

void DDDrawFrame(SurfaceData& dst, int32_t x, int32_t y, int32_t w, int32_t h, SurfaceData& frame,
                 int32_t b, uint32_t palNum) {
    DDBlt(dst, x, y, w, h, frame, 0, 0, 0);
    // The border box starts b outside the window and grows by 2b: a window at (10, 10) of 100 x 50
    // with b = 2 gives a box at (8, 8) of 104 x 54, so the image stays uncovered.
    DDDrawBorder(dst, wrap::Sub(x, b), wrap::Sub(y, b), wrap::Add(w, wrap::Mul(2, b)),
                 wrap::Add(h, wrap::Mul(2, b)), b, palNum);
}

int DDWaveBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t k,
              double amplitude, double phase, int32_t s, SurfaceData& src, int32_t sx, int32_t sy,
              int32_t key, int32_t columns) {
    if (s <= 0) return 0;
    SpriteBatchScope batch(0);
    const int32_t n = columns == 1 ? w : h;
    double angle = 0.0;
    for (int64_t t = 0; t < n; t += s) {
        // A short last strip adds the full step too: n = 100 and s = 30 give 108, 216, 324 and
        // 432. With n at 0 or below the body does not run, so nothing is divided by zero.
        angle += 360.0 / n * s;
        const int32_t offset = TruncToInt(amplitude * SinDegrees(k * (phase + angle)));
        const int32_t start = int32_t(t);
        const int32_t size = int32_t(std::min<int64_t>(s, n - t));
        if (columns == 1)
            DDBlt(dst, wrap::Add(dx, start), wrap::Add(dy, offset), size, h, src,
                  wrap::Add(sx, start), sy, key);
        else
            DDBlt(dst, wrap::Add(dx, offset), wrap::Add(dy, start), w, size, src, sx,
                  wrap::Add(sy, start), key);
    }
    return batch.End();
}

int DDStripeBlt(SurfaceData& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t s,
                int32_t f, SurfaceData& src, int32_t sx, int32_t sy, int32_t key, int32_t columns) {
    if (s == 0) return DDBlt(dst, dx, dy, w, h, src, sx, sy, key);
    SpriteBatchScope batch(0);
    const int32_t n = wrap::Div(columns == 1 ? w : h, s);
    // Odd strips first, then even ones; they never overlap.
    for (int32_t first : {1, 0}) {
        for (int32_t i = first; i < n; i += 2) {
            const int32_t at = wrap::Mul(i, s);
            // The push is at right angles to the cut: with f = 4, columns 1 and 3 move up by 4 and
            // columns 0 and 2 down by 4.
            const int32_t push = first == 1 ? wrap::Neg(f) : f;
            if (columns == 1)
                DDBlt(dst, wrap::Add(dx, at), wrap::Add(dy, push), s, h, src, wrap::Add(sx, at), sy,
                      key);
            else
                DDBlt(dst, wrap::Add(dx, push), wrap::Add(dy, at), w, s, src, sx, wrap::Add(sy, at),
                      key);
        }
    }
    return batch.End();
}
