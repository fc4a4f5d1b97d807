/*
 * Prepares pad 0 before any handler reads it, then runs Init and state 0 within the same first
 * frame.
 */
#include "play/scene.h"

#include "engine/input/globals.h"
#include "engine/util/log.h"

void ReportBadState(int32_t state, size_t count) {
    ReportLog("Scene : state %d outside the table of %zu", state, count);
}

int Scene::Run() {
    PadState& pad = PadList.At(0);
    pad.UpdateKeyRepeat();
    pad.LatchButtons(LatchMask());
    if (m_nState == -1) {
        try {
            Init();
        } catch (const SceneError& e) {
            TraceLogFatal("%s", e.text.c_str());
        }
        // Reached after a failed Init too, so Init is not repeated.
        m_nState = 0;
    }
    return RunState(m_nState);
}
