/*
 * Exercises a message queue between a worker and the thread that serves it. Post only queues a
 * message, while Send from another thread blocks until the message is served or the queue answers
 * it with 0. ServePending handles posts and sends, ServeSends only the sends, which lets a thread
 * waiting in Exit free a blocked worker without handling posts. After BeginClose, sends from
 * workers get 0 without reaching the handler, but posts are still delivered.
 */
#include "engine/util/window_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/util/thread.h"
#include "tests/threads/wait_until.h"

namespace {

using namespace std::chrono_literals;

// The test's own thread is the window thread: it constructs the queue and
// serves it.
class WindowMessagesTest : public testing::Test {
protected:
    void SetUp() override {
        // Records each message, then answers with the task's result if there is one, otherwise
        // with a number computed from the parameters, so a reply can be traced to its message: 3
        // and 4 give 10.
        window.SetHandler([this](const WindowMessage& m) -> int64_t {
            handledOn.push_back(std::this_thread::get_id());
            handled.push_back(m.id);
            if (m.task) return m.task();
            return m.wParam * 2 + m.lParam;
        });
    }
    void TearDown() override {
        // Serves sends while waiting, since a worker blocked in Send could not reach its end
        // otherwise.
        worker.Exit([this] { window.ServeSends(); });
        EXPECT_FALSE(gate.IsAbandoned());
    }

    WorkerGate gate;
    WindowMessages window;
    // Declared after the gate and the queue, so it is destroyed before both of them.
    Thread worker{Thread::Role::Worker, gate};
    std::vector<uint32_t> handled;  // window thread only
    std::vector<std::thread::id> handledOn;
};

TEST_F(WindowMessagesTest, PostsAndSendsAreHandledInOrderOnTheWindowThread) {
    std::vector<int64_t> replies;
    std::atomic<bool> done{false};
    ASSERT_TRUE(worker.Start([&] {
        for (int i = 0; i < 50; ++i) {
            // Posts take the even offsets and sends the odd ones, so pass 0 uses 0 and 1 and pass
            // 1 uses 2 and 3. Handling in order therefore gives 100 consecutive ids.
            window.Post({kMsgClose + static_cast<uint32_t>(i) * 2, 0, 0, {}});
            replies.push_back(window.Send({kMsgClose + static_cast<uint32_t>(i) * 2 + 1, i, 1, {}}));
        }
        done = true;
    }));
    while (!done) {
        window.WaitForMessages(5ms);
        window.ServePending();
    }
    window.ServePending();
    ASSERT_EQ(handled.size(), 100u);
    for (size_t i = 0; i < handled.size(); ++i) EXPECT_EQ(handled[i], kMsgClose + i);
    for (auto id : handledOn) EXPECT_EQ(id, std::this_thread::get_id());
    ASSERT_EQ(replies.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(replies[i], i * 2 + 1);
}

TEST_F(WindowMessagesTest, SendOnTheWindowThreadCallsTheHandlerDirectly) {
    // The reply is 3 * 2 + 4. A queued send would block the very thread that has to serve it,
    // which is why the handler is called directly and nothing is left pending.
    EXPECT_EQ(window.Send({kMsgRestoreDevice, 3, 4, {}}), 10);
    EXPECT_EQ(handled, (std::vector<uint32_t>{kMsgRestoreDevice}));
    EXPECT_EQ(window.PendingCount(), 0u);
    // Also once closing: the window thread's own sends are plain calls.
    window.BeginClose();
    EXPECT_EQ(window.Send({kMsgRunOnWindowThread, 0, 0, [] { return int64_t{6}; }}), 6);
}

TEST_F(WindowMessagesTest, ServeSendsLeavesPostsQueued) {
    std::atomic<int64_t> reply{-1};
    ASSERT_TRUE(worker.Start([&] {
        window.Post({kMsgClose, 0, 0, {}});
        reply = window.Send({kMsgPlayMusic, 0, 2, {}});
    }));
    // A count of 2 means the post is queued and the worker is blocked in its send behind it, so
    // ServeSends has to pass over the older post.
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 2; }));
    EXPECT_EQ(window.ServeSends(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return reply == 2; }));
    EXPECT_EQ(handled, (std::vector<uint32_t>{kMsgPlayMusic}));
    EXPECT_EQ(window.PendingCount(), 1u);
    EXPECT_EQ(window.ServePending(), 1u);
    EXPECT_EQ(handled, (std::vector<uint32_t>{kMsgPlayMusic, kMsgClose}));
}

