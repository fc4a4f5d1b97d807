// Fuzz target of the key configuration reader: any bytes as CustomKey.dat,
// then a few frames polled through the configuration with the remaining
// bytes as keys and joysticks. The pad must stay within its bit ranges
// whatever the counts, devices and codes of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/input/globals.h"
#include "platform/input_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    CustomKey = ParseKeyConfig(bytes);
    CustomKey.m_bCustom = 1;

    platform::InputState& input = platform::Input();
    input.Reset();
    PadState pad;
    pad.InitButtonMasks();
    pad.SetKeyRepeat(18, 6);

    std::span<const uint8_t> rest = size > KEYCONFIG_FILE_SIZE ? bytes.subspan(KEYCONFIG_FILE_SIZE)
                                                               : std::span<const uint8_t>{};
    for (size_t frame = 0; frame < 8; ++frame) {
        // Per frame: 4 bytes of keys held, then one joystick's x, y, buttons.
        for (size_t k = 0; k < 4 && frame * 9 + k < rest.size(); ++k)
            input.SetKeyDown(rest[frame * 9 + k], true);
        if (frame * 9 + 8 < rest.size()) {
            const uint8_t* j = &rest[frame * 9 + 4];
            input.SetJoystick(j[0] & 7, {(j[0] & 8) == 0, uint32_t(j[1]) << 8 | j[2],
                                         uint32_t(j[3]) << 8 | j[4], uint32_t(j[1]) * 0x01010101u});
        }
        pad.PollCustom(1, 60);
        if (pad.m_wDirection > 0x0F || pad.m_wButtons > 0xFF || pad.m_nDirNumber < 1 ||
            pad.m_nDirNumber > 9)
            std::abort();
        pad.UpdateKeyRepeat();
        pad.LatchButtons(3);
    }
    CustomKey = KeyConfig{};
    return 0;
}
