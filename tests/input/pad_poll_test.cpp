// Default polling: keyboard, joystick axes and buttons, and the retry of an
// absent joystick.
#include "tests/input/input_fixture.h"

namespace {

// Polls without the later steps of a frame, so a held key or stick shows on each poll. Custom keys
// must be off, or Poll returns 0 and the assertion fails.
class DefaultPoll : public InputTest {
protected:
    // Polls once from both sources, without repeat or latch.
    void Poll() { ASSERT_EQ(pad.Poll(0, PADSOURCE_JOYSTICK | PADSOURCE_KEYBOARD, 60), 1); }
};

// The number starts at 5, takes 1 off for left and adds 1 for right, takes 3 off for up and adds 3
// for down. Up with left is 5 - 3 - 1 = 1. Opposite keys cancel in the number while both bits stay
// set, so up, down and left together give 4.
TEST_F(DefaultPoll, ArrowKeysGiveDirectionBitsAndKeypadNumber) {
    struct Case {
        std::initializer_list<int> keys;
        uint16_t direction;
        int32_t number;
    } cases[] = {
        {{}, 0, 5},
        {{VK_LEFT}, PAD_LEFT, 4},
        {{VK_RIGHT}, PAD_RIGHT, 6},
        {{VK_UP}, PAD_UP, 2},
        {{VK_DOWN}, PAD_DOWN, 8},
        {{VK_UP, VK_LEFT}, PAD_UP | PAD_LEFT, 1},
        {{VK_DOWN, VK_RIGHT}, PAD_DOWN | PAD_RIGHT, 9},
        {{VK_LEFT, VK_RIGHT}, PAD_LEFT | PAD_RIGHT, 5},
        {{VK_UP, VK_DOWN, VK_LEFT}, PAD_UP | PAD_DOWN | PAD_LEFT, 4},
    };
    for (const auto& c : cases) {
        HoldKeys(c.keys);
        Poll();
        EXPECT_EQ(pad.m_wDirection, c.direction) << c.number;
        EXPECT_EQ(pad.m_nDirNumber, c.number);
    }
}

TEST_F(DefaultPoll, LetterKeysZXCVASDFAreButtonsOneToEight) {
    const int keys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < 8; ++i) {
        HoldKeys({keys[i]});
        Poll();
        EXPECT_EQ(pad.m_wButtons, 1u << i) << char(keys[i]);
    }
    // Q belongs to no button and the arrow feeds the direction alone, so just Z (1) and F (128)
    // add up.
    HoldKeys({'Q', 'Z', 'F', VK_LEFT});
    Poll();
    EXPECT_EQ(pad.m_wButtons, 1u | 128u);
}

// Both limits belong to the tilted range: 10000 is left or up and 55535 is right or down, while
// 10001 and 55534 are still centred. The axes are judged separately, so a corner sets two bits:
// right and up give 5 + 1 - 3 = 3.
TEST_F(DefaultPoll, AxisThresholds) {
    struct Case {
        uint32_t x, y;
        uint16_t direction;
        int32_t number;
    } cases[] = {
        {10000, 32768, PAD_LEFT, 4},
        {10001, 32768, 0, 5},
        {0, 32768, PAD_LEFT, 4},
        {55535, 32768, PAD_RIGHT, 6},
        {55534, 32768, 0, 5},
        {65535, 32768, PAD_RIGHT, 6},
        {32768, 10000, PAD_UP, 2},
        {32768, 10001, 0, 5},
        {32768, 55535, PAD_DOWN, 8},
        {32768, 55534, 0, 5},
        {0, 0, PAD_LEFT | PAD_UP, 1},
        {65535, 65535, PAD_RIGHT | PAD_DOWN, 9},
        {65535, 0, PAD_RIGHT | PAD_UP, 3},
    };
    for (const auto& c : cases) {
        SetJoystick(0, c.x, c.y);
        Poll();
        EXPECT_EQ(pad.m_wDirection, c.direction) << c.x << "," << c.y;
        EXPECT_EQ(pad.m_nDirNumber, c.number) << c.x << "," << c.y;
    }
}

// The choice is made for the whole direction, not axis by axis. The stick is tilted along X alone,
// yet the held down arrow is dropped with the right one.
TEST_F(DefaultPoll, TiltedJoystickHidesArrowKeysCentredOneDoesNot) {
    HoldKeys({VK_RIGHT, VK_DOWN});
    SetJoystick(0, 0, 32768);
    Poll();
    EXPECT_EQ(pad.m_wDirection, PAD_LEFT);
    EXPECT_EQ(pad.m_nDirNumber, 4);
    SetJoystick(0, 32768, 32768);
    Poll();
    EXPECT_EQ(pad.m_wDirection, PAD_RIGHT | PAD_DOWN);
    EXPECT_EQ(pad.m_nDirNumber, 9);
}

