#pragma once
// A finished picture on its way to the screen.
//
// The drawing thread hands the display a FrameView of its back buffer; the
// display copies it (a Frame) and converts it to 32 bits when it shows it.
// The one conversion rule to RGB888 (also the capture rule of the pixel
// tests): 5- and 6-bit channels by bit replication, the X and 1-bit alpha
// channels ignored, Index8 through the frame's device palette.

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/pixel_format.h"

namespace platform {

struct PaletteColor {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};
using DevicePalette = std::array<PaletteColor, 256>;

struct FrameView {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitchPixels = 0;  // pixels from one row to the next
    PixelFormat format = PixelFormat::XRGB8888;
    std::span<const uint8_t> pixels;  // height rows of pitchPixels pixels
    DevicePalette palette{};          // used by Index8 frames only
};

// An owned copy of a frame, rows packed (pitch = width).
struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    PixelFormat format = PixelFormat::XRGB8888;
    std::vector<uint8_t> pixels;
    DevicePalette palette{};
    bool vsync = false;
    uint64_t serial = 0;  // 1 for the first frame presented, then counting

    void CopyFrom(const FrameView& view);
    uint32_t Raw(int32_t x, int32_t y) const;
    // 0x00RRGGBB of a pixel by the conversion rule.
    uint32_t Rgb888At(int32_t x, int32_t y) const;
    // The whole frame as 0xFFRRGGBB pixels, rows packed.
    void ToXrgb8888(std::vector<uint32_t>& out) const;
};

// The latest-frame mailbox between the drawing threads and the window thread.
// Post copies the frame under a short lock and never waits for the frame to
// be shown; a frame that is not taken before the next one is replaced.
class FrameMailbox {
public:
    void Post(const FrameView& view, bool vsync);
    // Moves the newest frame into out when one arrived since the last take.
    bool TakeLatest(Frame& out);
    uint64_t Posted() const;

private:
    mutable std::mutex m_lock;
    Frame m_pending;
    uint64_t m_posted = 0;
    uint64_t m_taken = 0;
};

}  // namespace platform
