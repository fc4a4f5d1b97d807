/*
 * Copies frames out of a drawing surface, converts their pixels to 32-bit RGB and passes the
 * newest one between threads. CopyFrom packs the rows, which lets Raw find a pixel from the width
 * alone; Rgb888At and ToXrgb8888 build on that. FrameMailbox keeps a single pending frame and two
 * counters under its lock, so a slow taker skips frames and does not queue them.
 */
#include "platform/frame.h"

#include <cstring>

namespace platform {

void Frame::CopyFrom(const FrameView& view) {
    width = view.width;
    height = view.height;
    format = view.format;
    palette = view.palette;
    const size_t bpp = static_cast<size_t>(BytesPerPixel(format));
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    // Source rows may be wider than the picture: at 2 bytes a pixel, width 640 and pitch 1024, row
    // 1 is read from byte 2048 and stored at byte 1280.
    const size_t pitchBytes = static_cast<size_t>(view.pitchPixels) * bpp;
    pixels.resize(rowBytes * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        const size_t from = pitchBytes * static_cast<size_t>(y);
        // Stops at the first row that does not fit whole in the view, so nothing is read past its
        // end.
        if (from + rowBytes > view.pixels.size()) break;
        std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y), view.pixels.data() + from,
                    rowBytes);
    }
}

uint32_t Frame::Raw(int32_t x, int32_t y) const {
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    switch (BytesPerPixel(format)) {
        case 1: return pixels[i];
        case 2: {
            uint16_t v;
            // memcpy reads the value without needing the byte buffer to be aligned for it.
            std::memcpy(&v, pixels.data() + i * 2, 2);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, pixels.data() + i * 4, 4);
            return v;
        }
    }
}

uint32_t Frame::Rgb888At(int32_t x, int32_t y) const {
    const uint32_t raw = Raw(x, y);
    if (format == PixelFormat::Index8) {
        const PaletteColor& c = palette[raw & 0xFF];
        return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    return FetchArgb(format, raw) & 0x00FFFFFFu;
}

void Frame::ToXrgb8888(std::vector<uint32_t>& out) const {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    size_t i = 0;
    // These formats already have the output's channel layout, so one block copy does; the OR then
    // makes each pixel opaque, whatever its X or alpha byte held.
    if (format == PixelFormat::XRGB8888 || format == PixelFormat::ARGB8888) {
        std::memcpy(out.data(), pixels.data(), out.size() * 4);
        for (uint32_t& p : out) p |= 0xFF000000u;
        return;
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) out[i++] = 0xFF000000u | Rgb888At(x, y);
}

void FrameMailbox::Post(const FrameView& view, bool vsync) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending.CopyFrom(view);
    m_pending.vsync = vsync;
    m_pending.serial = ++m_posted;
}

bool FrameMailbox::TakeLatest(Frame& out) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Equal counters mean nothing new. After three posts, one take yields serial 3 and the next
    // returns false.
    if (m_posted == m_taken) return false;
    m_taken = m_posted;
    // Swapping avoids a pixel copy under the lock and leaves the taker's old buffer for the next
    // Post to reuse.
    std::swap(out, m_pending);
    return true;
}

uint64_t FrameMailbox::Posted() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_posted;
}

}  // namespace platform
