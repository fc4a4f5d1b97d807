/*
 * Runs a routine on its own thread and lets other threads post requests to it, wait for them and
 * end it. Start registers with the gate and launches Run, which marks the state ended when the
 * routine returns; Exit sets the quit flags and waits for that mark. Requests and flags live in a
 * shared state with its own mutex, and the thread handle has a second one. Where both are needed,
 * the handle lock is taken first. The static functions find the calling worker through a
 * thread-local context.
 */
#include "engine/util/thread.h"

#include <condition_variable>
#include <deque>
#include <system_error>

#include "engine/util/log.h"

// Owned jointly by the Thread object and the running worker, so a detached worker can still lock
// the mutex and set ended after the object is gone.
struct Thread::State {
    std::mutex mutex;  // the request list and the flags below
    std::condition_variable changed;
    std::deque<ThreadRequest> requests;
    bool posted = false;  // a request arrived since the last take
    bool quit = false;
    // True before the first Start as well, so WaitForRequests on an idle object returns at once.
    bool ended = true;
};

namespace {

// What a worker knows about itself, set for the life of its routine.
struct WorkerContext {
    std::shared_ptr<Thread::State> state;
    WorkerGate gate;
    bool owner = false;
    bool active = false;
    // Number of nested ParkedScopes; only the outermost one talks to the gate.
    int parkedDepth = 0;
};

WorkerContext& Self() {
    thread_local WorkerContext context;
    return context;
}

}  // namespace

Thread::Thread(Role role, WorkerGate gate)
    : m_owner(role == Role::OwnsGameData), m_gate(std::move(gate)), m_state(std::make_shared<State>()) {}

Thread::~Thread() {
    if (HasThread()) Exit();
}

// Static and given its own copies: it must not touch the Thread object, which may be destroyed
// while an abandoned routine still runs.
void Thread::Run(std::shared_ptr<State> state, WorkerGate gate, bool owner,
                 std::function<void()> routine) {
    WorkerContext& self = Self();
    self.state = state;
    self.gate = gate;
    self.owner = owner;
    self.active = true;
    self.parkedDepth = 0;
    routine();
    // Destroys what the routine captured before ended is set, so whoever waits for the end finds
    // those captures already released.
    routine = nullptr;
    self.active = false;
    self.state.reset();
    // Comes before ended is set, so a waiter that sees the end also finds this worker gone from
    // the gate.
    gate.Unregister(owner);
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->ended = true;
    }
    state->changed.notify_all();
}

bool Thread::Start(std::function<void()> routine) {
    std::lock_guard<std::mutex> handleLock(m_handleMutex);
    if (m_handle.joinable()) {
        if (!HasEnded()) return false;
        // The routine has already ended, so this waits only for the last steps of Run. Assigning
        // to a handle that is still joinable would terminate the program.
        m_handle.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->requests.clear();
        m_state->posted = false;
        m_state->quit = false;
        m_state->ended = false;
    }
    // Registering under the handle lock: an Exit that finds no thread has
    // set the quit flag before, so no thread can start behind its back.
    bool started = m_gate.Register(m_owner);
    if (started) {
        try {
            m_handle = std::thread(&Thread::Run, m_state, m_gate, m_owner, std::move(routine));
        } catch (const std::system_error&) {
            // No thread exists to run the Unregister at the end of Run, so the registration is
            // undone here.
            m_gate.Unregister(m_owner);
            started = false;
        }
    }
    if (!started) {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Without this HasEnded would stay false, and WaitForRequests would sit out its timeout
        // for a routine that never ran.
        m_state->ended = true;
    }
    return started;
}

void Thread::PostRequest(int32_t type, int32_t a, int32_t b, std::string name) {
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->requests.push_back({type, a, b, std::move(name)});
        m_state->posted = true;
    }
    m_state->changed.notify_all();
}

// Moving the handle out leaves m_handle not joinable, so only one caller can join or detach it,
// and the join happens without the handle lock.
std::thread Thread::TakeHandle() {
    std::lock_guard<std::mutex> handleLock(m_handleMutex);
    return std::move(m_handle);
}

