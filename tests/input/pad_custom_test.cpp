// Polling through the key configuration.
#include "tests/input/input_fixture.h"

namespace {

// Starts each test from the default key table with custom keys switched on. A test then replaces
// just the entries it is about, so the entries it leaves alone still answer to the arrows and the
// letter keys.
class CustomPoll : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        SetDefaultKeyConfig(CustomKey);
        CustomKey.m_bCustom = 1;
    }
    // Device is either KEYDEVICE_KEYBOARD, with a virtual-key code, or a joystick number counted
    // from 0, with an axis code or a button mask.
    void Map(int entry, int32_t device, uint16_t code) {
        CustomKey.m_aKey[static_cast<size_t>(entry)] = {device, code, 0};
    }
    // The raw direction and buttons of one poll.
    PadFrame Poll() {
        // Neither key repeat nor the latch runs here, so a held input shows on each call. Tests of
        // those two go through Frame() instead.
        EXPECT_EQ(pad.PollCustom(1, 60), 1);
        return {pad.m_wDirection, pad.m_wButtons};
    }
};

TEST_F(CustomPoll, DoesNothingWhileCustomKeysAreOff) {
    CustomKey.m_bCustom = 0;
    HoldKeys({VK_LEFT, 'Z'});
    EXPECT_EQ(pad.PollCustom(1, 60), 0);
    EXPECT_EQ(pad.m_wDirection, 0);
    EXPECT_EQ(pad.m_wButtons, 0);
    // A poll that ran would have left 5 here with no direction held, so 0 shows that the pad was
    // not touched at all.
    EXPECT_EQ(pad.m_nDirNumber, 0);
}

// Frame() picks the poll by m_bCustom, so the J mapping stays in the table but is not consulted,
// and the arrow key works again.
TEST_F(CustomPoll, FileWithCustomKeysOffBehavesLikeTheDefaults) {
    Map(KEYENTRY_LEFT, KEYDEVICE_KEYBOARD, 'J');
    CustomKey.m_bCustom = 0;
    HoldKeys({'J'});
    EXPECT_EQ(Frame().direction, 0);
    HoldKeys({VK_LEFT});
    EXPECT_EQ(Frame().direction, PAD_LEFT);
}

TEST_F(CustomPoll, KeyboardEntriesUseTheirOwnCodes) {
    Map(KEYENTRY_UP, KEYDEVICE_KEYBOARD, 'W');
    Map(KEYENTRY_BUTTON1 + 2, KEYDEVICE_KEYBOARD, 0x20);  // button 3 on space
    HoldKeys({'W', 0x20});
    PadFrame f = Poll();
    EXPECT_EQ(f.direction, PAD_UP);
    EXPECT_EQ(f.buttons, 4u);
    EXPECT_EQ(pad.m_nDirNumber, 2);
    HoldKeys({VK_UP, 'C'});  // the codes the entries no longer name
    f = Poll();
    EXPECT_EQ(f.direction, 0);
    EXPECT_EQ(f.buttons, 0u);
}

// Default polling reports both opposite keys, but this poll drops the second of each pair. Left
// with up gives number 1, and right with down gives 9.
TEST_F(CustomPoll, LeftWinsOverRightAndUpOverDown) {
    HoldKeys({VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN});
    PadFrame f = Poll();
    EXPECT_EQ(f.direction, PAD_LEFT | PAD_UP);
    EXPECT_EQ(pad.m_nDirNumber, 1);
    HoldKeys({VK_RIGHT, VK_DOWN});
    Poll();
    EXPECT_EQ(pad.m_nDirNumber, 9);
}

// The entry's code is compared as an axis code and also used as a button mask. An X of 10000 is
// the last value that counts as left, and 10001 is not. With the stick centred, button 9 alone
// still gives left, because its bit is part of the same code.
TEST_F(CustomPoll, DirectionEntryOnAnAxisCodeAlsoFiresOnSharedButtonBits) {
    Map(KEYENTRY_LEFT, 0, JOYAXIS_X_LOW);
    SetJoystick(0, 10000, 32768);
    EXPECT_EQ(Poll().direction, PAD_LEFT);
    SetJoystick(0, 10001, 32768);
    EXPECT_EQ(Poll().direction, 0);
    SetJoystick(0, 32768, 32768, 1u << 8);  // button 9 has bit 256
    EXPECT_EQ(Poll().direction, PAD_LEFT);
}

