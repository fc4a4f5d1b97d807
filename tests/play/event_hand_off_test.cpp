// The hand-off between the game thread and the event thread: requests of
// the first and the last frame, the page-running flag, debug-key actions
// between commands, closing during and between pages. Run under
// ThreadSanitizer (label threads).
#include "play/stage/event_hand_off.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/threads/wait_until.h"

namespace {

using namespace std::chrono_literals;

// A frame that paces nothing and counts what the page loop does.
class CountingFrame final : public PageFrame {
public:
    bool IsActive() override { return active.load(); }
    // Sleeping here keeps an inactive page from spinning, while idles still counts the passes made
    // without a command.
    void Idle() override {
        idles++;
        std::this_thread::sleep_for(1ms);
    }
    // With no pacing a page runs as fast as its commands, so a test that needs a page to last must
    // slow the command itself.
    void WaitFrame() override {}
    void PollInput() override { polls++; }
    void Present() override { presents++; }

    // These are atomic because the page loop uses them on the event thread while the test thread
    // reads the counts and switches active.
    std::atomic<bool> active{true};
    std::atomic<int> idles{0};
    std::atomic<int> polls{0};
    std::atomic<int> presents{0};
};

// One request as it was served, with the page-running flag sampled at that moment. The defaulted
// comparison lets a whole list be checked at once, order included.
struct Served {
    int32_t type;
    int32_t a;
    std::string name;
    bool pageRunning;

    bool operator==(const Served&) const = default;
};

class EventHandOffThreads : public testing::Test {
protected:
    // Runs fn on a game thread that owns the game data, as the frame loop does.
    void StartGame(std::function<void()> fn) {
        ASSERT_TRUE(game.Start([this, fn] {
            // Set before fn, so code that fn starts can rely on it. The test thread reads it after
            // game has been joined.
            gameId = std::this_thread::get_id();
            fn();
        }));
    }

    EventPageHandOff HandOff() {
        return EventPageHandOff(event, pageRunning, [this](const ThreadRequest& r) {
            // The lock covers both the list and the flag sample, as requests are added here while
            // TakeServed may run on another thread.
            std::lock_guard<std::mutex> lock(servedLock);
            served.push_back({r.type, r.a, r.name, pageRunning.load()});
        });
    }

    std::vector<Served> TakeServed() {
        std::lock_guard<std::mutex> lock(servedLock);
        // The list is left empty, so the next page starts its own record.
        return std::exchange(served, {});
    }

    // The close sequence of the window thread: the event thread first.
    void Close() {
        event.Exit();
        game.Exit();
    }

    // Both threads are given the gate when they are built, so it must be declared before them.
    // Members are destroyed in reverse order, so it also outlives them.
    WorkerGate gate;
    Thread event{Thread::Role::Worker, gate};
    Thread game{Thread::Role::OwnsGameData, gate};
    std::atomic<bool> pageRunning{false};
    std::thread::id gameId;
    std::mutex servedLock;
    std::vector<Served> served;
};

TEST_F(EventHandOffThreads, RequestsOfTheFirstAndTheLastFrameAreServedInOrder) {
    // Repeating the hand-off 200 times checks the order of requests under many different thread
    // timings.
    constexpr int kPages = 200;
    std::vector<std::vector<Served>> perPage(kPages);
    std::vector<size_t> leftInList(kPages);
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        for (int n = 0; n < kPages; ++n) {
            CountingFrame frame;
            // A request left from the page before is not this page's.
            event.PostRequest(kRequestSound, -1, 0);
            ASSERT_TRUE(handOff.Run([&, n] {
                // Of the three commands, 0 posts in the first frame and 2 in the last. The loop
                // ends right after command 2, so its request is served only if the list is drained
                // once more before the page counts as over.
                RunPageCommands(frame, 3, [&, n](size_t i) {
                    if (i == 0) {
                        event.PostRequest(kRequestStageMusic, 0, 0, "first" + std::to_string(n));
                        event.PostRequest(7, n, 0);  // not the stage's to serve
                    }
                    if (i == 2) event.PostRequest(kRequestSound, 5, 0);
                    return CommandStep::Next;
                });
            }));
            // Checked on the game thread as soon as Run returns: the flag must be down before the
            // game goes on.
            EXPECT_FALSE(pageRunning.load());
            perPage[n] = TakeServed();
            // Only the request of type 7 may remain. A count of 1 on every page also shows that
            // Run dropped the sound request posted before it and the type 7 left by the previous
            // page; otherwise the count would grow with n.
            leftInList[n] = event.RequestCount();
        }
    });
    // WaitUntil can answer false, so a page that never ends shows up as a failed assertion before
    // Join would wait for it.
    ASSERT_TRUE(WaitUntil([&] { return game.HasEnded(); }));
    // After the join, perPage and leftInList can be read here without a lock.
    game.Join();
    for (int n = 0; n < kPages; ++n) {
        // The true in both rows demands that the flag was still up when each request was served,
        // the last frame's included.
        const std::vector<Served> expected = {
            {kRequestStageMusic, 0, "first" + std::to_string(n), true},
            {kRequestSound, 5, "", true},
        };
        ASSERT_EQ(perPage[n], expected) << "page " << n;
        EXPECT_EQ(leftInList[n], 1u) << "page " << n;
    }
}

