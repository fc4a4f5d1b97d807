/*
 * Steps small hand-written animation tables call by call and compares the frame shown at each call
 * with a count worked out by hand. A table is a list of sequences, each a list of steps with a
 * frame and a duration, where negative frames are codes that hold, loop, jump or signal the end.
 * SetAnimPattern comes first and already shows the first step once, which is why a first step
 * lasts one call less than its duration. Bad indexes are seen through the count of posted close
 * requests, and the last tests scale durations from 60 fps to other frame rates.
 */
#include "engine/util/anim_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/close_request.h"

namespace {

// Runs `calls` steps and returns the frame of each call (index 0 = call 1).
std::vector<int32_t> StepCalls(AnimPattern& p, int calls) {
    std::vector<int32_t> frames;
    for (int i = 0; i < calls; ++i) frames.push_back(StepAnimPattern(p));
    return frames;
}

// The battle's sprite table as written for 60 fps: sequence 0 holds frame 0
// for good, sequence 1 (acting) shows frames 0, 1, 2 for 6 frames each and
// jumps back to sequence 0.
AnimTable SpriteTable() {
    return {
        {{0, 2147483647, 0}, {kAnimLoop, 0, 0}},
        {{0, 6, 0}, {1, 6, 0}, {2, 6, 0}, {kAnimJump, 0, 0}},
    };
}

// The set uses up one of frame 0's six showings, so it lasts calls 1 to 5. Frame 1 then has calls
// 6 to 11, frame 2 calls 12 to 17, and call 18 meets the jump code, which shows sequence 0 in that
// same call.
TEST(AnimPattern, JumpAfterThreeFramesOfSixReturnsToTheLongHold) {
    AnimTable table = SpriteTable();
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 1);
    EXPECT_EQ(GetAnimFrame(p), 0);
    auto frames = StepCalls(p, 40);
    for (int call = 1; call <= 5; ++call) EXPECT_EQ(frames[call - 1], 0) << "call " << call;
    for (int call = 6; call <= 11; ++call) EXPECT_EQ(frames[call - 1], 1) << "call " << call;
    for (int call = 12; call <= 17; ++call) EXPECT_EQ(frames[call - 1], 2) << "call " << call;
    for (int call = 18; call <= 40; ++call) EXPECT_EQ(frames[call - 1], 0) << "call " << call;
    EXPECT_EQ(p.sequence, 0);
    EXPECT_EQ(p.step, 0);
    // Call 18 enters sequence 0 with tick 0, and the 22 calls from 19 to 40 add one each.
    EXPECT_EQ(p.tick, 22);
}

TEST(AnimPattern, HoldKeepsTheLastRealFrameForGood) {
    AnimTable table = {{{2, 2, 0}, {3, 3, 0}, {kAnimHold, 0, 0}}};
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 0);
    auto frames = StepCalls(p, 30);
    EXPECT_EQ(frames[0], 2);
    for (int call = 2; call <= 30; ++call) EXPECT_EQ(frames[call - 1], 3) << "call " << call;
    // The pattern stays on the step before the hold code: step 1 is the one showing frame 3, step
    // 2 would be the code itself.
    EXPECT_EQ(p.step, 1);
}

TEST(AnimPattern, LoopStartsStepZeroWithItsDurationAfresh) {
    AnimTable table = {{{4, 3, 0}, {5, 2, 0}, {kAnimLoop, 0, 0}}};
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 0);
    // Step 0 lasts 2 calls after the set (the set itself shows it once), then
    // 5 for 2 calls, then 4 for 3 calls, 5 for 2, ...
    EXPECT_EQ(StepCalls(p, 12), (std::vector<int32_t>{4, 4, 5, 5, 4, 4, 4, 5, 5, 4, 4, 4}));
}

// Frame 7 has calls 1 to 4 after the set, frames 8 and 9 one call each, and frame 10 starts at
// call 7. A duration of 0 therefore neither skips the step nor holds it.
TEST(AnimPattern, DurationZeroOrOneLastsASingleCall) {
    AnimTable table = {{{7, 5, 0}, {8, 0, 0}, {9, 1, 0}, {10, 5, 0}, {kAnimHold, 0, 0}}};
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 0);
    EXPECT_EQ(StepCalls(p, 8), (std::vector<int32_t>{7, 7, 7, 7, 8, 9, 10, 10}));
}

