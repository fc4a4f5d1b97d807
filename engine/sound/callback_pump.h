#pragma once
// The notice queue of one MIDI player: the stream posts its notices from
// the audio thread (posting only enqueues into a fixed ring, never blocks
// for long and never allocates), and the pump hands them to the player one
// at a time on another thread.
//
// ThreadPump runs its own thread, as the player's callback thread. ManualPump
// runs nothing by itself: a test renders, then calls RunPending, then looks,
// all on one thread. After Quit, notices are dropped; the queue itself lives
// as long as its owner, so late posts are harmless.

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/sound/midi_stream.h"

class CallbackPump {
public:
    using Handler = std::function<void(const sound::MidiNotice&)>;
    virtual ~CallbackPump() = default;
    // False when the pump cannot run (its thread does not start).
    virtual bool Start(Handler handler) = 0;
    virtual void Post(const sound::MidiNotice& notice) = 0;
    // Stops handling; a thread pump is joined before this returns. Must not
    // be called while holding a lock the handler takes.
    virtual void Quit() = 0;
};

// A fixed ring of notices under a small lock.
class NoticeRing {
public:
    bool Push(const sound::MidiNotice& notice);
    bool Pop(sound::MidiNotice& notice);
    size_t Size() const { return m_count; }

private:
    std::array<sound::MidiNotice, 64> m_ring{};
    size_t m_head = 0;
    size_t m_count = 0;
};

class ThreadPump final : public CallbackPump {
public:
    ~ThreadPump() override;
    bool Start(Handler handler) override;
    void Post(const sound::MidiNotice& notice) override;
    void Quit() override;

private:
    void Run();
    Handler m_handler;
    std::mutex m_lock;
    std::condition_variable m_wake;
    NoticeRing m_ring;
    bool m_quit = false;
    std::thread m_thread;
};

class ManualPump final : public CallbackPump {
public:
    bool Start(Handler handler) override;
    void Post(const sound::MidiNotice& notice) override;
    void Quit() override;
    // Hands every queued notice (and those posted meanwhile) to the handler;
    // the number handled.
    size_t RunPending();
    size_t Pending();

private:
    Handler m_handler;
    std::mutex m_lock;
    NoticeRing m_ring;
    bool m_quit = false;
};
