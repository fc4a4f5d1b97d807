#pragma once
// The display: where finished 640 x 480 frames are shown.
//
// The drawing layer draws in software into its own surfaces and only hands
// finished frames to a Display. Present may be called from any drawing
// thread: it copies the frame and returns without waiting for the screen.
// The SDL implementation (platform/sdl) shows the frames on the window
// thread; NullDisplay keeps them for tests and headless runs.
//
// Real 8- and 16-bit display modes and mode switches are not used: frames of
// any format are converted to 32 bits for the screen, and full screen is the
// desktop-sized window with a 640 x 480 logical size.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/frame.h"

namespace platform {

// A window's client area on the desktop, or a part of the desktop.
struct WindowRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct DisplayInfo {
    std::string version;      // e.g. "SDL 2.26.5"; empty when there is no library
    std::string renderer;     // e.g. "software", "opengl"
    std::string videoDriver;  // e.g. "x11", "dummy"
};

class Display {
public:
    virtual ~Display() = default;

    // Copies the frame for showing. vsync: show it at the next vertical blank
    // (without tearing) rather than at once.
    virtual void Present(const FrameView& frame, bool vsync) = 0;

    // The desktop's depth as 8 x bytes per pixel (a 4-byte desktop is 32).
    virtual int32_t DesktopBpp() const = 0;
    // The refresh rate in Hz, 0 when unknown.
    virtual int32_t RefreshRate() const = 0;

    virtual void SetFullScreen(bool on) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void ShowCursor(bool show) = 0;
    // While on, message boxes can be seen (full screen is left for the time).
    virtual bool SetDialogMode(bool on) = 0;
    // Minimises the window without activating it, or shows it normally again
    // (the drawing layer does so around a lost device in full screen). A
    // display that cannot minimise ignores it.
    virtual void SetMinimized(bool on) { (void)on; }

    virtual DisplayInfo Info() const = 0;
};

// A display with no screen: keeps the latest frames so that tests can look at
// exactly what was presented. Thread-safe.
class NullDisplay : public Display {
public:
    static constexpr size_t kKeptFrames = 16;

    void Present(const FrameView& frame, bool vsync) override;
    int32_t DesktopBpp() const override;
    int32_t RefreshRate() const override;
    void SetFullScreen(bool on) override;
    bool IsFullScreen() const override;
    void ShowCursor(bool show) override;
    bool SetDialogMode(bool on) override;
    void SetMinimized(bool on) override;
    DisplayInfo Info() const override;

    void SetDesktopBpp(int32_t bpp);
    void SetRefreshRate(int32_t hz);

    uint64_t PresentCount() const;
    // The frame presented last; an empty frame before the first present.
    Frame LastFrame() const;
    // The kept frames, oldest first.
    std::deque<Frame> Frames() const;
    bool CursorShown() const;
    bool InDialogMode() const;
    bool IsMinimized() const;
    void ClearFrames();

private:
    mutable std::mutex m_lock;
    std::deque<Frame> m_frames;
    uint64_t m_presents = 0;
    int32_t m_desktopBpp = 32;
    int32_t m_refreshRate = 0;
    bool m_fullScreen = false;
    bool m_cursorShown = true;
    bool m_dialogMode = false;
    bool m_minimized = false;
};

}  // namespace platform
