/*
 * Translates SDL scancodes, which name key positions, to Windows virtual-key codes through a table
 * built once. A second function reduces left and right modifier codes to their common one. Both
 * answer 0 when there is no match.
 */
#include "platform/sdl_input/key_map.h"

#include <SDL_scancode.h>

#include <array>
#include <cstdint>

namespace platform {
namespace {

using Table = std::array<uint8_t, SDL_NUM_SCANCODES>;

// Indexed by scancode. Entries not set below stay 0, which callers read as no virtual key.
Table BuildTable() {
    Table t{};
    // Letter keys have the code of their capital letter: i = 2 gives 'C', 0x43.
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
    // SDL numbers the digit row 1..9 then 0; the virtual keys run 0..9.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
    t[SDL_SCANCODE_0] = '0';
    // The keypad has the same order as the digit row: 1 to 9 become 0x61 to 0x69, and 0 is set
    // apart as 0x60.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(0x61 + i);
    t[SDL_SCANCODE_KP_0] = 0x60;
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x70 + i);
    // A loop of its own because SDL's scancodes for F13 onward do not follow F12, although the
    // virtual keys do: F12 is 0x7B and F13 is 0x7C.
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(0x7C + i);

    t[SDL_SCANCODE_BACKSPACE] = 0x08;
    t[SDL_SCANCODE_TAB] = 0x09;
    t[SDL_SCANCODE_RETURN] = 0x0D;
    t[SDL_SCANCODE_KP_ENTER] = 0x0D;  // Windows reports both Enter keys as one code
    t[SDL_SCANCODE_PAUSE] = 0x13;
    t[SDL_SCANCODE_CAPSLOCK] = 0x14;
    t[SDL_SCANCODE_ESCAPE] = 0x1B;
    t[SDL_SCANCODE_SPACE] = 0x20;
    t[SDL_SCANCODE_PAGEUP] = 0x21;
    t[SDL_SCANCODE_PAGEDOWN] = 0x22;
    t[SDL_SCANCODE_END] = 0x23;
    t[SDL_SCANCODE_HOME] = 0x24;
    t[SDL_SCANCODE_LEFT] = 0x25;
    t[SDL_SCANCODE_UP] = 0x26;
    t[SDL_SCANCODE_RIGHT] = 0x27;
    t[SDL_SCANCODE_DOWN] = 0x28;
    t[SDL_SCANCODE_PRINTSCREEN] = 0x2C;
    t[SDL_SCANCODE_INSERT] = 0x2D;
    t[SDL_SCANCODE_DELETE] = 0x2E;
    t[SDL_SCANCODE_HELP] = 0x2F;
    t[SDL_SCANCODE_LGUI] = 0x5B;
    t[SDL_SCANCODE_RGUI] = 0x5C;
    t[SDL_SCANCODE_APPLICATION] = 0x5D;
    t[SDL_SCANCODE_SLEEP] = 0x5F;
    t[SDL_SCANCODE_KP_MULTIPLY] = 0x6A;
    t[SDL_SCANCODE_KP_PLUS] = 0x6B;
    t[SDL_SCANCODE_KP_MINUS] = 0x6D;
    t[SDL_SCANCODE_KP_PERIOD] = 0x6E;
    t[SDL_SCANCODE_KP_DIVIDE] = 0x6F;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x90;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x91;
    // Modifiers get their left or right code here; GenericModifierKey gives the one without a
    // side.
    t[SDL_SCANCODE_LSHIFT] = 0xA0;
    t[SDL_SCANCODE_RSHIFT] = 0xA1;
    t[SDL_SCANCODE_LCTRL] = 0xA2;
    t[SDL_SCANCODE_RCTRL] = 0xA3;
    t[SDL_SCANCODE_LALT] = 0xA4;
    t[SDL_SCANCODE_RALT] = 0xA5;

    // Punctuation by its US position.
    t[SDL_SCANCODE_SEMICOLON] = 0xBA;
    t[SDL_SCANCODE_EQUALS] = 0xBB;
    t[SDL_SCANCODE_COMMA] = 0xBC;
    t[SDL_SCANCODE_MINUS] = 0xBD;
    t[SDL_SCANCODE_PERIOD] = 0xBE;
    t[SDL_SCANCODE_SLASH] = 0xBF;
    t[SDL_SCANCODE_GRAVE] = 0xC0;
    t[SDL_SCANCODE_LEFTBRACKET] = 0xDB;
    t[SDL_SCANCODE_BACKSLASH] = 0xDC;
    t[SDL_SCANCODE_RIGHTBRACKET] = 0xDD;
    t[SDL_SCANCODE_APOSTROPHE] = 0xDE;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 0xE2;

    // The extra keys of a Japanese board, as a Japanese Windows names them.
    t[SDL_SCANCODE_INTERNATIONAL1] = 0xE2;  // ろ (_)
    t[SDL_SCANCODE_INTERNATIONAL2] = 0x15;  // かな
    // Shares 0xDC with the backslash key, as INTERNATIONAL1 shares 0xE2 with NONUSBACKSLASH, so a
    // virtual key cannot always be traced back to one scancode.
    t[SDL_SCANCODE_INTERNATIONAL3] = 0xDC;  // ￥
    t[SDL_SCANCODE_INTERNATIONAL4] = 0x1C;  // 変換
    t[SDL_SCANCODE_INTERNATIONAL5] = 0x1D;  // 無変換
    return t;
}

const Table& TheTable() {
    // Built at the first call; C++ makes this initialisation safe when several threads arrive
    // together.
    static const Table table = BuildTable();
    return table;
}

}  // namespace

int VirtualKeyFromScancode(int scancode) {
    // Keeps the index inside the table: negative numbers and SDL_NUM_SCANCODES itself give 0.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return TheTable()[static_cast<size_t>(scancode)];
}

// Maps a sided code to Shift, Control or Alt: 0xA3, right Control, gives 0x11. A code already
// without a side, such as 0x10, gives 0 like any other key.
int GenericModifierKey(int virtualKey) {
    switch (virtualKey) {
        case 0xA0:
        case 0xA1:
            return 0x10;
        case 0xA2:
        case 0xA3:
            return 0x11;
        case 0xA4:
        case 0xA5:
            return 0x12;
        default:
            return 0;
    }
}

}  // namespace platform
