// The main window under SDL's dummy video driver: its placement and limits,
// its events as the window handler takes them, and message boxes where no
// box can be seen.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/env.h"
#include "platform/input_state.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/test_hooks.h"
#include "platform/sdl/window_events.h"
#include "platform/sjis.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::WindowEvent;
using platform::WindowEventKind;
using Kind = WindowEventKind;
namespace sdl_test = platform::sdl_test;

// SDL scancodes number physical keys, while the handler reports Windows virtual-key codes. The key
// tests push these and expect the translation: 60 becomes 0x72, 41 becomes 0x1B, 66 becomes 0x78,
// 4 becomes 'A' and 101 becomes 0x5D.
constexpr int SC_A = 4, SC_ESCAPE = 41, SC_F3 = 60, SC_F9 = 66, SC_APPLICATION = 101;
constexpr int SC_MUTE = 127;  // a key with no virtual-key code here

// Returned by value, so a test can change its own copy before opening a window with it. The
// position and size are those of the client area: the first test reads the same 100, 100, 640 and
// 480 back from ClientRect.
platform::SdlDisplayOptions MainWindowOptions() {
    platform::SdlDisplayOptions o;
    o.title = "";
    o.vsync = false;
    o.hidden = true;
    o.x = 100;
    o.y = 100;
    o.width = 640;
    o.height = 480;
    o.windowClass = "TacticsPlayer";
    return o;
}

// An expected event written with fewer fields still demands the defaults of the rest, so comparing
// with {Kind::Close} also checks that no stray a, b or repeat came along.
bool Same(const WindowEvent& a, const WindowEvent& b) {
    return a.kind == b.kind && a.a == b.a && a.b == b.b && a.repeat == b.repeat;
}

class MainWindow : public ::testing::Test {
protected:
    // Opening a window can itself queue events, so the queue is emptied after Open and not before.
    // Tests that count events then see just what they pushed. The input state belongs to the whole
    // process, and without the reset a key left down by one test would still be down in the next.
    void SetUp() override {
        ASSERT_TRUE(m_display.Open(MainWindowOptions()));
        m_id = m_display.WindowId();
        ASSERT_NE(m_id, 0u);
        sdl_test::DropQueuedEvents();
        platform::Input().Reset();
    }
    void TearDown() override {
        sdl_test::DropQueuedEvents();
        m_display.Close();
        platform::Input().Reset();
    }
    // With the default timeout of 0 the call returns at once, empty if nothing is queued. Taking
    // is also what feeds platform::Input(), so key state has to be checked after a Take and not
    // after the push.
    std::vector<WindowEvent> Take(uint32_t id, int timeoutMs = 0) {
        std::vector<WindowEvent> out;
        platform::TakeWindowEvents(id, out, timeoutMs);
        return out;
    }

    platform::SdlDisplay m_display;
    uint32_t m_id = 0;
};

TEST_F(MainWindow, CreatedHiddenAtItsClientPositionAndSize) {
    EXPECT_TRUE(m_display.IsOpen());
    const platform::WindowRect r = m_display.ClientRect();
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
    EXPECT_FALSE(m_display.IsMinimized());
    EXPECT_FALSE(m_display.IsMaximized());
    // These two calls have no result to compare; the test just needs them to work on a hidden
    // window.
    m_display.Show(false);
    m_display.SetTitle("タイトル");

    // The dummy driver's desktop is 1024 x 768, all of it usable.
    const platform::WindowRect desk = m_display.DesktopBounds();
    const platform::WindowRect usable = m_display.UsableBounds();
    EXPECT_EQ(desk.width, 1024);
    EXPECT_EQ(desk.height, 768);
    EXPECT_GE(usable.x, desk.x);
    EXPECT_GE(usable.y, desk.y);
    EXPECT_LE(usable.x + usable.width, desk.x + desk.width);
    EXPECT_LE(usable.y + usable.height, desk.y + desk.height);
    EXPECT_GT(usable.width, 0);

    // The queries stay callable on a closed window and answer with zeros. TearDown closes the same
    // display a second time, so a repeated Close has to be harmless too.
    m_display.Close();
    EXPECT_FALSE(m_display.IsOpen());
    EXPECT_EQ(m_display.WindowId(), 0u);
    EXPECT_EQ(m_display.ClientRect().width, 0);
    EXPECT_EQ(m_display.DesktopBounds().width, 0);
}

