#pragma once
// The launcher's controls and what keys and clicks do to them, apart from
// any window, so that it can be tested as a table of cases.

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