// The choice between joystick and keyboard rests on the buttons left after the masks, not on the
// raw joystick bits. The masks from set-up send joystick bits 0 and 3 to buttons 1 and 4, and that
// result hides the held X.
TEST_F(DefaultPoll, JoystickButtonsGoThroughTheMasksAndHideLetterKeys) {
    HoldKeys({'X'});
    SetJoystick(0, 32768, 32768, 1u << 0 | 1u << 3);
    Poll();
    EXPECT_EQ(pad.m_wButtons, 1u | 8u);  // the keyboard's button 2 is not added

    // Mask index 1 stands for button 2. The held X also gives button 2, so this value alone does
    // not tell the two sources apart.
    pad.m_awButtonMask[1] = 1u << 8;  // joystick button 9 makes button 2
    SetJoystick(0, 32768, 32768, 1u << 8);
    Poll();
    EXPECT_EQ(pad.m_wButtons, 2u);

    SetJoystick(0, 32768, 32768, 1u << 12);  // a button no mask names
    Poll();
    EXPECT_EQ(pad.m_wButtons, 2u);  // the keyboard counts again
}

// In the first poll the joystick is tilted left with button 2 down, but the keyboard's up and
// button 1 are reported because the joystick is not among the sources.
TEST_F(DefaultPoll, SourcesSelectJoystickOrKeyboard) {
    HoldKeys({VK_UP, 'Z'});
    SetJoystick(0, 0, 32768, 2);
    pad.Poll(0, PADSOURCE_KEYBOARD, 60);
    EXPECT_EQ(pad.m_wDirection, PAD_UP);
    EXPECT_EQ(pad.m_wButtons, 1u);
    HoldKeys({});
    SetJoystick(0, 32768, 65535, 2);
    pad.Poll(0, PADSOURCE_JOYSTICK, 60);
    EXPECT_EQ(pad.m_wDirection, PAD_DOWN);
    EXPECT_EQ(pad.m_wButtons, 2u);
}

TEST_F(DefaultPoll, DoesNothingWhileCustomKeysAreOn) {
    CustomKey.m_bCustom = 1;
    HoldKeys({VK_LEFT, 'Z'});
    // A copy taken before the call, to show that the refused poll changes neither the bits nor the
    // number.
    PadState before = pad;
    EXPECT_EQ(pad.Poll(0, PADSOURCE_JOYSTICK | PADSOURCE_KEYBOARD, 60), 0);
    EXPECT_EQ(pad.m_wDirection, before.m_wDirection);
    EXPECT_EQ(pad.m_wButtons, before.m_wButtons);
    EXPECT_EQ(pad.m_nDirNumber, before.m_nDirNumber);
}

// A failed read sets the countdown to 120, and each following poll uses up one step without
// reading. The joystick attached right after the failure therefore goes unseen for 120 polls and
// is read on the next one.
TEST_F(DefaultPoll, AbsentJoystickIsTriedOnceEvery121Polls) {
    Poll();  // no joystick: the read fails, 120 polls are skipped
    EXPECT_EQ(pad.m_Joy.m_bPresent, 0);
    EXPECT_EQ(pad.m_Joy.m_nCountdown, 120);
    SetJoystick(0, 0, 32768);
    for (int i = 0; i < 120; ++i) {
        Poll();
        ASSERT_EQ(pad.m_wDirection, 0) << "poll " << i;
    }
    Poll();
    EXPECT_EQ(pad.m_wDirection, PAD_LEFT);
    EXPECT_EQ(pad.m_Joy.m_bPresent, 1);

    // Unplugged while present: tried at once on the next poll, then skipped.
    platform::Input().SetJoystick(0, {});
    // The countdown applies just to a joystick marked absent. This one was present, so it is read
    // at once, the read fails, and the wait of 120 starts again. Plugging it back in does not
    // shorten the wait, and the next poll still reports nothing.
    Poll();
    EXPECT_EQ(pad.m_Joy.m_nCountdown, 120);
    SetJoystick(0, 0, 32768);
    Poll();
    EXPECT_EQ(pad.m_wDirection, 0);
}

// The first poll fails to read the joystick and the next two fall in its countdown. The keyboard
// has to work in both situations.
TEST_F(DefaultPoll, KeyboardAloneWorksWithoutJoystick) {
    HoldKeys({VK_DOWN, 'C'});
    for (int i = 0; i < 3; ++i) {
        Poll();
        EXPECT_EQ(pad.m_wDirection, PAD_DOWN);
        EXPECT_EQ(pad.m_wButtons, 4u);
    }
}

TEST(InputGlobals, BuiltZeroedWithOnePadAndOneCursorEntry) {
    // Every test that changes these globals puts them back.
    ASSERT_EQ(PadList.Size(), 1);
    // The global pad has not been through InitButtonMasks or SetKeyRepeat, which is why its mask
    // and delay are still zero, unlike those of the fixture's pad.
    const PadState& p = PadList[0];
    EXPECT_EQ(p.m_wDirection, 0);
    EXPECT_EQ(p.m_dwRepeatDelay, 0u);
    EXPECT_EQ(p.m_awButtonMask[0], 0);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 0);
    EXPECT_EQ(MenuCursor.Previous(), nullptr);
    EXPECT_EQ(CustomKey.m_bCustom, 0);
    EXPECT_EQ(CustomKey.m_nCount, 0);
    EXPECT_EQ(CustomKey.m_aKey[0].m_nDevice, 0);
}

}  // namespace
