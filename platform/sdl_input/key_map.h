#pragma once
// The keyboard's physical keys (SDL scancodes, USB HID usage numbers) as the
// Windows virtual-key codes that key configuration files name. Keys are taken
// by position on a US/JIS QWERTY board, so the table does not depend on the
// keyboard layout chosen in the desktop.

namespace platform {

// The virtual-key code of a physical key, or 0 when the key has none.
int VirtualKeyFromScancode(int scancode);

// 0x10 (SHIFT), 0x11 (CONTROL) or 0x12 (MENU) for the left and right shift,
// control and alt codes 0xA0..0xA5; 0 for every other code. The generic code
// is down while either side is.
int GenericModifierKey(int virtualKey);

}  // namespace platform
