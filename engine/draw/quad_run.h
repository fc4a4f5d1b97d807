#pragma once
// Quads of one texture and one stage drawn one after another onto one target
// (a run of the sprite batch, or a single blit), each exactly as DrawQuad
// draws it. What does not depend on the quad is worked out once for the run.
//
// A quad at its own size whose texels lie inside the texture (map cells, most
// sprites) is drawn straight from the texture's rows when the stage passes
// texels through and both are 32-bit: copied where the loader vouches for the
// texels' opacity, otherwise blended a row at a time. Parts off the target
// are cut as DrawQuad cuts them. Every other quad goes through DrawQuad.

#include <cstdint>

#include "engine/draw/image.h"
#include "engine/draw/pixel_rows.h"
#include "engine/draw/soft_raster.h"

class QuadRun {
public:
    // The run's quads all have diffuse as their diffuse colour.
    QuadRun(Image& target, const Image& texture, const TextureStage& stage, uint32_t diffuse,
            uint32_t textureFactor);

    void Draw(int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy, int32_t sw,
              int32_t sh);

private:
    // [pos, pos + size) lies in [0, limit) (size > 0): a negative pos reads
    // as a large unsigned one.
    static bool Inside(int32_t pos, int32_t size, int32_t limit) {
        return size <= limit && uint32_t(pos) <= uint32_t(limit - size);
    }
    // A quad at its own size partly off the target: false when its texels
    // are not inside the texture.
    bool DrawClipped(int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy);
    // The pixels [x, x + width) x [y, y + rows) of the target from the texels
    // at (tx, ty), both inside their images: copied, or blended.
    void DrawInside(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t tx, int32_t ty);
    void BlendInside(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t tx, int32_t ty);

    Image& m_target;
    const Image& m_texture;
    TextureStage m_stage;
    uint32_t m_diffuse;
    uint32_t m_textureFactor;
    bool m_fromRows;     // quads at their own size may be drawn from the texture's rows
    bool m_targetAlpha;  // the target keeps alpha (ARGB8888)
    int32_t m_targetWidth, m_targetHeight;
    int32_t m_textureWidth, m_textureHeight;
    ptrdiff_t m_targetPitch, m_texturePitch;  // in bytes
    const unsigned char* m_texels;
    pixel_rows::CopyRowsKernel m_copyRows;
};

// Inline, so that a batch's loop over its entries holds the common case.
inline void QuadRun::Draw(int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh) {
    if (m_fromRows && sw == dw && sh == dh && dw > 0 && dh > 0) {
        if (Inside(dx, dw, m_targetWidth) && Inside(dy, dh, m_targetHeight) &&
            Inside(sx, dw, m_textureWidth) && Inside(sy, dh, m_textureHeight)) {
            DrawInside(dx, dy, dw, dh, sx, sy);
            return;
        }
        if (DrawClipped(dx, dy, dw, dh, sx, sy)) return;
    }
    DrawQuad(m_target, Quad{dx, dy, dw, dh, sx, sy, sw, sh, m_diffuse}, &m_texture, m_stage,
             m_textureFactor);
}

inline void QuadRun::DrawInside(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t tx,
                                int32_t ty) {
    if (!m_texture.KnownOpaque(tx, ty, tx + width, ty + rows)) {
        BlendInside(x, y, width, rows, tx, ty);
        return;
    }
    m_copyRows(m_target.Bits() + y * m_targetPitch + ptrdiff_t(x) * 4, m_targetPitch,
               m_texels + ty * m_texturePitch + ptrdiff_t(tx) * 4, m_texturePitch,
               size_t(width) * 4, rows);
}
