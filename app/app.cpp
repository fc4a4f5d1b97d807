/*
 * Runs the game from a parsed command line to the process's exit status. Run sets up the harness,
 * the instance lock, the log, the message queue and the window in that order, then hands the
 * frames to the game thread and stays in MessageLoop. Other threads reach the window thread
 * through m_messages, and OnMessage carries out what they ask. Each way of closing ends in
 * CloseSequence, which stops both worker threads before DestroyWindow sets m_quit and lets the
 * loop return. Only then does Run call UnInitGame and release the lock, so nothing is freed under
 * a running frame.
 */
#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/startup.h"
#include "data/data_paths.h"
#include "data/settings.h"
#include "engine/draw/device_restore.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/sprite_recolour.h"
#include "engine/sound/output.h"
#include "engine/sound/sound_globals.h"
#include "engine/util/log.h"
#include "engine/util/system_report.h"
#include "platform/close_request.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl_audio/sdl_audio_device.h"
#include "platform/sdl_input/sdl_input.h"
#include "platform/sjis.h"
#include "play/debug_keys.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"

namespace {

using sjis::SJ;
constexpr int32_t VK_ESCAPE = 27;
// Codes for NotifyTestPlay. The value sent with the end code differs by path: 0 when start-up
// fails or the frames stop by themselves, 1 when the window is destroyed and after the loop.
constexpr int32_t kTestPlayStart = 1, kTestPlayEnd = 0;

}  // namespace

// m_options is declared before m_testPlayLink and so is built first. The link must read the socket
// from the member, because the parameter has already been moved from.
App::App(AppOptions options) : m_options(std::move(options)), m_testPlayLink(m_options.testPlaySocket) {}

// The poll hook leads to a key sink that posts to m_messages, and m_messages is destroyed before
// m_harness. Uninstalling here removes the hook while both still exist.
App::~App() { m_harness.Uninstall(); }

// Does nothing outside a test play. Both the window thread and the game thread call it, which is
// why the window flag it passes on is atomic.
void App::NotifyTestPlay(uint32_t code, int32_t value) {
    if (m_options.testPlay) m_testPlayLink.Notify(code, value, m_windowExists.load());
}

// Blocks the caller until the window thread has handled the request in OnMessage, which casts both
// values back to 32 bits. Once the close sequence has begun the send returns without any music
// being started.
void App::SendMusicRequest(int32_t channel, int32_t number) {
    WindowMessage message;
    message.id = kMsgPlayMusic;
    message.wParam = channel;
    message.lParam = number;
    m_messages.Send(std::move(message));
}

void App::SendDeviceRestore() {
    WindowMessage message;
    message.id = kMsgRestoreDevice;
    m_messages.Send(std::move(message));
}

// A second copy is decided before the report log is created, so that a
// refused launch leaves the running copy's log alone.
bool App::TakeInstance() {
    bool otherRunning = false;
    // Failing to create the lock is an error with exit code 1. Finding another copy is not:
    // otherRunning then leads to the question below.
    if (!m_instance.Create(otherRunning)) {
        std::fprintf(stderr, "the instance lock %s cannot be taken\n",
                     platform::InstanceLock::DefaultPath().c_str());
        m_exitCode = 1;
        return false;
    }
    if (!otherRunning) return true;
    const platform::BoxResult answer = platform::ShowBox(
        SJ("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？"), SJ("二重起動"),
        platform::BoxButtons::YesNo);
    if (answer != platform::BoxResult::Yes) {
        // Declining is a normal end, hence exit code 0. The lock is let go here because Run
        // returns at once when this method gives false.
        m_instance.Release();
        m_exitCode = 0;
        return false;
    }
    // An owner of 0 means there is no window process to end, and the launch simply goes on. If the
    // owner cannot be ended, this copy gives up rather than run beside it.
    if (const int32_t pid = m_instance.WindowOwner()) {
        if (!m_instance.TerminateWindowOwner(pid, 500)) {
            platform::ShowBox(SJ("プログラムの終了に失敗しました。"), SJ("二重起動"), platform::BoxButtons::Ok);
            m_instance.Release();
            m_exitCode = 1;
            return false;
        }
    }
    return true;
}

