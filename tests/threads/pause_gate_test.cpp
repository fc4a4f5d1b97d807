#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/util/thread.h"
#include "engine/util/window_messages.h"
#include "engine/util/worker_gate.h"
#include "tests/threads/wait_until.h"

namespace {

using namespace std::chrono_literals;

// The game thread (owner of the game data) and the event thread, each
// changing plain game data between their safe points. A debug action that
// ran while either was between two safe points would be a data race, which
// the ThreadSanitizer run reports.
class PauseGateTest : public testing::Test {
protected:
    void TearDown() override {
        event.Exit();
        game.Exit();
        EXPECT_FALSE(gate.IsAbandoned());
    }

    void StartGameLoop() {
        ASSERT_TRUE(game.Start([this] {
            gameThreadId = std::this_thread::get_id();
            while (!Thread::ShouldQuit()) {
                Thread::SafePoint();
                money += 1;
                gameTurns++;
                std::this_thread::yield();
            }
        }));
    }

    void StartEventLoop() {
        ASSERT_TRUE(event.Start([this] {
            while (!Thread::ShouldQuit()) {
                Thread::SafePoint();
                scout += 1;
                eventTurns++;
                std::this_thread::yield();
            }
        }));
    }

    WorkerGate gate;
    Thread game{Thread::Role::OwnsGameData, gate};
    Thread event{Thread::Role::Worker, gate};
    int money = 0;  // game data: no lock, no atomic
    int scout = 0;
    std::atomic<int> gameTurns{0};
    std::atomic<int> eventTurns{0};
    std::thread::id gameThreadId;
};

TEST_F(PauseGateTest, ActionRunsOnTheOwnerWhileTheOtherWorkerIsParked) {
    StartGameLoop();
    StartEventLoop();
    ASSERT_TRUE(WaitUntil([&] { return gameTurns > 10 && eventTurns > 10; }));

    std::atomic<bool> done{false};
    std::thread::id ranOn;
    int parkedDuring = -1;
    bool eventStoodStill = false;
    ASSERT_TRUE(gate.QueueAction([&] {
        ranOn = std::this_thread::get_id();
        parkedDuring = gate.ParkedWorkers();
        int before = eventTurns;
        eventStoodStill = StaysFalse([&] { return eventTurns != before; }, 20ms);
        money += 100;
        scout += 10;
        done = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    EXPECT_EQ(ranOn, gameThreadId);
    EXPECT_EQ(parkedDuring, 1);
    EXPECT_TRUE(eventStoodStill);

    // Both go on afterwards.
    int gameBefore = gameTurns, eventBefore = eventTurns;
    EXPECT_TRUE(WaitUntil([&] { return gameTurns > gameBefore + 5 && eventTurns > eventBefore + 5; }));
    EXPECT_EQ(gate.ParkedWorkers(), 0);
    EXPECT_EQ(gate.QueuedActions(), 0u);
}

TEST_F(PauseGateTest, ActionsRunOnceEachInTheOrderQueued) {
    StartGameLoop();
    StartEventLoop();
    std::vector<int> order;
    std::atomic<int> done{0};
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(gate.QueueAction([&, i] {
            order.push_back(i);
            money += i;
            done++;
        }));
    ASSERT_TRUE(WaitUntil([&] { return done == 5; }));
    EXPECT_TRUE(StaysFalse([&] { return done != 5; }, 20ms));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The event thread is blocked in a send to the window thread, which does not
// answer yet: it counts as parked, so the action does not wait for it; and
// when its send is answered it does not go on before the action is done.
TEST_F(PauseGateTest, PauseWhileTheWorkerIsInsideAWait) {
    WindowMessages window;
    window.SetHandler([](const WindowMessage& m) { return m.wParam + 1; });
    std::atomic<bool> sent{false};
    std::atomic<int64_t> reply{-1};
    ASSERT_TRUE(event.Start([&] {
        scout += 1;
        reply = window.Send({kMsgPlayMusic, 41, 2, {}});
        scout += 1;
        sent = true;
        while (!Thread::ShouldQuit()) Thread::SafePoint();
    }));
    StartGameLoop();
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 1; }));

    std::atomic<bool> inAction{false};
    std::atomic<bool> release{false};
    ASSERT_TRUE(gate.QueueAction([&] {
        inAction = true;
        while (!release) std::this_thread::sleep_for(1ms);
        scout += 10;
    }));
    ASSERT_TRUE(WaitUntil([&] { return inAction.load(); }));
    EXPECT_EQ(gate.ParkedWorkers(), 1);

    EXPECT_EQ(window.ServePending(), 1u);
    EXPECT_TRUE(StaysFalse([&] { return sent.load(); }));
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return sent.load(); }));
    EXPECT_EQ(reply, 42);
}

