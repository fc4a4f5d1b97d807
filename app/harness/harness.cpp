/*
 * Plays a script into the game's input, traces what the game does and saves chosen frames as
 * pictures. Work is driven by OnPoll, which Install hooks into the game's input poll: it compares
 * the current view with the last one, asks the ScriptPlayer for this poll's keys and passes a
 * capture name to CaptureDisplay. The picture is then taken at the next Present. Polling, drawing
 * and the window thread may differ, so the trace, the failure flag and the capture state are each
 * used under a mutex.
 */
#include "app/harness/harness.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "platform/clock.h"
#include "platform/close_request.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/image/image_file.h"
#include "platform/input_state.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "play/play_input.h"

namespace harness {

// Decides whether App installs the harness at all; without it no poll hook is set and no frames
// are tallied.
bool Options::Any() const {
    return !scriptPath.empty() || !tracePath.empty() || !captureDir.empty() || seed || virtualClock;
}

Options Options::FromEnvironment() {
    Options o;
    o.scriptPath = platform::GetEnv("GAME_SCRIPT").value_or("");
    o.tracePath = platform::GetEnv("GAME_TRACE").value_or("");
    o.captureDir = platform::GetEnv("GAME_CAPTURE_DIR").value_or("");
    // An empty value counts as unset. Base 0 accepts decimal and prefixed numbers, so 0x10 seeds
    // with 16.
    if (auto seed = platform::GetEnv("GAME_SEED"); seed && !seed->empty())
        o.seed = static_cast<uint32_t>(std::stoul(*seed, nullptr, 0));
    o.virtualClock = platform::GetEnv("GAME_VIRTUAL_CLOCK").value_or("") == "1";
    return o;
}

CaptureDisplay::CaptureDisplay(platform::Display& inner, std::string dir,
                               std::function<void(const std::string&)> trace)
    : m_inner(inner),
      m_dir(std::move(dir)),
      m_trace(std::move(trace)),
      m_started(std::chrono::steady_clock::now()) {}

int32_t CaptureDisplay::DesktopBpp() const {
    // Tests fake the desktop's colour depth to reach the screen-mode rules.
    if (auto bpp = platform::GetEnv("GAME_DESKTOP_BPP"); bpp && !bpp->empty()) return std::stoi(*bpp);
    return m_inner.DesktopBpp();
}

void CaptureDisplay::SetFolder(std::string dir) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_dir = std::move(dir);
}

// Holds a single name: a second request before the next Present replaces the first.
void CaptureDisplay::CaptureNext(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending = name;
}

uint64_t CaptureDisplay::Presents() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_presents;
}

void CaptureDisplay::Present(const platform::FrameView& frame, bool vsync) {
    std::string name;
    bool first = false;
    {
        // Counting the frame and taking the name happen in one locked step, so a request is used
        // by exactly one frame. The lock is dropped before the slow encoding and writing.
        std::lock_guard<std::mutex> guard(m_lock);
        first = ++m_presents == 1;
        name.swap(m_pending);
    }
    if (first && m_trace) {
        // Real time, whatever clock the game runs on: the start-up figure.
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - m_started)
                            .count();
        // Prints tenths of a millisecond with integers, cut and not rounded: 12345 us gives 12345
        // / 1000 = 12 and 12345 / 100 % 10 = 3, so 12.3 ms.
        m_trace("first present " + std::to_string(us / 1000) + "." + std::to_string(us / 100 % 10) + " ms");
    }
    if (!name.empty()) {
        std::string folder;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            folder = m_dir;
        }
        platform::Frame copy;
        copy.CopyFrom(frame);
        std::vector<uint32_t> argb;
        copy.ToXrgb8888(argb);
        if (auto png = platform::EncodePng(copy.width, copy.height, argb, false)) {
            // Without a capture folder the picture goes to the current one, which App has already
            // set to the game folder if one was given.
            std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            platform::WriteFileAtomic(dir / (name + ".png"), *png);
        }
        if (m_trace) m_trace("capture " + name);
    }
    // The frame is passed on whether or not it was captured, and after the capture, so a captured
    // frame reaches the window a little later.
    m_inner.Present(frame, vsync);
}

Harness::~Harness() { Uninstall(); }

