#pragma once
// The key configuration: the 108-byte image of user_data\CustomKey.dat
// (little-endian, no header). Twelve entries map the four directions and
// buttons 1 to 8 to a keyboard key or to an axis or buttons of a joystick;
// the program only reads the file, never writes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The device of an entry that names the keyboard; 0..n-1 name joysticks.
constexpr int32_t KEYDEVICE_KEYBOARD = 8;

// Joystick codes of a direction entry: an axis beyond its threshold.
constexpr uint16_t JOYAXIS_X_LOW = 256;
constexpr uint16_t JOYAXIS_X_HIGH = 512;
constexpr uint16_t JOYAXIS_Y_LOW = 1024;
constexpr uint16_t JOYAXIS_Y_HIGH = 2048;

// Entries 0 left, 1 right, 2 up, 3 down, then buttons 1 to 8.
constexpr int KEYENTRY_LEFT = 0;
constexpr int KEYENTRY_RIGHT = 1;
constexpr int KEYENTRY_UP = 2;
constexpr int KEYENTRY_DOWN = 3;
constexpr int KEYENTRY_BUTTON1 = 4;
constexpr int KEYENTRY_COUNT = 12;

constexpr size_t KEYCONFIG_FILE_SIZE = 108;

struct KeyEntry {
    int32_t m_nDevice = 0;  // KEYDEVICE_KEYBOARD or a joystick id
    uint16_t m_wCode = 0;   // virtual-key code, axis code or joystick button bits
    uint16_t m_wReserved = 0;
};

struct KeyConfig {
    std::array<KeyEntry, KEYENTRY_COUNT> m_aKey{};
    int32_t m_nCount = 0;     // 4 directions + buttons; above 12 counts as 12
    int32_t m_nJoystick = 0;  // joysticks 0..n-1 are read
    int32_t m_bCustom = 0;    // non-zero: input is polled through this table
};

// The configuration in the first 108 bytes; bytes the file does not have
// are 0.
KeyConfig ParseKeyConfig(std::span<const uint8_t> bytes);

// Reads the file (a game path) into config. 0 when it cannot be opened, and
// config is then unchanged.
int LoadKeyConfig(const char* file, KeyConfig& config);

// The arrow keys, Z X C V A S D F, 12 entries, one joystick, custom keys off.
void SetDefaultKeyConfig(KeyConfig& config);