bool App::OpenLog() {
    TraceLog("A");
    SetTraceLog(0, "EC_Game.txt");
    if (!CreateReportLog("Report_Game.txt")) {
        m_exitCode = 1;
        return false;
    }
    ReportLog("App : ver %s", "450");
    WriteSystemReport();
    TraceLog("C");
    return true;
}

void App::InstallBoxPresenter() {
    platform::SetBoxPresenter([this](std::string_view text, std::string_view caption,
                                     platform::BoxButtons buttons) {
        // The closure owns copies of the text and caption, so the same object can be run in place
        // or carried to the window thread inside a message.
        auto show = [this, text = std::string(text), caption = std::string(caption), buttons] {
            // The count is raised for as long as the box is up, so that the FocusLost it causes
            // does not make OnWindowEvent mark the game inactive.
            ++m_boxesUp;
            const platform::BoxResult r =
                platform::ShowSdlMessageBox(text, caption, buttons, m_display.IsOpen() ? &m_display : nullptr);
            --m_boxesUp;
            return r;
        };
        // On the window thread the box is shown directly. Any other thread wraps it in a task and
        // blocks in Send until the answer comes back as the task's result.
        if (m_messages.OnWindowThread()) return show();
        WindowMessage message;
        message.id = kMsgRunOnWindowThread;
        message.task = [show] { return static_cast<int64_t>(show()); };
        const int64_t r = m_messages.Send(std::move(message));
        // Answered 0 once the program is closing: the box counts as refused.
        return r == 0 ? platform::HeadlessBox(text, caption, buttons) : static_cast<platform::BoxResult>(r);
    });
}

bool App::CreateMainWindow() {
    platform::SdlDisplayOptions options;
    // The window opens hidden, and Run centres it straight after this method succeeds, so the
    // position given here is only provisional.
    options.hidden = true;
    options.x = 100;
    options.y = 100;
    options.windowClass = "Corvastel";
    if (!m_display.Open(options)) {
        ErrorBox(SJ("ウインドウが生成出来ません！").c_str());
        NotifyTestPlay(kTestPlayEnd, 0);
        m_exitCode = 1;
        return false;
    }
    m_instance.MarkWindowCreated();
    // DestroyWindow clears this flag with an exchange, which pairs the created mark above with
    // exactly one destroyed mark.
    m_windowExists = true;
    platform::StartInput();
    return true;
}

void App::CentreOnDesktop() {
    const platform::WindowRect desk = m_window.DesktopBounds();
    const platform::WindowRect client = m_window.ClientRect();
    m_window.Move((desk.x + desk.width - client.width) / 2, (desk.y + desk.height - client.height) / 2);
}

// Until start-up calls this, close requests have no sink here. The request is posted, not sent,
// because the game thread makes one as its last act and must be free to end while CloseSequence
// waits for it.
void App::AttachWindow() {
    platform::SetCloseRequestSink([this] {
        WindowMessage message;
        message.id = kMsgClose;
        m_messages.Post(std::move(message));
    });
}

