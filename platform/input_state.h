#pragma once
// The input state the game reads in place of the Windows keyboard and
// joystick calls: a key-down table by Windows virtual-key code (what
// GetAsyncKeyState reported) and a snapshot of up to eight joysticks in the
// winmm form (positions 0..65535, button i = bit i).
//
// The window thread writes both (from the events it pumps); the game thread
// and the event thread read them. Keys are single atomic bytes; the joystick
// snapshot is copied whole under a lock, so a reader never sees half of an
// update. Tests fill the state directly, with no display and no device.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

constexpr int kKeyCodeCount = 256;
constexpr int kMaxJoysticks = 8;
constexpr uint32_t kJoyCentre = 32768;

struct JoystickReading {
    bool attached = false;    // false: a read of this id fails
    uint32_t x = kJoyCentre;  // 0 (left) .. 65535 (right)
    uint32_t y = kJoyCentre;  // 0 (up) .. 65535 (down)
    uint32_t buttons = 0;     // bit i = button i + 1 is down
};

class InputState {
public:
    // A code outside 0..255 is never down.
    bool KeyDown(int virtualKey) const;
    void SetKeyDown(int virtualKey, bool down);
    void ReleaseAllKeys();

    // An id outside 0..7 reads as not attached.
    JoystickReading Joystick(int id) const;
    void SetJoystick(int id, const JoystickReading& reading);
    void SetJoysticks(const std::array<JoystickReading, kMaxJoysticks>& readings);

    // No key down, no joystick attached.
    void Reset();

private:
    std::array<std::atomic<uint8_t>, kKeyCodeCount> m_keys{};
    mutable std::mutex m_joyLock;
    std::array<JoystickReading, kMaxJoysticks> m_joys{};
};

// The process-wide input state.
InputState& Input();

}  // namespace platform
