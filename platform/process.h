#pragma once
// Starting another program and waiting for it (the end-to-end tests run the
// player this way).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ProcessOptions {
    std::vector<std::string> args;             // args[0] is the program (looked up in PATH without a '/')
    std::map<std::string, std::string> env;    // added to (or replacing in) the parent's
    std::vector<std::string> unsetEnv;         // removed first; env then adds
    std::string workDir;                       // empty: the parent's
    std::string outputFile;                    // stdout and stderr, truncated; empty: the parent's
};

struct ProcessEnd {
    bool ended = false;    // false: still running at the timeout
    int exitCode = -1;     // when it exited
    int signal = 0;        // when a signal ended it
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // a child still running is killed and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False (with a diagnostic line) when the program cannot be started, or
    // while the previous child still runs.
    bool Start(const ProcessOptions& options);
    // Test hook: runs body in a copy of this process and ends the copy with
    // body's result. The copy has only the calling thread, so body must not
    // rely on other threads or locks they may hold.
    bool StartFunction(const std::function<int()>& body);
    // Waits at most timeoutMs (negative: until it ends) and reaps the child.
    // Once ended, the same end is answered again at once.
    ProcessEnd Wait(int32_t timeoutMs);
    void Terminate();  // SIGTERM
    void Kill();       // SIGKILL
    // The child's id, also after it ended; -1 before a start.
    int32_t Pid() const { return m_pid; }
    bool Running() const { return m_pid > 0 && !m_end.ended; }

private:
    void Started(int32_t pid);
    void Signal(int sig);

    int32_t m_pid = -1;
    int m_pidfd = -1;  // wakes Wait when the child ends
    ProcessEnd m_end;
};

// This process's id.
int32_t CurrentProcessId();

}  // namespace platform
