#pragma once
// The test harness's input script: key presses keyed to what the game
// shows, played one poll of pad 0 at a time (the frame and every event
// command poll), so that a script does not break when an event page runs.
//
// One command per line; '#' starts a comment.
//   wait CONDITION... [within N]                 until the game shows it
//   wait polls N                                 N polls
//   wait end [within N]                          until the program ends by
//                                                itself (its own close request)
//   tap KEY [N]                                  down one poll, up the next; N times
//   tap KEY until CONDITION... [within N]        so, until the game shows it
//   hold KEY N                                   down N polls, then up one
//   move C R [within N]                          the arrow keys, one tap at a
//                                                time (along the row first),
//                                                until the cursor is at column
//                                                C, row R, or until the scene,
//                                                state or step changes (a step
//                                                that opens a prompt); N
//                                                defaults to 2000 here
//   capture NAME                                 the next presented frame as NAME.png
//   close                                        the close request, as the window's close box
// A CONDITION is one of (all of those given must hold):
//   scene S, state T, step U   the current scene and its state and step
//   turn N                     the stage's turn
//   phase N                    the stage's phase: 1 the party's, 0 the enemies'
//   page N                     1 while an event page runs, 0 while none does
//   command C                  the command of the running page whose frame is
//                              on screen (1 a message waiting for decide, 13 a
//                              shop); none at the page's first poll. Once a
//                              tap on a message has been let go, the next
//                              poll sees the command that followed it.
//   shop S                     the step of the open shop (the camp's or a page's)
//   cursor C R                 the top entry of the menu cursor stack: the row
//                              of a menu, the cell of the stage's map cursor or
//                              of the world map's avatar
//   testkeys N                 the test-play keys (F1 to F8 of a test play)
//                              whose actions have been carried out; an action
//                              runs some frames after its key, so a script
//                              waits for it before it goes on
// N of within counts polls (default 30000); a wait, tap until or move
// that does not end in time fails the run.
// KEY: a letter or digit, Up, Down, Left, Right, Enter, Space, Escape, Tab,
// F1 to F12, or a hexadecimal virtual-key code (0x5A).

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// What the script is played against: read from the game at every poll.
struct GameView {
    int32_t scene = 0;
    int32_t state = -1;
    int32_t step = 0;
    int32_t turn = 0;      // 0 without a stage
    int32_t phase = -1;    // -1 without a stage
    int32_t page = 0;
    int32_t command = -1;  // -1: no page, or none on screen yet
    int32_t shop = -1;     // -1: no shop open
    int32_t col = 0;       // the menu cursor stack's top entry
    int32_t row = 0;
    int32_t testKeys = 0;  // the player's harness counts them
};

// The conditions of a wait; -1 (col and row: kAny) holds for any value.
struct ViewCondition {
    static constexpr int32_t kAny = INT32_MIN;
    int32_t scene = -1, state = -1, step = -1, turn = -1, phase = -1, page = -1, command = -1,
            shop = -1, testKeys = -1;
    int32_t col = kAny, row = kAny;

    bool Holds(const GameView& view) const;
};

struct ScriptLine {
    enum class Kind { WaitState, WaitPolls, WaitEnd, Tap, TapUntil, Hold, Move, Capture, Close } kind =
        Kind::WaitPolls;
    ViewCondition until;          // wait, tap until; move: its col and row
    int32_t count = 1;            // taps, polls to hold or wait
    int32_t within = 30000;       // polls a wait, tap until or move may take
    int32_t key = 0;              // virtual-key code
    std::string name;             // capture
    int32_t line = 0;             // in the file, for messages
};

// The view as the conditions name it, for messages.
std::string Describe(const GameView& view);

// The parsed script, or nothing with the reason (the line and why).
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string& error);
// The virtual-key code of a key name, 0 when unknown.
int32_t KeyCode(const std::string& name);

// One poll at a time: which keys are down for it, and what else to do.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines) : m_lines(std::move(lines)) {}

    struct Poll {
        std::vector<int32_t> keysDown;  // the only keys down for this poll
        std::string capture;            // name of a frame to keep, empty for none
        bool close = false;
        std::string failure;            // a wait that did not end in time
    };
    Poll Next(const GameView& view);
    void Append(std::vector<ScriptLine> lines);
    bool Finished() const { return m_at >= m_lines.size() && m_phase == 0; }

private:
    std::vector<ScriptLine> m_lines;
    size_t m_at = 0;
    int32_t m_phase = 0;  // polls spent on the current line
    GameView m_moveFrom;  // what showed when the current move began
};

}  // namespace harness
