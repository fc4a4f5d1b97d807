/*
 * Stores key and joystick state that one thread can write while others read. Keys are independent
 * atomic bytes, while joystick access goes through m_joyLock. Out-of-range numbers are ignored on
 * writing and read as idle.
 */
#include "platform/input_state.h"

namespace platform {

bool InputState::KeyDown(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= kKeyCodeCount) return false;
    // Relaxed order suffices for a lone flag; it promises nothing about the order in which changes
    // to different keys are seen.
    return m_keys[static_cast<size_t>(virtualKey)].load(std::memory_order_relaxed) != 0;
}

void InputState::SetKeyDown(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey >= kKeyCodeCount) return;
    m_keys[static_cast<size_t>(virtualKey)].store(down ? 1 : 0, std::memory_order_relaxed);
}

void InputState::ReleaseAllKeys() {
    for (auto& key : m_keys) key.store(0, std::memory_order_relaxed);
}

JoystickReading InputState::Joystick(int id) const {
    if (id < 0 || id >= kMaxJoysticks) return {};
    std::lock_guard<std::mutex> hold(m_joyLock);
    return m_joys[static_cast<size_t>(id)];
}

void InputState::SetJoystick(int id, const JoystickReading& reading) {
    if (id < 0 || id >= kMaxJoysticks) return;
    std::lock_guard<std::mutex> hold(m_joyLock);
    m_joys[static_cast<size_t>(id)] = reading;
}

void InputState::SetJoysticks(const std::array<JoystickReading, kMaxJoysticks>& readings) {
    std::lock_guard<std::mutex> hold(m_joyLock);
    m_joys = readings;
}

void InputState::Reset() {
    ReleaseAllKeys();
    // Empty braces give default readings: detached, both axes at 32768.
    SetJoysticks({});
}

InputState& Input() {
    static InputState state;
    return state;
}

}  // namespace platform
