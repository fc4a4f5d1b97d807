/*
 * Shows the start dialog in its own SDL window and reports whether the user started, cancelled, or
 * could not be shown it. RunDialog opens the font, video and window, then calls Dialog::Turn until
 * the state is no longer open. Each turn translates SDL events into launcher inputs, which change
 * one State; the picture is redrawn from that State. The caller's choice is written back only on a
 * start. The normal and the test entry share this path, and the test one adds a callback before
 * each turn.
 */
#include "platform/launcher/launcher.h"

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/diagnostics.h"
#include "platform/env.h"
#include "platform/font/glyph_raster.h"
#include "platform/launcher/launcher_logic.h"
#include "platform/launcher/launcher_view.h"
#include "platform/launcher/test_hooks.h"
#include "platform/sdl/event_queue.h"

namespace platform {
namespace {

using launcher::Control;
using launcher::Input;
using launcher::State;

// Scancodes name key positions, so the keyboard layout does not matter. Arrows and Tab keep moving
// while held; an empty result means the key is ignored.
std::optional<Input> InputOfKey(const SDL_KeyboardEvent& key) {
    const bool repeat = key.repeat != 0;
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_UP: return Input::Up;
        case SDL_SCANCODE_DOWN: return Input::Down;
        case SDL_SCANCODE_LEFT: return Input::Left;
        case SDL_SCANCODE_RIGHT: return Input::Right;
        case SDL_SCANCODE_TAB: return (key.keysym.mod & KMOD_SHIFT) ? Input::ShiftTab : Input::Tab;
        // A held key presses a button or toggles the box once.
        case SDL_SCANCODE_SPACE: return repeat ? std::nullopt : std::optional(Input::Space);
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return repeat ? std::nullopt : std::optional(Input::Enter);
        case SDL_SCANCODE_ESCAPE: return Input::Escape;
        default: return std::nullopt;
    }
}

// Holds the dialog's state and picture but borrows the window and font, so both must outlive its
// use of them.
class Dialog {
public:
    Dialog(SDL_Window* window, GlyphRaster& font, const LauncherChoice& choice) : m_window(window), m_font(font) {
        m_state.useDirect3D = choice.useDirect3D;
        m_state.noDialog = choice.noDialog;
    }

    // Paints the whole State anew. The surface is fetched on each call, because SDL invalidates
    // the old one when the window is resized.
    void Show() {
        launcher::Draw(m_state, m_font, m_picture);
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (!target) return;
        // Wraps m_picture's memory without copying it: four bytes per pixel, hence the pitch of
        // kWidth * 4. The blit converts to whatever format the window has, and freeing the wrapper
        // leaves the pixels alone.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            m_picture.pixels.data(), launcher::kWidth, launcher::kHeight, 32, launcher::kWidth * 4,
            SDL_PIXELFORMAT_RGB888);
        if (source) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
        }
        SDL_UpdateWindowSurface(m_window);
    }

    void WarpToStart() {
        const launcher::Rect start = launcher::ControlRect(Control::Start);
        SDL_WarpMouseInWindow(m_window, start.CentreX(), start.CentreY());
    }

    // One turn: the window's own events; false once the dialog has ended.
    bool Turn(int waitMs) {
        const uint32_t id = SDL_GetWindowID(m_window);
        std::vector<SDL_Event> events;
        sdl_events::Take([id](uint32_t owner, const SDL_Event&) { return owner == id; }, events, waitMs);
        // Kept to compare after the events, so that a turn which changes nothing visible, such as
        // a plain mouse press, costs no redraw.
        const State before = m_state;
        bool expose = false;
        for (const SDL_Event& e : events) Handle(e, expose);
        // SDL's quit (SIGINT, SIGTERM) ends the dialog as its close box does;
        // it stays queued, so the program goes on to end.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) launcher::Apply(m_state, Input::Close);
        if (expose || before.focus != m_state.focus || before.useDirect3D != m_state.useDirect3D ||
            before.noDialog != m_state.noDialog)
            Show();
        return m_state.outcome == State::Outcome::Open;
    }

    const State& Result() const { return m_state; }

