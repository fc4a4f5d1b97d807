#pragma once
// The test-play link to the authoring tool: when the player was started for
// a test play with a socket path, every notice goes to that Unix datagram
// socket as 16 little-endian bytes: code (1 start, 0 end), size (4), value,
// and the sender's process id while its main window exists (0 after). With
// no path, or nothing bound there, a notice goes nowhere.

#include <cstdint>
#include <string>

namespace platform {

class TestPlayLink {
public:
    explicit TestPlayLink(std::string socketPath = {});
    void Notify(uint32_t code, int32_t value, bool windowExists) const;

private:
    std::string m_path;
};

}  // namespace platform
