/*
 * Drives Thread objects through starting, joining, exiting and passing requests, and checks the
 * state they leave in the WorkerGate they share. A run goes from Start through HasEnded to Join,
 * after which the same object can be started again. Exit is final for the whole gate: it sets the
 * quitting flag, which ends other workers that poll ShouldQuit and makes later Starts fail.
 * Requests sit in a queue on the Thread object, filled by PostRequest and emptied by type through
 * TakeRequests, and they outlast the run that posted them until they are taken or the next Start
 * drops them.
 */
#include "engine/util/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/log.h"
#include "tests/support/temp_folder.h"
#include "tests/threads/wait_until.h"

namespace {

using namespace std::chrono_literals;

bool All(const ThreadRequest&) { return true; }
bool StageServes(const ThreadRequest& r) { return r.type == kRequestStageMusic || r.type == kRequestSound; }

class ThreadTest : public testing::Test {
protected:
    // New for each test, so a quitting or abandoned flag set by one test does not reach the next.
    // As a fixture member it also outlives the Thread objects, which are locals of the test
    // bodies.
    WorkerGate gate;
};

TEST_F(ThreadTest, ExitOfANeverStartedThreadReturnsAtOnceAndAgain) {
    Thread t(Thread::Role::Worker, gate);
    auto start = std::chrono::steady_clock::now();
    t.Exit();
    t.Exit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(t.HasThread());
    EXPECT_TRUE(t.HasEnded());
    // Exit belongs to the close sequence: nothing starts afterwards.
    EXPECT_TRUE(gate.IsQuitting());
    EXPECT_FALSE(gate.IsAbandoned());
}

TEST_F(ThreadTest, RoutineRunsOnItsOwnThreadAndJoinForgetsIt) {
    Thread t(Thread::Role::Worker, gate);
    // Needs no atomic: the routine writes it and the test reads it only after Join.
    std::thread::id ranOn;
    ASSERT_TRUE(t.Start([&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_TRUE(t.HasThread());
    ASSERT_TRUE(WaitUntil([&] { return t.HasEnded(); }));
    t.Join();
    EXPECT_FALSE(t.HasThread());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // A default id belongs to no thread, so this fails if the routine never wrote its own id.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_EQ(gate.LiveWorkers(), 0);
}

TEST_F(ThreadTest, StartRefusesWhileThePreviousRunStillRunsAndJoinsAnEndedOne) {
    Thread t(Thread::Role::Worker, gate);
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    // Holds the run open until release is set, so the second Start surely meets a running thread.
    // Once release is true, the third Start's routine counts itself and returns at once; the final
    // count of 2 shows that the refused Start ran nothing.
    auto routine = [&] {
        runs++;
        while (!release) std::this_thread::sleep_for(1ms);
    };
    ASSERT_TRUE(t.Start(routine));
    EXPECT_FALSE(t.Start(routine));
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return t.HasEnded(); }));
    // The ended run was not joined by anyone: Start joins it and starts anew.
    ASSERT_TRUE(t.Start(routine));
    ASSERT_TRUE(WaitUntil([&] { return t.HasEnded(); }));
    t.Join();
    EXPECT_EQ(runs, 2);
}

TEST_F(ThreadTest, NothingStartsOnceTheProgramIsQuitting) {
    Thread t(Thread::Role::Worker, gate);
    gate.BeginQuitting();
    std::atomic<bool> ran{false};
    EXPECT_FALSE(t.Start([&] { ran = true; }));
    EXPECT_FALSE(t.HasThread());
    EXPECT_TRUE(t.HasEnded());
    EXPECT_FALSE(ran);
    EXPECT_EQ(gate.LiveWorkers(), 0);
}

TEST_F(ThreadTest, ExitEndsAWorkerThatChecksItsQuitRequest) {
    Thread t(Thread::Role::Worker, gate);
    std::atomic<int> turns{0};
    ASSERT_TRUE(t.Start([&] {
        while (!Thread::ShouldQuit()) {
            Thread::SafePoint();
            turns++;
            std::this_thread::sleep_for(1ms);
        }
    }));
    // Waits for the fourth turn so that Exit meets a loop that is already running, not a routine
    // that has yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return turns > 3; }));
    t.Exit();
    EXPECT_FALSE(t.HasThread());
    EXPECT_TRUE(t.HasEnded());
    EXPECT_FALSE(gate.IsAbandoned());
    t.Exit();
}

TEST_F(ThreadTest, ShouldQuitSeesTheThreadsOwnQuitAndTheProcessFlag) {
    Thread first(Thread::Role::Worker, gate);
    Thread second(Thread::Role::Worker, gate);
    std::atomic<bool> secondSawQuit{false};
    ASSERT_TRUE(first.Start([&] {
        while (!Thread::ShouldQuit()) std::this_thread::sleep_for(1ms);
    }));
    ASSERT_TRUE(second.Start([&] {
        while (!Thread::ShouldQuit()) std::this_thread::sleep_for(1ms);
        secondSawQuit = true;
    }));
    // Ending the first sets the process-wide flag, which ends the second too.
    first.Exit();
    // second has had no Exit call of its own at this point, so only the flag in the shared gate
    // can have ended its loop.
    ASSERT_TRUE(WaitUntil([&] { return second.HasEnded(); }));
    EXPECT_TRUE(secondSawQuit);
    second.Exit();
    EXPECT_FALSE(gate.IsAbandoned());
}

TEST_F(ThreadTest, WorkerThatIgnoresItsQuitIsLeftRunningAfterTheBudget) {
    // Must come before the log is created: the report is read back from this folder, which has to
    // be the game root by then.
    TempGameFolder folder;
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    // Shared and captured by value because the routine goes on reading the flag after Exit has
    // given up on the thread; the routine's copy keeps it alive however long that lasts.
    auto release = std::make_shared<std::atomic<bool>>(false);
    Thread t(Thread::Role::Worker, gate);
    t.SetExitBudget(60ms);
    ASSERT_TRUE(t.Start([release] {
        while (!*release) std::this_thread::sleep_for(1ms);
    }));
    auto start = std::chrono::steady_clock::now();
    t.Exit();
    auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that Exit waited out its whole 60 ms budget, the wide upper one that
    // it then gave up, with room for slow builds.
    EXPECT_GE(waited, 60ms);
    EXPECT_LT(waited, 5s);
    EXPECT_TRUE(gate.IsAbandoned());
    EXPECT_FALSE(t.HasThread());
    EXPECT_NE(folder.Read("Report_Game.txt").find("Thread : no end after 60 ms, left running\n"),
              std::string::npos);
    // The thread still runs on its own and ends when let go.
    EXPECT_EQ(gate.LiveWorkers(), 1);
    *release = true;
    // The thread still counts in the gate, so the test waits for it to leave before the fixture
    // destroys the gate.
    EXPECT_TRUE(WaitUntil([&] { return gate.LiveWorkers() == 0; }));
}

TEST_F(ThreadTest, RequestsAreKeptInPostingOrderAndOtherTypesStay) {
    Thread t(Thread::Role::Worker, gate);
    t.PostRequest(kRequestSound, 3, 0);
    t.PostRequest(9, 1, 2);
    t.PostRequest(kRequestStageMusic, 0, 0);
    t.PostRequest(kRequestSound, 5, 0);
    EXPECT_EQ(t.RequestCount(), 4u);
    // Of the four posts the filter takes sound 3, the music request and sound 5, in that order.
    // Type 9 stays queued, is passed over by a second take with the same filter, and comes out
    // only when every type is accepted.
    auto served = t.TakeRequests(StageServes);
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[0].type, kRequestSound);
    EXPECT_EQ(served[0].a, 3);
    EXPECT_EQ(served[1].type, kRequestStageMusic);
    EXPECT_EQ(served[2].a, 5);
    EXPECT_EQ(t.RequestCount(), 1u);
    EXPECT_TRUE(t.TakeRequests(StageServes).empty());
    auto rest = t.TakeRequests(All);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].type, 9);
    EXPECT_EQ(rest[0].b, 2);
}

