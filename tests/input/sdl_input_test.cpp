// The SDL feeder: physical keys to virtual-key codes, and SDL's events and
// virtual joysticks through the handlers the window thread runs.
#include "platform/sdl_input/sdl_input.h"

#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "platform/sdl_input/key_map.h"
#include "platform/sdl_input/test_hooks.h"

namespace {

// SDL scancodes (USB HID usage numbers).
constexpr int SC_A = 4, SC_Z = 29, SC_1 = 30, SC_9 = 38, SC_0 = 39;
constexpr int SC_RETURN = 40, SC_ESCAPE = 41, SC_BACKSPACE = 42, SC_TAB = 43, SC_SPACE = 44;
// The function keys come in two separate runs, 58 to 69 and 104 to 115, although their virtual
// codes run on without a gap: F12 is 0x7B and F13 is 0x7C.
constexpr int SC_F1 = 58, SC_F12 = 69, SC_F13 = 104, SC_F24 = 115;
// SDL orders the arrows right, left, down, up and the virtual codes go left, up, right, down, so
// no single offset turns one into the other.
constexpr int SC_RIGHT = 79, SC_LEFT = 80, SC_DOWN = 81, SC_UP = 82;
// The keypad puts 0 after 9, as the digit row does, while the virtual codes put 0 first. Zero
// therefore needs its own case: 89 becomes 0x61 but 98 becomes 0x60.
constexpr int SC_KP_ENTER = 88, SC_KP_1 = 89, SC_KP_9 = 97, SC_KP_0 = 98;
constexpr int SC_NONUSBACKSLASH = 100;
constexpr int SC_INTERNATIONAL1 = 135, SC_INTERNATIONAL4 = 138, SC_INTERNATIONAL5 = 139;
constexpr int SC_LCTRL = 224, SC_LSHIFT = 225, SC_LALT = 226;
constexpr int SC_RCTRL = 228, SC_RSHIFT = 229, SC_RALT = 230;

// Two physical keys may share a virtual code, as both Enter keys do with 0x0D. A result of 0 means
// the key has none, and the last rows check that negative and very large scancodes also end there.
TEST(KeyMap, PhysicalKeysToVirtualKeys) {
    struct Case {
        int scancode, virtualKey;
    } cases[] = {
        {SC_A, 'A'},
        {SC_Z, 'Z'},
        {SC_1, '1'},
        {SC_9, '9'},
        {SC_0, '0'},
        {SC_KP_1, 0x61},
        {SC_KP_9, 0x69},
        {SC_KP_0, 0x60},
        {SC_F1, 0x70},
        {SC_F12, 0x7B},
        {SC_F13, 0x7C},
        {SC_F24, 0x87},
        {SC_LEFT, 0x25},
        {SC_UP, 0x26},
        {SC_RIGHT, 0x27},
        {SC_DOWN, 0x28},
        {SC_RETURN, 0x0D},
        {SC_KP_ENTER, 0x0D},
        {SC_ESCAPE, 0x1B},
        {SC_SPACE, 0x20},
        {SC_BACKSPACE, 8},
        {SC_TAB, 9},
        {SC_LSHIFT, 0xA0},
        {SC_RSHIFT, 0xA1},
        {SC_LCTRL, 0xA2},
        {SC_RCTRL, 0xA3},
        {SC_LALT, 0xA4},
        {SC_RALT, 0xA5},
        {51, 0xBA},
        {46, 0xBB},
        {54, 0xBC},
        {45, 0xBD},
        {55, 0xBE},
        {56, 0xBF},
        {53, 0xC0},
        {47, 0xDB},
        {49, 0xDC},
        {48, 0xDD},
        {52, 0xDE},
        {SC_NONUSBACKSLASH, 0xE2},
        {SC_INTERNATIONAL1, 0xE2},
        {SC_INTERNATIONAL4, 0x1C},
        {SC_INTERNATIONAL5, 0x1D},
        {0, 0},
        {-1, 0},
        {511, 0},
        {100000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromScancode(c.scancode), c.virtualKey) << c.scancode;
    // Every letter and function key in between, too.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(platform::VirtualKeyFromScancode(SC_A + i), 'A' + i);
    // The table above checks just the ends of this run. Stepping through it catches a wrong key in
    // the middle, for example F5, which is 62 and must give 0x74.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(platform::VirtualKeyFromScancode(SC_F1 + i), 0x70 + i);
}

// Runs the feeder from end to end: a test pushes an SDL event or moves a virtual joystick, pumps
// so that the handlers run, then reads the result from platform::Input(). Without the pump the
// shared state would still show the old values.
class SdlFeeder : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Input().Reset();
        platform::StartInput();
        // Set for each test because the d-pad test turns it off.
        platform::SetHatCountsAsStick(true);
        platform::input_test::PumpInputEvents();  // drop what start-up queued
    }
    // The state is cleared last, so anything the feeder wrote while running or stopping is gone
    // before the next test.
    void TearDown() override {
        platform::StopInput();
        platform::Input().Reset();
    }
    static bool Down(int vk) { return platform::Input().KeyDown(vk); }
    // Pushes one event and handles it before returning, so the key table can be checked on the
    // next line.
    static void Key(int scancode, bool down, bool repeat = false) {
        platform::input_test::PushKeyEvent(scancode, down, repeat);
        platform::input_test::PumpInputEvents();
    }
};

