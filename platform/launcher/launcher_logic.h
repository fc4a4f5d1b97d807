#pragma once
// The launcher's controls and what keys and clicks do to them, apart from
// any window, so that it can be tested as a table of cases.
//
// As in the dialog it stands for:
// - Tab and Shift+Tab go round Start, Cancel, the radio pair (entered at its
//   selected button) and the check box; the focus starts on Start.
// - Arrows move within the focused control's group, wrapping round: between
//   Start and Cancel, and between the two radio buttons, selecting the one
//   they reach (automatic radio buttons). The check box is a group of its
//   own: arrows leave the focus there.
// - Space selects the focused radio button, toggles the check box, presses
//   a focused button.
// - Enter presses the focused button, else the default one (Start).
// - Escape does nothing (the dialog does not handle cancel); the window's
//   close box is Cancel.
// - A click focuses its control and selects, toggles or presses it.
// Once the dialog has ended nothing changes it any more.

#include <cstdint>

namespace platform::launcher {

enum class Control { Direct3D, DirectDraw, NoDialog, Start, Cancel, Count };

enum class Input { Up, Down, Left, Right, Tab, ShiftTab, Space, Enter, Escape, Close };

struct State {
    Control focus = Control::Start;
    bool useDirect3D = true;
    bool noDialog = false;
    enum class Outcome { Open, Start, Cancel } outcome = Outcome::Open;
};

// One key (or the close box) applied to the state.
void Apply(State& state, Input input);
// A click on a control.
void Click(State& state, Control control);

}  // namespace platform::launcher
