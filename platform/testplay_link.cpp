/*
 * Sends and receives fixed-size notices over a Unix datagram socket. Notify builds the notice and
 * uses a fresh socket for each one, so the sender holds no connection and the receiver may come
 * and go. The receiver must Bind before Receive can return anything.
 */
#include "platform/testplay_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/diagnostics.h"

namespace platform {
namespace {

// Shifting makes the byte order independent of the host: 0x12345678 is stored as 78 56 34 12.
void PutLe32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(v >> (8 * i));
}

// False when the path does not fit a socket address.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, which leaves room for the terminating zero that the cleared
    // address supplies.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

}  // namespace

TestPlayLink::TestPlayLink(std::string socketPath) : m_path(std::move(socketPath)) {}

void TestPlayLink::Notify(uint32_t code, int32_t value, bool windowExists) const {
    sockaddr_un address;
    if (!AddressOf(m_path, address)) return;
    TestPlayNotice notice{};
    PutLe32(&notice[0], code);
    PutLe32(&notice[4], 4);
    PutLe32(&notice[8], uint32_t(value));
    PutLe32(&notice[12], windowExists ? uint32_t(::getpid()) : 0u);
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Nobody there (or a full queue) is the tool's absence: nothing to report.
    ::sendto(fd, notice.data(), notice.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
             reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(fd);
}

TestPlayReceiver::~TestPlayReceiver() {
    // An open descriptor means Bind succeeded, so only a path this object bound is unlinked.
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(m_path.c_str());
}

bool TestPlayReceiver::Bind(const std::string& path) {
    sockaddr_un address;
    if (m_fd >= 0 || !AddressOf(path, address)) return false;
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    ::unlink(path.c_str());
    // bind refuses a path that already exists, which is why the unlink has to come first.
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ReportDiagnostic("TestPlayReceiver bind " + path + ": " + std::strerror(errno));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_path = path;
    return true;
}

std::optional<TestPlayNotice> TestPlayReceiver::Receive(int32_t timeoutMs) {
    if (m_fd < 0) return std::nullopt;
    pollfd p{m_fd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return std::nullopt;
    uint8_t buffer[256];
    // With MSG_TRUNC, got is the datagram's full length, even beyond the buffer. A 20-byte
    // datagram sets LastSize to 20 while 16 bytes are kept; a shorter one leaves the rest of the
    // notice zero.
    ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT | MSG_TRUNC);
    if (got < 0) return std::nullopt;
    m_lastSize = size_t(got);
    TestPlayNotice notice{};
    std::memcpy(notice.data(), buffer, std::min(notice.size(), std::min(size_t(got), sizeof(buffer))));
    return notice;
}

}  // namespace platform
