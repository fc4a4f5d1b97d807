#pragma once
// PadState: one player's input, polled once per frame from the keyboard and
// the joysticks (platform/input_state.h), with key repeat on the directions
// and one-shot latches on the buttons.
//
// Per frame: Poll or PollCustom, then UpdateKeyRepeat, then LatchButtons.
// Scenes read m_wDirection (after repeat) and m_wButtons (after latching).

#include <array>
#include <cstdint>

#include "platform/input_state.h"

// Direction bits.
constexpr uint16_t PAD_LEFT = 1;
constexpr uint16_t PAD_RIGHT = 2;
constexpr uint16_t PAD_UP = 4;
constexpr uint16_t PAD_DOWN = 8;

// Poll's sources.
constexpr int PADSOURCE_JOYSTICK = 1;
constexpr int PADSOURCE_KEYBOARD = 2;

// Joystick positions at or beyond which an axis counts as tilted.
constexpr uint32_t JOYPOS_LOW = 10000;
constexpr uint32_t JOYPOS_HIGH = 55535;

// Whether a joystick was read on the last try, and how many polls to skip
// before trying an absent one again.
struct JoystickRetry {
    int32_t m_bPresent = 0;
    int32_t m_nCountdown = 0;
};

struct PadState {
    uint16_t m_wDirection = 0;
    uint16_t m_wButtons = 0;        // bit i = button i + 1
    uint16_t m_wDirHistory = 0;     // raw direction bits of the last four polls, newest low
    int32_t m_nDirNumber = 0;       // telephone keypad: 5 none, 4 left, 6 right, 2 up, 8 down
    uint32_t m_dwRepeatCountX = 0;  // polls the left/right bits stayed unchanged
    uint32_t m_dwRepeatCountY = 0;
    uint32_t m_dwRepeatDelay = 0;
    uint32_t m_dwRepeatInterval = 0;
    int32_t m_nButtonLatch = 0;                // 1 while a latched press is held
    std::array<uint16_t, 8> m_awButtonMask{};  // joystick buttons that make button i + 1
    JoystickRetry m_Joy;                       // the joystick of Poll
    // The joysticks of PollCustom, each with its own countdown, so an absent
    // joystick does not hold up the others.
    std::array<JoystickRetry, platform::kMaxJoysticks> m_aCustomJoy{};

    void InitButtonMasks();
    void SetKeyRepeat(uint32_t delay, uint32_t interval);

    // Default polling. sources: PADSOURCE_JOYSTICK | PADSOURCE_KEYBOARD.
    // 0 (and nothing done) when the key configuration has custom keys on.
    int Poll(int joystick, int sources, int retry);
    // Polling through the key configuration CustomKey; 0 (and nothing done)
    // when its custom keys are off. Every caller passes 1 player; the
    // configuration describes one.
    int PollCustom(int players, int retry);

    static bool IsAxisCode(const platform::JoystickReading& joystick, uint16_t code);

    void UpdateKeyRepeat();
    // mask 0 latches all eight buttons.
    void LatchButtons(uint16_t mask);
};
