#pragma once
// Test hooks of the SDL input feeder: SDL's virtual joysticks and synthetic
// key events go through the same SDL queue and the same handlers as real
// devices, with no display and no real device needed.

#include <cstdint>

namespace platform::input_test {

// An SDL virtual joystick, detached again on destruction. Hat bits as SDL's:
// 1 up, 2 right, 4 down, 8 left.
class VirtualJoystick {
public:
    VirtualJoystick(int axes, int buttons, int hats);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool Attached() const { return m_handle != nullptr; }
    int InstanceId() const { return m_instanceId; }
    void SetAxis(int axis, int16_t value);
    void SetButton(int button, bool down);
    void SetHat(int hat, uint8_t bits);

private:
    void* m_handle = nullptr;
    int m_instanceId = -1;
};

// Queues an SDL key or mouse-button event, as the desktop would.
void PushKeyEvent(int scancode, bool down, bool repeat = false);
void PushMouseButtonEvent(int button, bool down);
void PushFocusLost();

// One turn of the window thread's loop: every queued event to
// HandleInputEvent, then PollJoysticks.
void PumpInputEvents();

// What SDL does when its video starts.
void StartTextInput();
bool TextInputActive();

// The joystick id 0..7 the feeder gave the device, or -1.
int JoystickIdOf(int instanceId);

}  // namespace platform::input_test