int App::Run() {
    std::error_code ec;
    // The error code stays clear when no folder was given, so the check below fails only for a
    // folder that could not be entered. The game root is then taken from the resulting current
    // folder.
    if (!m_options.gameFolder.empty()) std::filesystem::current_path(m_options.gameFolder, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", m_options.gameFolder.c_str(), ec.message().c_str());
        return 1;
    }
    platform::SetGameRoot(std::filesystem::current_path());

    harness::Options harnessOptions = harness::Options::FromEnvironment();
    std::string harnessError;
    // Installed before the lock and the log, so an unreadable script ends the run with status 2
    // and nothing to undo.
    if (harnessOptions.Any() && !m_harness.Install(harnessOptions, harnessError)) {
        std::fprintf(stderr, "%s\n", harnessError.c_str());
        return 2;
    }
    // A scripted run must go on whether or not its window has the focus; otherwise losing it would
    // stop the frames and with them the polls that play the script.
    m_ignoreFocus = !harnessOptions.scriptPath.empty();
    // Called from the thread that polls the input. Posting a task moves the key to the window
    // thread, where OnKeyDown treats it like a real one, without holding up the poll.
    m_harness.SetKeyEventSink([this](int32_t vk) {
        WindowMessage message;
        message.id = kMsgRunOnWindowThread;
        message.task = [this, vk] {
            OnKeyDown(vk);
            return int64_t{0};
        };
        m_messages.Post(std::move(message));
    });

    if (!TakeInstance()) return m_exitCode;
    if (!OpenLog()) return m_exitCode;
    // The queue must know its window thread before the presenter is installed, since the presenter
    // asks it whether a box can be shown in place.
    m_messages.AttachToCurrentThread();
    m_messages.SetHandler([this](const WindowMessage& message) { return OnMessage(message); });
    m_messages.SetWakeHook([] { platform::WakeWindowEvents(); });
    InstallBoxPresenter();
    sound::InstallOutputDevice(platform::sdl_audio::CreateSdlAudioDevice());

    if (!CreateMainWindow()) {
        m_instance.Release();
        return m_exitCode;
    }
    CentreOnDesktop();
    NotifyTestPlay(kTestPlayStart, 1);

    StartupContext context;
    context.window = &m_window;
    context.attachWindow = [this] { AttachWindow(); };
    context.launcher = [](const std::string& title, platform::LauncherChoice& choice) {
        return platform::RunLauncher(title, choice);
    };
    // The scene manager gets its host before InitGame and keeps it until UnInitGame is done, so
    // scenes can reach the App for the whole of that time.
    SceneMgr.SetHost(this);

    const StartupResult started = InitGame(context);
    if (started != StartupResult::Ready) {
        NotifyTestPlay(kTestPlayEnd, 0);
        UnInitGame();
        DestroyWindow();
        m_instance.Release();
        return started == StartupResult::Cancelled ? 0 : 1;
    }
    // Set before the game thread starts. CloseSequence saves the window placement only when this
    // is true.
    m_initialized = true;
    m_active = 1;  // a shown window is active until the desktop says otherwise
    TraceLog("I");
    thGame.Start([this] { GameThreadMain(); });
    TraceLog("J");

    MessageLoop();

    NotifyTestPlay(kTestPlayEnd, 1);
    UnInitGame();
    SceneMgr.SetHost(nullptr);
    TraceLog(SJ("UnInitGame後").c_str());
    m_instance.Release();
    TraceLog(SJ("ReleaseMutex後").c_str());
    // A failed script outranks the ordinary exit code, so a test sees 3 even if the program closed
    // normally.
    if (m_harness.Failed()) return 3;
    return m_exitCode;
}

// One turn: wait briefly for the desktop's events (a post or send to the
// window thread ends the wait), handle them, serve the other threads'
// messages, then show the newest frame. While the game is inactive nothing
// is drawn, so the loop may sleep longer.
void App::MessageLoop() {
    std::vector<platform::WindowEvent> events;
    while (!m_quit) {
        events.clear();
        platform::TakeWindowEvents(m_display.WindowId(), events, m_active.load() ? 1 : 20);
        for (const platform::WindowEvent& event : events) {
            OnWindowEvent(event);
            // An event may have run the whole close sequence. The display is closed by then, so
            // the remaining events and the frame below must be skipped.
            if (m_quit) return;
        }
        m_messages.ServePending();
        if (m_quit) return;
        m_display.PumpAndShowLatestFrame();
    }
}

void App::OnWindowEvent(const platform::WindowEvent& event) {
    using K = platform::WindowEventKind;
    switch (event.kind) {
        case K::Close: CloseSequence(); break;
        case K::FocusGained:
        case K::Restored: m_active = 1; break;
        case K::FocusLost:
            // Our own message box takes the focus for a while; the game waits
            // for its answer anyway.
            if (m_boxesUp.load() == 0 && !m_ignoreFocus) m_active = 0;
            break;
        case K::Minimized:
            if (!m_ignoreFocus) m_active = 0;
            break;
        case K::KeyDown: OnKeyDown(event.a); break;
        case K::Exposed: m_display.Repaint(); break;
        default: break;
    }
}

