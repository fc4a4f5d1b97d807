/*
 * Draws unscaled quads directly from the texture's rows, using facts the constructor gathers once.
 * Draw takes this path when m_fromRows allows it, sends quads that do not fit whole to
 * DrawClipped, and turns to DrawQuad when that returns false. Both images are held by reference
 * and m_texels points into the texture, so they must outlive the run and keep their storage.
 */
#include "engine/draw/quad_run.h"

#include <algorithm>

// A texture that is its own target is ruled out of m_fromRows, because its texels may change while
// the quad is drawn.
QuadRun::QuadRun(Image& target, const Image& texture, const TextureStage& stage, uint32_t diffuse,
                 uint32_t textureFactor)
    : m_target(target),
      m_texture(texture),
      m_stage(stage),
      m_diffuse(diffuse),
      m_textureFactor(textureFactor),
      m_fromRows(
          &target != &texture && texture.Format() == PixelFormat::ARGB8888 &&
          (target.Format() == PixelFormat::ARGB8888 || target.Format() == PixelFormat::XRGB8888) &&
          IsPlainBlit(stage, diffuse)),
      m_targetAlpha(target.Format() == PixelFormat::ARGB8888),
      m_targetWidth(target.Width()),
      m_targetHeight(target.Height()),
      m_textureWidth(texture.Width()),
      m_textureHeight(texture.Height()),
      m_targetPitch(ptrdiff_t(target.Pitch()) * 4),
      m_texturePitch(ptrdiff_t(texture.Pitch()) * 4),
      m_texels(texture.Bits()),
      m_copyRows(pixel_rows::CurrentCopyRows()) {}

bool QuadRun::DrawClipped(int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy) {
    // At its own size pixel dx + j reads texel sx + j, so a cut on the target
    // moves the texels by as much.
    const int64_t x0 = std::max<int64_t>(dx, 0), y0 = std::max<int64_t>(dy, 0);
    // Added in 64 bits, as dx + dw can exceed the int32_t range.
    const int64_t x1 = std::min<int64_t>(int64_t(dx) + dw, m_targetWidth);
    const int64_t y1 = std::min<int64_t>(int64_t(dy) + dh, m_targetHeight);
    if (x0 >= x1 || y0 >= y1) return true;
    // With dx = -3, dw = 8 and sx = 10, x0 is 0, x1 is 5 and the texels start at 13.
    const int64_t tx0 = sx + (x0 - dx), ty0 = sy + (y0 - dy);
    // Texels that wrap around the texture are DrawQuad's.
    if (tx0 < 0 || ty0 < 0 || tx0 + (x1 - x0) > m_textureWidth || ty0 + (y1 - y0) > m_textureHeight)
        return false;
    DrawInside(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0), int32_t(tx0),
               int32_t(ty0));
    return true;
}

void QuadRun::BlendInside(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t tx,
                          int32_t ty) {
    const unsigned char* from = m_texels + ty * m_texturePitch + ptrdiff_t(tx) * 4;
    unsigned char* to = m_target.Bits() + y * m_targetPitch + ptrdiff_t(x) * 4;
    for (int32_t i = 0; i < rows; ++i, from += m_texturePitch, to += m_targetPitch)
        pixel_rows::BlendRow(reinterpret_cast<uint32_t*>(to),
                             reinterpret_cast<const uint32_t*>(from), width, m_targetAlpha);
}
