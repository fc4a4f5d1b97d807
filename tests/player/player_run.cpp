/*
 * Sets up a game folder, starts the player on it as a child process and reads back what the player
 * leaves in files. Settings, arguments and file changes have to be made before Start, which writes
 * the script and hands every path to the child through its environment. While the child runs, the
 * trace is polled from disk, and Wait collects the end. A run made from another shares its game
 * folder and lock but keeps its own script, trace and logs.
 */
#include "tests/player/player_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sjis.h"
#include "tests/support/play/play_fixture.h"

namespace {

// A file that does not exist reads as an empty string, so logs can be asked for before the player
// has created them.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

PlayerRun::PlayerRun() {
    m_game = m_own.Path() / "game";
    m_files = m_own.Path() / "run0";
    std::filesystem::create_directories(m_files);
    std::filesystem::copy(SampleGameTemplate(), m_game, std::filesystem::copy_options::recursive);
    // The sample's System.ini, without the frame-rate counter.
    m_lock = (m_own.Path() / "instance.lock").string();
}

// Settings, arguments and the child are not taken over. The game folder still lies in first's
// temporary folder, so first must outlive this run.
PlayerRun::PlayerRun(const PlayerRun& first) : m_game(first.m_game), m_lock(first.m_lock), m_index(first.m_index + 1) {
    m_files = m_own.Path() / ("run" + std::to_string(m_index));
    std::filesystem::create_directories(m_files);
}

void PlayerRun::Remove(const std::string& relative) { std::filesystem::remove(m_game / relative); }

// Binary mode keeps "\r\n" as given. The stream closes at the end of the statement, so the bytes
// are on file before a later Start.
void PlayerRun::Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((m_game / relative).parent_path());
    std::ofstream(m_game / relative, std::ios::binary | std::ios::trunc) << bytes;
}

std::string PlayerRun::Read(const std::string& relative) const { return ReadText(m_game / relative); }

bool PlayerRun::Start(const std::string& script) {
    std::ofstream(m_files / "script.txt", std::ios::trunc) << script;
    platform::ProcessOptions options;
    options.args = {GAME_PLAYER_PATH};
    for (const std::string& a : m_args) options.args.push_back(a);
    options.args.push_back(m_game.string());
    options.env = {
        {"GAME_HEADLESS", "1"},
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"GAME_INSTANCE_LOCK", m_lock},
        {"GAME_VIRTUAL_CLOCK", "1"},
        {"GAME_SEED", "1"},
        {"GAME_SCRIPT", (m_files / "script.txt").string()},
        {"GAME_TRACE", (m_files / "trace.txt").string()},
        {"GAME_CAPTURE_DIR", (m_files / "captures").string()},
        {"GAME_BOX_LOG", (m_files / "boxes.txt").string()},
    };
    // Applied after the defaults, so a test's SetEnv wins over them.
    for (const auto& [name, value] : m_env) options.env[name] = value;
    // Keeps an answer set in the test program's own environment from reaching the player, unless
    // the test chose one itself.
    options.unsetEnv = {"GAME_BOX_ANSWER"};
    if (m_env.count("GAME_BOX_ANSWER")) options.unsetEnv.clear();
    options.outputFile = (m_files / "output.txt").string();
    return m_child.Start(options);
}

platform::ProcessEnd PlayerRun::Wait(int32_t timeoutMs) {
    platform::ProcessEnd end = m_child.Wait(timeoutMs);
    if (!end.ended) {
        ADD_FAILURE() << "the player did not end; trace:\n" << ReadText(m_files / "trace.txt");
        m_child.Kill();
        // Collects the killed child; the caller still gets the first result, with ended false.
        m_child.Wait(5000);
    }
    return end;
}

std::vector<std::string> PlayerRun::Trace() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(m_files / "trace.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool PlayerRun::TraceHas(const std::string& line) const {
    for (const std::string& l : Trace())
        if (l == line) return true;
    return false;
}

bool PlayerRun::WaitForTrace(const std::string& line, int32_t timeoutMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (TraceHas(line)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, for a line written during the final sleep.
    return TraceHas(line);
}

std::string PlayerRun::Boxes() const { return ReadText(m_files / "boxes.txt"); }
// Lies in the game folder, so two runs on the same game read the same report.
std::string PlayerRun::Report() const { return sjis::ToUtf8(ReadText(m_game / "Report_Game.txt")); }
std::string PlayerRun::Output() const { return ReadText(m_files / "output.txt"); }
std::filesystem::path PlayerRun::Capture(const std::string& name) const {
    return m_files / "captures" / (name + ".png");
}
