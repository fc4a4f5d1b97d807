/*
 * Carries messages from other threads to the window thread through one queue held in Shared. Post
 * queues a message and returns; Send queues an entry with a Reply and sleeps until that Reply is
 * marked done. The window thread takes entries out under the lock, runs the handler without it,
 * then stores the result and wakes the senders. BeginClose turns closing on and answers the sends
 * still queued, while posts stay in the queue.
 */
#include "engine/util/window_messages.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/util/thread.h"

struct WindowMessages::Reply {
    bool done = false;
    int64_t result = 0;
};

struct WindowMessages::Entry {
    WindowMessage message;
    std::shared_ptr<Reply> reply;  // null for a post
};

struct WindowMessages::Shared {
    std::mutex mutex;
    std::condition_variable arrived;
    std::condition_variable answered;
    std::deque<Entry> queue;
    bool closing = false;
    std::thread::id windowThread = std::this_thread::get_id();
    std::function<void()> wake;  // set before other threads post

    // Under the lock.
    void AnswerPendingSends() {
        // Each sender holds its own reference to its Reply, so erasing the entry here does not
        // destroy what the sender reads next.
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->reply) {
                it->reply->done = true;
                it->reply->result = 0;
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        answered.notify_all();
    }
};

WindowMessages::WindowMessages() : m_shared(std::make_shared<Shared>()) {}

WindowMessages::~WindowMessages() { BeginClose(); }

void WindowMessages::AttachToCurrentThread() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->windowThread = std::this_thread::get_id();
}

bool WindowMessages::OnWindowThread() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->windowThread == std::this_thread::get_id();
}

void WindowMessages::SetHandler(WindowMessageHandler handler) { m_handler = std::move(handler); }

int64_t WindowMessages::Handle(const WindowMessage& message) const {
    return m_handler ? m_handler(message) : 0;
}

void WindowMessages::Post(WindowMessage message) {
    Shared& q = *m_shared;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.queue.push_back({std::move(message), nullptr});
    }
    q.arrived.notify_all();
    if (q.wake) q.wake();
}

void WindowMessages::SetWakeHook(std::function<void()> wake) { m_shared->wake = std::move(wake); }

int64_t WindowMessages::Send(WindowMessage message) {
    if (OnWindowThread()) return Handle(message);
    // This copy keeps the mutex and condition variables alive for the wait below, even if the
    // WindowMessages object is destroyed meanwhile.
    std::shared_ptr<Shared> shared = m_shared;
    auto reply = std::make_shared<Reply>();
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Checked under the same lock as the push: either BeginClose finds this entry and answers
        // it, or this call sees closing. Otherwise an entry could slip in after the sweep and
        // leave its sender asleep.
        if (shared->closing) return 0;
        shared->queue.push_back({std::move(message), reply});
    }
    shared->arrived.notify_all();
    if (shared->wake) shared->wake();

    // Declared first so that it ends after the queue lock is released:
    // passing the gate may wait for a debug action.
    Thread::ParkedScope parked;
    std::unique_lock<std::mutex> lock(shared->mutex);
    // One notify_all wakes every waiting sender, so each checks its own Reply and sleeps again if
    // another was answered.
    shared->answered.wait(lock, [&] { return reply->done; });
    return reply->result;
}

void WindowMessages::Serve(Entry entry) {
    int64_t result = Handle(entry.message);
    if (!entry.reply) return;
    Shared& q = *m_shared;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        entry.reply->done = true;
        entry.reply->result = result;
    }
    q.answered.notify_all();
}

// The count is taken once, so messages queued by the handler wait for the next call. With three
// posts queued and a handler that posts one more, this serves three and leaves one.
size_t WindowMessages::ServePending() {
    Shared& q = *m_shared;
    size_t count;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        count = q.queue.size();
    }
    size_t served = 0;
    for (; served < count; ++served) {
        Entry entry;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            // The queue can shrink during the loop, for example when a handler calls ServeSends or
            // BeginClose.
            if (q.queue.empty()) break;
            entry = std::move(q.queue.front());
            q.queue.pop_front();
        }
        Serve(std::move(entry));
    }
    return served;
}

size_t WindowMessages::ServeSends() {
    Shared& q = *m_shared;
    size_t served = 0;
    for (;;) {
        Entry entry;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            // The scan restarts from the front each time, because the handler ran without the lock
            // and may have changed the queue. From post A, send B, post C it serves B and leaves A
            // and C in order.
            auto it = q.queue.begin();
            while (it != q.queue.end() && !it->reply) ++it;
            if (it == q.queue.end()) break;
            entry = std::move(*it);
            q.queue.erase(it);
        }
        Serve(std::move(entry));
        ++served;
    }
    return served;
}

bool WindowMessages::WaitForMessages(std::chrono::milliseconds timeout) {
    Shared& q = *m_shared;
    std::unique_lock<std::mutex> lock(q.mutex);
    return q.arrived.wait_for(lock, timeout, [&] { return !q.queue.empty(); });
}

void WindowMessages::BeginClose() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->closing = true;
    m_shared->AnswerPendingSends();
}

bool WindowMessages::IsClosing() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->closing;
}

size_t WindowMessages::PendingCount() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->queue.size();
}
