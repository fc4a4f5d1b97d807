// The key-down table and the joystick snapshot between the window thread
// and the game thread.
#include "platform/input_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(InputState, CodesOutsideTheTableAreNeverDown) {
    platform::InputState s;
    for (int code : {-1, 256, 0x100 + 'Z', 65535}) {
        s.SetKeyDown(code, true);
        EXPECT_FALSE(s.KeyDown(code)) << code;
    }
    EXPECT_FALSE(s.KeyDown('Z'));  // no wrap into the table
    s.SetKeyDown(255, true);
    s.SetKeyDown(0, true);
    EXPECT_TRUE(s.KeyDown(255));
    EXPECT_TRUE(s.KeyDown(0));
    s.ReleaseAllKeys();
    EXPECT_FALSE(s.KeyDown(255));
}

TEST(InputState, JoysticksOutsideZeroToSevenAreNotAttached) {
    platform::InputState s;
    for (int id = -1; id <= platform::kMaxJoysticks; ++id) s.SetJoystick(id, {true, 1, 2, 3});
    EXPECT_FALSE(s.Joystick(-1).attached);
    EXPECT_FALSE(s.Joystick(platform::kMaxJoysticks).attached);
    platform::JoystickReading r = s.Joystick(7);
    EXPECT_TRUE(r.attached);
    EXPECT_EQ(r.x, 1u);
    EXPECT_EQ(r.buttons, 3u);
    s.Reset();
    r = s.Joystick(7);
    EXPECT_FALSE(r.attached);
    EXPECT_EQ(r.x, platform::kJoyCentre);
}

TEST(InputStateThreads, ReaderSeesWholeJoystickSnapshots) {
    // The window thread publishes readings whose fields agree; the game
    // thread must never see a mix of two of them.
    platform::InputState s;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (uint32_t i = 0; i < 20000; ++i) {
            s.SetJoystick(3, {true, i & 0xFFFF, i & 0xFFFF, i});
            s.SetKeyDown(0x25, (i & 1) != 0);
        }
        done = true;
    });
    int mixed = 0;
    while (!done) {
        platform::JoystickReading r = s.Joystick(3);
        if (r.attached && (r.x != r.y || r.x != (r.buttons & 0xFFFF))) ++mixed;
        (void)s.KeyDown(0x25);
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(s.Joystick(3).buttons, 19999u);
}

}  // namespace