TEST_F(SdlFeeder, TextInputIsOffSoAnInputMethodCannotTakeLetters) {
    // SetUp has already started the feeder, so it is stopped first to have a fresh start to
    // observe. The assertion that text input is on matters: without it the last check could pass
    // with StartInput doing nothing.
    platform::StopInput();
    platform::input_test::StartTextInput();  // as SDL's video start does
    ASSERT_TRUE(platform::input_test::TextInputActive());
    platform::StartInput();
    EXPECT_FALSE(platform::input_test::TextInputActive());
}

TEST_F(SdlFeeder, KeyEventsSetAndClearTheTable) {
    Key(SC_Z, true);
    EXPECT_TRUE(Down('Z'));
    Key(SC_Z, true, true);  // auto-repeat changes nothing
    Key(SC_Z, false);
    EXPECT_FALSE(Down('Z'));
    Key(SC_Z, false);  // a second release is harmless
    EXPECT_FALSE(Down('Z'));
    Key(300, true);  // a key with no virtual code
    // The scan begins at code 0, which is what the key map returns for an unknown key. Such a key
    // must not be stored as if 0 were its code.
    for (int vk = 0; vk < platform::kKeyCodeCount; ++vk) ASSERT_FALSE(Down(vk)) << vk;
}

// A repeat event also says that the key is down, so the handler has to look at the repeat flag.
// Otherwise a key held through a loss of focus, and released in the table by it, would come back
// without a new press.
TEST_F(SdlFeeder, AutoRepeatOfAReleasedKeyDoesNotPressIt) {
    Key(SC_LEFT, true, true);
    EXPECT_FALSE(Down(0x25));
}

// Each generic code is down while either side is. The right-hand code is the left one plus 1, for
// example 0xA0 and 0xA1 for Shift with 0x10 as the generic code. Letting go of the left key while
// the right is held must clear 0xA0 and keep 0x10, so a release cannot simply clear both.
TEST_F(SdlFeeder, GenericModifiersFollowEitherSide) {
    struct Side {
        int left, right, leftVk, generic;
    } sides[] = {{SC_LSHIFT, SC_RSHIFT, 0xA0, 0x10},
                 {SC_LCTRL, SC_RCTRL, 0xA2, 0x11},
                 {SC_LALT, SC_RALT, 0xA4, 0x12}};
    for (const auto& s : sides) {
        Key(s.left, true);
        EXPECT_TRUE(Down(s.leftVk));
        EXPECT_TRUE(Down(s.generic));
        Key(s.right, true);
        Key(s.left, false);
        EXPECT_FALSE(Down(s.leftVk));
        EXPECT_TRUE(Down(s.leftVk + 1));
        EXPECT_TRUE(Down(s.generic)) << "right side still held";
        Key(s.right, false);
        EXPECT_FALSE(Down(s.generic));
    }
}

