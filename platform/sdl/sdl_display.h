#pragma once
// The SDL window that shows the game's frames.
//
// Threads: the window (main) thread opens and closes the display and calls
// PumpAndShowLatestFrame from its message loop; nothing else here calls SDL.
// Any thread may Present (the frame goes into the latest-frame mailbox) and
// ask for full screen, the cursor or the dialog mode: the requests are kept
// and applied by the window thread at its next pump.
//
// The window has a 640 x 480 logical size, scaled with nearest filtering; full
// screen is the desktop-sized window. One streaming texture holds the frame,
// converted to 32 bits (8-bit frames through their device palette). Frames
// that ask for vsync are shown with the renderer's vsync on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

struct SDL_Window;

namespace platform {

constexpr int32_t kWindowCentred = -0x7fffffff;

struct SdlDisplayOptions {
    std::string title;  // UTF-8
    bool fullScreen = false;
    bool resizable = false;
    bool vsync = true;
    // The main window is created hidden at a client position and shown once
    // the game is ready; kWindowCentred centres it.
    bool hidden = false;
    int32_t x = kWindowCentred;
    int32_t y = kWindowCentred;
    int32_t width = 640;   // client size
    int32_t height = 480;
    std::string windowClass{};  // the X11 window class, when not empty (SDL_VIDEO_X11_WMCLASS)
};

class SdlDisplay : public Display {
public:
    SdlDisplay();
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Window thread (Close and the destructor do nothing elsewhere).
    bool Open(const SdlDisplayOptions& options);
    void Close();
    // Pumps SDL's events (they stay queued for the message loop), applies the
    // requests, and shows the newest frame; true when a frame was shown.
    bool PumpAndShowLatestFrame();
    // Shows the frame shown last once more (the window was exposed).
    void Repaint();
    // The main window, on the window thread. Positions and sizes are those of
    // the client area: the window manager's frame lies outside it. Elsewhere,
    // or with no window, the calls do nothing and the queries answer 0/false.
    void Show(bool maximized);
    void SetTitle(const std::string& utf8);
    void SetClientPosition(int32_t x, int32_t y);
    WindowRect ClientRect() const;  // position on the desktop and size
    void SetClientSize(int32_t width, int32_t height);
    void SetResizable(bool on);
    // The limits a user's resizing stays within (each at least 1).
    void SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
    bool IsMinimized() const;
    bool IsMaximized() const;
    bool IsOpen() const;
    uint32_t WindowId() const;  // SDL's id of the window, 0 when none
    // The desktop of the window's display, and its part not taken by panels.
    WindowRect DesktopBounds() const;
    WindowRect UsableBounds() const;
    // For platform code that shows something over the window (message boxes).
    SDL_Window* NativeWindow() const;

    // Test hook: keep a read-back copy of every frame shown (0xFFRRGGBB).
    void CaptureShownFrames(bool on);
    std::vector<uint32_t> LastShownPixels() const;

    // Any thread.
    void Present(const FrameView& frame, bool vsync) override;
    int32_t DesktopBpp() const override;
    int32_t RefreshRate() const override;
    void SetFullScreen(bool on) override;
    bool IsFullScreen() const override;
    void ShowCursor(bool show) override;
    bool SetDialogMode(bool on) override;
    DisplayInfo Info() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace platform