TEST_F(WindowMessagesTest, SendDuringCloseIsAnsweredZero) {
    std::atomic<int64_t> pendingReply{-1};
    std::atomic<int64_t> lateReply{-1};
    std::atomic<bool> sendLate{false};
    ASSERT_TRUE(worker.Start([&] {
        pendingReply = window.Send({kMsgPlayMusic, 5, 5, {}});
        while (!sendLate) std::this_thread::sleep_for(1ms);
        lateReply = window.Send({kMsgRestoreDevice, 5, 5, {}});
        window.Post({kMsgClose, 0, 0, {}});
    }));
    // Makes sure the first send is already waiting when the close begins; the second is made only
    // after it. Both must get 0, where the handler would have answered 5 * 2 + 5 = 15.
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 1; }));
    window.BeginClose();
    ASSERT_TRUE(WaitUntil([&] { return pendingReply == 0; }));
    sendLate = true;
    ASSERT_TRUE(WaitUntil([&] { return worker.HasEnded(); }));
    EXPECT_EQ(lateReply, 0);
    EXPECT_TRUE(handled.empty());
    // Posts still arrive; the close handler decides what to do with them.
    EXPECT_EQ(window.ServePending(), 1u);
    EXPECT_EQ(handled, (std::vector<uint32_t>{kMsgClose}));
}

// The worker sends only once the window thread is inside Exit waiting for
// it; the wait serves the send, so the worker can end.
TEST_F(WindowMessagesTest, WorkerSendingWhileTheWindowThreadWaitsInExitIsServed) {
    std::atomic<int64_t> reply{-1};
    ASSERT_TRUE(worker.Start([&] {
        while (!Thread::ShouldQuit()) std::this_thread::sleep_for(1ms);
        reply = window.Send({kMsgPlayMusic, 20, 3, {}});
    }));
    // Longer than the 15 s limit below, so if the send went unserved, Exit would use up its budget
    // and the time check would fail.
    worker.SetExitBudget(20s);
    auto start = std::chrono::steady_clock::now();
    worker.Exit([&] { window.ServeSends(); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_FALSE(worker.HasThread());
    EXPECT_EQ(reply, 43);
    EXPECT_EQ(handled, (std::vector<uint32_t>{kMsgPlayMusic}));
}

TEST_F(WindowMessagesTest, WorkerSendingDuringTheCloseSequenceGetsZero) {
    std::atomic<int64_t> reply{-1};
    ASSERT_TRUE(worker.Start([&] {
        while (!Thread::ShouldQuit()) std::this_thread::sleep_for(1ms);
        reply = window.Send({kMsgPlayMusic, 20, 3, {}});
    }));
    // Comes before Exit so that the send, made once the worker sees its quit, finds the queue
    // closing and gets 0 instead of 43.
    window.BeginClose();
    worker.Exit();  // serves nothing: the close answers every send
    EXPECT_EQ(reply, 0);
    EXPECT_TRUE(handled.empty());
}

TEST_F(WindowMessagesTest, TwoSendersEachGetTheirOwnReplies) {
    Thread second(Thread::Role::Worker, gate);
    std::vector<int64_t> firstReplies, secondReplies;
    std::atomic<int> finished{0};
    // The bases keep the replies apart: the first sender expects 0 to 998, the second 20000 to
    // 20998, so a reply handed to the wrong sender shows up. finished is raised after the last
    // push_back, so both vectors are complete once it reaches 2.
    auto sender = [&](std::vector<int64_t>& replies, int64_t base) {
        for (int i = 0; i < 500; ++i) replies.push_back(window.Send({kMsgPlayMusic, base + i, 0, {}}));
        finished++;
    };
    ASSERT_TRUE(worker.Start([&] { sender(firstReplies, 0); }));
    ASSERT_TRUE(second.Start([&] { sender(secondReplies, 10000); }));
    while (finished < 2) {
        window.WaitForMessages(5ms);
        window.ServePending();
    }
    second.Exit();
    ASSERT_EQ(firstReplies.size(), 500u);
    ASSERT_EQ(secondReplies.size(), 500u);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(firstReplies[i], 2 * i);
        EXPECT_EQ(secondReplies[i], 2 * (10000 + i));
    }
}

TEST(WindowMessagesLifetime, DestroyingTheQueueAnswersAWaitingSender) {
    WorkerGate gate;
    auto window = std::make_unique<WindowMessages>();
    Thread worker(Thread::Role::Worker, gate);
    std::atomic<int64_t> reply{-1};
    // Captures the raw pointer because the test thread resets the unique_ptr while the worker is
    // still inside Send.
    ASSERT_TRUE(worker.Start([&, queue = window.get()] { reply = queue->Send({kMsgPlayMusic, 1, 1, {}}); }));
    // The queue may be destroyed only once the send is waiting in it; an earlier reset would leave
    // the worker calling Send on a dead object.
    ASSERT_TRUE(WaitUntil([&] { return window->PendingCount() == 1; }));
    window.reset();
    ASSERT_TRUE(WaitUntil([&] { return worker.HasEnded(); }));
    EXPECT_EQ(reply, 0);
    worker.Exit();
}

}  // namespace
