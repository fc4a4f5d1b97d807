/*
 * Turns keys and clicks into changes of one State, which holds the focus, the two settings and the
 * outcome. Apply and Click are the ways in; both return at once when the outcome is no longer
 * Open, and otherwise hand over to helpers that move the focus, select, toggle or press. Nothing
 * is kept outside the State, so the same calls on the same starting state end in the same state.
 */
#include "platform/launcher/launcher_logic.h"

namespace platform::launcher {
namespace {

bool IsRadio(Control c) { return c == Control::Direct3D || c == Control::DirectDraw; }
bool IsButton(Control c) { return c == Control::Start || c == Control::Cancel; }

Control SelectedRadio(const State& s) { return s.useDirect3D ? Control::Direct3D : Control::DirectDraw; }

// The tab stops in the dialog's order; the radio pair counts once.
constexpr Control kTabStops[] = {Control::Start, Control::Cancel, Control::Direct3D, Control::NoDialog};
constexpr int kTabStopCount = 4;

int TabIndex(Control c) {
    // Both radio buttons map to slot 2, since kTabStops lists only Direct3D; DirectDraw would
    // otherwise fall through to 0, the slot of Start.
    if (IsRadio(c)) return 2;
    for (int i = 0; i < kTabStopCount; ++i)
        if (kTabStops[i] == c) return i;
    return 0;
}

void Tab(State& s, int step) {
    // Adding kTabStopCount keeps the left side of % from going negative: Shift+Tab from Start
    // gives (0 - 1 + 4) % 4 = 3, the check box.
    const int next = (TabIndex(s.focus) + step + kTabStopCount) % kTabStopCount;
    s.focus = kTabStops[next] == Control::Direct3D ? SelectedRadio(s) : kTabStops[next];
}

void Select(State& s, Control radio) {
    s.focus = radio;
    s.useDirect3D = radio == Control::Direct3D;
}

// With two members in each group, either arrow reaches the other one.
void Arrow(State& s) {
    if (IsRadio(s.focus))
        Select(s, s.focus == Control::Direct3D ? Control::DirectDraw : Control::Direct3D);
    else if (IsButton(s.focus))
        s.focus = s.focus == Control::Start ? Control::Cancel : Control::Start;
}

void Press(State& s, Control button) {
    s.outcome = button == Control::Start ? State::Outcome::Start : State::Outcome::Cancel;
}

void Activate(State& s, Control c) {
    if (IsRadio(c))
        Select(s, c);
    else if (c == Control::NoDialog)
        s.noDialog = !s.noDialog;
    else if (IsButton(c))
        Press(s, c);
}

}  // namespace

void Apply(State& state, Input input) {
    if (state.outcome != State::Outcome::Open) return;
    switch (input) {
        case Input::Up:
        case Input::Down:
        case Input::Left:
        case Input::Right:
            Arrow(state);
            break;
        case Input::Tab:
            Tab(state, 1);
            break;
        case Input::ShiftTab:
            Tab(state, -1);
            break;
        case Input::Space:
            Activate(state, state.focus);
            break;
        case Input::Enter:
            Press(state, IsButton(state.focus) ? state.focus : Control::Start);
            break;
        case Input::Escape:
            break;
        case Input::Close:
            Press(state, Control::Cancel);
            break;
    }
}

void Click(State& state, Control control) {
    // Count is what ControlAt gives for a point on no control, so such a click leaves even the
    // focus alone.
    if (state.outcome != State::Outcome::Open || control == Control::Count) return;
    state.focus = control;
    Activate(state, control);
}

}  // namespace platform::launcher
