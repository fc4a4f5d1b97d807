/*
 * Starts one child at a time and follows it until it has been reaped. Start spawns a program and
 * StartFunction forks; both hand the new id to Started, which opens a pidfd and clears the
 * previous end. Wait is where the child is reaped and m_end is filled in, so Running stays true
 * for a child that has exited but has not been waited for. The members have no lock, so calls on
 * one object must not overlap.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
// glibc 2.36 declares the pidfd calls without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/diagnostics.h"

extern char** environ;

namespace platform {
namespace {

// Copies the parent's entries except those named in options.env or unsetEnv, then appends
// options.env. A name present in both therefore ends up set, and no replaced name appears twice.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        std::string name(text.substr(0, text.find('=')));
        if (options.env.count(name)) continue;
        if (std::find(options.unsetEnv.begin(), options.unsetEnv.end(), name) != options.unsetEnv.end())
            continue;
        env.emplace_back(text);
    }
    for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);
    return env;
}

// The pointers lead into texts, which must stay alive and unchanged until the spawn call returns.
// The closing null ends the array, as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Spawn attributes and file actions, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

ProcessEnd EndOf(int status) {
    ProcessEnd end;
    end.ended = true;
    // The field that does not apply keeps its default: exit code 3 gives {true, 3, 0}, death by
    // SIGKILL gives {true, -1, 9}.
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace

ChildProcess::~ChildProcess() {
    // Killing alone would leave a zombie, so the child is also reaped. The pidfd is closed last
    // because Kill and Wait use it.
    if (Running()) {
        Kill();
        Wait(-1);
    }
    if (m_pidfd >= 0) ::close(m_pidfd);
}

void ChildProcess::Started(int32_t pid) {
    if (m_pidfd >= 0) ::close(m_pidfd);
    m_pid = pid;
    m_end = {};
    // Without pidfds (old kernels) Wait falls back to short sleeps.
    m_pidfd = ::pidfd_open(pid, 0);
}

bool ChildProcess::Start(const ProcessOptions& options) {
    if (Running() || options.args.empty()) return false;
    SpawnSetup setup;
    // The child starts with default signal handling and nothing blocked,
    // whatever this process (SDL, the tests) changed.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&setup.actions, 1, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order added: descriptor 1 is opened first, then duplicated to 2,
        // so both streams share one file offset and do not overwrite each other.
        posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
    }
    // Added after the open, so a relative outputFile is resolved against the parent's working
    // directory, not workDir.
    if (!options.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workDir.c_str());

    std::vector<std::string> args = options.args;
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), envp.data());
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        ReportDiagnostic("ChildProcess::Start " + options.args[0] + ": " + std::strerror(rc));
        return false;
    }
    Started(pid);
    return true;
}

bool ChildProcess::StartFunction(const std::function<int()>& body) {
    if (Running()) return false;
    pid_t pid = ::fork();
    if (pid < 0) {
        ReportDiagnostic(std::string("ChildProcess::StartFunction fork: ") + std::strerror(errno));
        return false;
    }
    // The copy must not return into the caller's code. An exception ends it with 127, and _exit
    // skips exit handlers and the flushing of stdio buffers inherited from the parent.
    if (pid == 0) {
        int code = 127;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    Started(pid);
    return true;
}

ProcessEnd ChildProcess::Wait(int32_t timeoutMs) {
    // Before any start this answers the default end, with ended false.
    if (m_pid <= 0 || m_end.ended) return m_end;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_end = EndOf(status);
            return m_end;
        }
        if (r < 0 && errno != EINTR) {
            // Reaped elsewhere: it has ended, how is unknown.
            m_end = ProcessEnd{true, -1, 0};
            return m_end;
        }
        // One sleep lasts at most a second before the child is checked again: a timeout of 2500
        // waits about 1000, 1000 and 500 ms.
        int waitMs = 1000;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Comes after waitpid, so a timeout of 0 still checks once. m_end is left alone and a
            // later Wait can go on.
            if (left <= 0) return ProcessEnd{};
            waitMs = int(std::min<int64_t>(left, 1000));
        }
        if (m_pidfd >= 0) {
            // A pidfd turns readable when the process ends, but polling does not reap it; the
            // waitpid of the next round does.
            pollfd p{m_pidfd, POLLIN, 0};
            ::poll(&p, 1, waitMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(waitMs, 2)));
        }
    }
}

void ChildProcess::Signal(int sig) {
    if (!Running()) return;
    // An unreaped child keeps its id, so the signal cannot reach another process.
    if (m_pidfd < 0 || ::pidfd_send_signal(m_pidfd, sig, nullptr, 0) != 0) ::kill(m_pid, sig);
}

void ChildProcess::Terminate() { Signal(SIGTERM); }
void ChildProcess::Kill() { Signal(SIGKILL); }

int32_t CurrentProcessId() { return int32_t(::getpid()); }

}  // namespace platform