// The stage posts nothing between pages, but a late request of the last page
// must not reach the next one; and the new page's first request, posted at
// once by the new thread, must not be lost.
TEST_F(ThreadTest, StartDropsOldRequestsAndKeepsTheNewThreadsFirstOne) {
    Thread t(Thread::Role::Worker, gate);
    // Repeated 300 times because losing the first request would depend on how the new thread's
    // post falls against Start's clearing of the queue.
    for (int page = 0; page < 300; ++page) {
        // The stale request carries -1, which is never a page number, so it can't be mistaken for
        // the new thread's request if it survives.
        t.PostRequest(kRequestSound, -1, page);
        ASSERT_TRUE(t.Start([&t, page] { t.PostRequest(kRequestSound, page, 0); }));
        ASSERT_TRUE(WaitUntil([&] { return t.HasEnded(); }));
        t.Join();
        auto got = t.TakeRequests(All);
        ASSERT_EQ(got.size(), 1u) << "page " << page;
        EXPECT_EQ(got[0].a, page);
    }
}

// One thread posts a long run of requests while another serves them the way
// the stage does: take the wanted entries under the lock, act unlocked, wait
// for more.
TEST_F(ThreadTest, ManyRequestsFromOneThreadWhileAnotherServesThem) {
    constexpr int kCount = 20000;
    Thread event(Thread::Role::Worker, gate);
    Thread game(Thread::Role::OwnsGameData, gate);
    std::vector<ThreadRequest> served;
    std::atomic<bool> serverDone{false};
    ASSERT_TRUE(game.Start([&] {
        ASSERT_TRUE(event.Start([&] {
            for (int i = 0; i < kCount; ++i) {
                // Every fifth request, with i = 4, 9, 14 and so on, has a type the server does not
                // take. Of 20000 posts 16000 are served and 4000 stay queued.
                event.PostRequest(i % 5 == 4 ? 7 : kRequestSound, i, -i);
                if (i % 1000 == 0) Thread::SafePoint();
            }
        }));
        for (;;) {
            // Read before the take: if the thread has ended by now, all its requests are queued
            // and this pass collects them. Asking after the take could miss requests posted
            // between the two calls.
            bool ended = event.HasEnded();
            for (const ThreadRequest& r : event.TakeRequests(StageServes)) served.push_back(r);
            if (ended) break;
            Thread::SafePoint();
            // The short timeout brings the loop back to its safe point even when no request
            // arrives.
            event.WaitForRequests(5ms);
        }
        event.Join();
        serverDone = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return serverDone.load(); }));
    // served is a plain vector filled by the game thread, so it is read only after this join.
    game.Join();

    ASSERT_EQ(served.size(), static_cast<size_t>(kCount - kCount / 5));
    int expected = 0;
    for (const ThreadRequest& r : served) {
        // Skips the numbers that were posted with the other type: after 3 is checked, expected
        // becomes 4 and moves on to 5, the next one served.
        if (expected % 5 == 4) ++expected;
        ASSERT_EQ(r.a, expected);
        ASSERT_EQ(r.b, -expected);
        ++expected;
    }
    auto unserved = event.TakeRequests(All);
    ASSERT_EQ(unserved.size(), static_cast<size_t>(kCount / 5));
    // The entries left behind keep their posting order too: index 0 holds 4, index 1 holds 9,
    // index 2 holds 14.
    for (size_t i = 0; i < unserved.size(); ++i) EXPECT_EQ(unserved[i].a, static_cast<int>(i * 5 + 4));
}

