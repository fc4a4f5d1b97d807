// Effect.bmp: the battle's action effects, cells of 128 x 48 with two
// frames of 64 x 48 side by side, which the battle draws doubled. Effects are
// painted in one cycled block with the step chosen by position, so the
// battle's rotation of the block makes rings and streaks flow.

#include <cmath>
#include <functional>

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// A window onto one 64 x 48 picture of the sheet, with coordinates counted from its own corner. It
// holds a reference, so the image has to outlive it.
struct Frame {
    IndexedImage& img;
    int ox, oy;
    void Set(int x, int y, uint8_t c) const {
        // Pixels outside the picture are dropped. Without this a long ray or shard would spill
        // into the neighbouring frame or the effect below.
        if (x >= 0 && y >= 0 && x < 64 && y < 48) img.Set(ox + x, oy + y, c);
    }
};

uint8_t Band(int block, double v) {
    // Effects pass any number, and it is wrapped into the cycle. The remainder of a negative
    // number is negative in C++, so it is lifted back: -0.5 floors to -1 and becomes the last
    // step.
    int step = static_cast<int>(std::floor(v)) % pal::kCycleSize;
    if (step < 0) step += pal::kCycleSize;
    return pal::Cycle(block, step);
}

void Slash(const Frame& f, int frame) {
    auto stroke = [&](double angle, double offset) {
        double c = std::cos(angle), s = std::sin(angle);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // u runs along the stroke and v across it. The half width shrinks from 3 in the
                // middle to 0 at 30 pixels out, being 1.5 at u = 15, which gives a blade shape.
                // The u / 6 in the colour is what makes the light travel along it.
                double u = (x - 32) * c + (y - 24) * s, v = -(x - 32) * s + (y - 24) * c - offset;
                double half = 3.0 * (1.0 - std::abs(u) / 30.0);
                if (std::abs(u) < 30 && std::abs(v) < half)
                    f.Set(x, y, Band(pal::kHoly, 7 - std::abs(v) * 2 + u / 6));
            }
    };
    stroke(-0.6, 0);
    if (frame == 1) {
        stroke(0.6, 0);
        for (int k = 0; k < 8; ++k) {
            Point p = Toward(32, 24, k * 45.0, 20);
            f.Set(p.x, p.y, pal::Cycle(pal::kHoly, 7));
        }
    }
}

void Burst(const Frame& f, int block, double radius, double wobble, double seed) {
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Stretching dy makes the burst flatter than it is wide.
            double dx = x - 32, dy = (y - 26) * 1.2;
            double a = std::atan2(dy, dx), d = std::sqrt(dx * dx + dy * dy);
            // The angle is multiplied by whole numbers so that the ragged edge closes without a
            // seam. With radius 20 and wobble 0.25 it stays between 15 and 25. The colour runs
            // from about 7 in the centre down towards 0 at the edge.
            double edge = radius * (1.0 + wobble * std::sin(a * 7 + seed) * std::cos(a * 3 - seed));
            if (d < edge) f.Set(x, y, Band(block, 7.5 - d / edge * 7.0 + std::sin(a * 5) * 0.7));
        }
}

void FireEffect(const Frame& f, int frame) {
    if (frame == 0) {
        for (int k = 0; k < 4; ++k) {
            int cx = 14 + k * 12, h = 20 + (k % 2) * 10, half = 6;
            for (int y = 0; y < h; ++y)
                for (int x = -half; x <= half; ++x)
                    if (std::abs(x) * h < (h - y) * half)
                        f.Set(cx + x, 46 - y, Band(pal::kFire, 1 + y * 6.0 / h));
        }
    } else {
        Burst(f, pal::kFire, 20, 0.25, 1.0);
    }
}

void IceEffect(const Frame& f, int frame) {
    auto shard = [&](int cx, int cy, int len, double angle) {
        for (int t = 0; t < len; ++t) {
            Point p = Toward(cx, cy, angle, t);
            // The shard narrows towards its tip but never below three pixels, since w is at least
            // 1.
            int w = std::max(1, (len - t) / 4);
            for (int k = -w; k <= w; ++k)
                f.Set(p.x + k, p.y, Band(pal::kFrost, 7 - t * 6.0 / len + k));
        }
    };
    shard(32, 44, 30, 90);
    shard(22, 44, 18, 110);
    shard(42, 44, 20, 70);
    if (frame == 1) {
        shard(12, 44, 14, 130);
        shard(52, 44, 14, 50);
        Burst(f, pal::kFrost, 7, 0.1, 0.0);
    }
}

