#pragma once
// The real player program run by a test: a fresh copy of the sample game,
// headless (SDL's dummy drivers, no boxes), on the virtual clock with a
// fixed seed, its own instance lock, and the harness's script, trace,
// captures and box log in the test's folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/temp_folder.h"

class PlayerRun {
public:
    PlayerRun();
    // A second copy on the same game folder and instance lock.
    explicit PlayerRun(const PlayerRun& first);

    const std::filesystem::path& Game() const { return m_game; }
    void Remove(const std::string& relative);
    void Write(const std::string& relative, const std::string& bytes);
    std::string Read(const std::string& relative) const;

    void SetEnv(const std::string& name, const std::string& value) { m_env[name] = value; }
    void AddArg(const std::string& arg) { m_args.push_back(arg); }
    // Starts the player on the game folder with the script.
    bool Start(const std::string& script);
    // Waits for the end; ended false at the timeout (the player is then killed).
    platform::ProcessEnd Wait(int32_t timeoutMs = 60000);
    void Terminate() { m_child.Terminate(); }
    int32_t Pid() const { return m_child.Pid(); }

    std::vector<std::string> Trace() const;
    bool TraceHas(const std::string& line) const;
    // Waits (real time) until the trace holds line; false after timeoutMs.
    bool WaitForTrace(const std::string& line, int32_t timeoutMs = 30000) const;
    std::string Boxes() const;   // the box log, UTF-8
    std::string Report() const;  // Report_Game.txt, UTF-8
    std::string Output() const;  // stdout and stderr
    std::filesystem::path Capture(const std::string& name) const;

private:
    TempFolder m_own;
    std::filesystem::path m_game;
    std::filesystem::path m_files;  // script, trace, captures, logs
    std::string m_lock;
    std::map<std::string, std::string> m_env;
    std::vector<std::string> m_args;
    platform::ChildProcess m_child;
    int m_index = 0;
};
