/*
 * Draws through SDL's software blitter between two surfaces laid over the caller's pixels. The way
 * of drawing is set on the source surface when the peer is made, so Blit only chooses between the
 * plain and the scaled call.
 */
#include <SDL.h>

#include "platform/blit_peers/blit_peers.h"

namespace platform::peers {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr Wrap(const PeerImage& image) {
    // The surface borrows the pixels: freeing it leaves them alone, and they must outlive it.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels, image.width, image.height, 32,
                                                         image.width * 4, SDL_PIXELFORMAT_ARGB8888));
}

class SdlPeer final : public BlitPeer {
public:
    SdlPeer(SurfacePtr dst, SurfacePtr src) : m_dst(std::move(dst)), m_src(std::move(src)) {}
    bool Blit(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy, int32_t dw,
              int32_t dh) override {
        // Local rectangles, because SDL writes the clipped result back into the destination one.
        SDL_Rect from{sx, sy, sw, sh}, to{dx, dy, dw, dh};
        if (sw == dw && sh == dh) return SDL_BlitSurface(m_src.get(), &from, m_dst.get(), &to) == 0;
        return SDL_BlitScaled(m_src.get(), &from, m_dst.get(), &to) == 0;
    }

private:
    SurfacePtr m_dst, m_src;
};

}  // namespace

std::unique_ptr<BlitPeer> MakeSdlPeer(PeerImage dst, PeerImage src, PeerMode mode, uint32_t key) {
    SurfacePtr to = Wrap(dst), from = Wrap(src);
    if (!to || !from) return nullptr;
    // Set for every mode, since SDL turns blending on by default for surfaces with alpha, and Copy
    // and Keyed must not blend.
    SDL_SetSurfaceBlendMode(from.get(), mode == PeerMode::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (mode == PeerMode::Keyed) SDL_SetColorKey(from.get(), SDL_TRUE, key);
    return std::make_unique<SdlPeer>(std::move(to), std::move(from));
}

}  // namespace platform::peers
