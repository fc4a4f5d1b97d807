#include "platform/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
// glibc 2.36 declares the pidfd calls without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/diagnostics.h"
#include "platform/env.h"

namespace platform {
namespace {

constexpr off_t kInstanceByte = 0;
constexpr off_t kWindowByte = 1;
constexpr off_t kGuardByte = 2;

struct flock Range(short type, off_t byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

bool SetLock(int fd, short type, off_t byte, bool wait) {
    struct flock lock = Range(type, byte);
    for (;;) {
        if (::fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// The id of a process whose lock on the byte conflicts with a write lock:
// another process holding it in any way; 0 when none does.
int32_t HolderOf(int fd, off_t byte) {
    if (fd < 0) return 0;
    struct flock lock = Range(F_WRLCK, byte);
    if (::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return 0;
    return int32_t(lock.l_pid);
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::DefaultPath() {
    if (auto dir = GetEnv("XDG_RUNTIME_DIR"); dir && !dir->empty())
        return *dir + "/tactics-player-instance.lock";
    return "/tmp/tactics-player-" + std::to_string(::getuid()) + ".lock";
}

bool InstanceLock::Create(bool& otherRunning) {
    otherRunning = false;
    Release();
    std::string path = GetEnv("GAME_INSTANCE_LOCK").value_or("");
    if (path.empty()) path = DefaultPath();
    // Never through a link someone else left in a shared folder.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        ReportDiagnostic("InstanceLock " + path + ": " + std::strerror(errno));
        return false;
    }
    if (!SetLock(m_fd, F_WRLCK, kGuardByte, true)) {
        ReportDiagnostic("InstanceLock guard " + path + ": " + std::strerror(errno));
        Release();
        return false;
    }
    otherRunning = HolderOf(m_fd, kInstanceByte) != 0;
    const bool taken = SetLock(m_fd, F_RDLCK, kInstanceByte, false);
    SetLock(m_fd, F_UNLCK, kGuardByte, false);
    if (!taken) {
        ReportDiagnostic("InstanceLock " + path + ": " + std::strerror(errno));
        Release();
        return false;
    }
    return true;
}

int32_t InstanceLock::WindowOwner() const { return HolderOf(m_fd, kWindowByte); }

bool InstanceLock::TerminateWindowOwner(int32_t pid, int32_t timeoutMs) {
    if (pid <= 0) return false;
    int pidfd = ::pidfd_open(pid_t(pid), 0);
    if (pidfd < 0) {
        if (errno == ESRCH) return true;
        ReportDiagnostic(std::string("InstanceLock pidfd_open: ") + std::strerror(errno));
        return false;
    }
    // The id may have been reused since it was read: only the process that
    // still holds the window byte is the copy to end.
    if (HolderOf(m_fd, kWindowByte) != pid) {
        ::close(pidfd);
        return true;
    }
    if (::pidfd_send_signal(pidfd, SIGKILL, nullptr, 0) != 0) {
        const int error = errno;
        ::close(pidfd);
        if (error == ESRCH) return true;
        ReportDiagnostic(std::string("InstanceLock pidfd_send_signal: ") + std::strerror(error));
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{pidfd, POLLIN, 0};
        int r = ::poll(&p, 1, int(left > 0 ? left : 0));
        if (r >= 0 || errno != EINTR || left <= 0) break;
    }
    ::close(pidfd);
    return true;
}

void InstanceLock::MarkWindowCreated() {
    if (m_fd >= 0) SetLock(m_fd, F_RDLCK, kWindowByte, false);
}

void InstanceLock::MarkWindowDestroyed() {
    if (m_fd >= 0) SetLock(m_fd, F_UNLCK, kWindowByte, false);
}

void InstanceLock::Release() {
    if (m_fd < 0) return;
    ::close(m_fd);  // drops every lock of this process on the file
    m_fd = -1;
}

}  // namespace platform