// The low side includes 10000 and the high side starts at 55535, which is 65535 - 10000. Each
// limit is tried on the high side with the value just inside and the one just outside.
TEST_F(CustomPoll, EveryAxisCodeAndItsThreshold) {
    struct Case {
        int entry;
        uint16_t code;
        uint32_t x, y;
        bool down;
    } cases[] = {
        {KEYENTRY_LEFT, JOYAXIS_X_LOW, 0, 32768, true},
        {KEYENTRY_RIGHT, JOYAXIS_X_HIGH, 55535, 32768, true},
        {KEYENTRY_RIGHT, JOYAXIS_X_HIGH, 55534, 32768, false},
        {KEYENTRY_UP, JOYAXIS_Y_LOW, 32768, 10000, true},
        {KEYENTRY_DOWN, JOYAXIS_Y_HIGH, 32768, 55535, true},
        {KEYENTRY_DOWN, JOYAXIS_Y_HIGH, 32768, 55534, false},
        {KEYENTRY_UP, JOYAXIS_X_LOW, 32768, 0, false},       // the code names X, not Y
        {KEYENTRY_BUTTON1, JOYAXIS_X_LOW, 0, 32768, false},  // buttons take no axis
    };
    // Indexed by entry number, so this order has to match the four direction entries, which come
    // before KEYENTRY_BUTTON1.
    const uint16_t bits[] = {PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN};
    for (const auto& c : cases) {
        // The table is rebuilt for each case; otherwise a mapping from an earlier case would still
        // be in force.
        SetDefaultKeyConfig(CustomKey);
        CustomKey.m_bCustom = 1;
        Map(c.entry, 0, c.code);
        SetJoystick(0, c.x, c.y);
        PadFrame f = Poll();
        bool down =
            c.entry < KEYENTRY_BUTTON1 ? (f.direction & bits[c.entry]) != 0 : (f.buttons & 1) != 0;
        EXPECT_EQ(down, c.down) << c.entry << " " << c.code << " " << c.x << "," << c.y;
    }
    platform::JoystickReading centred{true, 32768, 32768, 0};
    EXPECT_FALSE(PadState::IsAxisCode(centred, 256 | 512));
    // Both axes are at their low end here, yet a code that names no axis is still not down.
    EXPECT_FALSE(PadState::IsAxisCode({true, 0, 0, 0}, 4096));
}

// An entry is down when any bit of its mask is. Button 1's mask is 4 + 32 = 36, so joystick bit 32
// presses it and bit 8 does not. That leaves 1 + 2 = 3 in the first poll and 2 in the second.
TEST_F(CustomPoll, ButtonEntriesOnJoysticksAreButtonMasks) {
    CustomKey.m_nJoystick = 2;
    Map(KEYENTRY_BUTTON1, 1, 1u << 2 | 1u << 5);  // button 1: joystick 1, button 3 or 6
    Map(KEYENTRY_BUTTON1 + 1, 0, 1);              // button 2: joystick 0, button 1
    SetJoystick(0, 32768, 32768, 1);
    SetJoystick(1, 32768, 32768, 1u << 5);
    EXPECT_EQ(Poll().buttons, 3u);
    SetJoystick(1, 32768, 32768, 1u << 3);
    EXPECT_EQ(Poll().buttons, 2u);
}

// With a count of 1 just joystick 0 may be read, so devices 1, -1 and 9 are all out of range.
// Every joystick is pushed to its high end with buttons down, so reading a wrong one would show.
// Left and up stay on the keyboard, where nothing is held.
TEST_F(CustomPoll, JoystickOutsideTheConfiguredCountIsNeverDown) {
    CustomKey.m_nJoystick = 1;
    Map(KEYENTRY_BUTTON1, 1, 0xFFFF);
    Map(KEYENTRY_RIGHT, -1, JOYAXIS_X_HIGH);
    Map(KEYENTRY_DOWN, 9, JOYAXIS_Y_HIGH);
    for (int id = 0; id < platform::kMaxJoysticks; ++id) SetJoystick(id, 65535, 65535, 0xFFFF);
    PadFrame f = Poll();
    EXPECT_EQ(f.direction, 0);
    EXPECT_EQ(f.buttons & 1u, 0u);
}

