/*
 * Draws through pixman from one fixed source image to one fixed destination. The factory wraps
 * both pixel buffers and picks the operator once; each Blit then composites directly, or through a
 * temporary scale on the source when the sizes differ.
 */
#include <pixman.h>

#include "platform/blit_peers/blit_peers.h"

namespace platform::peers {
namespace {

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageDeleter>;

// Wraps the caller's pixels without copying them, so they must outlive the peer. The stride is in
// bytes, four per pixel.
ImagePtr Wrap(const PeerImage& image) {
    return ImagePtr(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width, image.height, image.pixels,
                                             image.width * 4));
}

class PixmanPeer final : public BlitPeer {
public:
    PixmanPeer(ImagePtr dst, ImagePtr src, pixman_op_t op) : m_dst(std::move(dst)), m_src(std::move(src)), m_op(op) {}
    bool Blit(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy, int32_t dw,
              int32_t dh) override {
        if (sw != dw || sh != dh) {
            // Destination pixel (x, y) reads source (sx + x sw / dw, sy + y sh / dh).
            pixman_transform_t scale;
            // The scale is source over destination in 16.16 fixed point: 32 pixels drawn to 64
            // give 0.5.
            pixman_transform_init_scale(&scale, pixman_int_to_fixed(sw) / dw, pixman_int_to_fixed(sh) / dh);
            pixman_image_set_transform(m_src.get(), &scale);
            pixman_image_set_filter(m_src.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
            // The transform also applies to the source origin, so it is given in destination
            // scale: sx 10 becomes 20, which 0.5 maps back to 10. The 64-bit product avoids
            // overflow.
            pixman_image_composite32(m_op, m_src.get(), nullptr, m_dst.get(), int32_t(int64_t(sx) * dw / sw),
                                     int32_t(int64_t(sy) * dh / sh), 0, 0, dx, dy, dw, dh);
            // The transform stays on the image, so it is removed or the next unscaled blit would
            // be scaled too.
            pixman_image_set_transform(m_src.get(), nullptr);
            return true;
        }
        pixman_image_composite32(m_op, m_src.get(), nullptr, m_dst.get(), sx, sy, 0, 0, dx, dy, dw, dh);
        return true;
    }

private:
    ImagePtr m_dst, m_src;
    pixman_op_t m_op;
};

}  // namespace

std::unique_ptr<BlitPeer> MakePixmanPeer(PeerImage dst, PeerImage src, PeerMode mode) {
    ImagePtr to = Wrap(dst), from = Wrap(src);
    if (!to || !from) return nullptr;
    return std::make_unique<PixmanPeer>(std::move(to), std::move(from),
                                        mode == PeerMode::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER);
}

}  // namespace platform::peers
