#pragma once
// Two blitters a program could use instead of the drawing layer, SDL2's
// software blitter and pixman, behind one small interface, so that the
// drawing benchmark can time them on the same pixels in the same run. Used by
// the benchmark only.
//
// Images are ARGB8888 rows without padding, owned by the caller. A peer is
// made for one destination, one source and one way of drawing:
// - Copy: the source's pixels replace the destination's;
// - Keyed: as Copy, except source pixels of the key colour (SDL's colour key;
//   pixman has none and draws the keyed source over, its keyed pixels having
//   alpha 0 and the others 255);
// - Blend: the source drawn over the destination by its alpha.
// A blit whose source and destination sizes differ is scaled by nearest
// neighbour.

#include <cstdint>
#include <memory>

namespace platform::peers {

struct PeerImage {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

enum class PeerMode { Copy, Keyed, Blend };

class BlitPeer {
public:
    virtual ~BlitPeer() = default;
    // False when the library refused the blit.
    virtual bool Blit(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy, int32_t dw,
                      int32_t dh) = 0;
};

// Null when the library cannot take the images.
std::unique_ptr<BlitPeer> MakeSdlPeer(PeerImage dst, PeerImage src, PeerMode mode, uint32_t key);
std::unique_ptr<BlitPeer> MakePixmanPeer(PeerImage dst, PeerImage src, PeerMode mode);

}  // namespace platform::peers
