/*
 * Turns script text into a list of ScriptLines and plays them back against the game's polls.
 * ParseScript checks each line completely and stops at the first bad one, so the player never
 * meets an unknown verb or key from it. ScriptPlayer::Next is then called once a poll and answers
 * with what to do in that poll. Between calls it remembers only its place in the list, m_at, and
 * how many polls the current line has used, m_phase.
 */
#include "app/harness/script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace harness {

namespace {

// The whole word must be a number; 12x is refused and out keeps its old value. Base 0 reads 0x10
// as 16 and 010 as 8.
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

// Gives a Windows virtual-key code, or 0 for an unknown name, which ParseScript reports as an
// error.
int32_t KeyCode(const std::string& name) {
    const std::string n = Lower(name);
    // For letters and digits the code is the upper-case character itself, so a gives 65. This also
    // catches a lone f before the function keys are tried.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return std::toupper(static_cast<unsigned char>(n[0]));
    static const struct { const char* name; int32_t code; } kNamed[] = {
        {"up", 0x26},    {"down", 0x28},  {"left", 0x25}, {"right", 0x27},
        {"enter", 0x0D}, {"space", 0x20}, {"escape", 0x1B}, {"tab", 0x09},
    };
    for (const auto& k : kNamed)
        if (n == k.name) return k.code;
    // F1 to F12 have consecutive codes from 0x70: f5 gives 0x70 + 5 - 1 = 0x74.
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

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int32_t number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Everything from the hash on is dropped. Blank and comment lines are skipped below but
        // still counted, so errors name the line as seen in an editor.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptLine line;
        line.line = number;
        // Returns nullopt, so a single return statement both fills in the error and ends the
        // parse; lines read so far are discarded.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        const std::string verb = Lower(w[0]);
        // Needs its count as a third word. A bare "wait polls" falls to the next branch and fails
        // there as a condition without its number.
        if (verb == "wait" && w.size() >= 3 && Lower(w[1]) == "polls") {
            line.kind = ScriptLine::Kind::WaitPolls;
            if (!ParseInt(w[2], line.count) || line.count < 0) return fail("bad poll count");
        } else if (verb == "wait") {
            line.kind = ScriptLine::Kind::WaitState;
            for (size_t i = 1; i + 1 < w.size(); i += 2) {
                const std::string what = Lower(w[i]);
                int32_t v = 0;
                if (!ParseInt(w[i + 1], v)) return fail("bad number after " + what);
                if (what == "scene") line.scene = v;
                else if (what == "state") line.state = v;
                else if (what == "step") line.step = v;
                else if (what == "within") line.within = v;
                else return fail("unknown condition " + what);
            }
            // The verb plus whole pairs is an odd number of words, so an even count such as the
            // four in "wait scene 2 state" means the last condition has no value.
            if (w.size() % 2 == 0) return fail("a condition without its number");
        } else if (verb == "tap" || verb == "hold") {
            line.kind = verb == "tap" ? ScriptLine::Kind::Tap : ScriptLine::Kind::Hold;
            if (w.size() < 2 || !(line.key = KeyCode(w[1]))) return fail("unknown key");
            // A tap may leave the count out and keep the line's default, while a hold must give
            // one, which the check after this enforces.
            if (w.size() >= 3 && (!ParseInt(w[2], line.count) || line.count < 1))
                return fail("bad count");
            if (line.kind == ScriptLine::Kind::Hold && w.size() < 3) return fail("hold needs polls");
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

// Adds behind the existing lines without moving the play position, so a player that had run out
// carries on with the new ones.
void ScriptPlayer::Append(std::vector<ScriptLine> lines) {
    for (ScriptLine& line : lines) m_lines.push_back(std::move(line));
}

// Lines that are already satisfied are passed in the loop without using up a poll; the first line
// that needs this poll returns.
ScriptPlayer::Poll ScriptPlayer::Next(const GameView& view) {
    Poll poll;
    while (m_at < m_lines.size()) {
        const ScriptLine& line = m_lines[m_at];
        auto advance = [&] {
            ++m_at;
            m_phase = 0;
        };
        switch (line.kind) {
            case ScriptLine::Kind::WaitState: {
                // A negative number in the line means that this part of the view does not matter.
                const bool match = (line.scene < 0 || view.scene == line.scene) &&
                                   (line.state < 0 || view.state == line.state) &&
                                   (line.step < 0 || view.step == line.step);
                if (match) {
                    advance();
                    continue;
                }
                // With within at 3, three unmatched polls pass quietly and the fourth fails. The
                // line is then left behind, so the failure is reported once.
                if (++m_phase > line.within) {
                    poll.failure = "line " + std::to_string(line.line) + ": the wait did not end";
                    advance();
                }
                return poll;
            }
            case ScriptLine::Kind::WaitPolls:
                // A count of 2 returns two empty polls; the third moves on and already serves the
                // next line.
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
                // With a count of 2, phases 0 and 2 press and phases 1 and 3 release; at phase 4
                // the line is done.
                if (m_phase % 2 == 0) poll.keysDown.push_back(line.key);
                ++m_phase;
                return poll;
            case ScriptLine::Kind::Hold:
                // The comparison lets one extra poll through with the key up. A count of 3 presses
                // in phases 0 to 2 and releases in phase 3, so a following line with the same key
                // is seen as a new press.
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
    // Past the end each poll is empty, which leaves all keys released and the game running until
    // something closes it.
    return poll;
}

}  // namespace harness