TEST_F(MainWindow, CentredWhenNoPositionIsGiven) {
    // The window from SetUp sits at 100, 100, so it is closed and the same object is opened again.
    // m_id then still holds the old window's id and is not used here. Centring 320 x 200 on the
    // 1024 x 768 desktop gives x = 352 and y = 284.
    m_display.Close();
    platform::SdlDisplayOptions o = MainWindowOptions();
    o.x = o.y = platform::kWindowCentred;
    o.width = 320;
    o.height = 200;
    ASSERT_TRUE(m_display.Open(o));
    const platform::WindowRect r = m_display.ClientRect();
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.x, (1024 - 320) / 2);
    EXPECT_EQ(r.y, (768 - 200) / 2);
}

TEST_F(MainWindow, MovesResizesWithinItsLimitsAndReportsTheNewSize) {
    m_display.SetClientPosition(30, 40);
    EXPECT_EQ(m_display.ClientRect().x, 30);
    EXPECT_EQ(m_display.ClientRect().y, 40);

    m_display.SetSizeLimits(100, 100, 640, 480);
    // Each axis is clamped by itself: 50 x 60 grows to 100 x 100, 1000 x 900 shrinks to 640 x 480,
    // and 640 x 120 is inside both ranges and stays.
    struct Case {
        int32_t w, h, expectW, expectH;
    } cases[] = {{320, 240, 320, 240}, {50, 60, 100, 100}, {1000, 900, 640, 480}, {640, 120, 640, 120}};
    for (const auto& c : cases) {
        m_display.SetClientSize(c.w, c.h);
        const platform::WindowRect r = m_display.ClientRect();
        EXPECT_EQ(r.width, c.expectW) << c.w;
        EXPECT_EQ(r.height, c.expectH) << c.h;
        EXPECT_EQ(r.x, 30);  // the position is kept
        // The window handler hears of the new size as the desktop tells it.
        std::vector<WindowEvent> events = Take(m_id);
        // The first round may also bring events of the earlier move, so the size is looked for in
        // the last event and not in the first. The reported size is the clamped one, not the one
        // asked for.
        ASSERT_FALSE(events.empty()) << c.w;
        EXPECT_TRUE(Same(events.back(), {Kind::Resized, c.expectW, c.expectH})) << c.w;
    }
    m_display.SetResizable(true);
    // One zero side cancels the whole call: the width stays at the 640 of the last case, and the
    // height of 300 does not matter.
    m_display.SetClientSize(0, 300);  // not a size: ignored
    EXPECT_EQ(m_display.ClientRect().width, 640);
}

// A 640 x 480 frame of one colour.
void PresentColour(platform::SdlDisplay& display, uint32_t xrgb) {
    // The view below merely points into this vector, which is gone when the function returns. A
    // later Repaint therefore has to draw from pixels the display holds itself.
    std::vector<uint32_t> pixels(size_t(640) * 480, xrgb);
    platform::FrameView view;
    view.width = 640;
    view.height = 480;
    view.pitchPixels = 640;
    view.format = platform::PixelFormat::XRGB8888;
    // The span is counted in bytes, four to a pixel, while the pitch above is counted in pixels.
    view.pixels = {reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4};
    display.Present(view, false);
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on with
    // its own checks.
    ASSERT_TRUE(display.PumpAndShowLatestFrame());
}

TEST_F(MainWindow, RepaintShowsTheLastFrameAgain) {
    m_display.Repaint();  // nothing shown yet: nothing to show again
    m_display.CaptureShownFrames(true);
    PresentColour(m_display, 0x112233);
    EXPECT_EQ(m_display.LastShownPixels().at(5) & 0xFFFFFF, 0x112233u);
    // With capturing off, the second frame is shown but LastShownPixels keeps the first colour.
    // When Repaint then yields 0x445566, it must have come from the last shown frame and not from
    // the captured copy.
    m_display.CaptureShownFrames(false);
    PresentColour(m_display, 0x445566);
    EXPECT_EQ(m_display.LastShownPixels().at(5) & 0xFFFFFF, 0x112233u);
    m_display.CaptureShownFrames(true);
    m_display.Repaint();
    const std::vector<uint32_t> shown = m_display.LastShownPixels();
    ASSERT_EQ(shown.size(), size_t(640) * 480);
    EXPECT_EQ(shown[5] & 0xFFFFFF, 0x445566u);
    // Index 479 * 640 + 639 is the last pixel of the last row, so the repaint is known to cover
    // the full frame. The mask drops the top byte, which XRGB leaves without meaning.
    EXPECT_EQ(shown[479 * 640 + 639] & 0xFFFFFF, 0x445566u);
}

