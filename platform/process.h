#pragma once
// Starting another program and waiting for it (the end-to-end tests run the
// player this way).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ProcessOptions {
    std::vector<std::string> args;             // args[0] is the program
    std::map<std::string, std::string> env;    // added to (or replacing in) the parent's
    std::vector<std::string> unsetEnv;
    std::string workDir;                       // empty: the parent's
    std::string outputFile;                    // stdout and stderr; empty: the parent's
};

struct ProcessEnd {
    bool ended = false;    // false: still running at the timeout
    int exitCode = -1;     // when it exited
    int signal = 0;        // when a signal ended it
};

class ChildProcess {
public:
    ~ChildProcess();  // a child still running is killed and reaped
    bool Start(const ProcessOptions& options);
    ProcessEnd Wait(int32_t timeoutMs);
    void Terminate();  // SIGTERM
    void Kill();       // SIGKILL
    int32_t Pid() const { return m_pid; }

private:
    int32_t m_pid = -1;
    ProcessEnd m_end;
};

}  // namespace platform
