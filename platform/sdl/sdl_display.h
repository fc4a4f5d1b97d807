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

namespace platform {

struct SdlDisplayOptions {
    std::string title;  // UTF-8
    bool fullScreen = false;
    bool resizable = false;
    bool vsync = true;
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
