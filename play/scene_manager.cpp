/*
 * Owns the scenes and carries out one frame at a time. Frame waits for its turn, polls pad 0,
 * makes sure the scene named by m_nScene exists, runs the current scene and presents the picture.
 * Since Frame switches before it runs the scene, a change of m_nScene made by a handler takes
 * effect on the next frame, and the scene is not deleted under its own handler.
 */
#include "play/scene_manager.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"

#include <functional>
#include <new>

#include "data/settings.h"
#include "engine/draw/blit.h"
#include "engine/draw/device_restore.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/frame_timing.h"
#include "engine/draw/present.h"
#include "engine/input/globals.h"
#include "engine/util/log.h"
#include "engine/util/thread.h"
#include "platform/clock.h"
#include "play/play_input.h"
#include "play/scene_factory.h"

SceneManager SceneMgr GAME_GLOBAL_ORDER(ORDER_SCENE_MANAGER);

void ResetSceneManagerForTest() { Rebuild(SceneMgr); }

namespace {
// The flag exists only so that the registration runs during static initialisation.
const bool g_resetRegistered = RegisterGlobalReset(ORDER_SCENE_MANAGER, ResetSceneManagerForTest);
}  // namespace

namespace {

// Until the program installs its host: requests go nowhere, the game runs.
class NoHost final : public PlayHost {
public:
    void SendMusicRequest(int32_t, int32_t) override {}
    void SendDeviceRestore() override {}
    bool IsActive() const override { return true; }
    Thread& EventThread() override { return m_thread; }

private:
    Thread m_thread;
};

NoHost& FallbackHost() {
    static NoHost host;
    return host;
}

}  // namespace

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() { DeleteAllScenes(); }

// Gives a usable host at any time, so callers need no null test.
PlayHost& SceneManager::Host() { return m_lpHost ? *m_lpHost : FallbackHost(); }

void SceneManager::SetFrameRate(int32_t fps) {
    m_nFps = fps;
    // At 30 frames a second m_dFpsScale is 0.5 and m_dStepScale is 2.0. A rate of 0 would make the
    // step scale infinite.
    m_dFpsScale = fps * (1.0 / 60.0);
    m_dStepScale = 60.0 / fps;
    m_nFadeStep = FadeStepForFrameRate(fps);
}

// Any id without a case gets the battle's slot, so callers check the range first.
std::unique_ptr<Scene>& SceneManager::Slot(int32_t id) {
    switch (id) {
        case SCENE_TITLE: return m_lpTitle;
        case SCENE_CAMP: return m_lpCamp;
        case SCENE_WORLDMAP: return m_lpWorldMap;
        case SCENE_STAGE: return m_lpStage;
        default: return m_lpBattle;
    }
}

Scene* SceneManager::Get(int32_t id) {
    if (id < 0 || id >= SCENE_COUNT) return nullptr;
    return Slot(id).get();
}

// Looks at the slot and not at m_nScene, so a stage kept alive behind another scene is still
// found.
StageLink* SceneManager::RunningStage() { return m_lpStage ? m_lpStage->AsStage() : nullptr; }
BattleLink* SceneManager::RunningBattle() { return m_lpBattle ? m_lpBattle->AsBattle() : nullptr; }

void SceneManager::SwitchTo(int32_t id) {
    // The other scenes go before the new one is made. This happens ahead of the range test, so an
    // id outside the table deletes all five.
    if (!m_bKeepScenes) {
        for (int32_t other : {SCENE_TITLE, SCENE_CAMP, SCENE_WORLDMAP, SCENE_STAGE, SCENE_BATTLE}) {
            if (other != id) Slot(other).reset();
        }
    }
    // The cast turns a negative id into a huge number, so one comparison rejects both ends.
    if (static_cast<uint32_t>(id) > SCENE_BATTLE) return;
    std::unique_ptr<Scene>& slot = Slot(id);
    // An existing scene is left as it is, which lets Frame call this every time without losing the
    // scene's state.
    if (slot) return;
    try {
        slot = CreateScene(id);
    } catch (const std::bad_alloc&) {
        OutOfMemoryExit();
    }
}

void SceneManager::DeleteAllScenes() {
    m_lpTitle.reset();
    m_lpCamp.reset();
    m_lpStage.reset();
    m_lpBattle.reset();
    m_lpWorldMap.reset();
}

void WaitFrame() {
    if (lpDTCon) return;  // the "Direct3D" present paces itself
    while (!FrameGate(SceneMgr.m_nFps) && !Thread::ShouldQuit()) platform::SleepMs(1);
}

int32_t SceneManager::Frame() {
    WaitFrame();
    StartFrameTime();
    // A failed restore gives up the frame before input is polled or the scene runs, so the game
    // does not advance unseen.
    if (lpDDCon && !DDRestore()) return 0;
    PollPad0();
    try {
        SwitchTo(m_nScene);
    } catch (const SceneError& e) {
        // When creation throws, the slot stays empty; the next frame tries again.
        TraceLogFatal("%s", e.text.c_str());
    }
    if (Scene* scene = Current()) scene->Run();
    const int32_t fps = CountFps(1);
    if (IniSet[IniSettings::TestMode] == 1) {
        DDBmpPrintf(BackBuffer, 576, 460, 8, 16, Surfaces.At(1), "FPS %2d", fps);
    }
    Present();
    return 1;
}

void SceneManager::Present() {
    if (lpDTCon) {
        // A result of 0 makes this thread wait while the window thread restores the device.
        if (DDFlip(m_nFps) == 0) Host().SendDeviceRestore();
        return;
    }
    if (!lpDDCon) return;
    if (g_bDDWindowed) {
        // Waiting for the blank would hold a faster rate down to the monitor's refresh, so rates
        // above 60 skip it.
        if (m_nFps <= 60) DDWaitForVerticalBlank();
        DDBltBackBufferToPrimary();
    } else if (m_bBltPresent == 0 && m_nFps <= 60) {
        DDFlipPrimary();
    } else {
        DDBlt(PrimarySD, 0, 0, 640, 480, BackBuffer, 0, 0, 0);
    }
}
