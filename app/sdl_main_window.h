/*
 * Adapts an SdlDisplay to the MainWindow interface by passing each window request straight on to
 * it. Only Display() goes elsewhere: it hands out the separate presentTo target, so pictures can
 * pass through another display while size, position and state still come from the real window. The
 * class keeps no window state of its own.
 */
#pragma once
// The program's main window: the SDL window of the display.

#include "app/main_window.h"
#include "platform/sdl/sdl_display.h"

class SdlMainWindow final : public MainWindow {
public:
    // presentTo: where the drawing layer presents (the window itself, or the
    // test harness in front of it).
    SdlMainWindow(platform::SdlDisplay& display, platform::Display& presentTo)
        : m_display(display), m_presentTo(presentTo) {}

    platform::Display& Display() override { return m_presentTo; }
    void Show(bool maximized) override { m_display.Show(maximized); }
    void Move(int32_t x, int32_t y) override { m_display.SetClientPosition(x, y); }
    void SetClientSize(int32_t width, int32_t height) override { m_display.SetClientSize(width, height); }
    void MakeResizable() override { m_display.SetResizable(true); }
    void SetSizeLimits(int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) override {
        m_display.SetSizeLimits(minW, minH, maxW, maxH);
    }
    void SetTitle(const std::string& title) override;
    platform::WindowRect ClientRect() const override { return m_display.ClientRect(); }
    bool IsMinimized() const override { return m_display.IsMinimized(); }
    bool IsMaximized() const override { return m_display.IsMaximized(); }
    platform::WindowRect DesktopBounds() const override { return m_display.DesktopBounds(); }
    platform::WindowRect UsableBounds() const override { return m_display.UsableBounds(); }

private:
    // Both displays are held by reference and not owned, so they must outlive this object.
    platform::SdlDisplay& m_display;
    // May be the same object as m_display, when nothing stands between the drawing layer and the
    // window.
    platform::Display& m_presentTo;
};
