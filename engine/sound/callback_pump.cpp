/*
 * Passes notices from the posting thread to a handler, in the order they came, through a ring
 * guarded by a lock. Start stores the handler before it can be called, Post copies a notice in,
 * and the consumer copies it out under the same lock. The handler itself runs with the lock
 * released, so it may post again. Once the quit flag is set, notices still queued stay unhandled.
 */
#include "engine/sound/callback_pump.h"

#include <system_error>

using sound::MidiNotice;

bool NoticeRing::Push(const MidiNotice& notice) {
    if (m_count == m_ring.size()) return false;
    // With m_head 62 and m_count 3 the free slot is (62 + 3) % 64 = 1. A full ring refuses the new
    // notice and keeps the older ones.
    m_ring[(m_head + m_count) % m_ring.size()] = notice;
    ++m_count;
    return true;
}

bool NoticeRing::Pop(MidiNotice& notice) {
    if (m_count == 0) return false;
    notice = m_ring[m_head];
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
    return true;
}

ThreadPump::~ThreadPump() { Quit(); }

bool ThreadPump::Start(Handler handler) {
    m_handler = std::move(handler);
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void ThreadPump::Post(const MidiNotice& notice) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_quit) return;
        m_ring.Push(notice);
    }
    m_wake.notify_one();
}

void ThreadPump::Quit() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_wake.notify_one();
    // Quit may be called from the handler, on the pump's own thread, which cannot join itself; the
    // join is then left to a later call from another thread.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void ThreadPump::Run() {
    for (;;) {
        MidiNotice notice;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_quit || m_ring.Size() > 0; });
            if (m_quit) return;
            m_ring.Pop(notice);
        }
        m_handler(notice);
    }
}

bool ManualPump::Start(Handler handler) {
    m_handler = std::move(handler);
    return true;
}

void ManualPump::Post(const MidiNotice& notice) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_quit) m_ring.Push(notice);
}

void ManualPump::Quit() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_quit = true;
}

size_t ManualPump::RunPending() {
    size_t handled = 0;
    for (;;) {
        MidiNotice notice;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_quit || !m_ring.Pop(notice)) return handled;
        }
        m_handler(notice);
        ++handled;
    }
}

size_t ManualPump::Pending() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ring.Size();
}
