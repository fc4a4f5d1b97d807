#pragma once
// The window thread's message queue, through which the other threads reach
// it: Post is asynchronous (the close request), Send blocks until the window
// thread has handled the message and returns its result (music 0x402, device
// restore 0x464, message boxes asked for by workers).
//
// A Send never waits for ever: the window thread answers every send, by
// handling it, or with 0 once the close sequence has begun (BeginClose; from
// then on a new Send is answered at once). While the window thread waits for
// a worker to end it keeps serving sends (ServeSends from Thread::Exit's
// whileWaiting), so no send can deadlock a close. A Send from the window
// thread itself calls the handler directly. A worker blocked in a Send counts
// as parked for the pause gate.
//
// The handler runs on the window thread with no lock of this queue held, so
// it may post and send itself.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

constexpr uint32_t kMsgClose = 0x0010;           // close the program (WM_CLOSE)
constexpr uint32_t kMsgPlayMusic = 0x402;        // wParam channel, lParam music number
constexpr uint32_t kMsgRestoreDevice = 0x464;    // restore the lost drawing device
constexpr uint32_t kMsgRunOnWindowThread = 0x8000;  // the message's task, e.g. a message box

struct WindowMessage {
    uint32_t id = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
    // Work that must run on the window thread; the handler decides whether to run it.
    std::function<int64_t()> task;
};

using WindowMessageHandler = std::function<int64_t(const WindowMessage&)>;

class WindowMessages {
public:
    // The constructing thread is the window thread until AttachToCurrentThread.
    WindowMessages();
    // Answers every pending send with 0.
    ~WindowMessages();
    WindowMessages(const WindowMessages&) = delete;
    WindowMessages& operator=(const WindowMessages&) = delete;

    void AttachToCurrentThread();
    bool OnWindowThread() const;
    // Window thread, before serving.
    void SetHandler(WindowMessageHandler handler);
    // Window thread, before other threads post: also wakes whatever else the
    // window thread may be waiting in (the desktop's events) on every post
    // and send.
    void SetWakeHook(std::function<void()> wake);

    // Any thread.
    void Post(WindowMessage message);
    int64_t Send(WindowMessage message);

    // Window thread. Handles the messages queued at the call, in order.
    size_t ServePending();
    // Window thread. Handles only the queued sends; posts stay queued.
    size_t ServeSends();
    // Window thread. Waits until a message is queued or the timeout passed.
    bool WaitForMessages(std::chrono::milliseconds timeout);
    // Window thread, at the start of the close sequence.
    void BeginClose();

    bool IsClosing() const;
    size_t PendingCount() const;

private:
    struct Reply;
    struct Entry;
    struct Shared;
    int64_t Handle(const WindowMessage& message) const;
    void Serve(Entry entry);

    // Shared with the senders, so that a sender woken by the destructor still
    // finds its lock.
    std::shared_ptr<Shared> m_shared;
    WindowMessageHandler m_handler;
};