TEST_F(ThreadTest, QuitWhileARequestIsPendingLeavesItForNobody) {
    Thread event(Thread::Role::Worker, gate);
    ASSERT_TRUE(event.Start([&] {
        event.PostRequest(kRequestSound, 4, 0);
        while (!Thread::ShouldQuit()) std::this_thread::sleep_for(1ms);
    }));
    ASSERT_TRUE(WaitUntil([&] { return event.RequestCount() == 1; }));
    event.Exit();
    EXPECT_TRUE(event.HasEnded());
    EXPECT_FALSE(event.HasThread());
    // Exit does not clear the queue, and the refused Start that follows means no new run will do
    // so either.
    EXPECT_EQ(event.RequestCount(), 1u);
    EXPECT_FALSE(event.Start([] {}));
    EXPECT_FALSE(gate.IsAbandoned());
}

TEST_F(ThreadTest, WaitForRequestsWakesOnAPostAndOnTheEnd) {
    Thread event(Thread::Role::Worker, gate);
    std::atomic<bool> post{false};
    std::atomic<bool> finish{false};
    ASSERT_TRUE(event.Start([&] {
        while (!post) std::this_thread::sleep_for(1ms);
        event.PostRequest(kRequestSound, 1, 0);
        while (!finish) std::this_thread::sleep_for(1ms);
    }));
    auto start = std::chrono::steady_clock::now();
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        post = true;
    });
    // The 30 s timeout is twice the limit checked next, so a wait that slept until its timeout
    // would fail the test.
    event.WaitForRequests(std::chrono::seconds(30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    // Also empties the queue, so a leftover request can't be what ends the second wait.
    EXPECT_EQ(event.TakeRequests(All).size(), 1u);
    poster.join();

    start = std::chrono::steady_clock::now();
    std::thread finisher([&] {
        std::this_thread::sleep_for(20ms);
        finish = true;
    });
    // Nothing is posted this time, so the wait has to be woken by the routine's return.
    event.WaitForRequests(std::chrono::seconds(30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_TRUE(event.HasEnded());
    finisher.join();
    event.Join();
}

}  // namespace
