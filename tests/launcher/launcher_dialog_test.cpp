// The real launcher window under SDL's dummy video driver, driven by the
// events the desktop would queue for it; and its refusal when headless.
#include "platform/launcher/launcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/font/glyph_raster.h"
#include "platform/launcher/launcher_view.h"
#include "platform/launcher/test_hooks.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/test_hooks.h"
#include "platform/sdl/window_events.h"

namespace {

using namespace platform::launcher;
using platform::LauncherChoice;
using platform::LauncherResult;
using platform::launcher_test::DialogView;
namespace sdl_test = platform::sdl_test;

// SDL scancodes, the numbers of keys by position, as PushKey wants them. They aren't the codes the
// window events carry: SC_RETURN is pushed as 40 and reaches the main window as 0x0D in the last
// test here.
constexpr int SC_RETURN = 40, SC_ESCAPE = 41, SC_TAB = 43, SC_SPACE = 44, SC_DOWN = 81;

// The choice starts with both values opposite to those a default State shows, so a refusal that
// still wrote defaults back would be caught.
TEST(Launcher, HeadlessItCannotBeShownAndChangesNothing) {
    LauncherChoice choice{false, true};
    EXPECT_EQ(platform::RunLauncher("タイトル", choice), LauncherResult::CannotShow);
    EXPECT_FALSE(choice.useDirect3D);
    EXPECT_TRUE(choice.noDialog);
}

// One step per turn of the dialog's loop: step k runs at turn k and may
// queue events; the picture of turn k + 1 shows their effect.
using Step = std::function<void(const DialogView&)>;

class LauncherDialog : public ::testing::Test {
protected:
    // SDL's event queue belongs to the whole process, so it is emptied before and after each test;
    // otherwise an event left over from one dialog could act on the next. The font is opened at
    // kTextPixels, the size the expected pictures are drawn with.
    void SetUp() override {
        sdl_test::DropQueuedEvents();
        m_font = platform::GlyphRaster::Open(platform::DefaultJapaneseFacePath(), kTextPixels);
        ASSERT_TRUE(m_font);
    }
    void TearDown() override { sdl_test::DropQueuedEvents(); }

    // Calls the step whose index is the turn number and keeps every view in m_last. Once the steps
    // are used up the dialog gets some turns to end by itself; after that the test fails and a
    // close event is queued, so a dialog that ignores its input can't hang the run. With 3 steps,
    // turns 0 to 2 run them, turns 3 to 23 only wait, and turn 24 reports the failure.
    LauncherResult Run(LauncherChoice& choice, std::vector<Step> steps) {
        return platform::launcher_test::RunForTest("テストゲーム", choice, [&](const DialogView& view) {
            m_last = view;
            if (size_t(view.turn) < steps.size()) {
                steps[size_t(view.turn)](view);
            } else if (view.turn > int(steps.size()) + 20) {
                ADD_FAILURE() << "the dialog did not end";
                sdl_test::PushWindowEvent(view.windowId, platform::WindowEventKind::Close);
            }
        });
    }
    // Draws the state with the same Draw the view tests check, so comparing it with the dialog's
    // pixels tells which state the dialog is in, not whether the drawing itself is right.
    Picture Expected(const State& s) {
        Picture p;
        Draw(s, *m_font, p);
        return p;
    }
    // Queues the key going down and up in one turn, with the same shift state for both halves, so
    // one step is one whole keystroke.
    static Step Key(int scancode, bool shift = false) {
        return [=](const DialogView& v) {
            sdl_test::PushKey(v.windowId, scancode, true, false, shift);
            sdl_test::PushKey(v.windowId, scancode, false, false, shift);
        };
    }
    // The button goes down at the control's centre and up one pixel inside its top left corner:
    // another point but the same control, which must still count as a click.
    static Step Press(Control c) {
        return [=](const DialogView& v) {
            const Rect r = ControlRect(c);
            sdl_test::PushMouseButton(v.windowId, 1, true, r.CentreX(), r.CentreY());
            sdl_test::PushMouseButton(v.windowId, 1, false, r.x + 1, r.y + 1);
        };
    }
    // Takes the state by value. The tests go on changing their State while they build the list of
    // steps, and each step has to keep the state as it was when the step was made.
    Step Shows(State s) {
        return [this, s](const DialogView& v) {
            EXPECT_EQ(v.shown.pixels, Expected(s).pixels) << "turn " << v.turn;
        };
    }
    // Usually pairs a check with an input: the first step looks at what the previous turn's events
    // did, then the second queues the events for the next turn.
    static Step Both(Step a, Step b) {
        return [=](const DialogView& v) {
            a(v);
            b(v);
        };
    }

