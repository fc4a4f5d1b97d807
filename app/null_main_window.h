#pragma once
// The main window of tests: a null display, and a record of what start-up
// and the window handler asked of the window.

#include "app/main_window.h"

class NullMainWindow final : public MainWindow {
public:
    platform::Display& Display() override { return display; }
    void Show(bool maximized) override;
    void Move(int32_t x, int32_t y) override;
    void SetClientSize(int32_t width, int32_t height) override;
    void MakeResizable() override { resizable = true; }
    void SetSizeLimits(int32_t, int32_t, int32_t, int32_t) override {}
    void SetTitle(const std::string& text) override { title = text; }
    platform::WindowRect ClientRect() const override { return rect; }
    bool IsMinimized() const override { return minimized; }
    bool IsMaximized() const override { return maximized; }
    platform::WindowRect DesktopBounds() const override { return {0, 0, 1024, 768}; }
    platform::WindowRect UsableBounds() const override { return {0, 0, 1024, 768}; }

    platform::NullDisplay display;
    platform::WindowRect rect{100, 100, 640, 480};
    std::string title;
    int shows = 0;
    bool shown = false;
    bool maximized = false;
    bool minimized = false;
    bool resizable = false;
};