TEST_F(EventHandOffThreads, EveryCommandTakesAFrameAndAnEndingCommandIsNotPresented) {
    CountingFrame frame;
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        // A waiting command (three frames) and ten instant ones.
        int waits = 0;
        handOff.Run([&] {
            RunPageCommands(frame, 11, [&](size_t i) {
                // waits becomes 1, 2 and 3 on successive calls: the first two answer Again and the
                // third Next, so command 0 takes three frames.
                if (i == 0 && ++waits < 3) return CommandStep::Again;
                return CommandStep::Next;
            });
        });
    });
    ASSERT_TRUE(WaitUntil([&] { return game.HasEnded(); }));
    game.Join();
    // Three frames for the waiting command and one for each of the ten others make 13.
    EXPECT_EQ(frame.presents, 13);
    // One more poll finds the end of the list.
    EXPECT_EQ(frame.polls, 14);

    CountingFrame ending;
    // The same game thread is started a second time, which is done only after its first run was
    // joined.
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        handOff.Run([&] {
            RunPageCommands(ending, 5, [](size_t i) {
                return i == 1 ? CommandStep::EndPage : CommandStep::Next;
            });
        });
    });
    ASSERT_TRUE(WaitUntil([&] { return game.HasEnded(); }));
    game.Join();
    // Command 0 is polled and presented. Command 1 is polled but ends the page before its present,
    // which gives one present and two polls.
    EXPECT_EQ(ending.presents, 1);
    EXPECT_EQ(ending.polls, 2);
}

TEST_F(EventHandOffThreads, ThePageRunsOnTheEventThreadWhileTheGameThreadWaits) {
    std::atomic<int> gameCallsDuringPage{0};
    // A plain variable is enough: the event thread writes it during the page, and the test reads
    // it after Run has returned and game was joined.
    std::thread::id pageId;
    bool flagInPage = false;
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        handOff.Run([&] {
            pageId = std::this_thread::get_id();
            flagInPage = pageRunning.load();
            CountingFrame frame;
            RunPageCommands(frame, 20, [&](size_t) {
                std::this_thread::sleep_for(1ms);
                return CommandStep::Next;
            });
        });
        // Reached only after Run returns, so the final 1 shows that control came back to the game
        // thread.
        gameCallsDuringPage = 1;
    });
    ASSERT_TRUE(WaitUntil([&] { return game.HasEnded(); }));
    game.Join();
    EXPECT_NE(pageId, gameId);
    EXPECT_TRUE(flagInPage);
    EXPECT_FALSE(pageRunning.load());
    EXPECT_EQ(gameCallsDuringPage, 1);
}

TEST_F(EventHandOffThreads, DebugActionsRunOnTheGameThreadBetweenCommands) {
    constexpr int kActions = 20;
    // True while a command is at work. An action that sees it true has run in the middle of a
    // command instead of between two.
    std::atomic<bool> inCommand{false};
    std::atomic<bool> pageDone{false};
    std::atomic<int> actionsRun{0};
    std::atomic<int> badActions{0};
    std::atomic<int> commands{0};
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        handOff.Run([&] {
            CountingFrame frame;
            RunPageCommands(frame, 1, [&](size_t) {
                inCommand = true;
                commands++;
                std::this_thread::sleep_for(200us);
                inCommand = false;
                // A message waiting for decide until every action ran.
                return actionsRun.load() < kActions ? CommandStep::Again : CommandStep::Next;
            });
        });
        pageDone = true;
    });
    // The fourth command has begun by then, so the actions are queued while a page is really
    // running.
    ASSERT_TRUE(WaitUntil([&] { return commands.load() > 3; }));
    for (int i = 0; i < kActions; ++i) {
        // Queued from the test thread, but expected to run on the game thread, which is otherwise
        // waiting inside Run.
        ASSERT_TRUE(gate.QueueAction([&] {
            if (inCommand.load() || std::this_thread::get_id() != gameId) badActions++;
            // The event thread is parked at its safe point meanwhile.
            if (gate.ParkedWorkers() != 1) badActions++;
            actionsRun++;
        }));
        // A command lasts about 200 microseconds, so this pause spreads the actions over many gaps
        // between commands.
        std::this_thread::sleep_for(1ms);
    }
    // The page can end only after the twentieth action has counted itself, so from here no queued
    // action still refers to these locals.
    ASSERT_TRUE(WaitUntil([&] { return pageDone.load(); }));
    EXPECT_EQ(actionsRun, kActions);
    EXPECT_EQ(badActions, 0);
    ASSERT_TRUE(WaitUntil([&] { return game.HasEnded(); }));
    game.Join();
}

