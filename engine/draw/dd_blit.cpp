#include "engine/draw/dd_blit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

bool Inside(const Image& img, const Rect& r) {
    return r.m_nLeft >= 0 && r.m_nTop >= 0 && r.m_nLeft < r.m_nRight && r.m_nTop < r.m_nBottom &&
           r.m_nRight <= img.Width() && r.m_nBottom <= img.Height();
}

uint32_t ColorBits(PixelFormat f) { return f == PixelFormat::XRGB8888 ? 0x00FFFFFFu : 0xFFFFFFFFu; }

template <class T>
void Copy(Image& dst, const Rect& dr, const Image& src, const Rect& sr,
          const std::optional<uint32_t>& key) {
    const int32_t dw = dr.Width(), dh = dr.Height();
    const int32_t sw = sr.Width(), sh = sr.Height();
    const bool sameSize = dw == sw && dh == sh;
    const uint32_t mask = ColorBits(dst.Format());
    const uint32_t keyBits = key ? (*key & mask) : 0;
    thread_local std::vector<int32_t> columns;
    columns.resize(size_t(dw));
    for (int32_t j = 0; j < dw; ++j) columns[size_t(j)] = sameSize ? j : int32_t(int64_t(j) * sw / dw);
    for (int32_t i = 0; i < dh; ++i) {
        const int32_t sy = sr.m_nTop + (sameSize ? i : int32_t(int64_t(i) * sh / dh));
        const T* from = src.Row<T>(sy) + sr.m_nLeft;
        T* to = dst.Row<T>(dr.m_nTop + i) + dr.m_nLeft;
        if (sameSize && !key) {
            std::memcpy(to, from, sizeof(T) * size_t(dw));
        } else if (sameSize) {
            for (int32_t j = 0; j < dw; ++j)
                if ((uint32_t(from[j]) & mask) != keyBits) to[j] = from[j];
        } else {
            for (int32_t j = 0; j < dw; ++j) {
                const T p = from[columns[size_t(j)]];
                if (!key || (uint32_t(p) & mask) != keyBits) to[j] = p;
            }
        }
    }
}

template <class T>
void Fill(Image& dst, const Rect& r, uint32_t raw) {
    for (int32_t y = r.m_nTop; y < r.m_nBottom; ++y)
        std::fill_n(dst.Row<T>(y) + r.m_nLeft, r.Width(), static_cast<T>(raw));
}

}  // namespace

bool DdColorFill(Image& dst, const Rect& rect, uint32_t raw) {
    if (!Inside(dst, rect)) return false;
    switch (dst.BytesPerPixel()) {
        case 1: Fill<uint8_t>(dst, rect, raw); break;
        case 2: Fill<uint16_t>(dst, rect, raw); break;
        default: Fill<uint32_t>(dst, rect, raw); break;
    }
    return true;
}

bool DdBlt(Image& dst, const Rect& dstRect, const Image& src, const Rect& srcRect,
           const std::optional<uint32_t>& key) {
    if (!Inside(dst, dstRect) || !Inside(src, srcRect) || dst.Format() != src.Format()) return false;
    // A copy within one surface reads a snapshot, so overlapping rectangles
    // come out as if the source had been copied first.
    std::unique_ptr<Image> snapshot;
    const Image* from = &src;
    Rect fromRect = srcRect;
    if (&dst == &src) {
        snapshot = std::make_unique<Image>(srcRect.Width(), srcRect.Height(), src.Format());
        for (int32_t y = 0; y < srcRect.Height(); ++y)
            std::memcpy(snapshot->Row<uint8_t>(y), src.Row<uint8_t>(srcRect.m_nTop + y) +
                                                       size_t(srcRect.m_nLeft) * size_t(src.BytesPerPixel()),
                        size_t(srcRect.Width()) * size_t(src.BytesPerPixel()));
        from = snapshot.get();
        fromRect = Rect(0, 0, srcRect.Width(), srcRect.Height());
    }
    switch (dst.BytesPerPixel()) {
        case 1: Copy<uint8_t>(dst, dstRect, *from, fromRect, key); break;
        case 2: Copy<uint16_t>(dst, dstRect, *from, fromRect, key); break;
        default: Copy<uint32_t>(dst, dstRect, *from, fromRect, key); break;
    }
    return true;
}

bool DdBltFast(Image& dst, int32_t x, int32_t y, const Image& src, const Rect& srcRect,
               const std::optional<uint32_t>& key) {
    const Rect dstRect(x, y, x + srcRect.Width(), y + srcRect.Height());
    return DdBlt(dst, dstRect, src, srcRect, key);
}
