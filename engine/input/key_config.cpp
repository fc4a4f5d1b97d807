/*
 * Decodes the key configuration file into a KeyConfig, or fills one with defaults. LoadKeyConfig
 * passes the file's bytes to ParseKeyConfig, which reads fixed offsets from a zero-padded copy.
 * Values are not range-checked here, so code that indexes by a device or count must limit it
 * itself.
 */
#include "engine/input/key_config.h"

#include "platform/paths.h"

namespace {

// The bytes are joined as unsigned so that a high top byte does not shift into a sign bit; FF FF
// FF FF gives -1. The caller keeps at + 3 within b.
int32_t ReadInt32(std::span<const uint8_t> b, size_t at) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
        static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t ReadUInt16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

KeyConfig ParseKeyConfig(std::span<const uint8_t> bytes) {
    // A short file fills the image from the front; the rest stays 0.
    std::array<uint8_t, KEYCONFIG_FILE_SIZE> image{};
    size_t n = bytes.size() < image.size() ? bytes.size() : image.size();
    for (size_t i = 0; i < n; ++i) image[i] = bytes[i];

    KeyConfig config;
    for (size_t i = 0; i < config.m_aKey.size(); ++i) {
        KeyEntry& e = config.m_aKey[i];
        // Each entry takes 8 bytes: entry 4 starts at 32 with its code at 36. Twelve entries end
        // at 96, where the three counts begin.
        e.m_nDevice = ReadInt32(image, i * 8);
        e.m_wCode = ReadUInt16(image, i * 8 + 4);
        e.m_wReserved = ReadUInt16(image, i * 8 + 6);
    }
    config.m_nCount = ReadInt32(image, 96);
    config.m_nJoystick = ReadInt32(image, 100);
    config.m_bCustom = ReadInt32(image, 104);
    return config;
}

int LoadKeyConfig(const char* file, KeyConfig& config) {
    auto bytes = platform::ReadGameFile(file);
    if (!bytes) return 0;
    config = ParseKeyConfig(*bytes);
    return 1;
}

void SetDefaultKeyConfig(KeyConfig& config) {
    static constexpr uint16_t kCodes[KEYENTRY_COUNT] = {
        37,  39,  38,  40,  // left, right, up, down arrows
        'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F',
    };
    config = KeyConfig{};
    for (int i = 0; i < KEYENTRY_COUNT; ++i) {
        config.m_aKey[static_cast<size_t>(i)].m_nDevice = KEYDEVICE_KEYBOARD;
        config.m_aKey[static_cast<size_t>(i)].m_wCode = kCodes[i];
    }
    config.m_nCount = KEYENTRY_COUNT;
    config.m_nJoystick = 1;
    config.m_bCustom = 0;
}
