#pragma once
// The game run in the test's own process: a copy of the sample game (or of a
// folder the test prepared) started through the program's own start-up on a
// null main window, with a fake host that answers music requests on the
// calling thread and a real event thread, on the virtual clock. The test
// owns the frame loop: it calls the frames, scripts the keys by the game's
// own state, and reads the trace of states, sound effects and music.
//
// Keys are scripted as the player's harness does (app/harness/script.h):
//   Script("wait scene 0 state 1\ntap Z");
// each line is played one poll of pad 0 at a time, also while an event page
// runs and polls on the event thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/harness/script.h"
#include "app/startup.h"
#include "app/null_main_window.h"
#include "engine/util/thread.h"
#include "platform/frame.h"
#include "play/host.h"
#include "tests/support/temp_folder.h"

enum class Backend { Direct3D, DirectDraw };

struct GameOptions {
    Backend backend = Backend::Direct3D;
    int32_t frameRate = 60;
    int32_t bpp = 32;     // DirectDraw in full screen can take 8 or 16
    bool windowed = true;
    bool music = false;   // Bgm=1 starts the synthesiser: slower, rarely needed
    // System.ini as it stands in the folder instead of the one made from
    // these options.
    bool keepSystemIni = false;
};

// The host of the game in a test: music requests are carried out at once on
// the calling thread, a device restore is counted. Its threads use a gate of
// their own: ending them at the end of a test must not leave the process's
// gate quitting for the tests that follow.
class FakeHost final : public PlayHost {
public:
    void SendMusicRequest(int32_t channel, int32_t number) override;
    void SendDeviceRestore() override { ++restores; }
    bool IsActive() const override { return active; }
    Thread& EventThread() override { return eventThread; }

    WorkerGate gate;
    Thread eventThread{Thread::Role::Worker, gate};
    std::atomic<bool> active{true};  // read by the event thread too
    int restores = 0;
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game folder of the test: a fresh copy of the sample game, made at
    // SetUp; tests may change its files before StartGame.
    const std::filesystem::path& GameFolder() const { return m_folder.Path(); }
    void WriteGameFile(const std::string& relative, const std::string& bytes);
    // System.ini for the options (written by StartGame).
    static std::string SystemIni(const GameOptions& options);

    // Start-up as the program runs it; false (with the reason in the test's
    // output) when it fails.
    bool StartGame(const GameOptions& options = {});
    // Start-up that may fail, for the tests of its failures.
    StartupResult TryStartGame(const GameOptions& options = {});
    std::string ReportLogText() const;  // UTF-8

    // Appends lines to the key script.
    void Script(const std::string& text);
    bool ScriptFinished() const;
    // One frame as the game thread runs it.
    void Frame();
    // Frames until done() holds, at most maxFrames; false at the limit.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000);
    bool RunUntilState(int32_t scene, int32_t state, int32_t step = -1, int maxFrames = 20000);
    // Frames until the script is played through.
    bool RunScript(int maxFrames = 50000);
    void RunFrames(int n);

    // The current scene's state and step (-1 without a scene).
    int32_t State() const;
    int32_t Step() const;

    // "state S T U" when the state changed at a poll, "se N", "bgm file N
    // name", "bgm play CH N", in order.
    std::vector<std::string> Trace() const;
    void ClearTrace();
    bool TraceHas(const std::string& line) const;
    // The lines starting with prefix, in order.
    std::vector<std::string> TraceLines(const std::string& prefix) const;

    // The last presented frame and the number of presents.
    platform::Frame LastFrame() const { return m_window.display.LastFrame(); }
    uint64_t Presents() const { return m_window.display.PresentCount(); }
    uint64_t CloseRequests() const;

    NullMainWindow m_window;
    FakeHost m_host;
    // The launcher start-up shows (none: a dialog that cannot be shown).
    std::function<platform::LauncherResult(const std::string&, platform::LauncherChoice&)> m_launcher;

private:
    void OnPoll();

    TempFolder m_folder;
    std::filesystem::path m_previousRoot;
    std::unique_ptr<harness::ScriptPlayer> m_player;
    std::vector<harness::ScriptLine> m_pending;
    mutable std::mutex m_traceLock;
    std::vector<std::string> m_trace;
    harness::GameView m_last{-1, -2, -1};
    uint64_t m_closeBase = 0;
    bool m_started = false;
};

// The sample game as written by gamedata make-sample, once per test program.
const std::filesystem::path& SampleGameTemplate();
