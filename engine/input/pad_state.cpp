/*
 * Turns keyboard and joystick readings into the direction and button bits of one PadState. Poll
 * and PollCustom test CustomKey.m_bCustom in opposite senses, so for a given setting just one of
 * them does any work. The poll leaves raw bits; UpdateKeyRepeat then saves the raw direction and
 * blanks it between repeats, and LatchButtons cuts a held button down to one report. Both edit the
 * polled bits in place, so each needs a fresh poll before it.
 */
#include "engine/input/pad_state.h"

#include "engine/input/globals.h"
#include "engine/util/game_math.h"

namespace {

constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};

// One joystick read with its retry countdown: an absent joystick is tried
// again only after 2 x retry skipped polls.
bool ReadJoystick(int id, int retry, JoystickRetry& state, platform::JoystickReading& out) {
    // A new state has no countdown, so its first poll tries the joystick at once. While polls are
    // skipped, out is left as the caller passed it.
    if (state.m_bPresent == 0 && state.m_nCountdown > 0) {
        --state.m_nCountdown;
        return false;
    }
    platform::JoystickReading reading = platform::Input().Joystick(id);
    if (!reading.attached) {
        state.m_bPresent = 0;
        state.m_nCountdown = wrap::Mul(2, retry);
        return false;
    }
    state.m_bPresent = 1;
    out = reading;
    return true;
}

bool KeyDown(int code) { return platform::Input().KeyDown(code); }

}  // namespace

void PadState::InitButtonMasks() {
    for (size_t i = 0; i < m_awButtonMask.size(); ++i)
        m_awButtonMask[i] = static_cast<uint16_t>(1u << i);
}

void PadState::SetKeyRepeat(uint32_t delay, uint32_t interval) {
    m_dwRepeatDelay = delay;
    m_dwRepeatInterval = interval;
}

int PadState::Poll(int joystick, int sources, int retry) {
    if (CustomKey.m_bCustom != 0) return 0;

    bool joyDirection = false;
    bool joyButtons = false;
    platform::JoystickReading joy;
    // ReadJoystick stands first in the condition so that presence and countdown stay current even
    // when sources leaves the joystick out.
    if (ReadJoystick(joystick, retry, m_Joy, joy) && (sources & PADSOURCE_JOYSTICK)) {
        m_nDirNumber = 5;
        m_wDirection = 0;
        if (joy.x <= JOYPOS_LOW) {
            m_nDirNumber = 4;
            m_wDirection |= PAD_LEFT;
        } else if (joy.x >= JOYPOS_HIGH) {
            m_nDirNumber = 6;
            m_wDirection |= PAD_RIGHT;
        }
        if (joy.y <= JOYPOS_LOW) {
            // Columns differ by 1 and rows by 3 on the keypad, so left and up together give 4 - 3
            // = 1.
            m_nDirNumber -= 3;
            m_wDirection |= PAD_UP;
        } else if (joy.y >= JOYPOS_HIGH) {
            m_nDirNumber += 3;
            m_wDirection |= PAD_DOWN;
        }
        m_wButtons = 0;
        // Several joystick buttons can share one mask, and a zero mask never reports its button.
        for (size_t i = 0; i < m_awButtonMask.size(); ++i)
            if (m_awButtonMask[i] & joy.buttons) m_wButtons |= static_cast<uint16_t>(1u << i);
        joyDirection = m_nDirNumber != 5;
        joyButtons = m_wButtons != 0;
    }

    if (sources & PADSOURCE_KEYBOARD) {
        // Direction and buttons are filled in separately: with the stick tilted but no joystick
        // button pressed, the buttons still come from the keyboard.
        if (!joyDirection) {
            m_nDirNumber = 5;
            m_wDirection = 0;
            // Opposite keys are not exclusive here. Left and right together set both bits, while
            // the number returns to 5.
            if (KeyDown(kVkLeft)) {
                m_wDirection |= PAD_LEFT;
                m_nDirNumber -= 1;
            }
            if (KeyDown(kVkRight)) {
                m_wDirection |= PAD_RIGHT;
                m_nDirNumber += 1;
            }
            if (KeyDown(kVkUp)) {
                m_wDirection |= PAD_UP;
                m_nDirNumber -= 3;
            }
            if (KeyDown(kVkDown)) {
                m_wDirection |= PAD_DOWN;
                m_nDirNumber += 3;
            }
        }
        if (!joyButtons) {
            m_wButtons = 0;
            for (size_t i = 0; i < 8; ++i)
                if (KeyDown(kButtonKeys[i])) m_wButtons |= static_cast<uint16_t>(1u << i);
        }
    }
    return 1;
}

bool PadState::IsAxisCode(const platform::JoystickReading& joystick, uint16_t code) {
    switch (code) {
        case JOYAXIS_X_LOW:
            return joystick.x <= JOYPOS_LOW;
        case JOYAXIS_X_HIGH:
            return joystick.x >= JOYPOS_HIGH;
        case JOYAXIS_Y_LOW:
            return joystick.y <= JOYPOS_LOW;
        case JOYAXIS_Y_HIGH:
            return joystick.y >= JOYPOS_HIGH;
        default:
            return false;
    }
}