TEST_F(MainWindow, CallsFromAnotherThreadDoNothing) {
    // The queries answer for the calling thread: here they report no window although one is open.
    // The setters give no result, so their lack of effect is checked from the window's own thread
    // after the join.
    std::thread other([this] {
        m_display.SetClientPosition(1, 2);
        m_display.SetClientSize(200, 200);
        EXPECT_FALSE(m_display.IsOpen());
        EXPECT_EQ(m_display.WindowId(), 0u);
        EXPECT_EQ(m_display.ClientRect().width, 0);
    });
    other.join();
    EXPECT_EQ(m_display.ClientRect().x, 100);
    EXPECT_EQ(m_display.ClientRect().width, 640);
}

TEST_F(MainWindow, WindowEventsAsTheHandlerTakesThem) {
    struct Case {
        Kind pushed;
        int32_t a, b;
        WindowEvent expected;
    } cases[] = {
        {Kind::Close, 0, 0, {Kind::Close}},
        {Kind::Moved, 12, -34, {Kind::Moved, 12, -34}},
        {Kind::Resized, 800, 600, {Kind::Resized, 800, 600}},
        {Kind::Exposed, 0, 0, {Kind::Exposed}},
        {Kind::FocusGained, 0, 0, {Kind::FocusGained}},
        {Kind::FocusLost, 0, 0, {Kind::FocusLost}},
        {Kind::Minimized, 0, 0, {Kind::Minimized}},
        {Kind::Restored, 0, 0, {Kind::Restored}},
        {Kind::Maximized, 0, 0, {Kind::Maximized}},
    };
    for (const auto& c : cases) sdl_test::PushWindowEvent(m_id, c.pushed, c.a, c.b);
    // A quit names no window, yet it has to arrive as a Close for the window that takes events. It
    // is pushed last, so it is expected behind the nine table entries, as the tenth event.
    sdl_test::PushQuit();  // SIGINT, SIGTERM, the desktop's end
    std::vector<WindowEvent> events = Take(m_id);
    // An ASSERT, because the loop below indexes events by the table's length and would read past
    // the end of a shorter list.
    ASSERT_EQ(events.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Same(events[i], cases[i].expected)) << i << " " << int(events[i].kind);
    EXPECT_TRUE(Same(events.back(), {Kind::Close}));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 0);
}

TEST_F(MainWindow, KeysGiveVirtualKeyCodesWithTheirRepeatsAndFeedTheInputState) {
    sdl_test::PushKey(m_id, SC_F3, true);
    sdl_test::PushKey(m_id, SC_F3, true, true);  // held: the desktop repeats it
    sdl_test::PushKey(m_id, SC_F3, true, true);
    std::vector<WindowEvent> events = Take(m_id);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(Same(events[0], {Kind::KeyDown, 0x72, 0, false}));
    EXPECT_TRUE(Same(events[1], {Kind::KeyDown, 0x72, 0, true}));
    EXPECT_TRUE(Same(events[2], {Kind::KeyDown, 0x72, 0, true}));
    EXPECT_TRUE(platform::Input().KeyDown(0x72));

    // Six keys are pushed and four events come back. The release of F3 yields no event but clears
    // its state, and the mute key has no virtual-key code to report. The key with window id 0 is
    // handed to this window like its own.
    sdl_test::PushKey(m_id, SC_F3, false);
    sdl_test::PushKey(m_id, SC_MUTE, true);
    sdl_test::PushKey(0, SC_ESCAPE, true);  // a key of no window (pushed by a program)
    sdl_test::PushKey(m_id, SC_F9, true);
    sdl_test::PushKey(m_id, SC_A, true);
    sdl_test::PushKey(m_id, SC_APPLICATION, true);
    events = Take(m_id);
    EXPECT_FALSE(platform::Input().KeyDown(0x72));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(Same(events[0], {Kind::KeyDown, 0x1B}));
    EXPECT_TRUE(Same(events[1], {Kind::KeyDown, 0x78}));
    EXPECT_TRUE(Same(events[2], {Kind::KeyDown, 'A'}));
    EXPECT_TRUE(Same(events[3], {Kind::KeyDown, 0x5D}));
    EXPECT_TRUE(platform::Input().KeyDown(0x1B));

    // Focus loss lets go of every key, as on Windows.
    sdl_test::PushWindowEvent(m_id, Kind::FocusLost);
    events = Take(m_id);
    EXPECT_FALSE(platform::Input().KeyDown(0x1B));
    EXPECT_FALSE(platform::Input().KeyDown('A'));
}

