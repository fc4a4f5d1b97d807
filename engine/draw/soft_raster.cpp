#include "engine/draw/soft_raster.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

using platform::AlphaOf;
using platform::FetchArgb;
using platform::StoreRounded;

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int32_t Wrap(int64_t v, int32_t size) {
    if (size <= 0) return 0;
    const int64_t m = v % size;
    return static_cast<int32_t>(m < 0 ? m + size : m);
}

uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 127u) / 255u; }

uint32_t ModulateArgb(uint32_t a, uint32_t b) {
    return platform::MakeArgb(Mul8(a >> 24, b >> 24), Mul8((a >> 16) & 255, (b >> 16) & 255),
                              Mul8((a >> 8) & 255, (b >> 8) & 255), Mul8(a & 255, b & 255));
}

uint32_t Argument(TextureArg arg, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    switch (arg) {
        case TextureArg::Texture: return texel;
        case TextureArg::Diffuse: return diffuse;
        case TextureArg::TFactor: return factor;
    }
    return diffuse;
}

uint32_t Operate(TextureOp op, uint32_t a1, uint32_t a2, uint32_t diffuse) {
    switch (op) {
        case TextureOp::Disable: return diffuse;
        case TextureOp::SelectArg1: return a1;
        case TextureOp::SelectArg2: return a2;
        case TextureOp::Modulate: return ModulateArgb(a1, a2);
    }
    return diffuse;
}

// The stage's output colour (RGB from the colour operation, alpha from the
// alpha operation).
uint32_t ApplyStage(const TextureStage& st, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    const uint32_t color = Operate(st.colorOp, Argument(st.colorArg1, texel, diffuse, factor),
                                   Argument(st.colorArg2, texel, diffuse, factor), diffuse);
    const uint32_t alpha = Operate(st.alphaOp, Argument(st.alphaArg1, texel, diffuse, factor),
                                   Argument(st.alphaArg2, texel, diffuse, factor), diffuse);
    return (alpha & 0xFF000000u) | (color & 0x00FFFFFFu);
}

bool ReadsTexture(const TextureStage& st) {
    auto uses = [](TextureOp op, TextureArg a1, TextureArg a2) {
        switch (op) {
            case TextureOp::Disable: return false;
            case TextureOp::SelectArg1: return a1 == TextureArg::Texture;
            case TextureOp::SelectArg2: return a2 == TextureArg::Texture;
            case TextureOp::Modulate: return a1 == TextureArg::Texture || a2 == TextureArg::Texture;
        }
        return false;
    };
    return uses(st.colorOp, st.colorArg1, st.colorArg2) || uses(st.alphaOp, st.alphaArg1, st.alphaArg2);
}

// The stage passes texels through unchanged (white diffuse, the blit stage).
bool IsPlainBlit(const TextureStage& st, uint32_t diffuse) {
    const bool colorIsTexel =
        (st.colorOp == TextureOp::SelectArg1 && st.colorArg1 == TextureArg::Texture) ||
        (st.colorOp == TextureOp::Modulate && diffuse == 0xFFFFFFFFu &&
         ((st.colorArg1 == TextureArg::Texture && st.colorArg2 == TextureArg::Diffuse) ||
          (st.colorArg1 == TextureArg::Diffuse && st.colorArg2 == TextureArg::Texture)));
    const bool alphaIsTexel =
        (st.alphaOp == TextureOp::SelectArg1 && st.alphaArg1 == TextureArg::Texture) ||
        (st.alphaOp == TextureOp::SelectArg2 && st.alphaArg2 == TextureArg::Texture);
    return colorIsTexel && alphaIsTexel;
}

