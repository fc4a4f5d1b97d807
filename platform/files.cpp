#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/diagnostics.h"
#include "platform/sjis.h"

namespace platform {
namespace {

std::atomic<WriteFault> g_fault{WriteFault::None};

// Names tried for a temporary file before the write gives up.
constexpr int kTemporaryAttempts = 100;

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A name in the folder that no other writer uses: the process id and a count
// of the names this process tried tell writers apart, and the exclusive
// creation skips any name that exists already (a leftover of a crash, or
// something planted there).
int CreateTemporary(int dfd, const std::string& target, std::string& tmp) {
    static std::atomic<uint64_t> tried{0};
    const std::string stem = target + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        tmp = stem + std::to_string(tried++);
        int fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool IsLinkAt(int dfd, const std::string& name) {
    struct stat st {};
    return ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

void InjectWriteFaultForTest(WriteFault fault) { g_fault = fault; }

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path, size_t cap) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > cap) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != data.size()) return std::nullopt;
    return data;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    WriteFault fault = g_fault.load();
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return false;
    // Every step works on the folder opened once, so the temporary file and
    // the rename stay in one folder whatever happens to its path meanwhile.
    const std::filesystem::path dir = path.parent_path();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    std::string tmp;
    int fd = fault == WriteFault::Open ? -1 : CreateTemporary(dfd, name, tmp);
    if (fd < 0) {
        ::close(dfd);
        return false;
    }
    bool ok = fault != WriteFault::Write && WriteAll(fd, bytes.data(), bytes.size());
    ok = ok && fault != WriteFault::Sync && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    const bool replacesLink = ok && IsLinkAt(dfd, name);
    ok = ok && fault != WriteFault::Rename && ::renameat(dfd, tmp.c_str(), dfd, name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(dfd, tmp.c_str(), 0);
        ::close(dfd);
        return false;
    }
    // Make the rename itself durable.
    ::fsync(dfd);
    ::close(dfd);
    if (replacesLink) ReportDiagnostic("link replaced by the written file: " + sjis::FromUtf8(path.string()));
    return true;
}

bool TruncateFile(const std::filesystem::path& path, bool* replacedLink) {
    if (replacedLink) *replacedLink = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ELOOP) {
        // Only the link goes; what it points to is not the program's.
        if (::unlink(path.c_str()) != 0) return false;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 && replacedLink) *replacedLink = true;
    }
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool AppendToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool FileExists(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