TEST_F(MainWindow, EventsOfAnotherWindowStayQueuedForIt) {
    platform::SdlDisplay launcher;
    platform::SdlDisplayOptions o = MainWindowOptions();
    o.width = 333;
    o.height = 280;
    ASSERT_TRUE(launcher.Open(o));
    const uint32_t other = launcher.WindowId();
    ASSERT_NE(other, m_id);
    // Opening the second window may have queued events for either one; they go, so that the counts
    // below are exact.
    sdl_test::DropQueuedEvents();

    sdl_test::PushWindowEvent(other, Kind::Close);
    sdl_test::PushKey(other, SC_ESCAPE, true);
    sdl_test::PushWindowEvent(m_id, Kind::Exposed);
    sdl_test::PushMouseButton(other, 1, true, 10, 10);
    sdl_test::PushWindowEvent(other, Kind::Moved, 5, 6);
    std::vector<WindowEvent> events = Take(m_id);
    // Five events are pushed and one is taken, which leaves four. The other window's key and mouse
    // button must not touch the input state yet, hence the checks of 0x1B (Escape) and 0x01 (left
    // button).
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Same(events[0], {Kind::Exposed}));
    EXPECT_FALSE(platform::Input().KeyDown(0x1B));
    EXPECT_FALSE(platform::Input().KeyDown(0x01));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 4);

    // Taken by their owner, in their order.
    events = Take(other);
    // Four events leave the queue but three are returned: a mouse press gives no WindowEvent.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(Same(events[0], {Kind::Close}));
    EXPECT_TRUE(Same(events[1], {Kind::KeyDown, 0x1B}));
    EXPECT_TRUE(Same(events[2], {Kind::Moved, 5, 6}));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 0);
}

TEST_F(MainWindow, BeforeTheMainWindowOnlyQuitAndInputAreTaken) {
    sdl_test::PushWindowEvent(m_id, Kind::Exposed);
    sdl_test::PushKey(0, SC_F3, true);
    sdl_test::PushQuit();
    // Id 0 stands for having no window yet. The key of no window and the quit are returned, while
    // the Exposed of an open window is left for a later Take with its id.
    std::vector<WindowEvent> events = Take(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(Same(events[0], {Kind::KeyDown, 0x72}));
    EXPECT_TRUE(Same(events[1], {Kind::Close}));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 1);  // the window's own event waits for it
}

TEST_F(MainWindow, EventsOfAGoneWindowAreDropped) {
    // An id that belongs to no open window. No later Take would ask for it, so its events would
    // pile up in the queue if they were left there like those of a live window.
    constexpr uint32_t kGone = 0x7777;
    sdl_test::PushWindowEvent(kGone, Kind::Close);
    platform::WakeWindowEvents();
    sdl_test::PushKey(kGone, SC_F3, true);  // the key still reaches the input state
    std::vector<WindowEvent> events = Take(m_id);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Same(events[0], {Kind::KeyDown, 0x72}));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 0);
}

