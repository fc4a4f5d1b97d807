#include "engine/draw/image.h"

Image::Image(int32_t width, int32_t height, PixelFormat format)
    : m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_pitch(m_width),
      m_format(format),
      m_bytes(size_t(m_pitch) * size_t(m_height) * size_t(platform::BytesPerPixel(format))) {}

void Image::Fill(uint32_t raw) {
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x) Set(x, y, raw);
}

platform::FrameView Image::View() const {
    platform::FrameView view;
    view.width = m_width;
    view.height = m_height;
    view.pitchPixels = m_pitch;
    view.format = m_format;
    view.pixels = std::span<const uint8_t>(m_bytes.data(), m_bytes.size());
    return view;
}
