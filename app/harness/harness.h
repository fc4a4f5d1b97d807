#pragma once
// The player's test harness, off unless a test asks for it through the
// environment:
//   GAME_SCRIPT=FILE        input script (script.h), played one poll at a time
//   GAME_TRACE=FILE         one line per state change, sound effect, music
//                           request and capture
//   GAME_CAPTURE_DIR=DIR    where captured frames go (NAME.png)
//   GAME_SEED=N             the random generator's seed (else the clock)
//   GAME_VIRTUAL_CLOCK=1    time moves only by the program's own sleeps, so
//                           headless runs advance frames without waiting
// It drives the real program: real threads, real message loop.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/harness/script.h"
#include "platform/display.h"

namespace harness {

struct Options {
    std::string scriptPath;
    std::string tracePath;
    std::string captureDir;
    std::optional<uint32_t> seed;
    bool virtualClock = false;

    bool Any() const;
    static Options FromEnvironment();
};

// Forwards frames to the real display and keeps the ones the script asks for.
class CaptureDisplay final : public platform::Display {
public:
    CaptureDisplay(platform::Display& inner, std::string dir, std::function<void(const std::string&)> trace);
    void Present(const platform::FrameView& frame, bool vsync) override;
    int32_t DesktopBpp() const override;
    int32_t RefreshRate() const override { return m_inner.RefreshRate(); }
    void SetFullScreen(bool on) override { m_inner.SetFullScreen(on); }
    bool IsFullScreen() const override { return m_inner.IsFullScreen(); }
    void ShowCursor(bool show) override { m_inner.ShowCursor(show); }
    bool SetDialogMode(bool on) override { return m_inner.SetDialogMode(on); }
    void SetMinimized(bool on) override { m_inner.SetMinimized(on); }
    platform::DisplayInfo Info() const override { return m_inner.Info(); }

    void SetFolder(std::string dir);
    // The next presented frame is written as NAME.png.
    void CaptureNext(const std::string& name);
    uint64_t Presents() const;

private:
    platform::Display& m_inner;
    std::string m_dir;
    std::function<void(const std::string&)> m_trace;
    mutable std::mutex m_lock;
    std::string m_pending;
    uint64_t m_presents = 0;
};

class Harness {
public:
    ~Harness();
    // Sets the seed and the clock and installs the hooks. False, with the
    // reason, when the script cannot be read.
    bool Install(const Options& options, std::string& error);
    // The display the drawing layer should present to.
    platform::Display& Wrap(platform::Display& inner);
    // A wait of the script that did not end in time.
    bool Failed() const;
    void Uninstall();

    void Trace(const std::string& line);
    // The window thread's side of a scripted key: the program sees a key
    // going down as a key event too (Escape, the test-play keys).
    void SetKeyEventSink(std::function<void(int32_t virtualKey)> sink);

private:
    void OnPoll();

    Options m_options;
    std::unique_ptr<ScriptPlayer> m_player;
    std::unique_ptr<CaptureDisplay> m_capture;
    mutable std::mutex m_traceLock;
    std::ofstream m_trace;
    GameView m_last{-1, -2, -1};
    std::vector<int32_t> m_keysDown;
    std::function<void(int32_t)> m_keyEvents;
    bool m_failed = false;
    bool m_installed = false;
};

// The scene, state and step the game shows now (game or event thread).
GameView CurrentView();

}  // namespace harness
