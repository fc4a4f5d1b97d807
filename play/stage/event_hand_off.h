#pragma once
// One event page on the event thread while the game thread waits for it.
//
// The hand-off is strict: once the game thread has started a page it only
// serves the page's requests (sounds, the stage music) until the page has
// ended, and the event thread alone runs game code meanwhile. The game thread
// waits on the request list's condition variable ("request posted or page
// ended"), never in a busy loop. The list is emptied when the event thread
// starts and drained once more after the join, so requests of the first and
// the last frame of a page are served; entries of other types stay. The
// page-running flag is raised before the thread starts and lowered after the
// last drain.
//
// Debug-key actions: the game thread owns the game data and carries them out
// at the safe point of its wait loop, which admits them only once the event
// thread is parked at its own safe point, between two commands.
//
// Shutdown order: the close sequence's quit (Thread::Exit of either worker)
// ends the page loop before its next command; the game thread joins the event
// thread, drains the list and, because nothing starts once the program is
// quitting, starts no further page. No thread is ever suspended or killed.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

#include "engine/util/thread.h"

// The requests the stage carries out: the stage music and sound effects.
bool IsStageRequest(const ThreadRequest& request);
// Game thread: the stage music from the request's file name (music number 2
// on the field channel, volume 100), or the sound effect a.
void ServeStageRequest(const ThreadRequest& request);

class EventPageHandOff {
public:
    using Server = std::function<void(const ThreadRequest&)>;

    EventPageHandOff(Thread& thread, std::atomic<bool>& pageRunning, Server serve);

    // Game thread. Runs page on the event thread and serves its requests
    // until it has ended (see above). False when the thread did not start
    // (the program is quitting, or the system refused a thread): nothing ran.
    bool Run(std::function<void()> page);

    // How long one wait for requests may last before the game thread looks
    // at its safe point again.
    void SetWaitSlice(std::chrono::milliseconds slice) { m_waitSlice = slice; }

private:
    void ServeRequests();

    Thread& m_thread;
    std::atomic<bool>& m_pageRunning;
    Server m_serve;
    std::chrono::milliseconds m_waitSlice{5};
};

// What the page loop needs of a frame besides the commands: the game's own
// (GamePageFrame), or a test's.
class PageFrame {
public:
    virtual ~PageFrame() = default;
    // The application has the focus; the page pauses while it has not.
    virtual bool IsActive() = 0;
    // While inactive, between two looks at the quit request.
    virtual void Idle() = 0;
    // Frame pacing as the frame loop does it.
    virtual void WaitFrame() = 0;
    // Pad 0 polled, key repeat, decide and cancel latched.
    virtual void PollInput() = 0;
    virtual void Present() = 0;
};

// Pad latches of a page: decide and cancel only (the stage latches the fourth
// button too; a fourth button held across a page's end is seen again).
constexpr uint16_t kPageLatchMask = 3;

// The game's frame: the host's active flag, 1 ms naps, WaitFrame, PollPad0
// with the page latches, the scene manager's present.
class GamePageFrame final : public PageFrame {
public:
    bool IsActive() override;
    void Idle() override;
    void WaitFrame() override;
    void PollInput() override;
    void Present() override;
};

enum class CommandStep {
    Again,    // not finished: called again next frame
    Next,     // finished: the next command follows
    EndPage,  // finished and the page ends here (a stage result was set)
};

enum class PageEnd {
    Finished,  // every command ran, or one ended the page
    Quit,      // the program is closing
};

// Event thread. The body of a page of count commands, one call of command
// per presented frame: each pass takes a safe point, looks at the quit
// request, pauses while inactive, waits for the frame, polls input, then
// calls command(i) and presents. A command that finishes at once still takes
// its frame; EndPage leaves before the present.
PageEnd RunPageCommands(PageFrame& frame, size_t count,
                        const std::function<CommandStep(size_t)>& command);
