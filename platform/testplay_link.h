#pragma once
// The test-play link to the authoring tool: when the player was started for
// a test play with a socket path, every notice goes to that Unix datagram
// socket as 16 little-endian bytes: code (1 start, 0 end), size (4), value,
// and the sender's process id while its main window exists (0 after). With
// no path, or nothing bound there, a notice goes nowhere. A notice never
// waits for the receiver: one it cannot take at once is dropped.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

constexpr size_t kTestPlayNoticeSize = 16;
using TestPlayNotice = std::array<uint8_t, kTestPlayNoticeSize>;

class TestPlayLink {
public:
    explicit TestPlayLink(std::string socketPath = {});
    void Notify(uint32_t code, int32_t value, bool windowExists) const;

private:
    std::string m_path;
};

// The receiving end (tests, a tool): a datagram socket bound at a path.
class TestPlayReceiver {
public:
    TestPlayReceiver() = default;
    ~TestPlayReceiver();
    TestPlayReceiver(const TestPlayReceiver&) = delete;
    TestPlayReceiver& operator=(const TestPlayReceiver&) = delete;

    // Binds at path (an old socket file there is replaced); false on failure.
    bool Bind(const std::string& path);
    // The next datagram's bytes (at most 16 kept), waiting at most timeoutMs.
    std::optional<TestPlayNotice> Receive(int32_t timeoutMs);
    // The size of the datagram Receive returned last.
    size_t LastSize() const { return m_lastSize; }

private:
    int m_fd = -1;
    std::string m_path;
    size_t m_lastSize = 0;
};

}  // namespace platform
