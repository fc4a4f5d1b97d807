// A quad is drawn row by row. Its texel positions are stepped, never divided
// per pixel; a quad at its own size (or mirrored) inside the texture reads its
// row straight, a 2x stretch doubles texels, any other quad reads through a
// table. The rows then go through the row kernels (pixel_rows.h), which keep
// the per-pixel rule exactly; texels the loader vouches for as opaque are
// copied, and a row drawn wholly opaque is copied to the next row that reads
// the same texels.
#include "engine/draw/soft_raster.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/draw/pixel_rows.h"

namespace {

using platform::FetchArgb;
using platform::StoreRounded;

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int32_t Wrap(int64_t v, int32_t size) {
    if (size <= 0) return 0;
    if (v >= 0 && v < size) return int32_t(v);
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
constexpr bool kWide = platform::BytesPerPixel(D) == 4;

template <PixelFormat D>
void DrawConstant(Image& target, const Span& s, uint32_t color) {
    if ((color >> 24) == 0) return;
    for (int32_t y = s.y0; y < s.y1; ++y) {
        RawOf<D>* row = target.Row<RawOf<D>>(y);
        if constexpr (kWide<D>) {
            pixel_rows::BlendConstantRow(row + s.x0, color, s.x1 - s.x0, D == PixelFormat::ARGB8888);
        } else {
            for (int32_t x = s.x0; x < s.x1; ++x) Put<D>(row[x], color);
        }
    }
}

// The texel positions along one axis of a quad, for target pixels j0, j0 + 1,
// ...: start + floor((2j + 1) x size / (2 x span)), wrapped to the texture.
// Each step adds the whole and the remainder of 2 x size / (2 x span) once,
// so no position costs a division.
class Sampler {
public:
    Sampler(int32_t start, int32_t size, int32_t span, int64_t j0, int32_t count, int32_t texSize)
        : m_den(2 * int64_t(span)), m_texSize(texSize) {
        int64_t q, stepQ, last;
        if (size == span || size == -span) {
            // At its own size a quad reads texel j (mirrored: -1 - j), which
            // needs no division.
            const int64_t sign = size == span ? 1 : -1;
            q = size == span ? j0 : -j0 - 1;
            m_rem = span;
            stepQ = sign;
            m_stepRem = 0;
            last = start + q + sign * (count - 1);
        } else {
            const int64_t n0 = (2 * j0 + 1) * size;
            q = FloorDiv(n0, m_den);
            m_rem = n0 - q * m_den;
            const int64_t step = 2 * int64_t(size);
            stepQ = FloorDiv(step, m_den);
            m_stepRem = step - stepQ * m_den;
            last = start + FloorDiv((2 * (j0 + count - 1) + 1) * size, m_den);
        }
        m_stepWhole = Wrap(stepQ, texSize);
        m_value = Wrap(start + q, texSize);
        const int64_t first = start + q;
        m_lo = std::min(first, last);
        m_hi = std::max(first, last);
    }
    int32_t Current() const { return m_value; }
    void Next() {
        m_rem += m_stepRem;
        int32_t carry = 0;
        if (m_rem >= m_den) {
            m_rem -= m_den;
            carry = 1;
        }
        m_value += m_stepWhole + carry;
        if (m_value >= m_texSize) m_value -= m_texSize;
    }
    // Every position lies inside the texture, so none wrapped.
    bool InRange() const { return m_lo >= 0 && m_hi < m_texSize; }
    // 1 when the positions run one by one upwards without wrapping.
    int32_t Step() const { return InRange() && m_stepRem == 0 && m_stepWhole == 1 ? 1 : 0; }
    int32_t Lowest() const { return int32_t(m_lo); }
    int32_t Highest() const { return int32_t(m_hi); }

private:
    int64_t m_den;
    int64_t m_rem = 0;
    int64_t m_stepRem = 0;
    int32_t m_stepWhole = 0;
    int32_t m_value = 0;
    int32_t m_texSize;
    int64_t m_lo = 0, m_hi = 0;
};

// How a row of texels is read: one by one to the right, one by one to the
// left (a mirrored quad), each twice (a 2x stretch), or through a table of
// columns (any other scale, or wrapping).
enum class Columns { Forward, Backward, Doubled, Table };

struct TexelSource {
    const Image& tex;
    const TextureStage& stage;
    bool plain;
    uint32_t diffuse, factor;
    Columns kind;
    int32_t first;          // Forward, Backward, Doubled: the column of the first pixel
    int32_t phase;          // Doubled: 1 when the first texel is read once
    const int32_t* table;   // Table: the column of each pixel
    bool inRange;           // the columns read, lowest to highest, did not wrap
    int32_t lowest, highest;
};

// The stage's colours of one row of the quad, n pixels.
template <PixelFormat T>
void StageRow(uint32_t* out, const RawOf<T>* texRow, const TexelSource& src, int32_t n) {
    if constexpr (T == PixelFormat::ARGB8888) {
        switch (src.kind) {
            case Columns::Forward: pixel_rows::CopyBytes(out, texRow + src.first, size_t(n) * 4); break;
            case Columns::Backward: pixel_rows::ReverseRow(out, texRow + src.first, n); break;
            case Columns::Doubled: pixel_rows::DoubleRow(out, texRow + src.first, src.phase, n); break;
            case Columns::Table: pixel_rows::GatherRow(out, texRow, src.table, n); break;
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = src.first + i;
            switch (src.kind) {
                case Columns::Forward: break;
                case Columns::Backward: c = src.first - i; break;
                case Columns::Doubled: c = src.first + (i + src.phase) / 2; break;
                case Columns::Table: c = src.table[i]; break;
            }
            out[i] = FetchArgb(T, texRow[c]);
        }
    }
    if (!src.plain)
        for (int32_t i = 0; i < n; ++i) out[i] = ApplyStage(src.stage, out[i], src.diffuse, src.factor);
}

// Put on every pixel of a row; true when every texel was opaque.
template <PixelFormat D>
bool PutRow(RawOf<D>* row, const uint32_t* texels, int32_t n) {
    if constexpr (kWide<D>) {
        return pixel_rows::BlendRow(row, texels, n, D == PixelFormat::ARGB8888);
    } else {
        uint32_t all = 0xFFFFFFFFu;
        for (int32_t i = 0; i < n; ++i) {
            all &= texels[i];
            Put<D>(row[i], texels[i]);
        }
        return (all >> 24) == 255u;
    }
}

template <PixelFormat D, PixelFormat T>
void DrawTextured(Image& target, const Span& s, TexelSource src, Sampler rows) {
    const int32_t width = s.x1 - s.x0;
    // Plain texels of the target's own 32-bit layout are read in place;
    // where the loader vouches for their opacity they are copied.
    constexpr bool kSameLayout = T == PixelFormat::ARGB8888 && kWide<D>;
    const bool direct = kSameLayout && src.plain && src.kind == Columns::Forward;
    // Texels the loader vouches for are written as they are read.
    const bool opaque = kSameLayout && src.plain && src.inRange && rows.InRange() &&
                        src.tex.KnownOpaque(src.lowest, rows.Lowest(), src.highest + 1, rows.Highest() + 1);
    if constexpr (kSameLayout) {
        // Opaque texels at the quad's own size: a copy of rows.
        if (opaque && src.kind == Columns::Forward && rows.Step() == 1) {
            const uint32_t* from = src.tex.Row<uint32_t>(rows.Current()) + src.first;
            uint32_t* to = target.Row<uint32_t>(s.y0) + s.x0;
            const size_t bytes = size_t(width) * 4;
            for (int32_t y = s.y0; y < s.y1; ++y, from += src.tex.Pitch(), to += target.Pitch())
                pixel_rows::CopyBytes(to, from, bytes);
            return;
        }
    }
    thread_local std::vector<uint32_t> staged;
    if (!direct && !opaque) staged.resize(size_t(width));
    int32_t stagedRow = -1;
    // A row drawn wholly opaque is the same for every row that reads the
    // same texels: it is copied instead of drawn again.
    const RawOf<D>* lastRow = nullptr;
    int32_t lastTexRow = -1;
    bool lastWhole = false;
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const int32_t ty = rows.Current();
        rows.Next();
        RawOf<D>* row = target.Row<RawOf<D>>(y) + s.x0;
        if (ty == lastTexRow && lastWhole) {
            pixel_rows::CopyBytes(row, lastRow, size_t(width) * sizeof(RawOf<D>));
            lastRow = row;
            continue;
        }
        const RawOf<T>* texRow = src.tex.Row<RawOf<T>>(ty);
        if constexpr (kSameLayout) {
            if (opaque) {
                StageRow<T>(row, texRow, src, width);
                lastWhole = true;
            } else if (direct) {
                lastWhole = PutRow<D>(row, texRow + src.first, width);
            }
        }
        if (!direct && !opaque) {
            if (ty != stagedRow) StageRow<T>(staged.data(), texRow, src, width);
            stagedRow = ty;
            lastWhole = PutRow<D>(row, staged.data(), width);
        }
        lastRow = row;
        lastTexRow = ty;
    }
}

// A quad whose texture is its own target reads texels that earlier pixels of
// the same quad may have written: pixel by pixel, in order.
template <PixelFormat D, PixelFormat T>
void DrawTexturedInPlace(Image& target, const Span& s, const TexelSource& src, Sampler rows) {
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const int32_t ty = rows.Current();
        rows.Next();
        for (int32_t i = 0; i < s.x1 - s.x0; ++i) {
            uint32_t texel = FetchArgb(T, src.tex.Row<RawOf<T>>(ty)[src.table[i]]);
            if (!src.plain) texel = ApplyStage(src.stage, texel, src.diffuse, src.factor);
            Put<D>(target.Row<RawOf<D>>(y)[s.x0 + i], texel);
        }
    }
}

