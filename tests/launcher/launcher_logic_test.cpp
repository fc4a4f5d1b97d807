// The launcher's keys and clicks as a table: a start state, what the user
// does, the state that follows.
#include "platform/launcher/launcher_logic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::launcher;
using Outcome = State::Outcome;
using I = Input;
using C = Control;

// The defaults are what the tables write as {}: focus on start, Direct3D selected, the NoDialog
// box clear. A row names values only up to the last one that differs, so {C::DirectDraw, false}
// leaves noDialog false.
struct Start {
    C focus = C::Start;
    bool d3d = true;
    bool noDialog = false;
};
// Has no defaults, so that every row spells out the whole state it expects, including the parts
// that must not have changed.
struct End {
    C focus;
    bool d3d;
    bool noDialog;
    Outcome outcome;
};

// Leaves the outcome at State's own initial value, which the rows that don't end the dialog expect
// to find as Open.
State Make(const Start& s) {
    State st;
    st.focus = s.focus;
    st.useDirect3D = s.d3d;
    st.noDialog = s.noDialog;
    return st;
}

// The row number counts from 0 within each table and is printed with every failed check, since the
// loops give no other hint of which row failed.
void ExpectState(const State& st, const End& e, int row) {
    EXPECT_EQ(st.focus, e.focus) << "row " << row;
    EXPECT_EQ(st.useDirect3D, e.d3d) << "row " << row;
    EXPECT_EQ(st.noDialog, e.noDialog) << "row " << row;
    EXPECT_EQ(st.outcome, e.outcome) << "row " << row;
}

// Each row applies its keys in turn and compares only the final state. The pair of Direct3D and
// DirectDraw is a single Tab stop, so four Tabs go round all five controls. In the row with a
// whole choice, Tab goes to cancel and then to Direct3D, Down selects DirectDraw, Tab reaches
// NoDialog, Space ticks it, and Enter presses start while the focus stays on NoDialog.
TEST(LauncherKeys, Table) {
    struct Case {
        Start start;
        std::vector<I> keys;
        End end;
    } cases[] = {
        // Enter presses the focused button, else the default one.
        {{}, {I::Enter}, {C::Start, true, false, Outcome::Start}},
        {{}, {I::Tab, I::Enter}, {C::Cancel, true, false, Outcome::Cancel}},
        {{C::NoDialog}, {I::Enter}, {C::NoDialog, true, false, Outcome::Start}},
        {{C::DirectDraw, false}, {I::Enter}, {C::DirectDraw, false, false, Outcome::Start}},
        // Tab goes round in the dialog's order, entering the pair at its selection.
        {{}, {I::Tab, I::Tab}, {C::Direct3D, true, false, Outcome::Open}},
        {{C::Start, false}, {I::Tab, I::Tab}, {C::DirectDraw, false, false, Outcome::Open}},
        {{}, {I::Tab, I::Tab, I::Tab}, {C::NoDialog, true, false, Outcome::Open}},
        {{}, {I::Tab, I::Tab, I::Tab, I::Tab}, {C::Start, true, false, Outcome::Open}},
        {{}, {I::ShiftTab}, {C::NoDialog, true, false, Outcome::Open}},
        {{C::Start, false}, {I::ShiftTab, I::ShiftTab}, {C::DirectDraw, false, false, Outcome::Open}},
        {{}, {I::ShiftTab, I::ShiftTab, I::ShiftTab}, {C::Cancel, true, false, Outcome::Open}},
        {{C::DirectDraw, false}, {I::Tab}, {C::NoDialog, false, false, Outcome::Open}},
        {{C::Direct3D}, {I::ShiftTab}, {C::Cancel, true, false, Outcome::Open}},
        // Arrows stay in the group; on the pair they select what they reach.
        {{C::Direct3D}, {I::Down}, {C::DirectDraw, false, false, Outcome::Open}},
        {{C::Direct3D}, {I::Right}, {C::DirectDraw, false, false, Outcome::Open}},
        {{C::Direct3D}, {I::Up}, {C::DirectDraw, false, false, Outcome::Open}},
        {{C::DirectDraw, false}, {I::Left}, {C::Direct3D, true, false, Outcome::Open}},
        {{C::Direct3D}, {I::Down, I::Down}, {C::Direct3D, true, false, Outcome::Open}},
        {{}, {I::Right}, {C::Cancel, true, false, Outcome::Open}},
        {{}, {I::Down, I::Up}, {C::Start, true, false, Outcome::Open}},
        {{C::Cancel}, {I::Left}, {C::Start, true, false, Outcome::Open}},
        {{C::NoDialog}, {I::Up, I::Down, I::Left, I::Right}, {C::NoDialog, true, false, Outcome::Open}},
        // Space selects, toggles or presses what has the focus.
        {{C::NoDialog}, {I::Space}, {C::NoDialog, true, true, Outcome::Open}},
        {{C::NoDialog}, {I::Space, I::Space}, {C::NoDialog, true, false, Outcome::Open}},
        {{C::Direct3D}, {I::Space}, {C::Direct3D, true, false, Outcome::Open}},
        {{}, {I::Space}, {C::Start, true, false, Outcome::Start}},
        {{C::Cancel}, {I::Space}, {C::Cancel, true, false, Outcome::Cancel}},
        // Escape is not handled; the close box cancels.
        {{}, {I::Escape}, {C::Start, true, false, Outcome::Open}},
        {{C::NoDialog, false, true}, {I::Escape, I::Escape}, {C::NoDialog, false, true, Outcome::Open}},
        {{}, {I::Close}, {C::Start, true, false, Outcome::Cancel}},
        // A whole choice by keyboard.
        {{}, {I::Tab, I::Tab, I::Down, I::Tab, I::Space, I::Enter}, {C::NoDialog, false, true, Outcome::Start}},
        // Once ended, nothing changes.
        {{}, {I::Enter, I::Tab, I::Close}, {C::Start, true, false, Outcome::Start}},
        {{C::NoDialog}, {I::Close, I::Space, I::Enter}, {C::NoDialog, true, false, Outcome::Cancel}},
    };
    int row = 0;
    for (const auto& c : cases) {
        State st = Make(c.start);
        // Keys go on being applied after one has ended the dialog, which the last two rows rely
        // on: after Enter, the Tab must not move the focus and Close must not turn Start into
        // Cancel.
        for (I key : c.keys) Apply(st, key);
        ExpectState(st, c.end, row++);
    }
}

