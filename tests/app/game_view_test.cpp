// What the harness reads of the running game: the menu cursor, the camp
// shop's step, the stage's turn and phase, and the command of a running
// event page, which shows only from the page's own first command on.

#include <gtest/gtest.h>

#include <vector>

#include "app/harness/harness.h"
#include "data/globals.h"
#include "platform/input_state.h"
#include "play/play_input.h"
#include "play/scene_manager.h"
#include "play/stage/stage_scene.h"
#include "play/title/title_scene.h"
#include "tests/support/play/play_fixture.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/records_stages.h"

namespace {

class GameViewTest : public PlayTest {};

TEST_F(GameViewTest, TheMenuCursorAndTheCampShopsSteps) {
    ASSERT_TRUE(StartGame());
    Script("wait scene 0 state 1 cursor 0 0\ntap Down\nwait scene 0 state 1 cursor 0 1\ntap Up\ntap Z\n"
           "wait scene 1 state 1\n");
    ASSERT_TRUE(RunScript());
    Play.AddShopItem(1);
    Script("move 0 3\ntap Z\nwait scene 1 state 5 shop 1\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(harness::CurrentView().shop, Shop::STEP_MENU);
    Script("tap Z\nwait shop 2\n");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(harness::CurrentView().shop, Shop::STEP_GOODS);
    Script("tap X\nwait shop 1\ntap X\nwait scene 1 state 1\n");
    ASSERT_TRUE(RunScript());
    const harness::GameView menu = harness::CurrentView();
    EXPECT_EQ(menu.shop, -1);
    EXPECT_EQ(menu.row, 3);  // the menu's row kept
    EXPECT_EQ(menu.turn, 0);
    EXPECT_EQ(menu.phase, -1);
}

// Answers the messages of pages as the scripts do (decide once the message
// is on screen) and keeps the command the view gave at every poll of a page.
class PageRecorder {
public:
    void Install() {
        SetPollHook([this] { OnPoll(); });
    }
    std::vector<std::vector<int32_t>> pages;  // the commands seen, page by page
    // The next page polled starts a list of its own (the game thread polls
    // nothing between two firings of a test).
    void NextPage() { m_inPage = false; }

private:
    void OnPoll() {
        platform::InputState& input = platform::Input();
        input.ReleaseAllKeys();
        const harness::GameView view = harness::CurrentView();
        if (!view.page) {
            m_inPage = false;
            return;
        }
        if (!m_inPage) pages.emplace_back();
        m_inPage = true;
        pages.back().push_back(view.command);
        // A tap: down one poll, up the next.
        const bool press = view.command == CMD_MESSAGE && !m_pressed;
        if (press) input.SetKeyDown('Z', true);
        m_pressed = press;
    }
    bool m_inPage = false;
    bool m_pressed = false;
};

TEST_F(GameViewTest, APagesCommandShowsFromItsFirstCommandOnNotThatOfTheLastPage) {
    ASSERT_TRUE(StartGame());
    NewGame();
    Play.m_nClearFlag = sample::kFlagForestCleared;
    ASSERT_TRUE(LoadStageFile(sample::kForestStageLink));
    SceneMgr.m_nPrevScene = SCENE_WORLDMAP;
    SceneMgr.m_nScene = SCENE_STAGE;
    // The introduction's two messages, answered by their command.
    Script("wait scene 3 page 1 command 1\ntap Z\nwait scene 3 page 1 command 1\ntap Z\nwait scene 3 state 1\n");
    ASSERT_TRUE(RunScript());
    harness::GameView prep = harness::CurrentView();
    EXPECT_EQ(prep.turn, 1);
    EXPECT_EQ(prep.phase, 1);
    EXPECT_EQ(prep.page, 0);
    EXPECT_EQ(prep.command, -1);

    // アレン on the signpost twice: its remark, one message, each time. The
    // second page is the first one again, so its first poll would find the
    // message of the first if the stage kept pointing at it.
    auto& stage = static_cast<StageScene&>(*SceneMgr.m_lpStage);
    Unit& allen = vecParty[0];
    ASSERT_TRUE(stage.DeployUnit(&allen, Stage.m_vecPosGroup[Stage.m_nDeployGroup].m_vecPoint[0]));
    stage.m_vecAllies.push_back(&allen);
    ASSERT_TRUE(stage.MoveUnit(allen, 6, 12, nullptr));
    PageRecorder recorder;
    recorder.Install();
    EXPECT_EQ(stage.RunEvents(&allen, TRIGGER_ALLY_ACTION_END), 0);
    recorder.NextPage();
    EXPECT_EQ(stage.RunEvents(&allen, TRIGGER_ALLY_ACTION_END), 0);
    ASSERT_EQ(recorder.pages.size(), 2u);
    // No command at the first poll, then the message on screen (decided
    // there), then the poll at which the page ends.
    const std::vector<int32_t> remark = {-1, CMD_MESSAGE, CMD_MESSAGE};
    EXPECT_EQ(recorder.pages[0], remark);
    EXPECT_EQ(recorder.pages[1], remark);
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 5", "se 5", "se 5", "se 5"}));
}

}  // namespace
