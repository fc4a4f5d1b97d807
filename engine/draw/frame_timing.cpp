/*
 * Measures frames and decides whether the next may start, from one static record of clock anchors.
 * Each timer has its own fields there, so none disturbs another. StartFrameTime has to run before
 * FrameElapsed measures, or the time is taken from 0. FrameGate and FramePace never wait: they
 * return false at once when a frame is too early.
 */
#include "engine/draw/frame_timing.h"

#include "engine/draw/draw_state.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"
#include "platform/clock.h"

namespace {

struct FrameTiming {
    uint32_t frameStart = 0;
    uint32_t frameElapsed = 0;

    bool fpsStarted = false;
    uint32_t fpsAnchor = 0;
    int32_t fpsCounter = 0;
    int32_t fpsLatched = 0;

    bool gateStarted = false;
    uint32_t gateNext = 0;

    bool paceStarted = false;
    uint32_t paceAnchor = 0;
    int32_t paceFrames = 0;
};

// Built on first use, so it is ready even during static initialisation.
FrameTiming& Timing() {
    static FrameTiming timing;
    return timing;
}

}  // namespace

uint32_t StartFrameTime() {
    Timing().frameStart = platform::TimeMs();
    return Timing().frameStart;
}

uint32_t FrameElapsed(int32_t measure) {
    FrameTiming& t = Timing();
    if (measure) t.frameElapsed = platform::TimeMs() - t.frameStart;
    return t.frameElapsed;
}

int32_t CountFps(int32_t count) {
    FrameTiming& t = Timing();
    if (!t.fpsStarted) {
        t.fpsStarted = true;
        t.fpsAnchor = platform::TimeMs();
    }
    // Until the first full second has been counted this is 0.
    if (!count) return t.fpsLatched;
    const uint32_t now = platform::TimeMs();
    if (now - t.fpsAnchor >= 1000u) {
        t.fpsAnchor = now;
        t.fpsLatched = t.fpsCounter;
        t.fpsCounter = 0;
        return t.fpsLatched;
    }
    ++t.fpsCounter;
    return t.fpsLatched;
}

bool FrameGate(int32_t fps) {
    FrameTiming& t = Timing();
    if (!t.gateStarted) {
        t.gateStarted = true;
        t.gateNext = platform::TimeMs();
    }
    const uint32_t now = platform::TimeMs();
    if (fps == 0) return true;
    // The signed difference orders times across the wrap: now 5 against a deadline of 0xFFFFFFFA
    // gives 11, so the frame passes.
    if (static_cast<int32_t>(now - t.gateNext) < 0) return false;
    // At 60 fps the step is 16 ms; a negative fps counts as 1, a step of 1000 ms.
    t.gateNext = now + 1000u / static_cast<uint32_t>(fps < 0 ? 1 : fps);
    return true;
}

bool FramePace(int32_t fps) {
    if (!lpDTCon || fps == 0) return true;
    FrameTiming& t = Timing();
    if (!t.paceStarted) {
        t.paceStarted = true;
        t.paceAnchor = platform::TimeMs();
    }
    const uint32_t elapsed = platform::TimeMs() - t.paceAnchor;
    // Kept fractional so that rounding does not add up: at 60 fps frame 1 is due at 16.67 ms and
    // frame 2 at 33.33, passing at 17 and 34.
    const double due = t.paceFrames * (1000.0 / fps);
    if (due > static_cast<double>(elapsed)) return false;
    ++t.paceFrames;
    if (t.paceFrames >= fps) {
        // The frame just passed is frame 0 of the next window.
        t.paceFrames = 1;
        t.paceAnchor = platform::TimeMs();
    }
    return true;
}

void ResetFrameTimingForTest() { Timing() = FrameTiming{}; }

namespace {
const bool g_resetRegistered = RegisterGlobalReset(ORDER_DRAWING_LAYER, ResetFrameTimingForTest);
}  // namespace
