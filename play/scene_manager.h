#pragma once
// The scene manager: owns the five scene objects, creates the current one
// when it is missing and deletes the others, and drives one frame at a time
// on the game thread (wait for the frame time, poll pad 0, switch, run the
// current scene, count the frame rate, present).
//
// A scene change is requested by a scene's Leave (m_nScene := the next scene)
// and applied by the next frame's SwitchTo. While m_bKeepScenes is set no
// scene is deleted: the stage stays alive under a battle.
//
// Threads: everything runs on the game thread. The window thread reads
// m_nScene, m_nPrevScene and m_bEventPageRunning only inside a music request,
// while the sender waits for it. The test-play keys run their actions on the
// game thread at a safe point.

#include <atomic>
#include <cstdint>
#include <memory>

#include "play/host.h"
#include "play/scene.h"

class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // One frame; 0 when the "DirectDraw" surface restore failed.
    int32_t Frame();
    // Deletes the scenes other than id (unless m_bKeepScenes), then creates
    // scene id when it does not exist. Ids outside 0..4 create nothing.
    void SwitchTo(int32_t id);
    // In the order title, camp, stage, battle, world map; safe to repeat.
    void DeleteAllScenes();
    void Present();

    // The frame values, from the frame rate start-up settled on (at least 1).
    void SetFrameRate(int32_t fps);

    Scene* Get(int32_t id);
    Scene* Current() { return Get(m_nScene); }
    // The running stage and battle, while they exist.
    StageLink* RunningStage();
    BattleLink* RunningBattle();

    // The program around the game; a host that does nothing until one is set.
    PlayHost& Host();
    void SetHost(PlayHost* host) { m_lpHost = host; }

    std::unique_ptr<Scene> m_lpTitle;
    std::unique_ptr<Scene> m_lpCamp;
    std::unique_ptr<Scene> m_lpStage;
    std::unique_ptr<Scene> m_lpBattle;
    std::unique_ptr<Scene> m_lpWorldMap;
    int32_t m_nScene = SCENE_TITLE;
    int32_t m_nNextScene = 0;
    int32_t m_nPrevScene = 0;
    int32_t m_nTitleChoice = 0;
    int32_t m_bKeepScenes = 0;
    double m_dFpsScale = 0.0;   // FrameRate / 60: frame counts for 60 fps times this
    double m_dStepScale = 0.0;  // 60 / FrameRate: per-frame amounts for 60 fps times this
    int32_t m_nFps = 0;
    int32_t m_nFadeStep = 0;    // degrees per fade frame
    // "DirectDraw" only: 1 presents by blitting the back buffer, 0 by flipping.
    int32_t m_bBltPresent = 1;
    // Set while an event page of the stage runs (the music request reads it).
    std::atomic<bool> m_bEventPageRunning{false};

private:
    std::unique_ptr<Scene>& Slot(int32_t id);
    PlayHost* m_lpHost = nullptr;
};

extern SceneManager SceneMgr;
// The manager as the program's start built it: its scenes deleted, no host
// (tests; engine/util/global_reset.h).
void ResetSceneManagerForTest();

// Frame step 1: under "DirectDraw" waits in 1 ms steps for the frame gate.
void WaitFrame();
// Polls pad 0 as every frame and every event command does; the test
// harness's hook runs first.
void PollPad0();
