// Key repeat and one-shot latches, driven by scripted key states.
#include <vector>

#include "tests/input/input_fixture.h"

namespace {

using Frames = std::vector<int>;

class KeyRepeat : public InputTest {};

TEST_F(KeyRepeat, HeldDirectionRepeatsAfterDelayAtInterval) {
    EXPECT_EQ(ReportedFrames({VK_RIGHT}, 30, PAD_RIGHT), (Frames{0, 18, 24}));
}

TEST_F(KeyRepeat, RhythmFollowsTheFrameRateSettings) {
    struct Case {
        uint32_t delay, interval;
        Frames expected;
    } cases[] = {
        {9, 3, {0, 9, 12, 15, 18}},  // 30 frames per second
        {36, 12, {0}},               // 120 frames per second, 20 frames held
        {18, 6, {0, 18}},
        {0, 1, Frames{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const auto& c : cases) {
        pad = PadState{};
        pad.InitButtonMasks();
        pad.SetKeyRepeat(c.delay, c.interval);
        HoldKeys({});
        Frame();
        EXPECT_EQ(ReportedFrames({VK_DOWN}, 20, PAD_DOWN), c.expected) << c.delay;
    }
}

TEST_F(KeyRepeat, PadNeverGivenRepeatSettingsReportsEveryFrame) {
    // Delay and interval 0: no division by zero, the held key simply repeats.
    pad = PadState{};
    EXPECT_EQ(ReportedFrames({VK_LEFT}, 4, PAD_LEFT), (Frames{0, 1, 2, 3}));
}

TEST_F(KeyRepeat, AxesKeepTheirOwnRhythm) {
    // Right from frame 0, up added on frame 10: up starts at once, right is
    // not disturbed.
    Frames right, up;
    for (int f = 0; f < 41; ++f) {
        if (f < 10)
            HoldKeys({VK_RIGHT});
        else
            HoldKeys({VK_RIGHT, VK_UP});
        PadFrame r = Frame();
        if (r.direction & PAD_RIGHT) right.push_back(f);
        if (r.direction & PAD_UP) up.push_back(f);
    }
    EXPECT_EQ(right, (Frames{0, 18, 24, 30, 36}));
    EXPECT_EQ(up, (Frames{10, 28, 34, 40}));
}

TEST_F(KeyRepeat, ChangingDirectionOnAnAxisRestartsItsCounter) {
    HoldKeys({VK_LEFT});
    for (int f = 0; f < 20; ++f) Frame();
    HoldKeys({VK_RIGHT});
    EXPECT_EQ(Frame().direction, PAD_RIGHT);
    EXPECT_EQ(pad.m_dwRepeatCountX, 0u);
    EXPECT_EQ(Frame().direction, 0);
}

TEST_F(KeyRepeat, HistoryKeepsRawBitsOfTheLastFourPolls) {
    HoldKeys({VK_DOWN});
    Frame();
    HoldKeys({VK_DOWN, VK_LEFT});
    Frame();
    Frame();  // left and down both suppressed by repeat here
    HoldKeys({});
    Frame();
    EXPECT_EQ(pad.m_wDirHistory, 0x8990);
}

TEST_F(KeyRepeat, CountersRunWhileNothingIsHeld) {
    HoldKeys({});
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(pad.m_dwRepeatCountX, 5u);
    EXPECT_EQ(pad.m_dwRepeatCountY, 5u);
    HoldKeys({VK_UP});
    EXPECT_EQ(Frame().direction, PAD_UP);
}

// One frame per step: the keys held and the buttons expected after latching.
struct LatchStep {
    std::vector<int> keys;
    uint16_t reported;
};

class ButtonLatch : public InputTest {
protected:
    void Run(const std::vector<LatchStep>& script, uint16_t mask) {
        for (size_t f = 0; f < script.size(); ++f) {
            platform::Input().ReleaseAllKeys();
            for (int k : script[f].keys) platform::Input().SetKeyDown(k, true);
            pad.Poll(0, PADSOURCE_KEYBOARD, 60);
            pad.UpdateKeyRepeat();
            pad.LatchButtons(mask);
            EXPECT_EQ(pad.m_wButtons, script[f].reported) << "frame " << f;
        }
    }
};

TEST_F(ButtonLatch, PressIsReportedOnceAndSecondButtonDuringHoldIsLost) {
    Run(
        {
            {{'Z'}, 1},       // button 1 goes down: reported
            {{'Z'}, 0},       // held
            {{'Z', 'X'}, 0},  // button 2 during the hold: not reported
            {{'X'}, 0},       // button 1 released, 2 still held
            {{}, 0},          // all released: latch re-armed
            {{'X'}, 2},       // next press reported
            {{}, 0},
        },
        3);
}

TEST_F(ButtonLatch, ButtonsPressedOnTheSameFrameAreBothReported) {
    Run({{{'Z', 'X'}, 3}, {{'Z', 'X'}, 0}, {{}, 0}}, 3);
}

TEST_F(ButtonLatch, ButtonsOutsideTheMaskReportEveryFrame) {
    // C is button 3, V button 4: the stage's mask 11 latches 4 but not 3.
    Run({{{'C'}, 4}, {{'C'}, 4}, {{'C', 'Z'}, 5}, {{'C', 'Z'}, 4}}, 3);
    HoldKeys({});
    pad.Poll(0, PADSOURCE_KEYBOARD, 60);
    pad.LatchButtons(11);
    Run({{{'C'}, 4}, {{'C', 'V'}, 12}, {{'C', 'V'}, 4}}, 11);
}

TEST_F(ButtonLatch, MaskZeroLatchesAllEight) {
    Run({{{'F'}, 128}, {{'F'}, 0}, {{'F', 'A'}, 0}, {{}, 0}, {{'A'}, 16}}, 0);
}

TEST_F(ButtonLatch, LoopStopsAtTheFirstNewPress) {
    // With the latch armed and buttons 2 and 5 newly down, the loop stops at
    // button 2: button 5 stays reported on this frame as well.
    Run({{{'X', 'A'}, 2 | 16}, {{'X', 'A'}, 0}}, 0);
}

}  // namespace