TEST_F(MainWindow, WaitsForAnEventOnlyWhenNoneIsQueued) {
    EXPECT_TRUE(Take(m_id, 0).empty());
    EXPECT_TRUE(Take(m_id, 20).empty());

    // A close pushed by another thread ends the wait.
    const auto start = std::chrono::steady_clock::now();
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sdl_test::PushWindowEvent(m_id, Kind::Close);
    });
    // The limit is far longer than the 20 ms delay. If the push did not end the wait, Take would
    // come back after a minute and the 30-second check below would fail.
    std::vector<WindowEvent> events = Take(m_id, 60'000);
    other.join();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Close);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(MainWindow, AWakeUpFromAnotherThreadEndsTheWaitWithNoEvent) {
    const auto start = std::chrono::steady_clock::now();
    std::thread other([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        platform::WakeWindowEvents();
    });
    std::vector<WindowEvent> events = Take(m_id, 60'000);
    other.join();
    // A caller must be ready for an empty list well before its timeout has run out. The wake-up
    // itself is used up and leaves nothing in the queue.
    EXPECT_TRUE(events.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 0);
}

TEST_F(MainWindow, AnotherWindowsEventsDoNotEndTheWait) {
    platform::SdlDisplay launcher;
    ASSERT_TRUE(launcher.Open(MainWindowOptions()));
    sdl_test::DropQueuedEvents();
    // This event is already queued when the wait begins. If it counted as a reason to return, Take
    // would come back empty before the key is pushed 30 ms later.
    sdl_test::PushWindowEvent(launcher.WindowId(), Kind::Exposed);
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sdl_test::PushKey(m_id, SC_F3, true);
    });
    std::vector<WindowEvent> events = Take(m_id, 60'000);
    other.join();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Same(events[0], {Kind::KeyDown, 0x72}));
    EXPECT_EQ(sdl_test::QueuedEventCount(), 1);
}

// Adds to the window fixture an environment with no display to reach, and sends the text of
// message boxes to a file in a temporary folder, where a test can read it.
class MessageBoxWithoutDisplay : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        // No desktop to show a box on, whatever the developer's session has.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            // Saved before it is removed. A variable that was not set is not recorded, so TearDown
            // leaves it unset instead of restoring it as empty.
            if (auto v = platform::GetEnv(name)) m_saved.emplace_back(name, *v);
            platform::UnsetEnv(name);
        }
        platform::SetEnv("GAME_BOX_LOG", (m_dir.Path() / "boxes.txt").string());
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) platform::SetEnv(name.c_str(), value);
        platform::UnsetEnv("GAME_BOX_LOG");
        // The test sets this one itself; left behind, it would decide the answers of later tests
        // in the same process.
        platform::UnsetEnv("GAME_BOX_ANSWER");
        MainWindow::TearDown();
    }
    // Opened as binary so that line ends compare byte for byte. If no box was logged, the missing
    // file reads as an empty string.
    std::string BoxLog() const {
        std::ifstream in(m_dir.Path() / "boxes.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempFolder m_dir;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(MessageBoxWithoutDisplay, AnswersAsAHeadlessBoxAndKeepsTheText) {
    using platform::BoxButtons;
    using platform::BoxResult;
    const std::string text = sjis::SJ("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？");
    const std::string caption = sjis::SJ("二重起動");
    // With no answer configured, a yes/no box is answered No. The variable is read anew for later
    // calls, so setting it to "yes" turns the next answer, with or without a parent window.
    EXPECT_EQ(platform::ShowSdlMessageBox(text, caption, BoxButtons::YesNo, &m_display), BoxResult::No);
    platform::SetEnv("GAME_BOX_ANSWER", "yes");
    EXPECT_EQ(platform::ShowSdlMessageBox(text, caption, BoxButtons::YesNo, nullptr), BoxResult::Yes);
    // The answer is still "yes" here, but a box with just an OK button returns Ok.
    EXPECT_EQ(platform::ShowSdlMessageBox(sjis::SJ("ウインドウが生成出来ません！"), sjis::SJ("エラー"),
                                          BoxButtons::Ok, &m_display),
              BoxResult::Ok);
    // A logged box is its caption, a colon and a space, its text and a line end, appended to what
    // is there. The two yes/no boxes therefore give the same entry twice before the error box.
    const std::string line = "二重起動: 既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n";
    EXPECT_EQ(BoxLog(), line + line + "エラー: ウインドウが生成出来ません！\n");
}

}  // namespace