TEST_F(CustomPoll, JoystickCountIsClampedToEight) {
    // A count far beyond the eight joysticks, and a negative one: every
    // joystick that exists is read once, and nothing else is touched.
    for (int32_t count : {0x7FFFFFFF, 9, -1, int32_t(0x80000000)}) {
        // A fresh pad for each count, so that a joystick found under an earlier count does not
        // still read as present.
        pad = PadState{};
        CustomKey.m_nJoystick = count;
        Map(KEYENTRY_BUTTON1, 7, 1);
        SetJoystick(7, 32768, 32768, 1);
        EXPECT_EQ(Poll().buttons & 1u, count > 0 ? 1u : 0u) << count;
        // Joystick 7 is the one attached, and comparing addresses picks out its slot. Counts above
        // 8 must reach it, and negative counts must leave all slots absent.
        for (const auto& j : pad.m_aCustomJoy)
            EXPECT_EQ(j.m_bPresent, count > 0 && &j == &pad.m_aCustomJoy[7] ? 1 : 0);
    }
}

// The count includes the four direction entries, so the buttons are count - 4, held between 0 and
// 8: 6 gives two buttons (0x03), 13 still gives eight, and 4 or less gives none.
TEST_F(CustomPoll, EntryCountDecidesHowManyButtonsExist) {
    HoldKeys({'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'});
    struct Case {
        int32_t count;
        uint16_t buttons;
    } cases[] = {{12, 0xFF}, {13, 0xFF}, {1000, 0xFF}, {6, 0x03},
                 {5, 0x01},  {4, 0x00},  {0, 0x00},    {-7, 0x00}};
    for (const auto& c : cases) {
        CustomKey.m_nCount = c.count;
        EXPECT_EQ(Poll().buttons, c.buttons) << c.count;
    }
}

// Cut down to one byte, 0x15A would become 'Z' and 0xFFFF would become 0xFF. Both of those keys
// are held, so a code that wrapped round would be seen as down.
TEST_F(CustomPoll, KeyboardCodesBeyondTheKeyTableAreNeverDown) {
    Map(KEYENTRY_BUTTON1, KEYDEVICE_KEYBOARD, 0x100 + 'Z');
    Map(KEYENTRY_LEFT, KEYDEVICE_KEYBOARD, 0xFFFF);
    HoldKeys({'Z', 0xFF});
    PadFrame f = Poll();
    EXPECT_EQ(f.buttons & 1u, 0u);
    EXPECT_EQ(f.direction, 0);
}

TEST_F(CustomPoll, AbsentJoystickDoesNotHoldUpThePresentOne) {
    // Two joysticks configured, only joystick 0 attached: it must work on
    // every frame, while joystick 1 is retried on its own countdown.
    CustomKey.m_nJoystick = 2;
    Map(KEYENTRY_LEFT, 0, JOYAXIS_X_LOW);
    Map(KEYENTRY_RIGHT, 1, JOYAXIS_X_HIGH);
    SetJoystick(0, 0, 32768);
    // 130 polls run past the first retry of joystick 1, so the frame on which that retry fails is
    // covered as well.
    for (int f = 0; f < 130; ++f) ASSERT_EQ(Poll().direction, PAD_LEFT) << "frame " << f;
    EXPECT_EQ(pad.m_aCustomJoy[0].m_bPresent, 1);
    EXPECT_EQ(pad.m_aCustomJoy[1].m_bPresent, 0);

    // Joystick 1 plugged in: found on its next try (121 polls after the last).
    SetJoystick(0, 32768, 32768);
    SetJoystick(1, 65535, 32768);
    int found = -1;
    // Joystick 1 was tried on polls 0 and 121 of the first loop, so its next try is poll 242, the
    // 113th pass here. Joystick 0 had to be centred first, since its left would win over right.
    for (int f = 0; f < 121 && found < 0; ++f)
        if (Poll().direction == PAD_RIGHT) found = f;
    EXPECT_GE(found, 0);
}

TEST_F(CustomPoll, RepeatAndLatchApplyAsInDefaultPolling) {
    Map(KEYENTRY_RIGHT, 0, JOYAXIS_X_HIGH);
    Map(KEYENTRY_BUTTON1, 0, 1);
    SetJoystick(0, 65535, 32768, 1);
    std::vector<int> right;
    int confirmed = 0;
    for (int f = 0; f < 25; ++f) {
        PadFrame r = Frame();
        if (r.direction & PAD_RIGHT) right.push_back(f);
        if (r.buttons & 1) ++confirmed;
    }
    // Frames 0 to 24 with a delay of 18 and an interval of 6: the press itself, then 18, then 24.
    // The button is held all along but latched, so it counts once.
    EXPECT_EQ(right, (std::vector<int>{0, 18, 24}));
    EXPECT_EQ(confirmed, 1);
}

}  // namespace