private:
    void Handle(const SDL_Event& e, bool& expose) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) launcher::Apply(m_state, Input::Close);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) expose = true;
                break;
            case SDL_KEYDOWN:
                if (auto input = InputOfKey(e.key)) launcher::Apply(m_state, *input);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) m_pressed = launcher::ControlAt(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                // A click is a press and a release on the same control.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // Count stands for no control. Without the first test, a press and release
                    // that both miss the controls would compare equal and reach Click.
                    if (m_pressed != Control::Count && launcher::ControlAt(e.button.x, e.button.y) == m_pressed)
                        launcher::Click(m_state, m_pressed);
                    // Cleared after any left release, so an old press cannot pair with a later
                    // release.
                    m_pressed = Control::Count;
                }
                break;
            default:
                break;
        }
    }

    SDL_Window* m_window;
    GlyphRaster& m_font;
    State m_state;
    Control m_pressed = Control::Count;
    launcher::Picture m_picture;
};

// Captures what the window really shows, read back from its surface rather than from Dialog's
// picture, along with the mouse position.
launcher_test::DialogView ViewOf(SDL_Window* window, int turn) {
    launcher_test::DialogView view;
    view.windowId = SDL_GetWindowID(window);
    view.turn = turn;
    view.title = SDL_GetWindowTitle(window);
    // The conversion reads kWidth x kHeight pixels, so a smaller surface would be overrun; in that
    // case shown keeps its initial content.
    if (SDL_Surface* s = SDL_GetWindowSurface(window);
        s && s->w >= launcher::kWidth && s->h >= launcher::kHeight) {
        SDL_ConvertPixels(launcher::kWidth, launcher::kHeight, s->format->format, s->pixels, s->pitch,
                          SDL_PIXELFORMAT_RGB888, view.shown.pixels.data(), launcher::kWidth * 4);
        // The top byte of RGB888 is unused and may hold anything; masking makes pixels comparable,
        // so 0xFF102030 becomes 0x102030.
        for (uint32_t& p : view.shown.pixels) p &= 0xFFFFFFu;
    }
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    view.mouseX = x;
    view.mouseY = y;
    return view;
}

LauncherResult RunDialog(const std::string& titleUtf8, LauncherChoice& choice,
                         const std::function<void(const launcher_test::DialogView&)>* turn) {
    // Opened before SDL starts, so a missing font leaves nothing to undo.
    std::unique_ptr<GlyphRaster> font = GlyphRaster::Open(DefaultJapaneseFacePath(), launcher::kTextPixels);
    if (!font) {
        ReportDiagnostic("Launcher: no Japanese face");
        return LauncherResult::CannotShow;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportDiagnostic(std::string("Launcher SDL_InitSubSystem Err ") + SDL_GetError());
        return LauncherResult::CannotShow;
    }
    SDL_Window* window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          launcher::kWidth, launcher::kHeight, SDL_WINDOW_SHOWN);
    if (!window) {
        ReportDiagnostic(std::string("Launcher SDL_CreateWindow Err ") + SDL_GetError());
        // SDL counts subsystem starts, so each exit after a successful start needs its matching
        // quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return LauncherResult::CannotShow;
    }
    SDL_RaiseWindow(window);
    Dialog dialog(window, *font, choice);
    // Drawn once by hand, because Turn repaints only after a change or an expose event.
    dialog.Show();
    dialog.WarpToStart();
    // Short waits: the quit of SIGTERM is looked for between them.
    for (int n = 0;; ++n) {
        // Runs before the turn's events are taken, so turn 0 sees the untouched dialog and events
        // pushed by the callback can be handled in that same turn.
        if (turn && *turn) (*turn)(ViewOf(window, n));
        if (!dialog.Turn(50)) break;
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The state lives in dialog, not in the window, so it can still be read after the window is
    // destroyed.
    const State& result = dialog.Result();
    // Any other ending leaves choice as the caller passed it, even if boxes were toggled.
    if (result.outcome != State::Outcome::Start) return LauncherResult::Cancel;
    choice.useDirect3D = result.useDirect3D;
    choice.noDialog = result.noDialog;
    return LauncherResult::Start;
}

}  // namespace

// Without a display it returns before touching the font or SDL, and choice is unchanged.
LauncherResult RunLauncher(const std::string& titleUtf8, LauncherChoice& choice) {
    if (IsHeadless()) return LauncherResult::CannotShow;
    return RunDialog(titleUtf8, choice, nullptr);
}

namespace launcher_test {

// Skips the headless check of RunLauncher, so the dialog is attempted regardless.
LauncherResult RunForTest(const std::string& titleUtf8, LauncherChoice& choice,
                          const std::function<void(const DialogView&)>& turn) {
    return RunDialog(titleUtf8, choice, &turn);
}

}  // namespace launcher_test
}  // namespace platform
