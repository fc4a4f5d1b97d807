#pragma once
// The cooperative control of the worker threads (the game thread and the
// event thread): a pause gate for the test-play debug keys, the process-wide
// quit flag, and the mark of a process whose worker would not end.
//
// Nothing suspends or kills a thread. A debug key's action changes game data,
// so the window thread only queues it: the worker that owns the game data
// (the game thread) carries it out at its next safe point, once every other
// live worker is parked. A worker parks at its safe points (the top of a
// frame, between event commands, each pass of a wait loop) and counts as
// parked while it is blocked in a wait that touches no game data (a send to
// the window thread, the wait for the event thread's requests); when such a
// wait ends it passes the gate before it goes on. No lock of the request
// lists is ever held at a safe point.
//
// Quitting releases every parked worker and drops the queued actions; every
// wait loop of the workers checks it (Thread::ShouldQuit).
//
// A WorkerGate is a handle: copies share one gate. The threads of the game
// use ProcessWorkerGate(); tests make their own.

#include <cstddef>
#include <functional>
#include <memory>

class WorkerGate {
public:
    WorkerGate();

    // Window thread. Queues an action for the owner of the game data. False
    // (the action is dropped) when no owner runs or the program is quitting.
    bool QueueAction(std::function<void()> action);
    // The close sequence: from now on no worker starts, none stays parked and
    // no queued action runs.
    void BeginQuitting();
    bool IsQuitting() const;
    // A worker did not end in time and was left running: the program must not
    // release the services it may still use.
    void MarkAbandoned();
    bool IsAbandoned() const;

    // For tests and the report: workers other than the owner that are alive,
    // and those of them that are parked.
    int LiveWorkers() const;
    int ParkedWorkers() const;
    size_t QueuedActions() const;

private:
    friend class Thread;
    // The worker side, called by Thread for the calling worker.
    bool Register(bool owner);  // false once quitting
    void Unregister(bool owner);
    void ReachSafePoint(bool owner);
    void BeginBlocked(bool owner);
    void EndBlocked(bool owner);

    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

// The gate of the game's worker threads.
WorkerGate& ProcessWorkerGate();
