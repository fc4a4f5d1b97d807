/*
 * Runs the game inside a gtest fixture. SetUp prepares the folder, clock and hooks, StartGame
 * takes the game through InitGame, and the test then drives it with Frame and the RunUntil family.
 * While frames run, the poll hook calls OnPoll, which records state changes and feeds in the
 * scripted keys. The trace can be written from the event thread as well as the test's thread, so
 * each access to it takes m_traceLock. TearDown has to undo all of this, because much of the state
 * is global to the process.
 */
#include "tests/support/play/play_fixture.h"

#include <fstream>

#include "app/harness/harness.h"
#include "app/startup.h"
#include "engine/util/global_reset.h"
#include "engine/util/log.h"
#include "platform/clock.h"
#include "platform/close_request.h"
#include "platform/input_state.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "play/play_input.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "tools/gamedata/sample/make_sample.h"

// The sample is made on the first call and kept in a static, so each later test only pays for a
// copy. A failed MakeSample is not tried again.
const std::filesystem::path& SampleGameTemplate() {
    static std::unique_ptr<TempFolder> folder;
    if (!folder) {
        folder = std::make_unique<TempFolder>();
        std::string error;
        if (!sample::MakeSample(folder->Path(), error)) ADD_FAILURE() << "make-sample: " << error;
    }
    return folder->Path();
}

void FakeHost::SendMusicRequest(int32_t channel, int32_t number) { HandleMusicRequest(channel, number); }