    std::unique_ptr<platform::GlyphRaster> m_font;
    // The last view handed to Run's callback; its turn number tells how long the dialog went on.
    DialogView m_last;
};

// Turn 0 comes before any event has been queued, so its view is the dialog as it opens. It is
// copied out because the title, window id and pointer are checked after the dialog has gone.
TEST_F(LauncherDialog, OpensWithTheTitleThePointerOnStartAndTheChoiceShown) {
    LauncherChoice choice{false, true};
    State initial;
    initial.useDirect3D = false;
    initial.noDialog = true;
    DialogView first;
    auto result = Run(choice, {[&](const DialogView& v) {
                                   first = v;
                                   Shows(initial)(v);
                                   Key(SC_RETURN)(v);
                               }});
    EXPECT_EQ(result, LauncherResult::Start);
    EXPECT_EQ(first.title, "テストゲーム");
    EXPECT_NE(first.windowId, 0u);
    EXPECT_EQ(first.mouseX, ControlRect(Control::Start).CentreX());
    EXPECT_EQ(first.mouseY, ControlRect(Control::Start).CentreY());
    EXPECT_FALSE(choice.useDirect3D);  // started with what was chosen before
    EXPECT_TRUE(choice.noDialog);
}

// Each step checks the current picture and then sends a key; s is then changed to what that key
// should bring about, and the next step checks it. A wrong transition therefore fails at the turn
// just after its key.
TEST_F(LauncherDialog, AChoiceByKeyboardShownStepByStep) {
    LauncherChoice choice{true, false};
    State s;
    std::vector<Step> steps;
    steps.push_back(Both(Shows(s), Key(SC_TAB)));
    s.focus = Control::Cancel;
    steps.push_back(Both(Shows(s), Key(SC_TAB)));
    s.focus = Control::Direct3D;
    steps.push_back(Both(Shows(s), Key(SC_DOWN)));
    s.focus = Control::DirectDraw;
    s.useDirect3D = false;
    steps.push_back(Both(Shows(s), Key(SC_TAB)));
    s.focus = Control::NoDialog;
    steps.push_back(Both(Shows(s), Key(SC_SPACE)));
    s.noDialog = true;
    steps.push_back(Both(Shows(s), Key(SC_ESCAPE)));  // ignored
    // s was left alone after Escape, so this Shows(s) is what proves that the key did nothing.
    // Shift+Tab then goes back from the NoDialog box to DirectDraw, the selected one of the pair.
    steps.push_back(Both(Shows(s), Key(SC_TAB, true)));
    s.focus = Control::DirectDraw;
    steps.push_back(Both(Shows(s), Key(SC_RETURN)));  // the default button
    EXPECT_EQ(Run(choice, steps), LauncherResult::Start);
    EXPECT_FALSE(choice.useDirect3D);
    EXPECT_TRUE(choice.noDialog);
    // The eight steps run at turns 0 to 7. Enter is queued in turn 7, and no further view may come
    // after it.
    EXPECT_EQ(m_last.turn, int(steps.size()) - 1);  // it ended at once
}

// Both settings are changed inside the dialog before it is cancelled, so the checks would fail if
// the dialog wrote its own state back to the caller's choice on any way out.
TEST_F(LauncherDialog, CancelByButtonOrCloseBoxKeepsTheChoice) {
    struct Case {
        Step end;
    } cases[] = {
        {Key(SC_TAB, true)},  // back to the cancel button, then Enter (below)
        {[](const DialogView& v) { sdl_test::PushWindowEvent(v.windowId, platform::WindowEventKind::Close); }},
        {Press(Control::Cancel)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        LauncherChoice choice{true, false};
        std::vector<Step> steps{Press(Control::NoDialog), Press(Control::DirectDraw), cases[i].end};
        // The click on DirectDraw left the focus there, so Shift+Tab moves it to the cancel button
        // and Enter is still needed to press it. The other two cases end the dialog by themselves.
        if (i == 0) steps.push_back(Key(SC_RETURN));
        EXPECT_EQ(Run(choice, steps), LauncherResult::Cancel) << i;
        EXPECT_TRUE(choice.useDirect3D) << i;
        EXPECT_FALSE(choice.noDialog) << i;
    }
}

TEST_F(LauncherDialog, ClicksNeedPressAndReleaseOnTheSameControl) {
    LauncherChoice choice{true, false};
    State s;
    s.focus = Control::DirectDraw;
    s.useDirect3D = false;
    const Rect start = ControlRect(Control::Start);
    EXPECT_EQ(Run(choice, {Press(Control::DirectDraw),
                           Both(Shows(s),
                                [&](const DialogView& v) {
                                    // Pressed on start, let go beside it: no click.
                                    sdl_test::PushMouseButton(v.windowId, 1, true, start.CentreX(), start.CentreY());
                                    // Five pixels beyond the button's right edge. The next picture
                                    // must still equal s, with the focus on DirectDraw although
                                    // the button went down on start.
                                    sdl_test::PushMouseButton(v.windowId, 1, false, start.x + start.w + 5, start.y);
                                }),
                           Both(Shows(s), Press(Control::Start))}),
              LauncherResult::Start);
    EXPECT_FALSE(choice.useDirect3D);
    EXPECT_FALSE(choice.noDialog);
}

// Both windows share one SDL queue. The dialog must act on its own events and on the quit, and
// leave the main window's events in their order for whoever takes them later.
TEST_F(LauncherDialog, QuitEndsItAndTheMainWindowsEventsWaitForTheMainLoop) {
    platform::SdlDisplay mainWindow;
    platform::SdlDisplayOptions o;
    o.hidden = true;
    o.vsync = false;
    ASSERT_TRUE(mainWindow.Open(o));
    // Opening the window may queue events of its own; they are dropped so that the count of three
    // below is exact.
    sdl_test::DropQueuedEvents();
    const uint32_t mainId = mainWindow.WindowId();
    sdl_test::PushWindowEvent(mainId, platform::WindowEventKind::Exposed);
    LauncherChoice choice{true, false};
    // The Tab belongs to the dialog and must not turn up among the main window's events
    // afterwards.
    EXPECT_EQ(Run(choice, {Key(SC_TAB), [&](const DialogView& v) {
                               EXPECT_NE(v.windowId, mainId);
                               sdl_test::PushKey(mainId, SC_RETURN, true);  // the main window's, not the dialog's
                               sdl_test::PushQuit();
                           }}),
              LauncherResult::Cancel);
    std::vector<platform::WindowEvent> events;
    platform::TakeWindowEvents(mainId, events, 0);
    // Exposed was queued before the dialog opened and the key while it was up. No Close was pushed
    // for the main window: it comes from the quit, which has to end the dialog and still reach the
    // main loop.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, platform::WindowEventKind::Exposed);
    EXPECT_EQ(events[1].kind, platform::WindowEventKind::KeyDown);
    EXPECT_EQ(events[1].a, 0x0D);
    EXPECT_EQ(events[2].kind, platform::WindowEventKind::Close);
}

}  // namespace