TEST(AnimPattern, EndSignalStaysPutWhenTheOwnerKeepsStepping) {
    // The battle's effect: frame 0 for 11, frame 1 for 18, then the end code.
    AnimTable table = {{{0, 11, 0}, {1, 18, 0}, {-4, 0, 0}}};
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 0);
    uint64_t closesBefore = platform::CloseRequestsPosted();
    auto frames = StepCalls(p, 100);
    EXPECT_EQ(frames[9], 0);
    EXPECT_EQ(frames[10], 1);
    EXPECT_EQ(frames[27], 1);
    // Frame 0 ends after call 10 and frame 1 after call 28 (10 + 18), so the end code appears from
    // call 29 on.
    for (int call = 29; call <= 100; ++call) EXPECT_EQ(frames[call - 1], -4) << "call " << call;
    // Unlike with a hold code, the pattern rests on the end code's own step, so the owner can read
    // the signal at any later call. Stepping on must not run past the list, which would post a
    // close request.
    EXPECT_EQ(p.step, 2);
    EXPECT_EQ(platform::CloseRequestsPosted(), closesBefore);
}

// The second field of a jump code is the target sequence, not a duration. Sequence 0 jumps to 2 at
// call 2, and 2 jumps to 1 at call 6; the target's first frame shows in the call that jumps and
// gets its full duration.
TEST(AnimPattern, JumpToAnotherSequenceStartsItsFirstStep) {
    AnimTable table = {
        {{0, 2, 0}, {kAnimJump, 2, 0}},
        {{9, 9, 0}, {kAnimHold, 0, 0}},
        {{20, 2, 0}, {21, 2, 0}, {kAnimJump, 1, 0}},
    };
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 0);
    EXPECT_EQ(StepCalls(p, 8), (std::vector<int32_t>{0, 20, 20, 21, 21, 9, 9, 9}));
    EXPECT_EQ(p.sequence, 1);
}

// Frames from 0 up and the three codes that the stepping handles itself are no end signals; other
// negative values are left for the owner to act on.
TEST(AnimPattern, ClassifiesEndSignals) {
    EXPECT_FALSE(IsAnimEndSignal(0));
    EXPECT_FALSE(IsAnimEndSignal(5));
    EXPECT_FALSE(IsAnimEndSignal(kAnimHold));
    EXPECT_FALSE(IsAnimEndSignal(kAnimLoop));
    EXPECT_FALSE(IsAnimEndSignal(kAnimJump));
    EXPECT_TRUE(IsAnimEndSignal(-4));
    EXPECT_TRUE(IsAnimEndSignal(-100));
}

TEST(AnimPattern, SequenceOutsideTheTableTakesTheIndexTest) {
    AnimTable table = {{{3, 2, 0}, {kAnimHold, 0, 0}}};
    AnimPattern p;
    p.sequences = table;
    // The count runs on for the whole program, so only its change since this point tells anything.
    uint64_t closesBefore = platform::CloseRequestsPosted();
    SetAnimPattern(p, 5);
    // Sequence 5 does not exist in a table of one, so the index test falls back to sequence 0,
    // whose first frame is 3, and posts a close request.
    EXPECT_EQ(GetAnimFrame(p), 3);
    EXPECT_GT(platform::CloseRequestsPosted(), closesBefore);

    // With no sequences there is no element to fall back to, and both calls must still return
    // frame 0.
    AnimPattern empty;
    EXPECT_EQ(GetAnimFrame(empty), 0);
    EXPECT_EQ(StepAnimPattern(empty), 0);
}

TEST(AnimPattern, SequenceWithoutClosingCodeDoesNotReadPastItsEnd) {
    AnimTable table = {{{6, 1, 0}, {7, 1, 0}}};
    AnimPattern p;
    p.sequences = table;
    SetAnimPattern(p, 0);
    uint64_t closesBefore = platform::CloseRequestsPosted();
    EXPECT_EQ(StepAnimPattern(p), 7);
    EXPECT_EQ(StepAnimPattern(p), 6);  // step 2 is outside: the index test yields step 0
    EXPECT_GT(platform::CloseRequestsPosted(), closesBefore);
}