void ThunderEffect(const Frame& f, int frame) {
    int x = 34, y = 0;
    static constexpr int kZig[] = {-6, 5, -4, 7, -5, 4};
    for (int seg = 0; seg < 6; ++seg) {
        // The first frame mirrors the zigzag, so the bolt jumps from side to side. Six segments of
        // eight rows cover the full height of 48.
        int nx = x + kZig[seg] * (frame ? 1 : -1), ny = y + 8;
        for (int w = -1; w <= 1; ++w) {
            for (int t = 0; t <= 8; ++t) {
                // Multiplying before dividing matters: (nx - x) / 8 alone would be 0 for all these
                // offsets. t runs to 8 inclusive so that the segments join.
                int px = x + (nx - x) * t / 8 + w, py = y + t;
                f.Set(px, py, Band(pal::kThunder, w == 0 ? 7 : 5 + seg * 0.3));
            }
        }
        x = nx;
        y = ny;
    }
    if (frame == 1) Burst(f, pal::kThunder, 10, 0.4, 2.0);
}

void HealEffect(const Frame& f, int frame) {
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = (x - 32) / 26.0, dy = (y - 38) / 7.0;
            double d = dx * dx + dy * dy;
            // d is a squared distance, so the ring's inner edge lies at about 0.74 of its outer
            // one. The colour reaches nearly 10 and relies on Band to wrap it.
            if (d < 1.0 && d > 0.55) f.Set(x, y, Band(pal::kHeal, d * 10));
        }
    for (int k = 0; k < 9; ++k) {
        // The frame goes into the hash so the sparks can change places between pictures. Centres
        // lie within 10 to 53 and 6 to 35, so their two-pixel arms fit.
        int x = 10 + static_cast<int>(PixelHash(k, frame, 301) % 44);
        int y = 6 + static_cast<int>(PixelHash(k, frame, 302) % 30);
        for (int r = -2; r <= 2; ++r) {
            f.Set(x + r, y, Band(pal::kHeal, 7 - std::abs(r)));
            f.Set(x, y + r, Band(pal::kHeal, 7 - std::abs(r)));
        }
    }
}

void HolyEffect(const Frame& f, int frame) {
    int half = frame ? 14 : 7;
    for (int y = 0; y < 48; ++y)
        for (int x = 32 - half; x <= 32 + half; ++x)
            f.Set(x, y, Band(pal::kHoly, 7 - std::abs(x - 32) * 6.0 / half + y * 0.15));
    if (frame == 1)
        for (int k = 0; k < 8; ++k)
            for (int t = 16; t < 24; ++t) {
                Point p = Toward(32, 24, k * 45.0 + 22.5, t);
                f.Set(p.x, p.y, pal::Cycle(pal::kHoly, 6));
            }
}

void DarkEffect(const Frame& f, int frame) {
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = x - 32, dy = y - 24;
            double d = std::sqrt(dx * dx + dy * dy);
            double r = frame ? 22 : 14;
            // Adding the angle to the distance turns the colour bands into spiral arms; the second
            // frame is wider and two steps further on.
            if (d < r)
                f.Set(x, y, Band(pal::kDark, std::atan2(dy, dx) * 2.5 + d / 3 + (frame ? 2 : 0)));
        }
}

void ArrowEffect(const Frame& f, int frame) {
    if (frame == 0) {
        for (int x = 4; x < 50; ++x)
            for (int w = -1; w <= 1; ++w) f.Set(x, 24 + w, Band(pal::kHoly, x / 7.0));
        for (int k = 0; k < 5; ++k) {
            // The two strokes of the head start four rows above and below the shaft and meet at
            // (54,24).
            f.Set(50 + k, 24 - 4 + k, pal::Cycle(pal::kHoly, 7));
            f.Set(50 + k, 24 + 4 - k, pal::Cycle(pal::kHoly, 7));
        }
    } else {
        Burst(f, pal::kHoly, 12, 0.5, 3.0);
    }
}

}  // namespace

IndexedImage PaintEffects() {
    // The position in this list is the effect's row in the sheet. Were kEffectCellCount raised
    // without adding a painter, the extra entry would be empty and calling it would throw.
    const std::function<void(const Frame&, int)> effects[kEffectCellCount] = {
        Slash,      FireEffect, IceEffect,  ThunderEffect,
        HealEffect, HolyEffect, DarkEffect, ArrowEffect};
    IndexedImage img(128, 48 * kEffectCellCount, pal::kKey);
    for (int c = 0; c < kEffectCellCount; ++c)
        for (int frame = 0; frame < 2; ++frame) effects[c](Frame{img, frame * 64, c * 48}, frame);
    return img;
}

}  // namespace sample