TEST_F(EventHandOffThreads, CloseDuringAPageEndsBothThreadsAndNothingIsPresentedAfter) {
    CountingFrame frame;
    std::atomic<int> pagesStarted{0};
    // It starts as Finished, so the Quit expected below can only have been written by the page.
    std::atomic<PageEnd> end{PageEnd::Finished};
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        // As the firing does: the quit is asked before every page.
        while (!Thread::ShouldQuit()) {
            Thread::SafePoint();
            pagesStarted++;
            handOff.Run([&] {
                // A message nobody answers.
                end = RunPageCommands(frame, 1, [](size_t) { return CommandStep::Again; });
            });
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return frame.presents.load() > 5; }));
    Close();
    EXPECT_FALSE(gate.IsAbandoned());
    EXPECT_TRUE(game.HasEnded());
    EXPECT_TRUE(event.HasEnded());
    EXPECT_EQ(end.load(), PageEnd::Quit);
    // The page's end must not lead to another one: the loop has to see the quit before it calls
    // Run again.
    EXPECT_EQ(pagesStarted, 1);
    const int presentsAtRelease = frame.presents;
    EXPECT_TRUE(StaysFalse([&] { return frame.presents.load() != presentsAtRelease; }));
}

TEST_F(EventHandOffThreads, CloseBetweenShortPagesStartsNoFurtherPage) {
    // Pages of one instant command, one after another, closed at a moment
    // that lands anywhere in the cycle: inside a page, in the last drain,
    // before the next start.
    for (int round = 0; round < 30; ++round) {
        // Each round ends its threads with Exit, so the next one gets a new gate and new threads.
        // Only pageRunning is shared, and the round before has let go of it.
        WorkerGate roundGate;
        Thread roundEvent(Thread::Role::Worker, roundGate);
        Thread roundGame(Thread::Role::OwnsGameData, roundGate);
        CountingFrame frame;
        std::atomic<int> pages{0};
        ASSERT_TRUE(roundGame.Start([&] {
            EventPageHandOff handOff(roundEvent, pageRunning, [](const ThreadRequest&) {});
            while (!Thread::ShouldQuit()) {
                Thread::SafePoint();
                handOff.Run([&] {
                    pages++;
                    RunPageCommands(frame, 1, [&](size_t) {
                        // A request in every page gives the drain something to do, so the close
                        // can fall into it.
                        roundEvent.PostRequest(kRequestSound, 1, 0);
                        return CommandStep::Next;
                    });
                });
            }
        }));
        // Round 0 closes after at least 1 page and round 29 after at least 30, which moves the
        // close to different points of the cycle.
        ASSERT_TRUE(WaitUntil([&] { return pages.load() > round; }));
        roundEvent.Exit();
        roundGame.Exit();
        EXPECT_FALSE(roundGate.IsAbandoned()) << round;
        EXPECT_TRUE(roundGame.HasEnded()) << round;
        const int pagesAtRelease = pages;
        const int presentsAtRelease = frame.presents;
        EXPECT_TRUE(StaysFalse(
            [&] {
                return pages.load() != pagesAtRelease || frame.presents.load() != presentsAtRelease;
            },
            5ms))
            << round;
        EXPECT_FALSE(pageRunning.load()) << round;
    }
}

TEST_F(EventHandOffThreads, AnInactivePagePausesAndStillEndsOnClose) {
    CountingFrame frame;
    // Set before the page starts, so that even its first pass finds the frame inactive.
    frame.active = false;
    std::atomic<int> commands{0};
    StartGame([&] {
        EventPageHandOff handOff = HandOff();
        handOff.Run([&] {
            RunPageCommands(frame, 1, [&](size_t) {
                commands++;
                return CommandStep::Again;
            });
        });
    });
    ASSERT_TRUE(WaitUntil([&] { return frame.idles.load() > 5; }));
    // While inactive the loop only idles: it neither polls input nor steps a command.
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(frame.polls, 0);
    frame.active = true;
    ASSERT_TRUE(WaitUntil([&] { return commands.load() > 2; }));
    // Paused again before closing, so the quit has to be noticed by a page that may be idling and
    // not stepping commands.
    frame.active = false;
    Close();
    EXPECT_TRUE(game.HasEnded());
    EXPECT_FALSE(gate.IsAbandoned());
}

TEST_F(EventHandOffThreads, NoPageStartsOnceTheProgramIsQuitting) {
    gate.BeginQuitting();
    std::atomic<bool> ran{false};
    // Starts as true, so the false expected below must come from Run.
    std::atomic<bool> result{true};
    // A plain std::thread calls Run, so the refusal is tested without the game thread being
    // started.
    std::thread caller([&] {
        EventPageHandOff handOff = HandOff();
        result = handOff.Run([&] { ran = true; });
    });
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(pageRunning.load());
}

}  // namespace