int PadState::PollCustom(int /*players*/, int retry) {
    const KeyConfig& config = CustomKey;
    if (config.m_bCustom == 0) return 0;

    // The file's joystick count is trusted no further than the joysticks
    // that exist.
    const int joysticks = Clamp(config.m_nJoystick, 0, platform::kMaxJoysticks);
    std::array<platform::JoystickReading, platform::kMaxJoysticks> readings{};
    std::array<bool, platform::kMaxJoysticks> read{};
    for (int id = 0; id < joysticks; ++id) {
        auto i = static_cast<size_t>(id);
        read[i] = ReadJoystick(id, retry, m_aCustomJoy[i], readings[i]);
    }

    auto down = [&](int entry) {
        const KeyEntry& e = config.m_aKey[static_cast<size_t>(entry)];
        if (e.m_nDevice == KEYDEVICE_KEYBOARD) return KeyDown(e.m_wCode);
        // A device outside the joysticks read this time counts as not pressed, which also keeps
        // the index within readings.
        if (e.m_nDevice < 0 || e.m_nDevice >= joysticks) return false;
        auto id = static_cast<size_t>(e.m_nDevice);
        if (!read[id]) return false;
        const platform::JoystickReading& joy = readings[id];
        bool buttons = (joy.buttons & e.m_wCode) != 0;
        // Only direction entries may name an axis. For a button entry the code is just a set of
        // button bits, and one match is enough.
        if (entry < KEYENTRY_BUTTON1) return IsAxisCode(joy, e.m_wCode) || buttons;
        return buttons;
    };

    m_nDirNumber = 5;
    m_wDirection = 0;
    m_wButtons = 0;
    if (down(KEYENTRY_LEFT)) {
        m_wDirection |= PAD_LEFT;
        m_nDirNumber -= 1;
    } else if (down(KEYENTRY_RIGHT)) {
        m_wDirection |= PAD_RIGHT;
        m_nDirNumber += 1;
    }
    if (down(KEYENTRY_UP)) {
        m_wDirection |= PAD_UP;
        m_nDirNumber -= 3;
    } else if (down(KEYENTRY_DOWN)) {
        m_wDirection |= PAD_DOWN;
        m_nDirNumber += 3;
    }
    // The count includes the four directions: 6 reads buttons 1 and 2, while 4 or less, negative
    // values included, reads none.
    const int count = config.m_nCount > KEYENTRY_COUNT ? KEYENTRY_COUNT : config.m_nCount;
    for (int j = 0; j + KEYENTRY_BUTTON1 < count; ++j)
        if (down(KEYENTRY_BUTTON1 + j)) m_wButtons |= static_cast<uint16_t>(1u << j);
    return 1;
}

void PadState::UpdateKeyRepeat() {
    // Must run before repeat blanks m_wDirection, so that the history holds raw bits. After the
    // shift the previous poll sits in bits 4 to 7.
    m_wDirHistory = static_cast<uint16_t>(m_wDirHistory << 4 | (m_wDirection & 0x0F));
    // A zero interval (a pad never given its repeat) repeats every frame
    // after the delay instead of dividing by zero.
    const uint32_t interval = m_dwRepeatInterval ? m_dwRepeatInterval : 1;

    auto repeat = [&](uint16_t bits, uint32_t& counter) {
        uint16_t now = m_wDirection & bits;
        uint16_t before = (m_wDirHistory >> 4) & bits;
        if (now != before) {
            counter = 0;
            return;
        }
        ++counter;
        // The poll that changes the direction is reported through the return above. With delay 20
        // and interval 5, the next 19 unchanged polls are blanked, then 20, 25 and 30 are
        // reported. With delay 18 the first repeat still waits for 20, the next multiple of 5.
        if (counter < m_dwRepeatDelay || counter % interval != 0)
            m_wDirection = static_cast<uint16_t>(m_wDirection & ~bits);
    };
    repeat(PAD_LEFT | PAD_RIGHT, m_dwRepeatCountX);
    repeat(PAD_UP | PAD_DOWN, m_dwRepeatCountY);
}

void PadState::LatchButtons(uint16_t mask) {
    if (mask == 0) mask = 0xFF;
    // One latch serves all the buttons. Button 1 held for three frames is reported in the first
    // and cleared in the others, and button 2 pressed meanwhile is cleared too. The raw bits are
    // kept because the latch opens only once no masked button is held.
    const uint16_t polled = m_wButtons;
    for (int i = 0; i < 8; ++i) {
        const auto bit = static_cast<uint16_t>(1u << i);
        if (!(mask & bit)) continue;
        if (m_nButtonLatch == 1 && (polled & bit))
            m_wButtons = static_cast<uint16_t>(m_wButtons & ~bit);
        if ((m_wButtons & bit) && m_nButtonLatch == 0) {
            m_nButtonLatch = 1;
            return;  // this and the later buttons stay reported this frame
        }
    }
    if (polled & mask)
        m_wButtons = static_cast<uint16_t>(m_wButtons & ~mask);
    else
        m_nButtonLatch = 0;
}
