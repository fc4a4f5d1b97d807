#pragma once
// The player program: the single-instance check, the report log, the main
// window, start-up, the game thread, the window thread's message loop, the
// close sequence and shut-down.
//
// Threads: the main thread is the window thread; it alone calls SDL. The
// game thread runs the frames (and, while a stage event page runs, the
// event thread draws); both hand finished frames to the window thread and
// reach it with blocking sends (music, device restore, message boxes) and
// posts (the close request).
//
// Shut-down order (the close sequence, on the window thread): the window
// placement is saved, the message queue starts answering every send with 0
// and the worker gate starts quitting, the music stops, the event thread and
// then the game thread are ended (their sends are served while waiting), the
// window goes; after the loop UnInitGame releases the services and the
// instance lock is let go.

#include <atomic>
#include <cstdint>

#include "app/harness/harness.h"
#include "app/sdl_main_window.h"
#include "app/options.h"
#include "engine/util/thread.h"
#include "engine/util/window_messages.h"
#include "platform/instance_lock.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/window_events.h"
#include "platform/testplay_link.h"
#include "play/host.h"

class App final : public PlayHost {
public:
    explicit App(AppOptions options);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The whole run; the process's exit status.
    int Run();

    // PlayHost.
    void SendMusicRequest(int32_t channel, int32_t number) override;
    void SendDeviceRestore() override;
    bool IsActive() const override { return m_active.load() != 0; }
    Thread& EventThread() override { return thEvent; }

private:
    // Start-up steps; each false ends the run with m_exitCode.
    bool TakeInstance();
    bool OpenLog();
    bool CreateMainWindow();
    void CentreOnDesktop();
    void InstallBoxPresenter();
    void AttachWindow();

    void MessageLoop();
    void OnWindowEvent(const platform::WindowEvent& event);
    int64_t OnMessage(const WindowMessage& message);
    void OnKeyDown(int32_t virtualKey);
    void CloseSequence();
    void DestroyWindow();
    void GameThreadMain();
    void NotifyTestPlay(uint32_t code, int32_t value);

    // In the order of construction (destroyed in the reverse one).
    AppOptions m_options;
    platform::InstanceLock m_instance;
    platform::TestPlayLink m_testPlayLink;
    harness::Harness m_harness;
    WindowMessages m_messages;
    platform::SdlDisplay m_display;
    // Presents through the harness, which passes frames on to the window.
    SdlMainWindow m_window{m_display, m_harness.Wrap(m_display)};
    Thread thGame{Thread::Role::OwnsGameData};
    Thread thEvent;

    std::atomic<int32_t> m_active{0};       // the application is active
    std::atomic<bool> m_windowExists{false};
    std::atomic<int32_t> m_boxesUp{0};      // our own message boxes on screen
    bool m_initialized = false;              // start-up finished
    bool m_closing = false;
    bool m_quit = false;
    bool m_ignoreFocus = false;
    int m_exitCode = 0;
};

// The program's entry: parses the command line and runs the App.
int RunPlayer(int argc, char** argv);
