#pragma once
// Thread: one worker thread of the game (thGame runs the frame loop, thEvent
// one event page at a time) with its request list, through which the event
// commands ask the game thread for sounds and music. thGame owns the game
// data (Role::OwnsGameData) and carries out the debug keys' actions; thEvent
// is a plain worker. Both live as long as the program; a Thread still holding
// a thread when destroyed ends it with Exit.
//
// Shutdown order, for every Thread: Exit sets the thread's quit request and
// the process-wide quit flag (which also releases the pause gate), waits for
// the routine to return while the caller keeps serving what the worker may be
// waiting for (the window thread's sends), then joins. A worker that does not
// end within the exit budget is reported, left running (detached) and the
// process is marked abandoned; the state the worker shares with this object
// stays alive for it.
//
// The request list has a lock of its own. It is held only to append, take or
// clear entries, never while a request is carried out and never at a safe
// point: the server takes its entries out under the lock and acts unlocked.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/worker_gate.h"

struct ThreadRequest {
    int32_t type = 0;
    int32_t a = 0;
    int32_t b = 0;
    // A copy of what the request names (the stage music's file name), so the
    // server never reads game state that the poster may be changing.
    std::string name;
};

// Request types of the event thread's list.
constexpr int32_t kRequestStageMusic = 0;  // play the stage music named by the request
constexpr int32_t kRequestSound = 1;       // play sound effect a

class Thread {
public:
    enum class Role {
        Worker,        // parks at its safe points while a debug action runs
        OwnsGameData,  // carries the debug actions out at its safe points
    };

    explicit Thread(Role role = Role::Worker, WorkerGate gate = ProcessWorkerGate());
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts routine on a new thread. The request list is emptied first, so
    // that the new thread's first request is kept. False when the thread
    // cannot be created, while the previous run of this object still runs,
    // or once the program is quitting.
    bool Start(std::function<void()> routine);
    // Any thread.
    void PostRequest(int32_t type, int32_t a, int32_t b, std::string name = {});
    // Ends the thread (see the shutdown order above); nothing more when no
    // thread exists. whileWaiting runs between the 1 ms waits, e.g. to serve
    // the window thread's sends. Safe to call again.
    void Exit(const std::function<void()>& whileWaiting = {});
    // Waits for a routine to return by itself and forgets the thread (the
    // stage, after each event page).
    void Join();

    bool HasThread() const;  // started and not yet joined
    bool HasEnded() const;   // no routine is running

    // The server's side of the request list. Takes the wanted entries out, in
    // posting order; the others stay in the list.
    std::vector<ThreadRequest> TakeRequests(const std::function<bool(const ThreadRequest&)>& wanted);
    uint32_t RequestCount() const;
    // Blocks until a request was posted since the last TakeRequests, the
    // routine has ended, its quit was requested, or the timeout passed. The
    // caller counts as parked meanwhile.
    void WaitForRequests(std::chrono::milliseconds timeout);

    void SetExitBudget(std::chrono::milliseconds budget) { m_exitBudget = budget; }

    // For the calling thread. A worker: its own quit request or the
    // process-wide flag of its gate; any other thread: the process-wide flag.
    static bool ShouldQuit();
    // A safe point of the calling worker (nothing on other threads).
    static void SafePoint();
    // The calling worker counts as parked while this lives: for blocking
    // waits that touch no game data. When it ends the worker passes the gate.
    class ParkedScope {
    public:
        ParkedScope();
        ~ParkedScope();
        ParkedScope(const ParkedScope&) = delete;
        ParkedScope& operator=(const ParkedScope&) = delete;
    };

    struct State;

private:
    static void Run(std::shared_ptr<State> state, WorkerGate gate, bool owner,
                    std::function<void()> routine);
    std::thread TakeHandle();

    const bool m_owner;
    WorkerGate m_gate;
    std::shared_ptr<State> m_state;
    mutable std::mutex m_handleMutex;
    std::thread m_handle;
    std::chrono::milliseconds m_exitBudget{2000};
};