template <PixelFormat D>
void DrawTexturedTo(Image& target, const Span& s, const TexelSource& src, const Sampler& rows) {
    const bool inPlace = &target == &src.tex;
    auto draw = [&]<PixelFormat T>() {
        if (inPlace)
            DrawTexturedInPlace<D, T>(target, s, src, rows);
        else
            DrawTextured<D, T>(target, s, src, rows);
    };
    switch (src.tex.Format()) {
        case PixelFormat::ARGB1555: draw.template operator()<PixelFormat::ARGB1555>(); break;
        case PixelFormat::RGB565: draw.template operator()<PixelFormat::RGB565>(); break;
        case PixelFormat::XRGB8888: draw.template operator()<PixelFormat::XRGB8888>(); break;
        case PixelFormat::ARGB8888: draw.template operator()<PixelFormat::ARGB8888>(); break;
        case PixelFormat::Index8: break;  // never a texture
    }
}

}  // namespace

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

    const int32_t width = s.x1 - s.x0;
    Sampler cols(q.sx, q.sw, q.dw, s.x0 - int64_t(q.dx), width, texture->Width());
    const Sampler rows(q.sy, q.sh, q.dh, s.y0 - int64_t(q.dy), s.y1 - s.y0, texture->Height());
    TexelSource src{*texture,      stage,          IsPlainBlit(stage, q.diffuse), q.diffuse,
                    textureFactor, Columns::Table, cols.Current(),                0,
                    nullptr,       cols.InRange(), cols.Lowest(),                 cols.Highest()};
    // The columns of a quad drawn at its own size (or mirrored) inside the
    // texture follow one another; any other quad reads them from a table.
    thread_local std::vector<int32_t> table;
    if (cols.InRange() && q.sw == q.dw && texture != &target) {
        src.kind = Columns::Forward;
    } else if (cols.InRange() && q.sw == -q.dw && texture != &target) {
        src.kind = Columns::Backward;
    } else {
        table.resize(size_t(width));
        for (int32_t i = 0; i < width; ++i, cols.Next()) table[size_t(i)] = cols.Current();
        src.table = table.data();
        const int32_t phase = texture != &target ? pixel_rows::DoubledPhase(table.data(), width) : -1;
        if (phase >= 0) {
            src.kind = Columns::Doubled;
            src.phase = phase;
        }
    }
    switch (target.Format()) {
        case PixelFormat::RGB565: DrawTexturedTo<PixelFormat::RGB565>(target, s, src, rows); break;
        case PixelFormat::ARGB1555: DrawTexturedTo<PixelFormat::ARGB1555>(target, s, src, rows); break;
        case PixelFormat::XRGB8888: DrawTexturedTo<PixelFormat::XRGB8888>(target, s, src, rows); break;
        case PixelFormat::ARGB8888: DrawTexturedTo<PixelFormat::ARGB8888>(target, s, src, rows); break;
        case PixelFormat::Index8: break;
    }
}

void ClearRect(Image& target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, target.Height());
    if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return;
    const uint32_t raw = StoreRounded(target.Format(), argb);
    const size_t n = size_t(x1 - x0);
    for (int64_t yy = y0; yy < y1; ++yy) {
        switch (target.BytesPerPixel()) {
            case 1: std::fill_n(target.Row<uint8_t>(int32_t(yy)) + x0, n, uint8_t(raw)); break;
            case 2: std::fill_n(target.Row<uint16_t>(int32_t(yy)) + x0, n, uint16_t(raw)); break;
            default: std::fill_n(target.Row<uint32_t>(int32_t(yy)) + x0, n, raw); break;
        }
    }
}