// A click also moves the focus to the control it hits, except for Count, which changes nothing.
// Clicking a selected member of the pair again keeps it selected, while a second click on NoDialog
// clears the box. As with keys, a click after the end has no effect: Cancel followed by NoDialog
// leaves the focus on cancel and the box clear.
TEST(LauncherClicks, Table) {
    struct Case {
        Start start;
        std::vector<C> clicks;
        End end;
    } cases[] = {
        {{}, {C::DirectDraw}, {C::DirectDraw, false, false, Outcome::Open}},
        {{C::Start, false}, {C::Direct3D}, {C::Direct3D, true, false, Outcome::Open}},
        {{}, {C::DirectDraw, C::DirectDraw}, {C::DirectDraw, false, false, Outcome::Open}},
        {{}, {C::NoDialog}, {C::NoDialog, true, true, Outcome::Open}},
        {{}, {C::NoDialog, C::NoDialog}, {C::NoDialog, true, false, Outcome::Open}},
        {{}, {C::Start}, {C::Start, true, false, Outcome::Start}},
        {{}, {C::Cancel}, {C::Cancel, true, false, Outcome::Cancel}},
        {{C::NoDialog}, {C::Count}, {C::NoDialog, true, false, Outcome::Open}},  // outside every control
        {{}, {C::DirectDraw, C::NoDialog, C::Start}, {C::Start, false, true, Outcome::Start}},
        {{}, {C::Cancel, C::NoDialog}, {C::Cancel, true, false, Outcome::Cancel}},
    };
    int row = 0;
    for (const auto& c : cases) {
        State st = Make(c.start);
        // Click is given the control already found, so positions play no part in this table;
        // ControlAt, which finds the control at a point, is covered by the layout test.
        for (C control : c.clicks) Click(st, control);
        ExpectState(st, c.end, row++);
    }
}

}  // namespace