// (s x a + d x (255 - a) + 127) / 255 on all four channels, two channels at a
// time in 16-bit lanes; (x + 127) / 255 is computed exactly as
// (t + (t >> 8)) >> 8 with t = x + 128, which holds for every x up to 255 x 255.
uint32_t Blend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    const uint32_t na = 255u - a;
    auto lanes = [&](uint32_t sl, uint32_t dl) {
        const uint32_t t = sl * a + dl * na + 0x00800080u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    const uint32_t rb = lanes(s & 0x00FF00FFu, d & 0x00FF00FFu);
    const uint32_t ag = lanes((s >> 8) & 0x00FF00FFu, (d >> 8) & 0x00FF00FFu);
    return rb | (ag << 8);
}

template <PixelFormat F>
using RawOf = std::conditional_t<platform::BytesPerPixel(F) == 2, uint16_t, uint32_t>;

template <PixelFormat D>
inline void Put(RawOf<D>& pixel, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 0) return;
    if (a == 255) {
        pixel = static_cast<RawOf<D>>(StoreRounded(D, s));
        return;
    }
    pixel = static_cast<RawOf<D>>(StoreRounded(D, Blend(s, FetchArgb(D, pixel))));
}

struct Span {
    int32_t x0, x1, y0, y1;  // clipped target pixels [x0, x1) x [y0, y1)
};

template <PixelFormat D>
void DrawConstant(Image& target, const Span& s, uint32_t color) {
    if ((color >> 24) == 0) return;
    for (int32_t y = s.y0; y < s.y1; ++y) {
        RawOf<D>* row = target.Row<RawOf<D>>(y);
        for (int32_t x = s.x0; x < s.x1; ++x) Put<D>(row[x], color);
    }
}

struct Sampling {
    std::vector<int32_t> cols;  // texel column of each target column x0..x1-1
    std::vector<int32_t> rows;  // texel row of each target row y0..y1-1
    bool contiguous = false;    // the columns run one by one from cols[0]
};

template <PixelFormat D, PixelFormat T>
void DrawTextured(Image& target, const Span& s, const Image& tex, const Sampling& smp,
                  const TextureStage& st, bool plain, uint32_t diffuse, uint32_t factor) {
    const int32_t width = s.x1 - s.x0;
    for (int32_t y = s.y0; y < s.y1; ++y) {
        RawOf<D>* row = target.Row<RawOf<D>>(y) + s.x0;
        const RawOf<T>* texRow = tex.Row<RawOf<T>>(smp.rows[size_t(y - s.y0)]);
        if (plain && smp.contiguous) {
            const RawOf<T>* from = texRow + smp.cols[0];
            if constexpr (T == PixelFormat::ARGB8888 &&
                          (D == PixelFormat::XRGB8888 || D == PixelFormat::ARGB8888)) {
                // A wholly opaque run of texels is a plain copy.
                uint32_t all = 0xFFFFFFFFu;
                for (int32_t i = 0; i < width; ++i) all &= from[i];
                if ((all >> 24) == 255u) {
                    std::memcpy(row, from, size_t(width) * 4);
                    continue;
                }
            }
            for (int32_t i = 0; i < width; ++i) Put<D>(row[i], FetchArgb(T, from[i]));
            continue;
        }
        for (int32_t i = 0; i < width; ++i) {
            uint32_t texel = FetchArgb(T, texRow[smp.cols[size_t(i)]]);
            if (!plain) texel = ApplyStage(st, texel, diffuse, factor);
            Put<D>(row[i], texel);
        }
    }
}

template <PixelFormat D>
void DrawTexturedTo(Image& target, const Span& s, const Image& tex, const Sampling& smp,
                    const TextureStage& st, bool plain, uint32_t diffuse, uint32_t factor) {
    switch (tex.Format()) {
        case PixelFormat::ARGB1555:
            DrawTextured<D, PixelFormat::ARGB1555>(target, s, tex, smp, st, plain, diffuse, factor);
            break;
        case PixelFormat::RGB565:
            DrawTextured<D, PixelFormat::RGB565>(target, s, tex, smp, st, plain, diffuse, factor);
            break;
        case PixelFormat::XRGB8888:
            DrawTextured<D, PixelFormat::XRGB8888>(target, s, tex, smp, st, plain, diffuse, factor);
            break;
        case PixelFormat::ARGB8888:
            DrawTextured<D, PixelFormat::ARGB8888>(target, s, tex, smp, st, plain, diffuse, factor);
            break;
        case PixelFormat::Index8: break;  // never a texture
    }
}

}  // namespace