// The scaled duration is truncated, so even a tiny error in this factor counts where the exact
// result is whole: 6 at 1000 fps must give 100, not 99.
double FpsScale(int frameRate) { return frameRate * (1.0 / 60); }

struct ScaleCase {
    int frameRate;
    int32_t duration;
    int32_t expected;
};

class AnimScale : public testing::TestWithParam<ScaleCase> {};

// For example 11 at 30 fps is 5.5 and becomes 5, and 59 at 1 fps is just below 1 and becomes 0.
// The largest duration at 61 fps would exceed 32 bits and stays at 2147483647.
TEST_P(AnimScale, TruncatesTowardZeroAndSaturates) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleAnimDuration(c.duration, FpsScale(c.frameRate)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, AnimScale,
    testing::Values(ScaleCase{60, 6, 6}, ScaleCase{60, 2147483647, 2147483647},
                    ScaleCase{30, 11, 5}, ScaleCase{30, 18, 9},
                    ScaleCase{30, 2147483647, 1073741823}, ScaleCase{120, 6, 12},
                    ScaleCase{120, 18, 36}, ScaleCase{120, 2147483647, 2147483647},
                    ScaleCase{75, 11, 13}, ScaleCase{144, 6, 14},
                    ScaleCase{1000, 2147483647, 2147483647}, ScaleCase{1000, 6, 100},
                    ScaleCase{61, 2147483647, 2147483647}, ScaleCase{1, 59, 0},
                    ScaleCase{1, 60, 1}),
    [](const testing::TestParamInfo<ScaleCase>& info) {
        // Googletest wants unique names of letters, digits and underscores, so a rate and duration
        // pair may appear only once in the list, and a negative duration would make the name
        // invalid.
        return "fps" + std::to_string(info.param.frameRate) + "_" +
               std::to_string(info.param.duration);
    });

TEST(AnimScaleTable, ScalesDurationsButKeepsJumpTargetsAndTheSource) {
    const AnimTable table60 = {
        {{0, 2147483647, 0}, {kAnimLoop, 0, 0}},
        {{0, 6, 7}, {1, 6, 0}, {2, 6, 0}, {kAnimJump, 1, 0}},
        {{0, 11, 0}, {1, 18, 0}, {-4, 0, 0}},
    };
    AnimTable at120 = ScaleAnimTable(table60, FpsScale(120));
    ASSERT_EQ(at120.size(), 3u);
    EXPECT_EQ(at120[0][0].duration, 2147483647);
    EXPECT_EQ(at120[1][0].duration, 12);
    EXPECT_EQ(at120[1][0].spare, 7);
    EXPECT_EQ(at120[1][2].duration, 12);
    EXPECT_EQ(at120[1][3].duration, 1);  // jump target, not a duration
    EXPECT_EQ(at120[2][0].duration, 22);
    EXPECT_EQ(at120[2][1].duration, 36);
    // The source keeps its 60-fps values. Scaling an already scaled table would apply the factor
    // twice, giving 24 instead of 12 here.
    EXPECT_EQ(table60[1][0].duration, 6);

    // Building the table again from the 60-fps source gives the same table.
    AnimTable again = ScaleAnimTable(table60, FpsScale(120));
    EXPECT_EQ(again[1][0].duration, 12);
}

TEST(AnimScaleTable, ScaledTablePlaysAtTheFrameRate) {
    AnimTable at30 = ScaleAnimTable(SpriteTable(), FpsScale(30));
    AnimPattern p;
    p.sequences = at30;
    SetAnimPattern(p, 1);
    auto frames = StepCalls(p, 10);
    // Six frames at 60 fps become three at 30. The set uses up one showing of frame 0, leaving two
    // calls, then come three each for frames 1 and 2 and the jump at call 9.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 0, 0}));
}

}  // namespace
