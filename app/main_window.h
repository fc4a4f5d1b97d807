#pragma once
// The main window as start-up and the window handler use it: the display the
// drawing layer presents to, and the window's place on the desktop.
// Positions and sizes are those of the client area (the window manager's
// frame lies outside it, so the frame metrics of the window are 0).
//
// SdlMainWindow (sdl_main_window.h) is the program's; NullMainWindow (null_main_window.h) stands
// in for it in tests and keeps what was asked of it.

#include <cstdint>
#include <string>

#include "platform/display.h"

class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual platform::Display& Display() = 0;
    virtual void Show(bool maximized) = 0;
    virtual void Move(int32_t x, int32_t y) = 0;
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    virtual void MakeResizable() = 0;
    virtual void SetSizeLimits(int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) = 0;
    // CP932.
    virtual void SetTitle(const std::string& title) = 0;
    virtual platform::WindowRect ClientRect() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual platform::WindowRect DesktopBounds() const = 0;
    virtual platform::WindowRect UsableBounds() const = 0;
};