bool Harness::Install(const Options& options, std::string& error) {
    m_options = options;
    // The script is read and parsed before any hook is set. A failure therefore leaves m_installed
    // false and Uninstall with nothing to do.
    if (!options.scriptPath.empty()) {
        auto bytes = platform::ReadWholeFile(options.scriptPath, 1 << 20);
        if (!bytes) {
            error = options.scriptPath + ": cannot be read";
            return false;
        }
        auto lines = ParseScript(std::string(bytes->begin(), bytes->end()), error);
        if (!lines) {
            error = options.scriptPath + ": " + error;
            return false;
        }
        m_player = std::make_unique<ScriptPlayer>(std::move(*lines));
    }
    if (!options.tracePath.empty()) m_trace.open(options.tracePath, std::ios::trunc);
    // App calls Wrap while it is being constructed, before the options are known, so the wrapper
    // starts with an empty folder and gets the real one here.
    if (m_capture) m_capture->SetFolder(options.captureDir);
    if (options.virtualClock) platform::UseVirtualClock(true);
    if (options.seed) platform::GameRandom().Seed(*options.seed);
    SetPollHook([this] { OnPoll(); });
    // The game's lines carry its own (CP932) names; the trace is UTF-8.
    if (m_trace.is_open()) SetPlayTraceSink([this](const std::string& line) { Trace(sjis::ToUtf8(line)); });
    m_installed = true;
    return true;
}

// The harness owns the wrapper, so the returned reference is good only while the harness lives and
// Wrap is not called again. The inner display must outlive its use.
platform::Display& Harness::Wrap(platform::Display& inner) {
    m_capture = std::make_unique<CaptureDisplay>(inner, m_options.captureDir,
                                                 [this](const std::string& line) { Trace(line); });
    return *m_capture;
}

bool Harness::Failed() const {
    std::lock_guard<std::mutex> guard(m_traceLock);
    return m_failed;
}

void Harness::Uninstall() {
    // Both App's destructor and this class's own call this; the flag keeps the tally from being
    // written twice.
    if (!m_installed) return;
    SetPollHook({});
    SetPlayTraceSink({});
    for (const std::string& line : m_frames.Lines()) Trace(line);
    m_installed = false;
}

void Harness::SetKeyEventSink(std::function<void(int32_t)> sink) { m_keyEvents = std::move(sink); }

void Harness::Trace(const std::string& line) {
    std::lock_guard<std::mutex> guard(m_traceLock);
    if (!m_trace.is_open()) return;
    m_trace << line << '\n';
    // Flushed line by line, so a run that ends abruptly still leaves everything traced up to that
    // point.
    m_trace.flush();
}

void Harness::OnPoll() {
    GameView view = CurrentView();
    view.testKeys = m_testPlayKeys.load();
    // The tally is fed before the script is consulted, so it also works in runs that have only a
    // trace.
    if (m_capture) m_frames.Poll(view, m_capture->Presents());
    if (view.scene != m_last.scene || view.state != m_last.state || view.step != m_last.step) {
        std::ostringstream line;
        line << "state " << view.scene << ' ' << view.state << ' ' << view.step;
        Trace(line.str());
    }
    if (view.turn != m_last.turn && view.turn > 0) Trace("turn " + std::to_string(view.turn));
    // Updated before the return below, because state changes are traced without a script too.
    m_last = view;
    if (!m_player) return;
    const ScriptPlayer::Poll poll = m_player->Next(view);
    platform::InputState& input = platform::Input();
    // The key state is rebuilt at each poll, so a key stays down only while the player keeps
    // listing it.
    input.ReleaseAllKeys();
    for (int32_t key : poll.keysDown) {
        input.SetKeyDown(key, true);
        // Only the change from up to down makes a key event: a key held for three polls sends one.
        const bool wasDown = std::find(m_keysDown.begin(), m_keysDown.end(), key) != m_keysDown.end();
        if (!wasDown && m_keyEvents) m_keyEvents(key);
    }
    m_keysDown = poll.keysDown;
    if (!poll.capture.empty() && m_capture) m_capture->CaptureNext(poll.capture);
    if (!poll.failure.empty()) {
        Trace("failure " + poll.failure + " (seen: " + Describe(view) + ")");
        {
            std::lock_guard<std::mutex> guard(m_traceLock);
            // Harness::Failed reports this to Run after the loop. The close request then ends the
            // program in the ordinary way.
            m_failed = true;
        }
        platform::PostCloseRequest();
    }
    if (poll.close) platform::PostCloseRequest();
}

}  // namespace harness