void PlayTest::SetUp() {
    std::filesystem::copy(SampleGameTemplate(), m_folder.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    m_previousRoot = platform::GameFolder().Root();
    // The root is set before CreateReportLog, so that the log lands in this test's folder, where
    // ReportLogText reads it.
    platform::SetGameRoot(m_folder.Path());
    // The program's objects are as its start built them (the test main
    // rebuilds them); the platform's input state is not one of them.
    platform::Input().Reset();
    // A fixed clock start and a fixed seed let a test begin from the same time and random sequence
    // on each run.
    platform::UseVirtualClock(true, 5'000'000);
    platform::GameRandom().Seed(1);
    CreateReportLog("Report_Game.txt");
    // The count of close requests runs on through the process, so CloseRequests subtracts this
    // base: 3 here and 4 later gives 1.
    m_closeBase = platform::CloseRequestsPosted();
    // The hook and the sink both capture this, so TearDown must clear them before the fixture is
    // destroyed.
    SetPollHook([this] { OnPoll(); });
    SetPlayTraceSink([this](const std::string& line) {
        std::lock_guard<std::mutex> guard(m_traceLock);
        m_trace.push_back(line);
    });
}

void PlayTest::TearDown() {
    // The event thread is told to exit before UnInitGame, as an event page on it would still use
    // the game.
    m_host.eventThread.Exit();
    UnInitGame();
    SetPollHook({});
    SetPlayTraceSink({});
    // Nothing of the game may outlive the fixture it points into (the host,
    // the scenes on its surfaces).
    ResetGlobals();
    platform::UseVirtualClock(false);
    // The root goes back last, so the steps above still work on the test's own folder.
    platform::SetGameRoot(m_previousRoot);
}

void PlayTest::WriteGameFile(const std::string& relative, const std::string& bytes) {
    std::filesystem::path path = m_folder.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before ForgetAll is called. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    platform::GameFolder().ForgetAll();
}

// Sound effect volume, VSync and TestMode are 0 whatever the options say.
std::string PlayTest::SystemIni(const GameOptions& o) {
    std::string ini;
    ini += "Direct3D=" + std::to_string(o.backend == Backend::Direct3D ? 1 : 0) + "\r\n";
    ini += "Bgm=" + std::to_string(o.music ? 1 : 0) + "\r\n";
    ini += "SeVolume=0\r\n";
    ini += "WindowMode=" + std::to_string(o.windowed ? 1 : 0) + "\r\n";
    ini += "Bpp=" + std::to_string(o.bpp) + "\r\n";
    ini += "FrameRate=" + std::to_string(o.frameRate) + "\r\n";
    ini += "VSync=0\r\n";
    ini += "TestMode=0\r\n";
    ini += "Exit\r\n";
    return ini;
}

StartupResult PlayTest::TryStartGame(const GameOptions& options) {
    if (!options.keepSystemIni) WriteGameFile("System.ini", SystemIni(options));
    // In a window the desktop takes the depth asked for; in full screen it stays at 32 and the
    // depth goes only into System.ini. For 8 bits in full screen that is Bpp=8 on a 32-bit
    // desktop.
    m_window.display.SetDesktopBpp(options.windowed ? options.bpp : 32);
    SceneMgr.SetHost(&m_host);
    StartupContext context;
    context.window = &m_window;
    context.launcher = m_launcher;
    const StartupResult result = InitGame(context);
    m_started = result == StartupResult::Ready;
    return result;
}

bool PlayTest::StartGame(const GameOptions& options) {
    // ADD_FAILURE does not end the test, so the caller has to look at the returned value.
    if (TryStartGame(options) != StartupResult::Ready)
        ADD_FAILURE() << "start-up failed; report log:\n" << ReportLogText();
    return m_started;
}

std::string PlayTest::ReportLogText() const {
    std::ifstream log(m_folder.Path() / "Report_Game.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    return sjis::ToUtf8(text);
}

void PlayTest::Script(const std::string& text) {
    std::string error;
    // Text that does not parse is refused as a whole: no line of it reaches the player.
    auto lines = harness::ParseScript(text, error);
    if (!lines) {
        ADD_FAILURE() << "script: " << error;
        return;
    }
    // The player is made empty on first use and later scripts are appended to it, so a test can
    // add lines before the earlier ones are played.
    if (!m_player) m_player = std::make_unique<harness::ScriptPlayer>(std::vector<harness::ScriptLine>{});
    m_player->Append(std::move(*lines));
}

// Without a player the script counts as finished, so RunScript then returns true without running a
// frame.
bool PlayTest::ScriptFinished() const { return !m_player || m_player->Finished(); }

void PlayTest::OnPoll() {
    const harness::GameView view = harness::CurrentView();
    // Only a change of scene, state or step gives a trace line, not every poll. m_last starts with
    // state -2, so even a first view of all -1 is recorded.
    if (view.scene != m_last.scene || view.state != m_last.state || view.step != m_last.step) {
        std::lock_guard<std::mutex> guard(m_traceLock);
        m_trace.push_back("state " + std::to_string(view.scene) + " " + std::to_string(view.state) + " " +
                          std::to_string(view.step));
        m_last = view;
    }
    if (!m_player) return;
    const harness::ScriptPlayer::Poll poll = m_player->Next(view);
    platform::InputState& input = platform::Input();
    // Keys are released first, so a key stays down only as long as each poll names it again.
    input.ReleaseAllKeys();
    for (int32_t key : poll.keysDown) input.SetKeyDown(key, true);
    if (!poll.failure.empty()) ADD_FAILURE() << "script " << poll.failure;
    if (poll.close) platform::PostCloseRequest();
}

void PlayTest::Frame() { SceneMgr.Frame(); }

void PlayTest::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The condition is tested before each frame and once after the last. If it already holds no frame
// runs, and maxFrames 3 means at most three frames and four tests.
bool PlayTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

bool PlayTest::RunUntilState(int32_t scene, int32_t state, int32_t step, int maxFrames) {
    return RunUntil(
        [&] {
            // A negative step matches any step.
            return SceneMgr.m_nScene == scene && State() == state && (step < 0 || Step() == step);
        },
        maxFrames);
}

bool PlayTest::RunScript(int maxFrames) {
    return RunUntil([&] { return ScriptFinished(); }, maxFrames);
}

int32_t PlayTest::State() const {
    Scene* scene = SceneMgr.Current();
    return scene ? scene->m_nState : -1;
}

int32_t PlayTest::Step() const {
    Scene* scene = SceneMgr.Current();
    return scene ? scene->m_nStep : -1;
}

std::vector<std::string> PlayTest::Trace() const {
    std::lock_guard<std::mutex> guard(m_traceLock);
    // Returns a copy made under the lock, so the caller can walk it while the event thread adds
    // lines.
    return m_trace;
}

void PlayTest::ClearTrace() {
    std::lock_guard<std::mutex> guard(m_traceLock);
    m_trace.clear();
}

bool PlayTest::TraceHas(const std::string& line) const {
    std::lock_guard<std::mutex> guard(m_traceLock);
    for (const std::string& l : m_trace)
        if (l == line) return true;
    return false;
}

std::vector<std::string> PlayTest::TraceLines(const std::string& prefix) const {
    std::lock_guard<std::mutex> guard(m_traceLock);
    std::vector<std::string> out;
    // rfind from position 0 can match only at the start of the line. The prefix "se 1" therefore
    // also finds "se 12".
    for (const std::string& l : m_trace)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

uint64_t PlayTest::CloseRequests() const { return platform::CloseRequestsPosted() - m_closeBase; }
