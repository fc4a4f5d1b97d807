// The harness's count of presented frames by the kind of screen shown.
#include "app/harness/frame_tally.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

harness::GameView View(int32_t scene, int32_t state, int32_t phase = -1) {
    harness::GameView v;
    v.scene = scene;
    v.state = state;
    v.phase = phase;
    return v;
}

TEST(FrameTally, FramesGoToWhatShowedAtThePollBeforeThem) {
    harness::FrameTally tally;
    tally.Poll(View(0, -1), 0);     // the title starting: not counted
    tally.Poll(View(0, 0), 1);      // its first frame was its start
    tally.Poll(View(0, 1), 3);      // two frames of the title
    tally.Poll(View(3, 9, 1), 4);   // one more of the title
    tally.Poll(View(3, 22, 0), 9);  // five of the party's phase
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    tally.Poll(View(4, 1), 12);     // three of the enemies'
    tally.Poll(View(4, 2), 20);     // eight of the battle
    const std::vector<std::string> lines = tally.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("frames title 3 in ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("frames stage 5 in ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("frames enemyphase 3 in ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("frames battle 8 in ", 0), 0u) << lines[3];
    // The real time between the polls: the enemies' phase slept 2 ms.
    const double enemyMs = std::stod(lines[2].substr(lines[2].find(" in ") + 4));
    EXPECT_GE(enemyMs, 2.0);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), " ms");
}

}  // namespace
