/*
 * Stands in for a screen by recording what it is told. Present appends a deep copy of the frame to
 * a short history, and the setters store values that the getters hand back, with no effect on one
 * another. One mutex guards this state, so calls from drawing threads and a test thread can
 * interleave.
 */
#include "platform/display.h"

namespace platform {

void NullDisplay::Present(const FrameView& frame, bool vsync) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The oldest frame goes before the new one enters, which bounds the history: after 20
    // presents, serials 5 to 20 remain.
    if (m_frames.size() >= kKeptFrames) m_frames.pop_front();
    m_frames.emplace_back();
    m_frames.back().CopyFrom(frame);
    // CopyFrom leaves vsync and serial alone, so they are set here. The pre-increment makes the
    // first serial 1 and keeps the newest serial equal to PresentCount.
    m_frames.back().vsync = vsync;
    m_frames.back().serial = ++m_presents;
}

int32_t NullDisplay::DesktopBpp() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_desktopBpp;
}

int32_t NullDisplay::RefreshRate() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_refreshRate;
}

void NullDisplay::SetFullScreen(bool on) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_fullScreen = on;
}

bool NullDisplay::IsFullScreen() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fullScreen;
}

void NullDisplay::ShowCursor(bool show) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_cursorShown = show;
}

bool NullDisplay::SetDialogMode(bool on) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_dialogMode = on;
    return true;
}

void NullDisplay::SetMinimized(bool on) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_minimized = on;
}

bool NullDisplay::IsMinimized() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_minimized;
}

DisplayInfo NullDisplay::Info() const { return DisplayInfo{"", "null", "null"}; }

void NullDisplay::SetDesktopBpp(int32_t bpp) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_desktopBpp = bpp;
}

void NullDisplay::SetRefreshRate(int32_t hz) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_refreshRate = hz;
}

uint64_t NullDisplay::PresentCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_presents;
}

Frame NullDisplay::LastFrame() const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Returned by value, so the result stays valid when later presents drop the stored frame.
    return m_frames.empty() ? Frame{} : m_frames.back();
}

std::deque<Frame> NullDisplay::Frames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

bool NullDisplay::CursorShown() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursorShown;
}

bool NullDisplay::InDialogMode() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dialogMode;
}

void NullDisplay::ClearFrames() {
    std::lock_guard<std::mutex> guard(m_lock);
    // m_presents is kept, so serials continue across a clear.
    m_frames.clear();
}

}  // namespace platform