// The owner itself waits for the event thread's requests between its safe
// points; an action is still carried out promptly.
TEST_F(PauseGateTest, OwnerWaitingForRequestsCarriesTheActionOut) {
    ASSERT_TRUE(event.Start([] {
        while (!Thread::ShouldQuit()) Thread::SafePoint();
    }));
    ASSERT_TRUE(game.Start([&] {
        gameThreadId = std::this_thread::get_id();
        while (!Thread::ShouldQuit()) {
            Thread::SafePoint();
            event.WaitForRequests(5ms);
        }
    }));
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    ASSERT_TRUE(WaitUntil([&] { return gate.LiveWorkers() == 1; }));
    ASSERT_TRUE(gate.QueueAction([&] {
        ranOn = std::this_thread::get_id();
        done = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    EXPECT_EQ(ranOn, gameThreadId);
}

TEST_F(PauseGateTest, NoActionIsTakenWithoutAnOwnerOrOnceQuitting) {
    bool ran = false;
    EXPECT_FALSE(gate.QueueAction([&] { ran = true; }));
    StartEventLoop();
    EXPECT_FALSE(gate.QueueAction([&] { ran = true; }));
    StartGameLoop();
    gate.BeginQuitting();
    EXPECT_FALSE(gate.QueueAction([&] { ran = true; }));
    EXPECT_EQ(gate.QueuedActions(), 0u);
    EXPECT_FALSE(ran);
}

// The owner is busy (a long frame, no safe point) when an action is queued:
// the event thread parks and waits. The close sequence lets it go, and the
// action never runs.
TEST_F(PauseGateTest, QuittingReleasesParkedWorkersAndDropsActions) {
    std::atomic<bool> release{false};
    ASSERT_TRUE(game.Start([&] {
        while (!release) std::this_thread::sleep_for(1ms);
        while (!Thread::ShouldQuit()) Thread::SafePoint();
    }));
    StartEventLoop();
    ASSERT_TRUE(WaitUntil([&] { return eventTurns > 3; }));
    bool ran = false;
    ASSERT_TRUE(gate.QueueAction([&] { ran = true; }));
    ASSERT_TRUE(WaitUntil([&] { return gate.ParkedWorkers() == 1; }));
    int turns = eventTurns;
    EXPECT_TRUE(StaysFalse([&] { return eventTurns != turns; }, 20ms));

    event.Exit();
    EXPECT_TRUE(event.HasEnded());
    EXPECT_EQ(gate.QueuedActions(), 0u);
    release = true;
    game.Exit();
    EXPECT_FALSE(ran);
}

// When the owner ends, queued actions are dropped and parked workers go on.
TEST_F(PauseGateTest, OwnerEndingLetsParkedWorkersGo) {
    std::atomic<bool> endGame{false};
    ASSERT_TRUE(game.Start([&] {
        while (!endGame) std::this_thread::sleep_for(1ms);
    }));
    StartEventLoop();
    bool ran = false;
    ASSERT_TRUE(gate.QueueAction([&] { ran = true; }));
    ASSERT_TRUE(WaitUntil([&] { return gate.ParkedWorkers() == 1; }));
    endGame = true;
    ASSERT_TRUE(WaitUntil([&] { return game.HasEnded(); }));
    int turns = eventTurns;
    EXPECT_TRUE(WaitUntil([&] { return eventTurns > turns + 3; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(gate.QueuedActions(), 0u);
}

}  // namespace
