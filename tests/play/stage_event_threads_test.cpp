// The stage's pages on the real event thread: requests of a page's first
// and last frames, closing during a message, during the shop and between
// pages, and the test-play keys during a page. Run under ThreadSanitizer
// (label threads).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input_state.h"
#include "play/debug_keys.h"
#include "tests/play/stage_event_fixture.h"
#include "tests/threads/wait_until.h"

namespace {

// The poll hook of the event thread: counts polls and holds the decide key
// down on the polls it is told to.
class ScriptedPolls {
public:
    void Install() {
        SetPollHook([this] {
            const int n = ++polls;
            const int decideAt = decideOnPoll.load();
            platform::Input().SetKeyDown('Z', decideAt > 0 && n == decideAt);
        });
    }
    std::atomic<int> polls{0};
    std::atomic<int> decideOnPoll{0};
};

class StageEventThreads : public StageEventTest {
protected:
    void SetUp() override {
        StageEventTest::SetUp();
        ASSERT_TRUE(StartGame(Mode::D3D32Window));
        m_polls.Install();
    }
    void TearDown() override {
        platform::Input().Reset();
        StageEventTest::TearDown();
    }

    // Map events at (0, n), one page each of trigger 0 with these commands.
    static void SetPages(const std::vector<std::vector<EventAct>>& pages) {
        Stage.m_vecMapEvent.clear();
        for (size_t n = 0; n < pages.size(); ++n) {
            MapEvent ev;
            ev.m_nY = static_cast<int32_t>(n);
            ev.m_vecPage[0].Reset();
            ev.m_vecPage[0].m_vecAct.assign(pages[n].begin(), pages[n].end());
            Stage.m_vecMapEvent.push_back(ev);
        }
    }

    // The game thread: fires timing 0 again and again until the program quits,
    // with a safe point between firings as the frame loop has.
    void StartFiring() {
        ASSERT_TRUE(m_game.Start([this] {
            while (!Thread::ShouldQuit()) {
                Thread::SafePoint();
                Scene().RunEvents(nullptr, TRIGGER_ALLY_TURN_START);
                ++m_firings;
            }
        }));
    }

    // The close sequence as the window thread runs it: the event thread
    // first, then the game thread; afterwards nothing may be presented.
    void CloseAndCheckNothingIsDrawnAfter() {
        m_host.eventThread.Exit();
        m_game.Exit();
        EXPECT_FALSE(m_host.gate.IsAbandoned());
        EXPECT_TRUE(m_game.HasEnded());
        EXPECT_TRUE(m_host.eventThread.HasEnded());
        const uint64_t presents = m_display.PresentCount();
        EXPECT_TRUE(StaysFalse([&] { return m_display.PresentCount() != presents; }));
        EXPECT_FALSE(SceneMgr.m_bEventPageRunning.load());
    }

