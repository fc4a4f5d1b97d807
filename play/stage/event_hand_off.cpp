/*
 * Runs an event page on its own thread while the calling thread stays in EventPageHandOff::Run and
 * serves the page's sound and music requests. On the page's side, RunPageCommands steps through
 * the commands one call per frame, and GamePageFrame ties its waiting, input and presenting to the
 * real game.
 */
#include "play/stage/event_hand_off.h"

#include "engine/input/globals.h"
#include "engine/sound/bgm_manager.h"
#include "engine/util/log.h"
#include "platform/clock.h"
#include "play/play_input.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"

bool IsStageRequest(const ThreadRequest& request) {
    return request.type == kRequestStageMusic || request.type == kRequestSound;
}

void ServeStageRequest(const ThreadRequest& request) {
    if (request.type == kRequestStageMusic) {
        PlayMusic(BGMCH_FIELD, BGM_STAGE, request.name, 100);
    } else if (request.type == kRequestSound) {
        PlaySe(request.a);
    }
}

EventPageHandOff::EventPageHandOff(Thread& thread, std::atomic<bool>& pageRunning, Server serve)
    : m_thread(thread), m_pageRunning(pageRunning), m_serve(std::move(serve)) {}

bool EventPageHandOff::Run(std::function<void()> page) {
    // Set before the thread starts, so the page never runs with the flag off; a failed start takes
    // it back.
    m_pageRunning.store(true);
    if (!m_thread.Start(std::move(page))) {
        m_pageRunning.store(false);
        return false;
    }
    while (!m_thread.HasEnded()) {
        Thread::SafePoint();
        m_thread.WaitForRequests(m_waitSlice);
        ServeRequests();
    }
    m_thread.Join();
    // What the page's last frame asked for.
    ServeRequests();
    // Cleared only after the last requests are served, because a music request reads the flag.
    m_pageRunning.store(false);
    return true;
}

void EventPageHandOff::ServeRequests() {
    for (const ThreadRequest& r : m_thread.TakeRequests(IsStageRequest)) m_serve(r);
}

bool GamePageFrame::IsActive() { return SceneMgr.Host().IsActive(); }
void GamePageFrame::Idle() { platform::SleepMs(1); }
void GamePageFrame::WaitFrame() { ::WaitFrame(); }

void GamePageFrame::PollInput() {
    PollPad0();
    // Key repeat and latching work on the state just polled, so PollPad0 has to come first.
    PadState& pad = PadList.At(0);
    pad.UpdateKeyRepeat();
    pad.LatchButtons(kPageLatchMask);
}

void GamePageFrame::Present() { SceneMgr.Present(); }

PageEnd RunPageCommands(PageFrame& frame, size_t count,
                        const std::function<CommandStep(size_t)>& command) {
    size_t i = 0;
    for (;;) {
        Thread::SafePoint();
        // Checked ahead of the activity test, so a page can quit while the program is inactive.
        if (Thread::ShouldQuit()) {
            TraceLog("thEvent WM_QUIT");
            return PageEnd::Quit;
        }
        if (!frame.IsActive()) {
            frame.Idle();
            continue;
        }
        frame.WaitFrame();
        frame.PollInput();
        // Tested after the wait and poll, so the frame following the last command still waits and
        // reads the pad but is not presented.
        if (i >= count) return PageEnd::Finished;
        switch (command(i)) {
            case CommandStep::Again:
                break;
            case CommandStep::Next:
                // The next command starts on the following frame, so two commands never act on the
                // same poll of the pad.
                ++i;
                break;
            case CommandStep::EndPage:
                return PageEnd::Finished;
        }
        frame.Present();
    }
}
