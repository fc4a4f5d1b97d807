#pragma once
// Image: the software surface under every texture, render target, back
// buffer and DirectDraw surface of the layer. Pixels are stored row by row
// (pitch in pixels) in one of the five formats, zeroed at creation.
//
// An Image may know that an area at its top-left corner holds only opaque
// pixels (alpha 255): the texture loader tells it, so that drawing can copy
// those pixels without looking at their alpha. Any access that can write
// (the non-const Bits, Row, Set and Fill) forgets it.

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/draw/pixel_format.h"
#include "platform/frame.h"

class Image {
public:
    Image(int32_t width, int32_t height, PixelFormat format);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Pitch() const { return m_pitch; }
    PixelFormat Format() const { return m_format; }
    int32_t BytesPerPixel() const { return platform::BytesPerPixel(m_format); }
    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    uint8_t* Bits() {
        ForgetOpaque();
        return m_bytes.data();
    }
    const uint8_t* Bits() const { return m_bytes.data(); }
    template <class T>
    T* Row(int32_t y) {
        ForgetOpaque();
        return reinterpret_cast<T*>(m_bytes.data() + RowOffset(y));
    }
    template <class T>
    const T* Row(int32_t y) const {
        return reinterpret_cast<const T*>(m_bytes.data() + RowOffset(y));
    }

    // The raw pixel value (no bounds test: callers test Contains).
    uint32_t Get(int32_t x, int32_t y) const {
        const uint8_t* p = m_bytes.data() + RowOffset(y) + size_t(x) * size_t(BytesPerPixel());
        switch (BytesPerPixel()) {
            case 1: return *p;
            case 2: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            default: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
    }
    void Set(int32_t x, int32_t y, uint32_t raw) {
        ForgetOpaque();
        uint8_t* p = m_bytes.data() + RowOffset(y) + size_t(x) * size_t(BytesPerPixel());
        switch (BytesPerPixel()) {
            case 1: *p = static_cast<uint8_t>(raw); break;
            case 2: {
                const uint16_t v = static_cast<uint16_t>(raw);
                std::memcpy(p, &v, 2);
                break;
            }
            default: std::memcpy(p, &raw, 4); break;
        }
    }
    void Fill(uint32_t raw);

    // The caller vouches that pixels [0, width) x [0, height) are opaque.
    void MarkOpaque(int32_t width, int32_t height) {
        m_opaqueWidth = width < m_width ? width : m_width;
        m_opaqueHeight = height < m_height ? height : m_height;
    }
    // Pixels [x0, x1) x [y0, y1) are known to be opaque.
    bool KnownOpaque(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return x0 >= 0 && y0 >= 0 && x1 <= m_opaqueWidth && y1 <= m_opaqueHeight;
    }

    // A view for the display (the palette is filled in by the caller).
    platform::FrameView View() const;

private:
    void ForgetOpaque() { m_opaqueWidth = m_opaqueHeight = 0; }
    size_t RowOffset(int32_t y) const {
        return size_t(y) * size_t(m_pitch) * size_t(BytesPerPixel());
    }

    int32_t m_width;
    int32_t m_height;
    int32_t m_pitch;
    PixelFormat m_format;
    std::vector<uint8_t> m_bytes;
    int32_t m_opaqueWidth = 0;
    int32_t m_opaqueHeight = 0;
};
