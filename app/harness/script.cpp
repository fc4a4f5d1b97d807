#include "app/harness/script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace harness {

namespace {

// A move is a few taps a cell: one that goes on this long is stuck.
constexpr int32_t kMoveWithin = 2000;

bool ParseInt(const std::string& word, int32_t& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 0);
    if (*end != '\0') return false;
    out = static_cast<int32_t>(v);
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int32_t KeyCode(const std::string& name) {
    const std::string n = Lower(name);
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return std::toupper(static_cast<unsigned char>(n[0]));
    static const struct { const char* name; int32_t code; } kNamed[] = {
        {"up", 0x26},    {"down", 0x28},  {"left", 0x25}, {"right", 0x27},
        {"enter", 0x0D}, {"space", 0x20}, {"escape", 0x1B}, {"tab", 0x09},
    };
    for (const auto& k : kNamed)
        if (n == k.name) return k.code;
    if (n.size() >= 2 && n[0] == 'f') {
        int32_t f = 0;
        if (ParseInt(n.substr(1), f) && f >= 1 && f <= 12) return 0x70 + f - 1;
    }
    if (n.rfind("0x", 0) == 0) {
        int32_t code = 0;
        if (ParseInt(n, code) && code > 0 && code < 256) return code;
    }
    return 0;
}

bool ViewCondition::Holds(const GameView& v) const {
    auto ok = [](int32_t want, int32_t have) { return want < 0 || want == have; };
    return ok(scene, v.scene) && ok(state, v.state) && ok(step, v.step) && ok(turn, v.turn) &&
           ok(phase, v.phase) && ok(page, v.page) && ok(command, v.command) && ok(shop, v.shop) &&
           ok(testKeys, v.testKeys) &&
           (col == kAny || col == v.col) && (row == kAny || row == v.row);
}

std::string Describe(const GameView& v) {
    std::ostringstream out;
    out << "scene " << v.scene << " state " << v.state << " step " << v.step << " turn " << v.turn
        << " phase " << v.phase << " page " << v.page << " command " << v.command << " shop " << v.shop
        << " cursor " << v.col << ' ' << v.row << " testkeys " << v.testKeys;
    return out.str();
}

namespace {

// Conditions and "within" from w[first] on, into line; the reason when one
// is wrong.
bool ParseConditions(const std::vector<std::string>& w, size_t first, ScriptLine& line,
                     std::string& why) {
    ViewCondition& c = line.until;
    for (size_t i = first; i < w.size();) {
        const std::string what = Lower(w[i]);
        const size_t numbers = what == "cursor" ? 2 : 1;
        int32_t v[2] = {0, 0};
        for (size_t k = 0; k < numbers; ++k) {
            if (i + 1 + k >= w.size()) {
                why = "a condition without its number";
                return false;
            }
            if (!ParseInt(w[i + 1 + k], v[k])) {
                why = "bad number after " + what;
                return false;
            }
        }
        if (what == "scene") c.scene = v[0];
        else if (what == "state") c.state = v[0];
        else if (what == "step") c.step = v[0];
        else if (what == "turn") c.turn = v[0];
        else if (what == "phase") c.phase = v[0];
        else if (what == "page") c.page = v[0];
        else if (what == "command") c.command = v[0];
        else if (what == "shop") c.shop = v[0];
        else if (what == "testkeys") c.testKeys = v[0];
        else if (what == "cursor") {
            c.col = v[0];
            c.row = v[1];
        } else if (what == "within") {
            line.within = v[0];
        } else {
            why = "unknown condition " + what;
            return false;
        }
        i += 1 + numbers;
    }
    return true;
}

}  // namespace

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int32_t number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptLine line;
        line.line = number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::string why;
        const std::string verb = Lower(w[0]);
        if (verb == "wait" && w.size() >= 3 && Lower(w[1]) == "polls") {
            line.kind = ScriptLine::Kind::WaitPolls;
            if (w.size() != 3 || !ParseInt(w[2], line.count) || line.count < 0)
                return fail("bad poll count");
        } else if (verb == "wait" && w.size() >= 2 && Lower(w[1]) == "end") {
            line.kind = ScriptLine::Kind::WaitEnd;
            if (w.size() > 2 && (w.size() != 4 || Lower(w[2]) != "within" || !ParseInt(w[3], line.within)))
                return fail("wait end takes only within N");
        } else if (verb == "wait") {
            line.kind = ScriptLine::Kind::WaitState;
            if (!ParseConditions(w, 1, line, why)) return fail(why);
        } else if (verb == "tap" && w.size() >= 3 && Lower(w[2]) == "until") {
            line.kind = ScriptLine::Kind::TapUntil;
            if (!(line.key = KeyCode(w[1]))) return fail("unknown key");
            if (w.size() == 3) return fail("until what");
            if (!ParseConditions(w, 3, line, why)) return fail(why);
        } else if (verb == "tap" || verb == "hold") {
            line.kind = verb == "tap" ? ScriptLine::Kind::Tap : ScriptLine::Kind::Hold;
            if (w.size() < 2 || !(line.key = KeyCode(w[1]))) return fail("unknown key");
            if (w.size() > 3) return fail("too many words");
            if (w.size() >= 3 && (!ParseInt(w[2], line.count) || line.count < 1))
                return fail("bad count");
            if (line.kind == ScriptLine::Kind::Hold && w.size() < 3) return fail("hold needs polls");
        } else if (verb == "move") {
            line.kind = ScriptLine::Kind::Move;
            if (w.size() < 3 || !ParseInt(w[1], line.until.col) || !ParseInt(w[2], line.until.row))
                return fail("move needs a column and a row");
            line.within = kMoveWithin;
            if (w.size() > 3 && (w.size() != 5 || Lower(w[3]) != "within" ||
                                 !ParseInt(w[4], line.within)))
                return fail("move takes only within N after its cell");
        } else if (verb == "capture" && w.size() == 2) {
            line.kind = ScriptLine::Kind::Capture;
            line.name = w[1];
        } else if (verb == "close" && w.size() == 1) {
            line.kind = ScriptLine::Kind::Close;
        } else {
            return fail("unknown command " + w[0]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void ScriptPlayer::Append(std::vector<ScriptLine> lines) {
    for (ScriptLine& line : lines) m_lines.push_back(std::move(line));
}

ScriptPlayer::Poll ScriptPlayer::Next(const GameView& view) {
    Poll poll;
    while (m_at < m_lines.size()) {
        const ScriptLine& line = m_lines[m_at];
        auto advance = [&] {
            ++m_at;
            m_phase = 0;
        };
        switch (line.kind) {
            case ScriptLine::Kind::WaitState:
                if (line.until.Holds(view)) {
                    advance();
                    continue;
                }
                if (++m_phase > line.within) {
                    poll.failure = "line " + std::to_string(line.line) + ": the wait did not end";
                    advance();
                }
                return poll;
            case ScriptLine::Kind::WaitEnd:
                if (++m_phase > line.within) {
                    poll.failure = "line " + std::to_string(line.line) + ": the program did not end";
                    advance();
                }
                return poll;
            case ScriptLine::Kind::TapUntil:
                // Looked at only between taps, so a tap is never cut short.
                if (m_phase % 2 == 0 && line.until.Holds(view)) {
                    advance();
                    continue;
                }
                if (m_phase >= line.within) {
                    poll.failure = "line " + std::to_string(line.line) + ": the taps did not get there";
                    advance();
                    return poll;
                }
                if (m_phase % 2 == 0) poll.keysDown.push_back(line.key);
                ++m_phase;
                return poll;
            case ScriptLine::Kind::Move: {
                const ViewCondition& to = line.until;
                if (m_phase == 0) m_moveFrom = view;
                // A step that changes what is shown (onto a place that opens
                // its prompt) leaves the cursor moved to someone else.
                const bool elsewhere = view.scene != m_moveFrom.scene || view.state != m_moveFrom.state ||
                                       view.step != m_moveFrom.step;
                if (m_phase % 2 == 0 && ((view.col == to.col && view.row == to.row) || elsewhere)) {
                    advance();
                    continue;
                }
                if (m_phase >= line.within) {
                    poll.failure = "line " + std::to_string(line.line) + ": the cursor did not get to " +
                                   std::to_string(to.col) + "," + std::to_string(to.row);
                    advance();
                    return poll;
                }
                if (m_phase % 2 == 0) {
                    // Along the row first, then along the column.
                    const char* key = view.col < to.col   ? "Right"
                                      : view.col > to.col ? "Left"
                                      : view.row < to.row ? "Down"
                                                          : "Up";
                    poll.keysDown.push_back(KeyCode(key));
                }
                ++m_phase;
                return poll;
            }
            case ScriptLine::Kind::WaitPolls:
                if (m_phase >= line.count) {
                    advance();
                    continue;
                }
                ++m_phase;
                return poll;
            case ScriptLine::Kind::Tap:
                // Even phases press, odd ones let go: a latched button is seen
                // again only after a poll without it.
                if (m_phase >= 2 * line.count) {
                    advance();
                    continue;
                }
                if (m_phase % 2 == 0) poll.keysDown.push_back(line.key);
                ++m_phase;
                return poll;
            case ScriptLine::Kind::Hold:
                if (m_phase > line.count) {
                    advance();
                    continue;
                }
                if (m_phase < line.count) poll.keysDown.push_back(line.key);
                ++m_phase;
                return poll;
            case ScriptLine::Kind::Capture:
                // A poll of its own: the frame it asks for shows no new input.
                poll.capture = line.name;
                advance();
                return poll;
            case ScriptLine::Kind::Close:
                poll.close = true;
                advance();
                return poll;
        }
    }
    return poll;
}

}  // namespace harness