void DrawQuad(Image& target, const Quad& q, const Image* texture, const TextureStage& stage,
              uint32_t textureFactor) {
    if (q.dw <= 0 || q.dh <= 0) return;
    const int64_t x0 = std::max<int64_t>(q.dx, 0), y0 = std::max<int64_t>(q.dy, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(q.dx) + q.dw, target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(q.dy) + q.dh, target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    const Span s{int32_t(x0), int32_t(x1), int32_t(y0), int32_t(y1)};
    const bool textured = ReadsTexture(stage);
    if (textured && (!texture || texture->Width() == 0 || texture->Height() == 0)) return;

    if (!textured) {
        const uint32_t color = ApplyStage(stage, 0, q.diffuse, textureFactor);
        switch (target.Format()) {
            case PixelFormat::RGB565: DrawConstant<PixelFormat::RGB565>(target, s, color); break;
            case PixelFormat::ARGB1555: DrawConstant<PixelFormat::ARGB1555>(target, s, color); break;
            case PixelFormat::XRGB8888: DrawConstant<PixelFormat::XRGB8888>(target, s, color); break;
            case PixelFormat::ARGB8888: DrawConstant<PixelFormat::ARGB8888>(target, s, color); break;
            case PixelFormat::Index8: break;
        }
        return;
    }

    // The tables are kept between quads: a frame draws hundreds of small ones.
    thread_local Sampling smp;
    smp.cols.resize(size_t(s.x1 - s.x0));
    smp.rows.resize(size_t(s.y1 - s.y0));
    for (int32_t x = s.x0; x < s.x1; ++x) {
        const int64_t j = x - q.dx;
        smp.cols[size_t(x - s.x0)] =
            Wrap(q.sx + FloorDiv((2 * j + 1) * q.sw, 2 * int64_t(q.dw)), texture->Width());
    }
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const int64_t i = y - q.dy;
        smp.rows[size_t(y - s.y0)] =
            Wrap(q.sy + FloorDiv((2 * i + 1) * q.sh, 2 * int64_t(q.dh)), texture->Height());
    }
    smp.contiguous = smp.cols.back() - smp.cols.front() == s.x1 - s.x0 - 1 &&
                     std::is_sorted(smp.cols.begin(), smp.cols.end()) &&
                     std::adjacent_find(smp.cols.begin(), smp.cols.end()) == smp.cols.end();
    const bool plain = IsPlainBlit(stage, q.diffuse);
    const Image& tex = *texture;
    switch (target.Format()) {
        case PixelFormat::RGB565:
            DrawTexturedTo<PixelFormat::RGB565>(target, s, tex, smp, stage, plain, q.diffuse, textureFactor);
            break;
        case PixelFormat::ARGB1555:
            DrawTexturedTo<PixelFormat::ARGB1555>(target, s, tex, smp, stage, plain, q.diffuse, textureFactor);
            break;
        case PixelFormat::XRGB8888:
            DrawTexturedTo<PixelFormat::XRGB8888>(target, s, tex, smp, stage, plain, q.diffuse, textureFactor);
            break;
        case PixelFormat::ARGB8888:
            DrawTexturedTo<PixelFormat::ARGB8888>(target, s, tex, smp, stage, plain, q.diffuse, textureFactor);
            break;
        case PixelFormat::Index8: break;
    }
}

void ClearRect(Image& target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, target.Height());
    if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return;
    const uint32_t raw = StoreRounded(target.Format(), argb);
    for (int64_t yy = y0; yy < y1; ++yy)
        for (int64_t xx = x0; xx < x1; ++xx) target.Set(int32_t(xx), int32_t(yy), raw);
}