    ScriptedPolls m_polls;
    Thread m_game{Thread::Role::OwnsGameData, m_host.gate};
    std::atomic<int> m_firings{0};
};

TEST_F(StageEventThreads, MusicOfAPagesFirstAndLastFramesAndTheLastMessageSoundAreServed) {
    SetPages({{MakeAct(CMD_BGM, {0}, "first.mid"), MakeAct(CMD_BGM, {0}, "last.mid")},
              {MakeAct(CMD_MESSAGE, {}, "bye")}});
    for (int round = 0; round < 20; ++round) {
        ClearTrace();
        // The first poll of the message's page is the fourth of the firing:
        // two commands and the end of the first page's list, then the message.
        m_polls.polls = 0;
        m_polls.decideOnPoll = 4;
        EXPECT_EQ(Scene().RunEvents(nullptr, TRIGGER_ALLY_TURN_START), 0);
        EXPECT_EQ(Trace(),
                  (std::vector<std::string>{"bgm file 2 first.mid", "bgm play 0 2",
                                            "bgm file 2 last.mid", "bgm play 0 2", "se 5"}))
            << "round " << round;
        EXPECT_EQ(Play.m_strBgm[0], "last.mid");
        EXPECT_FALSE(SceneMgr.m_bEventPageRunning.load());
    }
}

TEST_F(StageEventThreads, CloseDuringAMessageEndsThePageAndStartsNoOther) {
    SetPages({{MakeAct(CMD_MESSAGE, {}, "wait")}, {MakeAct(CMD_MONEY, {5})}});
    StartFiring();
    ASSERT_TRUE(WaitUntil([&] { return m_polls.polls.load() > 5; }));
    CloseAndCheckNothingIsDrawnAfter();
    EXPECT_EQ(m_firings, 1);
    EXPECT_EQ(Play.m_nMoney, 100);  // the second page never ran
    EXPECT_EQ(Scene().m_lpEvent, &Stage.m_vecMapEvent[0]);
}

TEST_F(StageEventThreads, CloseDuringTheShopEndsThePage) {
    EventAct shop = MakeAct(CMD_SHOP, {0});
    shop.m_vecShopItem.resize(1);
    SetPages({{shop, MakeAct(CMD_MONEY, {5})}});
    const int32_t depth = MenuCursor.Depth();
    StartFiring();
    ASSERT_TRUE(WaitUntil([&] { return m_polls.polls.load() > 5; }));
    CloseAndCheckNothingIsDrawnAfter();
    EXPECT_EQ(Play.m_nMoney, 100);
    // The page was ended inside the shop, which never got its でる.
    EXPECT_EQ(MenuCursor.Depth(), depth + 1);
    EXPECT_EQ(Scene().m_Shop.GetStep(), Shop::STEP_MENU);
}

TEST_F(StageEventThreads, CloseBetweenShortPagesStartsNoFurtherPage) {
    std::vector<std::vector<EventAct>> pages(40, {MakeAct(CMD_MONEY, {1})});
    SetPages(pages);
    // Polls seen once the close has begun: a page that was past its quit
    // check may poll once more; a page started after the close would poll
    // again.
    std::atomic<int> pollsWhileQuitting{0};
    SetPollHook([&] {
        ++m_polls.polls;
        if (m_host.gate.IsQuitting()) ++pollsWhileQuitting;
    });
    StartFiring();
    ASSERT_TRUE(WaitUntil([&] { return m_polls.polls.load() > 60; }));
    CloseAndCheckNothingIsDrawnAfter();
    EXPECT_LE(pollsWhileQuitting.load(), 1);
    EXPECT_GE(m_firings.load(), 1);
}

TEST_F(StageEventThreads, F7DuringAPageClearsTheStageAfterThePage) {
    SetPages({{MakeAct(CMD_MESSAGE, {}, "wait"), MakeAct(CMD_MONEY, {5})}});
    std::atomic<bool> fired{false};
    ASSERT_TRUE(m_game.Start([&] {
        Scene().RunEvents(nullptr, TRIGGER_ALLY_TURN_START);
        fired = true;
        // The next frame of the stage.
        Scene().Run();
    }));
    ASSERT_TRUE(WaitUntil([&] { return m_polls.polls.load() > 3; }));
    ASSERT_TRUE(m_host.gate.QueueAction([] { RunDebugKey(VK_F1 + 6); }));
    ASSERT_TRUE(WaitUntil([&] { return m_host.gate.QueuedActions() == 0; }));
    // The page goes on until its message is answered.
    EXPECT_FALSE(fired.load());
    m_polls.decideOnPoll = m_polls.polls.load() + 2;
    ASSERT_TRUE(WaitUntil([&] { return m_game.HasEnded(); }));
    m_game.Join();
    EXPECT_TRUE(fired.load());
    EXPECT_EQ(Play.m_nMoney, 105);
    EXPECT_EQ(Scene().m_nState, 27);
}

TEST_F(StageEventThreads, DebugKeysDuringAPageRunBetweenCommandsOnTheGameThread) {
    SetPages({{MakeAct(CMD_MESSAGE, {}, "wait")}});
    Member(1).m_bActed = 1;
    std::atomic<int> moneySeenByThePage{0};
    SetPollHook([&] {
        const int n = ++m_polls.polls;
        moneySeenByThePage = Play.m_nMoney;
        platform::Input().SetKeyDown('Z', m_polls.decideOnPoll.load() == n);
    });
    std::thread::id gameId;
    ASSERT_TRUE(m_game.Start([&] {
        gameId = std::this_thread::get_id();
        Scene().RunEvents(nullptr, TRIGGER_ALLY_TURN_START);
    }));
    ASSERT_TRUE(WaitUntil([&] { return m_polls.polls.load() > 3; }));
    std::thread::id ranOn;
    ASSERT_TRUE(m_host.gate.QueueAction([&] {
        ranOn = std::this_thread::get_id();
        RunDebugKey(VK_F1 + 2);  // F3: money
        RunDebugKey(VK_F1 + 4);  // F5: everyone may act again
    }));
    ASSERT_TRUE(WaitUntil([&] { return moneySeenByThePage.load() == 200; }));
    m_polls.decideOnPoll = m_polls.polls.load() + 2;
    ASSERT_TRUE(WaitUntil([&] { return m_game.HasEnded(); }));
    m_game.Join();
    EXPECT_EQ(ranOn, gameId);
    EXPECT_EQ(Member(1).m_bActed, 0);
    EXPECT_EQ(Play.m_nMoney, 200);
}

TEST_F(StageEventThreads, AnInactiveWindowPausesThePageAndACloseStillEndsIt) {
    SetPages({{MakeAct(CMD_MESSAGE, {}, "wait")}});
    m_host.active = false;
    StartFiring();
    EXPECT_TRUE(StaysFalse([&] { return m_polls.polls.load() > 0; }));
    m_host.active = true;
    ASSERT_TRUE(WaitUntil([&] { return m_polls.polls.load() > 2; }));
    m_host.active = false;
    CloseAndCheckNothingIsDrawnAfter();
}

}  // namespace
