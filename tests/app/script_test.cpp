// The harness's input script: what it parses and refuses, and how its
// waits, taps until a state, cursor moves and the wait for the program's
// end play poll by poll against a view of the game.

#include "app/harness/script.h"

#include <gtest/gtest.h>

namespace {

using harness::GameView;
using harness::ScriptPlayer;

// A script that does not parse fails the test with the parser's message and comes back as an empty
// list.
std::vector<harness::ScriptLine> Parse(const std::string& text) {
    std::string error;
    auto lines = harness::ParseScript(text, error);
    EXPECT_TRUE(lines) << error;
    return lines ? *lines : std::vector<harness::ScriptLine>{};
}

// The keys of each poll (by name: R, L, U, D or the key's letter), "-" for
// none, until the player has finished or limit polls. A line's end is seen
// at the poll after its last key, which presses nothing.
std::string Keys(ScriptPlayer& player, const std::function<GameView(int poll)>& view, int limit = 100) {
    std::string out;
    for (int poll = 0; poll < limit && !player.Finished(); ++poll) {
        const ScriptPlayer::Poll p = player.Next(view(poll));
        // A failure ends the run and is appended after "!", so one expected string checks both the
        // keys pressed before it and its message.
        if (!p.failure.empty()) return out + "!" + p.failure;
        if (p.keysDown.empty()) out += '-';
        for (int32_t key : p.keysDown) {
            // 0x25 to 0x28 are the Windows virtual-key codes of the arrows. A letter key's code is
            // its capital letter's character, so the default case can append it as it is.
            switch (key) {
                case 0x25: out += 'L'; break;
                case 0x27: out += 'R'; break;
                case 0x26: out += 'U'; break;
                case 0x28: out += 'D'; break;
                default: out += static_cast<char>(key); break;
            }
        }
    }
    return out;
}

TEST(Script, EveryCommandAndConditionParses) {
    const auto lines = Parse(
        "wait scene 3 state 9 step 1 turn 2 phase 1 page 0 command 1 shop 2 cursor 4 12 testkeys 6 within 50\n"
        "wait polls 3\nwait end within 7\ntap Z until scene 3 state 27 within 9\nmove 5 -1 within 40\n"
        "move 1 2\n# a comment\n\ntap Down 3   # after a command\nhold C 6\ncapture name\nclose\n");
    // Ten commands out of twelve text lines: the comment and the blank line give no entry.
    ASSERT_EQ(lines.size(), 10u);
    const harness::ViewCondition& c = lines[0].until;
    EXPECT_EQ((std::vector<int32_t>{c.scene, c.state, c.step, c.turn, c.phase, c.page, c.command, c.shop, c.col,
                                    c.row, c.testKeys, lines[0].within}),
              (std::vector<int32_t>{3, 9, 1, 2, 1, 0, 1, 2, 4, 12, 6, 50}));
    using K = harness::ScriptLine::Kind;
    EXPECT_EQ(lines[2].kind, K::WaitEnd);
    EXPECT_EQ(lines[2].within, 7);
    EXPECT_EQ(lines[3].kind, K::TapUntil);
    EXPECT_EQ(lines[3].key, 'Z');
    EXPECT_EQ(lines[3].until.state, 27);
    EXPECT_EQ(lines[3].within, 9);
    EXPECT_EQ(lines[4].kind, K::Move);
    EXPECT_EQ(lines[4].until.col, 5);
    EXPECT_EQ(lines[4].until.row, -1);
    EXPECT_EQ(lines[4].within, 40);
    EXPECT_EQ(lines[5].within, 2000);  // a move's own default
    EXPECT_EQ(lines[6].count, 3);
    EXPECT_EQ(lines[6].line, 9);
}

// The whole message is compared, line number included; the case that starts with a line break
// shows that the count moves on to 2.
TEST(Script, MistakesAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait scene", "line 1: a condition without its number"},
        {"wait cursor 3", "line 1: a condition without its number"},
        {"wait turn x", "line 1: bad number after turn"},
        {"\nwait colour 1", "line 2: unknown condition colour"},
        {"tap Z until", "line 1: until what"},
        {"tap Z until shop", "line 1: a condition without its number"},
        {"tap Nokey", "line 1: unknown key"},
        {"tap Z 2 3", "line 1: too many words"},
        {"hold Z", "line 1: hold needs polls"},
        {"move 3", "line 1: move needs a column and a row"},
        {"move 3 4 within", "line 1: move takes only within N after its cell"},
        {"move 3 4 turn 2", "line 1: move takes only within N after its cell"},
        {"wait end soon", "line 1: wait end takes only within N"},
        {"wait polls 2 3", "line 1: bad poll count"},
        {"jump", "line 1: unknown command jump"},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a message left from the case before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(harness::ParseScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Script, AWaitHoldsForEveryConditionGiven) {
    GameView v;
    v.scene = 3;
    v.state = 9;
    v.step = 1;
    v.turn = 2;
    v.phase = 1;
    v.page = 1;
    v.command = 1;
    v.shop = 2;
    v.col = 4;
    v.row = 0;
    v.testKeys = 6;
    // A 0 is compared like any other number: "cursor 4 0" holds because the row is 0.
    for (const char* holds : {"wait scene 3", "wait turn 2 phase 1", "wait page 1 command 1", "wait shop 2",
                              "wait cursor 4 0", "wait testkeys 6", "wait scene 3 state 9 step 1 cursor 4 0"}) {
        EXPECT_TRUE(Parse(holds)[0].until.Holds(v)) << holds;
    }
    // One wrong value is enough: the last case matches in scene and state and fails on the step
    // alone, and the two cursor cases miss by the row and by the column.
    for (const char* fails : {"wait scene 2", "wait turn 3", "wait phase 0", "wait page 0", "wait command 13",
                              "wait shop 1", "wait cursor 4 1", "wait cursor 0 0", "wait testkeys 5",
                              "wait scene 3 state 9 step 2"}) {
        EXPECT_FALSE(Parse(fails)[0].until.Holds(v)) << fails;
    }
}

TEST(Script, TapUntilLooksOnlyBetweenTapsAndGivesUpAfterItsPolls) {
    // The state shows on the fourth poll, while the second tap lets go: that
    // tap is finished before the line ends.
    ScriptPlayer player(Parse("tap Z until state 5\ntap X"));
    // Polls 0 to 3 are two taps, down and up. Poll 4 finds the state, ends the line and already
    // presses X; poll 5 lets go and poll 6 sees the end.
    EXPECT_EQ(Keys(player, [](int poll) {
                  GameView v;
                  v.state = poll >= 3 ? 5 : 0;
                  return v;
              }),
              "Z-Z-X--");
    // The condition is looked at before the first tap, so a state already there means no key at
    // all.
    ScriptPlayer now(Parse("tap Z until state 5"));
    EXPECT_EQ(Keys(now, [](int) {
                  GameView v;
                  v.state = 5;
                  return v;
              }),
              "-");
    // Four polls make two whole taps; the fifth finds the state still missing and reports the
    // failure.
    ScriptPlayer never(Parse("tap Z until state 5 within 4"));
    EXPECT_EQ(Keys(never, [](int) { return GameView{}; }), "Z-Z-!line 1: the taps did not get there");
}

TEST(Script, MoveTapsAlongTheRowThenTheColumnUntilTheCursorIsThere) {
    // A cursor that moves one cell on the poll a direction goes down.
    GameView cursor;
    // Unlike Keys, this feeds each press back into the cursor that the next poll is shown, so the
    // moves steer by their own effect.
    auto follow = [&](ScriptPlayer& player) {
        std::string out;
        for (int poll = 0; poll < 100 && !player.Finished(); ++poll) {
            const ScriptPlayer::Poll p = player.Next(cursor);
            if (!p.failure.empty()) return out + "!" + p.failure;
            if (p.keysDown.empty()) out += '-';
            for (int32_t key : p.keysDown) {
                if (key == 0x25) { --cursor.col; out += 'L'; }
                if (key == 0x27) { ++cursor.col; out += 'R'; }
                if (key == 0x26) { --cursor.row; out += 'U'; }
                if (key == 0x28) { ++cursor.row; out += 'D'; }
            }
        }
        return out;
    };
    cursor.col = 1;
    cursor.row = 3;
    ScriptPlayer there(Parse("move 3 1\nmove 2 1\nmove 2 2"));
    // From (1, 3) to (3, 1) takes two rights and two ups, then one left to (2, 1) and one down to
    // (2, 2). Each tap is followed by a poll without a key, and the last "-" is the poll that sees
    // the end.
    EXPECT_EQ(follow(there), "R-R-U-U-L-D--");
    EXPECT_EQ(cursor.col, 2);
    EXPECT_EQ(cursor.row, 2);

    // The cursor does not follow: the move gives up after its polls.
    ScriptPlayer stuck(Parse("move 9 9 within 6"));
    // Three taps use up the six polls. The column is never reached, so no tap along the rows is
    // tried.
    EXPECT_EQ(Keys(stuck, [](int) { return GameView{}; }), "R-R-R-!line 1: the cursor did not get to 9,9");
}

TEST(Script, AMoveEndsWhenWhatIsShownChanges) {
    // The step that opens a place's prompt pushes a cursor of its own.
    ScriptPlayer player(Parse("move 5 0\ntap Z"));
    // The state changes on poll 3, while the second tap lets go. On poll 4 the column is 4, not
    // yet 5, but the move ends all the same and Z goes down on that poll.
    EXPECT_EQ(Keys(player, [](int poll) {
                  GameView v;
                  v.col = poll;
                  v.state = poll >= 3 ? 2 : 1;
                  return v;
              }),
              "R-R-Z--");
}

TEST(Script, WaitEndFailsOnlyWhenTheProgramGoesOn) {
    ScriptPlayer player(Parse("wait end within 3"));
    // Three polls pass with no key pressed, and the fourth gives the failure.
    EXPECT_EQ(Keys(player, [](int) { return GameView{}; }), "---!line 1: the program did not end");
}

TEST(Script, DescribeNamesTheViewAsTheConditionsDo) {
    GameView v;
    v.scene = 3;
    v.state = 10;
    v.step = 2;
    v.turn = 4;
    v.phase = 1;
    v.col = 7;
    v.row = 12;
    // Fields the test leaves alone are printed too, with the values a fresh view has: page 0,
    // command -1, shop -1 and testkeys 0.
    EXPECT_EQ(harness::Describe(v),
              "scene 3 state 10 step 2 turn 4 phase 1 page 0 command -1 shop -1 cursor 7 12 testkeys 0");
}

}  // namespace
