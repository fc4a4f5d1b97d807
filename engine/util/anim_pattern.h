#pragma once
// Animation patterns: a small sequencer that plays frame sequences with
// per-step durations. The owner keeps the table and one AnimPattern per
// animation, and steps it once per drawn frame.
//
// A step's frame is a picture number, or one of the control codes below. Any
// other negative frame is an end signal: it is returned like a frame and the
// owner stops stepping (the battle uses -4). Every sequence begins with a
// real frame and ends with a control code or an end signal.
//
// Durations are written for 60 frames per second. The owner builds its live
// table once at start-up with ScaleAnimTable from the 60-fps table, which
// stays as it is, so a table can never be scaled twice.

#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t kAnimHold = -1;  // back to the previous step: its frame stays for good
constexpr int32_t kAnimLoop = -2;  // back to step 0 of the same sequence
constexpr int32_t kAnimJump = -3;  // to step 0 of the sequence named in the duration field

// One row of the owner's table. For a jump the duration field holds the
// target sequence; the third value is not read by the sequencer.
struct AnimStep {
    int32_t frame = 0;
    int32_t duration = 0;
    int32_t spare = 0;
};

using AnimSequence = std::vector<AnimStep>;
using AnimTable = std::vector<AnimSequence>;

struct AnimPattern {
    int32_t step = 0;
    int32_t tick = 0;
    std::span<const AnimSequence> sequences;  // the owner's table, set by the owner
    int32_t sequence = 0;
};

bool IsAnimEndSignal(int32_t frame);

void SetAnimPattern(AnimPattern& pattern, int32_t sequence);
// Advances one tick and returns the frame to draw. Once the current frame is
// an end signal the pattern stays on it.
int32_t StepAnimPattern(AnimPattern& pattern);
int32_t GetAnimFrame(const AnimPattern& pattern);

// One 60-fps duration at the running frame rate: duration x fpsScale,
// truncated toward zero, held within the int32 range (the idle hold of
// 2147483647 frames stays 2147483647 above 60 fps).
int32_t ScaleAnimDuration(int32_t duration, double fpsScale);
// The table for the running frame rate (fpsScale = FrameRate x (1 / 60)).
// Jump targets are sequence numbers, not durations, and are kept.
AnimTable ScaleAnimTable(std::span<const AnimSequence> table60, double fpsScale);
