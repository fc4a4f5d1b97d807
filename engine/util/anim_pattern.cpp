#include "engine/util/anim_pattern.h"

#include "engine/util/checked_vector.h"
#include "engine/util/game_math.h"

namespace {

// A position outside the owner's table is a fault in the table (a sequence
// without its closing code, a jump to a missing sequence); it takes the
// program's index test and reads as the first step of the first sequence.
const AnimStep& StepAt(const AnimPattern& pattern) {
    static const AnimStep kNoStep{};
    const auto& table = pattern.sequences;
    if (pattern.sequence < 0 || static_cast<size_t>(pattern.sequence) >= table.size()) {
        ReportIndexError(pattern.sequence, static_cast<long long>(table.size()));
        if (table.empty() || table[0].empty()) return kNoStep;
        return table[0][0];
    }
    const AnimSequence& seq = table[static_cast<size_t>(pattern.sequence)];
    if (pattern.step < 0 || static_cast<size_t>(pattern.step) >= seq.size()) {
        ReportIndexError(pattern.step, static_cast<long long>(seq.size()));
        if (seq.empty()) return kNoStep;
        return seq[0];
    }
    return seq[static_cast<size_t>(pattern.step)];
}

}  // namespace

bool IsAnimEndSignal(int32_t frame) {
    return frame < 0 && frame != kAnimHold && frame != kAnimLoop && frame != kAnimJump;
}

void SetAnimPattern(AnimPattern& pattern, int32_t sequence) {
    pattern.sequence = sequence;
    pattern.step = 0;
    pattern.tick = 0;
}

int32_t StepAnimPattern(AnimPattern& pattern) {
    // An owner that keeps stepping past the end must not walk off the table.
    if (IsAnimEndSignal(StepAt(pattern).frame)) return StepAt(pattern).frame;

    pattern.tick = wrap::Add(pattern.tick, 1);
    if (pattern.tick >= StepAt(pattern).duration) {
        pattern.tick = 0;
        pattern.step = wrap::Add(pattern.step, 1);
        const AnimStep& next = StepAt(pattern);
        switch (next.frame) {
            case kAnimJump:
                SetAnimPattern(pattern, next.duration);
                break;
            case kAnimLoop:
                pattern.step = 0;
                break;
            case kAnimHold:
                pattern.step = wrap::Sub(pattern.step, 1);
                break;
            default:
                break;
        }
    }
    return StepAt(pattern).frame;
}

int32_t GetAnimFrame(const AnimPattern& pattern) { return StepAt(pattern).frame; }

int32_t ScaleAnimDuration(int32_t duration, double fpsScale) {
    return TruncToInt(static_cast<double>(duration) * fpsScale);
}

AnimTable ScaleAnimTable(std::span<const AnimSequence> table60, double fpsScale) {
    AnimTable scaled(table60.begin(), table60.end());
    for (AnimSequence& seq : scaled)
        for (AnimStep& step : seq)
            if (step.frame != kAnimJump) step.duration = ScaleAnimDuration(step.duration, fpsScale);
    return scaled;
}
