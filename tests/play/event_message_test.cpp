// The message window of the event command メッセージの表示.
#include "play/stage/event_message.h"

#include <gtest/gtest.h>

#include "engine/draw/draw_state.h"
#include "platform/sjis.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

// Each test below runs once for every mode in kGameDrawModes.
class EventMessageDrawing : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(EventMessageDrawing, TwoLinesInTheMessageFrame) {
    ASSERT_TRUE(StartGame(GetParam()));
    // The first function draws through the code under test, the second builds the picture it must
    // match.
    EXPECT_TRUE(Matches(
        "event-message", [] { DrawEventMessage(sjis::SJ("ようこそ、Ａｌｌｅｎ。\nHP 30")); },
        [](GameReference& ref) {
            // Frame and text share the corner (80, 366). The reference takes its text as Unicode,
            // while DrawEventMessage is given Shift-JIS bytes.
            ref.Frame(80, 366, 480, 64);
            ref.Text(80, 366, 0, U"ようこそ、Ａｌｌｅｎ。\nHP 30");
        }));
}

TEST_P(EventMessageDrawing, AnEmptyTextShowsTheFrame) {
    ASSERT_TRUE(StartGame(GetParam()));
    // The reference has a frame and no text, so an empty string must not skip the window.
    EXPECT_TRUE(Matches(
        "event-message-empty", [] { DrawEventMessage(""); },
        [](GameReference& ref) { ref.Frame(80, 366, 480, 64); }));
}

INSTANTIATE_TEST_SUITE_P(Modes, EventMessageDrawing, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
