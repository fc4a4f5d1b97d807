/*
 * Allocates the pixel buffer, fills it with one raw value and lends it out for display.
 */
#include "engine/draw/image.h"

#include <algorithm>

// A negative size becomes 0 and gives an empty buffer. The byte count reads members set before it,
// so their declaration order matters.
Image::Image(int32_t width, int32_t height, PixelFormat format)
    : m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_pitch(m_width),
      m_format(format),
      m_bytes(size_t(m_pitch) * size_t(m_height) * size_t(platform::BytesPerPixel(format))) {}

void Image::Fill(uint32_t raw) {
    ForgetOpaque();
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = m_bytes.data() + RowOffset(y);
        switch (BytesPerPixel()) {
            // Narrow formats keep the low bytes of raw: 0x12345678 is stored as 0x78 or 0x5678.
            case 1: std::fill_n(row, m_width, static_cast<uint8_t>(raw)); break;
            case 2: std::fill_n(reinterpret_cast<uint16_t*>(row), m_width, static_cast<uint16_t>(raw)); break;
            default: std::fill_n(reinterpret_cast<uint32_t*>(row), m_width, raw); break;
        }
    }
}

platform::FrameView Image::View() const {
    platform::FrameView view;
    view.width = m_width;
    view.height = m_height;
    view.pitchPixels = m_pitch;
    view.format = m_format;
    // The span borrows the buffer, so the view must not outlive the image.
    view.pixels = std::span<const uint8_t>(m_bytes.data(), m_bytes.size());
    return view;
}
