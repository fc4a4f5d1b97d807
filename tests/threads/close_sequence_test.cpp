// The three threads as the stage uses them: the window thread (this test's
// thread) serves the window messages; the game thread fires event pages one
// after another and serves each page's requests, asking the window thread for
// the music by a blocking send; the event thread runs a page's commands, one
// request per command. The close sequence must end both workers whatever
// they are doing, and no page may start once it has begun.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/util/thread.h"
#include "engine/util/window_messages.h"
#include "engine/util/worker_gate.h"
#include "tests/threads/wait_until.h"

namespace {

using namespace std::chrono_literals;

bool StageServes(const ThreadRequest& r) { return r.type == kRequestStageMusic || r.type == kRequestSound; }

class CloseSequenceTest : public testing::Test {
protected:
    void SetUp() override {
        window.SetHandler([this](const WindowMessage& m) -> int64_t {
            if (m.id == kMsgPlayMusic) {
                // The music handler asks whether a page runs, as the stage's does.
                if (event.HasThread()) musicDuringPage++;
                musicPlayed++;
                return 1;
            }
            return 0;
        });
    }

    // Runs on the game thread: fires pages until told to stop or quitting.
    void RunEvents(int commandsPerPage) {
        while (!Thread::ShouldQuit()) {
            Thread::SafePoint();
            if (!event.Start([this, commandsPerPage] { EventPage(commandsPerPage); })) break;
            pagesStarted++;
            while (!event.HasEnded() && !Thread::ShouldQuit()) {
                Thread::SafePoint();
                for (const ThreadRequest& r : event.TakeRequests(StageServes)) {
                    if (r.type == kRequestStageMusic)
                        window.Send({kMsgPlayMusic, 0, 2, {}});
                    else
                        soundsPlayed++;
                }
                event.WaitForRequests(5ms);
            }
            event.Join();
        }
    }

    // Runs on the event thread: one request per command, one frame each.
    void EventPage(int commands) {
        for (int i = 0; (commands < 0 || i < commands) && !Thread::ShouldQuit(); ++i) {
            Thread::SafePoint();
            event.PostRequest(i % 4 == 0 ? kRequestStageMusic : kRequestSound, i % 11, 0);
            std::this_thread::sleep_for(1ms);
        }
    }

    // The window thread's close handler.
    void Close() {
        window.BeginClose();
        event.Exit([this] { window.ServeSends(); });
        int pagesAtEventExit = pagesStarted;
        game.Exit([this] { window.ServeSends(); });
        EXPECT_EQ(pagesStarted, pagesAtEventExit) << "a page started during the close";
        EXPECT_FALSE(event.HasThread());
        EXPECT_FALSE(game.HasThread());
        EXPECT_TRUE(event.HasEnded());
        EXPECT_TRUE(game.HasEnded());
        EXPECT_FALSE(gate.IsAbandoned());
    }

    void ServeWindowUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!condition() && std::chrono::steady_clock::now() < end) {
            window.WaitForMessages(2ms);
            window.ServePending();
        }
        ASSERT_TRUE(condition());
    }

    WorkerGate gate;
    WindowMessages window;
    Thread game{Thread::Role::OwnsGameData, gate};
    Thread event{Thread::Role::Worker, gate};
    std::atomic<int> pagesStarted{0};
    std::atomic<int> soundsPlayed{0};
    int musicPlayed = 0;  // window thread only
    int musicDuringPage = 0;
};

TEST_F(CloseSequenceTest, CloseWhilePagesRunEndsBothThreads) {
    ASSERT_TRUE(game.Start([this] { RunEvents(6); }));
    ServeWindowUntil([&] { return pagesStarted > 5 && musicPlayed > 5; });
    EXPECT_EQ(musicDuringPage, musicPlayed);
    Close();
    EXPECT_GT(soundsPlayed, 0);
}

// The game thread has taken a music request and is blocked in its send when
// the close begins: the send is answered 0 and everything ends.
TEST_F(CloseSequenceTest, QuitWhileAMusicRequestIsPending) {
    ASSERT_TRUE(game.Start([this] { RunEvents(-1); }));
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() > 0; }));
    Close();
    EXPECT_EQ(musicPlayed, 0);
    EXPECT_EQ(pagesStarted, 1);
}

// A debug action while pages run: the game thread carries it out between two
// passes of its serving loop while the event thread is parked.
TEST_F(CloseSequenceTest, DebugActionDuringAPage) {
    ASSERT_TRUE(game.Start([this] { RunEvents(-1); }));
    ServeWindowUntil([&] { return musicPlayed > 2; });
    std::atomic<bool> done{false};
    int parked = -1;
    ASSERT_TRUE(gate.QueueAction([&] {
        parked = gate.ParkedWorkers();
        done = true;
    }));
    ServeWindowUntil([&] { return done.load(); });
    EXPECT_EQ(parked, 1);
    int before = musicPlayed;
    ServeWindowUntil([&] { return musicPlayed > before + 2; });
    Close();
}

}  // namespace
