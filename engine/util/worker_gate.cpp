/*
 * Lets one owner thread run queued actions while the other workers stand still. A single mutex
 * guards the counters, flags and action queue, and one condition variable announces their changes.
 * QueueAction raises the pause, the other workers count themselves as parked, and the owner runs
 * the actions in ReachSafePoint once enough are parked. Each worker must pair Register with
 * Unregister, and BeginBlocked with EndBlocked, using the same owner value, or the counts drift.
 */
#include "engine/util/worker_gate.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct WorkerGate::Impl {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool quitting = false;
    bool abandoned = false;
    int liveOwners = 0;
    int liveOthers = 0;
    int parked = 0;
    std::deque<std::function<void()>> actions;
    bool running = false;  // the owner is carrying out actions

    // While raised, workers other than the owner park at their safe points.
    bool PauseRaised() const { return !quitting && (running || !actions.empty()); }
};

WorkerGate::WorkerGate() : m_impl(std::make_shared<Impl>()) {}

bool WorkerGate::QueueAction(std::function<void()> action) {
    Impl& g = *m_impl;
    std::lock_guard<std::mutex> lock(g.mutex);
    if (g.quitting || g.liveOwners == 0) return false;
    g.actions.push_back(std::move(action));
    g.changed.notify_all();
    return true;
}

void WorkerGate::BeginQuitting() {
    Impl& g = *m_impl;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        g.quitting = true;
        dropped.swap(g.actions);
        g.changed.notify_all();
    }
    // The actions are destroyed outside the lock: their captures may be anything.
}

bool WorkerGate::IsQuitting() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->quitting;
}

void WorkerGate::MarkAbandoned() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->abandoned = true;
}

bool WorkerGate::IsAbandoned() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->abandoned;
}

int WorkerGate::LiveWorkers() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->liveOthers;
}

int WorkerGate::ParkedWorkers() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->parked;
}

size_t WorkerGate::QueuedActions() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->actions.size();
}

bool WorkerGate::Register(bool owner) {
    Impl& g = *m_impl;
    std::lock_guard<std::mutex> lock(g.mutex);
    // Tested under the lock that BeginQuitting takes, so no worker is counted in after quitting is
    // set.
    if (g.quitting) return false;
    (owner ? g.liveOwners : g.liveOthers)++;
    return true;
}

void WorkerGate::Unregister(bool owner) {
    Impl& g = *m_impl;
    // Declared before the lock so that it is destroyed after the unlock, and the captures of
    // dropped actions run their destructors without the mutex held.
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(g.mutex);
    if (owner) {
        // Nobody is left to carry the actions out; the others must not wait for them.
        if (--g.liveOwners == 0) dropped.swap(g.actions);
    } else {
        g.liveOthers--;
    }
    // A departing worker can be the last one the owner waits for, so the owner must check its
    // condition again.
    g.changed.notify_all();
}

void WorkerGate::ReachSafePoint(bool owner) {
    Impl& g = *m_impl;
    std::unique_lock<std::mutex> lock(g.mutex);
    if (!owner) {
        if (!g.PauseRaised()) return;
        g.parked++;
        g.changed.notify_all();
        g.changed.wait(lock, [&] { return !g.PauseRaised(); });
        g.parked--;
        return;
    }
    while (!g.actions.empty() && !g.quitting) {
        // With two other workers and one parked, 1 >= 2 fails and the owner waits; it goes on when
        // the second parks or unregisters.
        g.changed.wait(lock, [&] { return g.quitting || g.parked >= g.liveOthers; });
        if (g.quitting) break;
        std::deque<std::function<void()>> batch;
        batch.swap(g.actions);
        g.running = true;
        // Actions run unlocked, so they may call the gate themselves. One that queues another
        // action adds to the emptied queue, and the outer loop picks it up as a new batch.
        lock.unlock();
        for (auto& action : batch) action();
        batch.clear();
        lock.lock();
        g.running = false;
    }
    g.changed.notify_all();
}

// The owner is left out because parked is compared with liveOthers. Counting it would let it stand
// in for a worker that is still running.
void WorkerGate::BeginBlocked(bool owner) {
    if (owner) return;
    Impl& g = *m_impl;
    std::lock_guard<std::mutex> lock(g.mutex);
    g.parked++;
    g.changed.notify_all();
}

void WorkerGate::EndBlocked(bool owner) {
    if (owner) return;
    Impl& g = *m_impl;
    std::unique_lock<std::mutex> lock(g.mutex);
    // The worker still counts as parked while it waits here, so it cannot resume in the middle of
    // a batch.
    g.changed.wait(lock, [&] { return !g.PauseRaised(); });
    g.parked--;
    g.changed.notify_all();
}

WorkerGate& ProcessWorkerGate() {
    static WorkerGate gate;
    return gate;
}