// The two keys write to one table entry, so the release of one must not clear it while the other
// is held. The handler has to take both physical keys into account, not just the key of the
// current event.
TEST_F(SdlFeeder, BothEnterKeysHoldOneCode) {
    Key(SC_RETURN, true);
    Key(SC_KP_ENTER, true);
    Key(SC_RETURN, false);
    EXPECT_TRUE(Down(0x0D));
    Key(SC_KP_ENTER, false);
    EXPECT_FALSE(Down(0x0D));
}

TEST_F(SdlFeeder, MouseButtonsAreTheirVirtualKeys) {
    // SDL numbers mouse buttons from 1, hence the b - 1 below. The virtual codes swap middle and
    // right and leave out 0x03, which Windows gives to the cancel key.
    const int codes[5] = {0x01, 0x04, 0x02, 0x05, 0x06};  // left, middle, right, side 1, 2
    for (int b = 1; b <= 5; ++b) {
        platform::input_test::PushMouseButtonEvent(b, true);
        platform::input_test::PumpInputEvents();
        EXPECT_TRUE(Down(codes[b - 1])) << b;
        platform::input_test::PushMouseButtonEvent(b, false);
        platform::input_test::PumpInputEvents();
        EXPECT_FALSE(Down(codes[b - 1])) << b;
    }
}

// The window may not receive the release of a key let go while another window has the focus, so
// the loss itself has to release the keys. The generic Shift code must go with the side key, and a
// later press has to count as a new one.
TEST_F(SdlFeeder, FocusLossReleasesEverything) {
    Key(SC_UP, true);
    Key(SC_LSHIFT, true);
    platform::input_test::PushFocusLost();
    platform::input_test::PumpInputEvents();
    EXPECT_FALSE(Down(0x26));
    EXPECT_FALSE(Down(0x10));
    Key(SC_UP, true);  // pressed again after focus returns
    EXPECT_TRUE(Down(0x26));
}

TEST_F(SdlFeeder, VirtualJoystickAxesAndButtonsInWinmmForm) {
    // The arguments are the numbers of axes, buttons and hats.
    platform::input_test::VirtualJoystick joy(2, 12, 1);
    ASSERT_TRUE(joy.Attached());
    // The feeder learns of the new joystick through its events, so they are pumped before its id
    // is asked for. The id is looked up and not taken to be 0, since a real joystick may hold that
    // number.
    platform::input_test::PumpInputEvents();
    int id = platform::input_test::JoystickIdOf(joy.InstanceId());
    ASSERT_GE(id, 0);

    // The signed SDL value is moved up by 32768 into the range 0 to 65535. So -22768 becomes
    // 10000, the last value the pad takes as left, and -22767 becomes 10001, which is already
    // centred. Y is converted the same way, without being turned round.
    struct Case {
        int16_t x, y;
        uint32_t wantX, wantY;
    } cases[] = {
        {-32768, 32767, 0, 65535},
        {-22768, 22767, 10000, 55535},
        {-22767, 22766, 10001, 55534},
        {0, -1, 32768, 32767},
    };
    for (const auto& c : cases) {
        joy.SetAxis(0, c.x);
        joy.SetAxis(1, c.y);
        platform::input_test::PumpInputEvents();
        platform::JoystickReading r = platform::Input().Joystick(id);
        EXPECT_TRUE(r.attached);
        EXPECT_EQ(r.x, c.wantX) << c.x;
        EXPECT_EQ(r.y, c.wantY) << c.y;
    }
    joy.SetButton(0, true);
    joy.SetButton(9, true);
    platform::input_test::PumpInputEvents();
    // Button n sets bit n, counted from 0, so buttons 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(platform::Input().Joystick(id).buttons, 1u | 1u << 9);
}

