#pragma once
// A pad with the start-up settings of a 60-frame game, an input state with
// nothing held (and let go of afterwards) and the key configuration off, as
// the test main rebuilds it. Frame() runs one frame as the scenes do: poll, key
// repeat, latch.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/input/globals.h"
#include "platform/input_state.h"

constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

struct PadFrame {
    uint16_t direction;
    uint16_t buttons;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Input().Reset();
        pad.InitButtonMasks();
        pad.SetKeyRepeat(18, 6);
    }
    void TearDown() override { platform::Input().Reset(); }

    // Exactly these keys are down.
    static void HoldKeys(std::initializer_list<int> keys) {
        platform::Input().ReleaseAllKeys();
        for (int k : keys) platform::Input().SetKeyDown(k, true);
    }
    static void SetJoystick(int id, uint32_t x, uint32_t y, uint32_t buttons = 0) {
        platform::Input().SetJoystick(id, {true, x, y, buttons});
    }

    PadFrame Frame(uint16_t latchMask = 3) {
        if (CustomKey.m_bCustom)
            pad.PollCustom(1, 60);
        else
            pad.Poll(0, PADSOURCE_JOYSTICK | PADSOURCE_KEYBOARD, 60);
        pad.UpdateKeyRepeat();
        pad.LatchButtons(latchMask);
        return {pad.m_wDirection, pad.m_wButtons};
    }

    // The frames (counted from 0) on which bits were reported while the keys
    // were held for the given number of frames.
    std::vector<int> ReportedFrames(std::initializer_list<int> keys, int frames, uint16_t bits) {
        std::vector<int> reported;
        HoldKeys(keys);
        for (int f = 0; f < frames; ++f)
            if (Frame().direction & bits) reported.push_back(f);
        return reported;
    }

    PadState pad;
};