void App::OnKeyDown(int32_t vk) {
    // The range is F1 to F8. The action is queued at the worker gate instead of run here, because
    // this is the window thread and the game's data belongs to the game thread.
    if (m_options.testPlay && vk >= VK_F1 && vk <= VK_F9 - 1) {
        ProcessWorkerGate().QueueAction([vk] { RunDebugKey(vk); });
    }
    // Goes through the close request sink and comes back as kMsgClose, so the close sequence runs
    // from the message queue and not from inside the key handler.
    if (vk == VK_ESCAPE) platform::PostCloseRequest();
}

int64_t App::OnMessage(const WindowMessage& message) {
    switch (message.id) {
        case kMsgClose: CloseSequence(); return 0;
        case kMsgPlayMusic:
            HandleMusicRequest(static_cast<int32_t>(message.wParam), static_cast<int32_t>(message.lParam));
            return 0;
        case kMsgRestoreDevice: {
            std::vector<const SurfaceData*> reloaded;
            if (DDRestoreSurface(&reloaded)) {
                // Only a sheet read again from its file needs its colours moved.
                for (const SurfaceData* sd : reloaded) {
                    if (sd == &Surfaces.At(14)) ShiftSpritePaletteIndices(Surfaces.At(14));
                }
            }
            return 0;
        }
        // The task's result becomes the answer of the blocked Send; a message without a task
        // answers 0.
        case kMsgRunOnWindowThread: return message.task ? message.task() : 0;
        default: return 0;
    }
}

void App::CloseSequence() {
    if (m_closing) return;  // every later close request finds the window going
    m_closing = true;
    // The placement has to be read while the window still exists. It is skipped for window mode 0,
    // for a start that never finished and for a minimized window, which leaves the saved file as
    // it was.
    if (IniSet[IniSettings::WindowMode] != 0 && m_initialized && !m_window.IsMinimized()) {
        const platform::WindowRect r = m_window.ClientRect();
        WinPlace.Set(r.x, r.y, r.width, r.height, m_window.IsMaximized() ? 1 : 0);
        WinPlace.SaveFile(DataFileName[DATAFILE_WINDOW]);
    }
    TraceLog(SJ("WM_CLOSE 成功！").c_str());
    // Must come before the waits below: a worker blocked in a send gets its answer and can reach
    // the point where it ends.
    m_messages.BeginClose();
    ProcessWorkerGate().BeginQuitting();
    Bgm.Stop();
    TraceLog("Bgm.Stop()");
    // Run repeatedly by Exit while it waits. Without it a thread waiting for the window thread and
    // the window thread waiting for that thread would hold each other up forever.
    auto serve = [this] { m_messages.ServeSends(); };
    thEvent.Exit(serve);
    TraceLog("thEvent.Exit()");
    thGame.Exit(serve);
    DestroyWindow();
}

void App::DestroyWindow() {
    TraceLog("WM_DESTROY");
    // The sink captures this App, so it is cleared first and later requests no longer reach the
    // queue.
    platform::SetCloseRequestSink({});
    if (m_windowExists.exchange(false)) m_instance.MarkWindowDestroyed();
    NotifyTestPlay(kTestPlayEnd, 1);
    platform::StopInput();
    m_display.Close();
    m_quit = true;
}

void App::GameThreadMain() {
    for (;;) {
        if (Thread::ShouldQuit()) return;
        Thread::SafePoint();
        // While inactive the thread naps and starts the turn again, so it still notices a quit and
        // still passes the safe point.
        if (m_active.load() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (SceneMgr.Frame() == 0) break;
    }
    // The frame cannot go on: the window thread releases everything once the
    // close sequence has run.
    NotifyTestPlay(kTestPlayEnd, 0);
    platform::PostCloseRequest();
}

// Bad arguments print the usage and give 2, the same status as a harness that cannot be installed;
// otherwise the status is that of Run.
int RunPlayer(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\nusage: game [--testplay[=SOCKET]] [GAME_FOLDER]\n", error.c_str());
        return 2;
    }
    App app(std::move(*options));
    return app.Run();
}
