#pragma once
// The test harness's input script: key presses keyed to what the game
// shows, played one poll of pad 0 at a time (the frame and every event
// command poll), so that a script does not break when an event page runs.
//
// One command per line; '#' starts a comment.
//   wait scene S [state T [step U]] [within N]   until the game shows it
//   wait polls N                                 N polls
//   tap KEY [N]                                  down one poll, up the next; N times
//   hold KEY N                                   down N polls, then up one
//   capture NAME                                 the next presented frame as NAME.png
//   close                                        the close request, as the window's close box
// KEY: a letter or digit, Up, Down, Left, Right, Enter, Space, Escape, Tab,
// F1 to F12, or a hexadecimal virtual-key code (0x5A).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harness {

struct ScriptLine {
    enum class Kind { WaitState, WaitPolls, Tap, Hold, Capture, Close } kind = Kind::WaitPolls;
    int32_t scene = -1, state = -1, step = -1;  // -1: any
    int32_t count = 1;                           // taps, polls to hold or wait
    int32_t within = 200000;                     // polls a wait may take
    int32_t key = 0;                             // virtual-key code
    std::string name;                            // capture
    int32_t line = 0;                            // in the file, for messages
};

// The parsed script, or nothing with the reason (the line and why).
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string& error);
// The virtual-key code of a key name, 0 when unknown.
int32_t KeyCode(const std::string& name);

// What the script is played against.
struct GameView {
    int32_t scene = 0;
    int32_t state = -1;
    int32_t step = 0;
};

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
};

}  // namespace harness