void Thread::Exit(const std::function<void()>& whileWaiting) {
    // The process-wide flag first: once this thread sees its own quit and
    // ends, whoever waits for it must find that no new thread may start.
    m_gate.BeginQuitting();
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->quit = true;
    }
    m_state->changed.notify_all();

    std::thread::id id;
    {
        std::lock_guard<std::mutex> handleLock(m_handleMutex);
        if (!m_handle.joinable()) return;
        id = m_handle.get_id();
    }
    // A worker cannot wait for itself; whoever ends the program joins it.
    if (id == std::this_thread::get_id()) return;

    TraceLog("Exit A");
    TraceLog("Exit B");
    TraceLog("Exit C");
    // The handle lock is not held while waiting: whileWaiting may serve a
    // request that asks whether this thread exists.
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_state->mutex);
            // The short wait gives whileWaiting a turn about every millisecond. The budget is
            // checked only between turns, so a slow callback lengthens the total wait.
            ended = m_state->changed.wait_for(lock, std::chrono::milliseconds(1),
                                              [&] { return m_state->ended; });
        }
        if (ended || std::chrono::steady_clock::now() - start >= m_exitBudget) break;
        if (whileWaiting) whileWaiting();
    }
    std::thread handle = TakeHandle();
    if (!ended) {
        ReportLog("Thread : no end after %lld ms, left running",
                  static_cast<long long>(m_exitBudget.count()));
        if (handle.joinable()) handle.detach();
        m_gate.MarkAbandoned();
        return;
    }
    TraceLog("Exit D");
    // Checked again because a concurrent Join may have taken the handle during the wait.
    if (handle.joinable()) handle.join();
    TraceLog("Exit E");
}

void Thread::Join() {
    std::thread handle = TakeHandle();
    if (handle.joinable() && handle.get_id() != std::this_thread::get_id()) handle.join();
}

bool Thread::HasThread() const {
    std::lock_guard<std::mutex> handleLock(m_handleMutex);
    return m_handle.joinable();
}

bool Thread::HasEnded() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->ended;
}

std::vector<ThreadRequest> Thread::TakeRequests(
    const std::function<bool(const ThreadRequest&)>& wanted) {
    std::vector<ThreadRequest> taken;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    std::deque<ThreadRequest> kept;
    // wanted is called with the state mutex held, so it must not post, count or take requests on
    // this object.
    for (const ThreadRequest& r : m_state->requests) (wanted(r) ? taken.push_back(r) : kept.push_back(r));
    m_state->requests.swap(kept);
    // Cleared even if unwanted entries were kept; otherwise WaitForRequests would return at once
    // for them, over and over.
    m_state->posted = false;
    return taken;
}

uint32_t Thread::RequestCount() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return static_cast<uint32_t>(m_state->requests.size());
}

void Thread::WaitForRequests(std::chrono::milliseconds timeout) {
    // Declared before the lock and so destroyed after it: the worker passes the gate with the
    // mutex already free, and posters are not held up if it has to wait there.
    ParkedScope parked;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->changed.wait_for(lock, timeout, [&] {
        return m_state->posted || m_state->ended || m_state->quit;
    });
}

bool Thread::ShouldQuit() {
    WorkerContext& self = Self();
    if (!self.active) return ProcessWorkerGate().IsQuitting();
    {
        std::lock_guard<std::mutex> lock(self.state->mutex);
        if (self.state->quit) return true;
    }
    return self.gate.IsQuitting();
}

void Thread::SafePoint() {
    WorkerContext& self = Self();
    // A parked worker already counts as blocked at the gate, so it must not report a safe point as
    // well.
    if (!self.active || self.parkedDepth > 0) return;
    self.gate.ReachSafePoint(self.owner);
}

Thread::ParkedScope::ParkedScope() {
    WorkerContext& self = Self();
    // With two nested scopes the depth goes 0, 1, 2, 1, 0: BeginBlocked runs on the first step and
    // EndBlocked on the last.
    if (self.active && self.parkedDepth++ == 0) self.gate.BeginBlocked(self.owner);
}

Thread::ParkedScope::~ParkedScope() {
    WorkerContext& self = Self();
    if (self.active && --self.parkedDepth == 0) self.gate.EndBlocked(self.owner);
}