TEST_F(SdlFeeder, DpadCountsAsTheStickWhereTheStickIsCentred) {
    platform::input_test::VirtualJoystick joy(2, 4, 1);
    ASSERT_TRUE(joy.Attached());
    platform::input_test::PumpInputEvents();
    int id = platform::input_test::JoystickIdOf(joy.InstanceId());
    ASSERT_GE(id, 0);
    // Pumps before reading, so each call returns the reading after the latest changes to the stick
    // and hat.
    auto read = [&] {
        platform::input_test::PumpInputEvents();
        return platform::Input().Joystick(id);
    };

    // SDL's hat bits are 1 for up, 2 for right, 4 for down and 8 for left, and a diagonal is the
    // sum of two. Left and up push both centred axes to 0.
    joy.SetHat(0, 8 | 1);  // left and up
    platform::JoystickReading r = read();
    EXPECT_EQ(r.x, 0u);
    EXPECT_EQ(r.y, 0u);
    joy.SetHat(0, 2 | 4);    // right and down
    joy.SetAxis(1, -32768);  // but the stick is pushed up: the stick wins on Y
    // The choice is made for each axis by itself: X is centred and takes the hat's right as 65535,
    // while Y keeps the stick's 0 over the hat's down.
    r = read();
    EXPECT_EQ(r.x, 65535u);
    EXPECT_EQ(r.y, 0u);

    // The hat is still held right and down from the step before, so two centred readings show that
    // it no longer counts.
    platform::SetHatCountsAsStick(false);
    joy.SetAxis(1, 0);
    r = read();
    EXPECT_EQ(r.x, 32768u);
    EXPECT_EQ(r.y, 32768u);
}

// An id must stay with its device for as long as that is attached; if ids moved up when a device
// left, a pad polling a fixed number would suddenly follow another joystick.
TEST_F(SdlFeeder, JoystickIdsStayPutWhenAnotherDeviceGoes) {
    // Held by pointer so that it can be detached in the middle of the test while the second one
    // stays attached.
    auto first = std::make_unique<platform::input_test::VirtualJoystick>(2, 2, 0);
    platform::input_test::VirtualJoystick second(2, 2, 0);
    platform::input_test::PumpInputEvents();
    int firstId = platform::input_test::JoystickIdOf(first->InstanceId());
    int secondId = platform::input_test::JoystickIdOf(second.InstanceId());
    ASSERT_GE(firstId, 0);
    ASSERT_GT(secondId, firstId);  // in device order

    first.reset();
    platform::input_test::PumpInputEvents();
    EXPECT_FALSE(platform::Input().Joystick(firstId).attached);
    EXPECT_EQ(platform::input_test::JoystickIdOf(second.InstanceId()), secondId);
    EXPECT_TRUE(platform::Input().Joystick(secondId).attached);

    platform::input_test::VirtualJoystick third(2, 2, 0);  // takes the freed id
    platform::input_test::PumpInputEvents();
    EXPECT_EQ(platform::input_test::JoystickIdOf(third.InstanceId()), firstId);
}

// A missing axis must read as the centre value 32768. A 0 would lie below the pad's limit of 10000
// and look like a stick held left and up.
TEST_F(SdlFeeder, JoystickWithoutAxesReadsCentred) {
    platform::input_test::VirtualJoystick joy(0, 3, 0);
    ASSERT_TRUE(joy.Attached());
    joy.SetButton(2, true);
    platform::input_test::PumpInputEvents();
    platform::JoystickReading r =
        platform::Input().Joystick(platform::input_test::JoystickIdOf(joy.InstanceId()));
    EXPECT_TRUE(r.attached);
    EXPECT_EQ(r.x, 32768u);
    EXPECT_EQ(r.y, 32768u);
    EXPECT_EQ(r.buttons, 4u);
}

}  // namespace
