/*
 * Turns a map written as text into a report of where one unit can move and attack and what the map
 * AI would do with it. Parse checks the text's form alone; RunRanges then loads the game context,
 * has SetUpLands fill the global Stage, and builds the units on it. The order matters: lands and
 * classes are checked against tables the context loads, and unit cells against the map size. The
 * range grids are computed from a board copied off Stage and the occupancy list, printed through
 * GridText, and handed to the AI when the mover is an enemy.
 */
#include "tools/gamedata/ranges_command.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "play/stage/map_ai.h"
#include "play/stage/stage_board.h"
#include "play/stage/stage_paths.h"
#include "play/stage/stage_ranges.h"
#include "tools/gamedata/kinds.h"

namespace {

// A unit line as written. Parse checks only that the numbers are numbers; RunRanges checks the
// class and the cell.
struct UnitLine {
    bool enemy = false;
    int32_t cls = 0, level = 1, x = 0, y = 0;
    bool mover = false;
};

// What Parse gives back. On success exactly one of lands and stageLink is filled, and the rows of
// lands are equally long. An empty place means none was asked for; an empty stepLimit leaves the
// choice to System.dat.
struct MapText {
    std::vector<std::vector<int32_t>> lands;
    std::string stageLink;
    std::vector<UnitLine> units;
    std::vector<MapAIRule> rules;
    std::vector<PosGroup> groups;
    std::optional<GridPoint> place;
    std::optional<bool> stepLimit;
};

// Takes the whole word or nothing: "12x", an empty word and values beyond 32 bits are refused, and
// v then keeps its old value.
bool ParseInt(const std::string& s, int32_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<int32_t>(n);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

std::optional<MapText> Parse(const std::string& text, std::string& error) {
    MapText m;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool inLands = false;
    // Returns nullopt so that a caller can report and leave in one statement. lineNo is captured
    // by reference, so the message names the line being read.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = raw.substr(0, raw.find('#'));
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        // Between "lands" and "end" each line is a map row, so this comes before the directives.
        // Comments and blank lines have been dropped already and may stand between rows.
        if (inLands) {
            if (w[0] == "end") {
                inLands = false;
                continue;
            }
            std::vector<int32_t> row;
            for (const std::string& s : w) {
                int32_t v = 0;
                if (!ParseInt(s, v)) return fail("not a land number: " + s);
                row.push_back(v);
            }
            if (!m.lands.empty() && row.size() != m.lands[0].size()) return fail("a row of another width");
            m.lands.push_back(row);
            continue;
        }
        const std::string& verb = w[0];
        // n[i] is the number in w[i + 1]. A word that is no number becomes INT32_MIN instead of an
        // error, since words such as "enemy" are valid in some places; each directive then tests
        // the positions it needs with numbers.
        std::vector<int32_t> n;
        for (size_t i = 1; i < w.size(); ++i) {
            int32_t v = 0;
            n.push_back(ParseInt(w[i], v) ? v : INT32_MIN);
        }
        auto numbers = [&](size_t from, size_t count) {
            for (size_t i = from; i < from + count; ++i)
                if (i >= n.size() || n[i] == INT32_MIN) return false;
            return true;
        };
        if (verb == "lands") {
            inLands = true;
        } else if (verb == "stage" && w.size() == 2) {
            m.stageLink = w[1];
        } else if (verb == "unit") {
            // For "unit enemy 3 5 2 1" n is {INT32_MIN, 3, 5, 2, 1}, so the four numbers start at
            // index 1, after the side.
            if (w.size() < 6 || (w[1] != "party" && w[1] != "enemy") || !numbers(1, 4))
                return fail("unit SIDE CLASS LEVEL X Y [mover]");
            UnitLine u{w[1] == "enemy", n[1], n[2], n[3], n[4], w.size() > 6 && w[6] == "mover"};
            m.units.push_back(u);
        } else if (verb == "rule") {
            // Three numbers are required and the words after them must be numbers too. In "rule 1
            // 2 3 7" the second call checks n[3] alone; SKILL becomes 7 and GROUP stays 0.
            if (w.size() < 4 || !numbers(0, 3) || (w.size() > 4 && !numbers(3, w.size() - 4)))
                return fail("rule RANGE TARGET MODE [SKILL [GROUP]]");
            MapAIRule r;
            r.m_nRange = n[0];
            r.m_nTarget = n[1];
            r.m_nMode = n[2];
            r.m_nSkill = n.size() > 3 ? n[3] : 0;
            r.m_nPosGroup = n.size() > 4 ? n[4] : 0;
            m.rules.push_back(r);
        } else if (verb == "group" && w.size() >= 2) {
            PosGroup g;
            for (size_t i = 1; i < w.size(); ++i) {
                // A point is a single word: "3, 4" is split into "3," and "4" and refused, because
                // nothing follows the comma in the first.
                const size_t comma = w[i].find(',');
                GridPoint p;
                if (comma == std::string::npos || !ParseInt(w[i].substr(0, comma), p.x) ||
                    !ParseInt(w[i].substr(comma + 1), p.y))
                    return fail("a point is X,Y: " + w[i]);
                g.m_vecPoint.push_back(p);
            }
            g.m_nX = g.m_vecPoint[0].x;
            g.m_nY = g.m_vecPoint[0].y;
            m.groups.push_back(g);
        } else if (verb == "place" && numbers(0, 2) && w.size() == 3) {
            m.place = GridPoint{n[0], n[1]};
        } else if (verb == "steplimit" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            m.stepLimit = w[1] == "on";
        } else {
            // The stage, group, place and steplimit branches test their arguments in the
            // condition, so a malformed one, such as "place 3", is reported here as well.
            return fail("unknown directive: " + line);
        }
    }
    if (inLands) return fail("lands without end");
    // Equal means both were given or neither was. An empty lands block counts as not given.
    if (m.lands.empty() == m.stageLink.empty()) {
        error = "give either lands or a stage";
        return std::nullopt;
    }
    return m;
}

// One grid as text: each cell right-aligned to the widest, '.' where show
// gives nothing.
template <class Show>
std::string GridText(const StageBoard& b, const std::vector<int32_t>& grid, Show show) {
    // Two passes, because the column width is known only after each cell has been turned to text.
    // cells is packed row by row, while grid is read through the board's own Index, so the two
    // must not share an index.
    std::vector<std::string> cells;
    size_t width = 1;
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) {
            cells.push_back(show(grid[static_cast<size_t>(b.Index(x, y))]));
            if (cells.back().empty()) cells.back() = ".";
            width = std::max(width, cells.back().size());
        }
    std::string out;
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            const std::string& c = cells[static_cast<size_t>(y * b.width + x)];
            // Pads to the common width, with one more blank between columns: at width 3 a "7" gets
            // two blanks in the first column and three in the others.
            out += std::string(width - c.size() + (x ? 1 : 0), ' ') + c;
        }
        out += '\n';
    }
    return out;
}

std::string Cell(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

const char* ActionName(int32_t kind) {
    switch (kind) {
        case AI_MODE_FIGHT: return "fight";
        case AI_MODE_HEAL: return "recover";
        default: return "wait";
    }
}

bool SetUpLands(const MapText& m, std::string& error) {
    if (!m.stageLink.empty()) {
        bool ok = false;
        std::string link = sjis::FromUtf8(m.stageLink, &ok);
        // A name that does not convert is tried with its bytes as given.
        if (!ok) link = m.stageLink;
        if (!LoadStageFile(link)) {
            error = m.stageLink + ": no numbered stage file loads";
            return false;
        }
        return true;
    }
    Stage.SetMapSize(static_cast<int32_t>(m.lands[0].size()), static_cast<int32_t>(m.lands.size()));
    // Stage is global and may hold groups from before. Clearing them makes the text's groups,
    // appended later by RunRanges, start at index 0; with a stage link they follow the stage's
    // own.
    Stage.m_vecPosGroup.clear();
    for (int32_t y = 0; y < Stage.m_nHeight; ++y)
        for (int32_t x = 0; x < Stage.m_nWidth; ++x) {
            const int32_t land = m.lands[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (!vecLand.InRange(land)) {
                error = "land " + std::to_string(land) + " at " + Cell(x, y) + " is not in Land.dat";
                return false;
            }
            Stage.m_vecCell[Stage.CellIndex(x, y)] = land;
        }
    return true;
}

}  // namespace

// The text is parsed before the game folder is touched, so its mistakes are reported even when the
// folder is wrong. The global Stage and the game's random generator are changed by a run.
std::optional<std::string> RunRanges(const RangesRequest& request, std::string& error) {
    const std::optional<MapText> parsed = Parse(request.mapText, error);
    if (!parsed) return std::nullopt;
    const MapText& m = *parsed;
    if (!LoadGameContext(request.gameDir, "ranges")) {
        error = request.gameDir + ": no data\\database\\System.dat there";
        return std::nullopt;
    }
    if (!SetUpLands(m, error)) return std::nullopt;
    for (const PosGroup& g : m.groups) Stage.m_vecPosGroup.push_back(g);

    // The units, built from their classes as the game builds them; an enemy
    // mover holds the skills its rules name.
    platform::GameRandom().Seed(request.seed);
    // units owns the units; the other lists and mover hold plain pointers into it. Moving a
    // unique_ptr leaves the unit where it is, so pointers taken before the push_back stay good.
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<Unit*> allies, enemies, occupancy(GridCells(Stage.m_nWidth, Stage.m_nHeight, Stage.m_nShift));
    Unit* mover = nullptr;
    for (const UnitLine& line : m.units) {
        if (line.cls < 1 || !vecClass.InRange(line.cls)) {
            error = "class " + std::to_string(line.cls) + " is not in Class.dat";
            return std::nullopt;
        }
        // Must precede the CellIndex call below, which would otherwise index occupancy with a cell
        // off the map.
        if (line.x < 0 || line.y < 0 || line.x >= Stage.m_nWidth || line.y >= Stage.m_nHeight) {
            error = "a unit at " + Cell(line.x, line.y) + " outside the map";
            return std::nullopt;
        }
        std::unique_ptr<Unit> u;
        if (line.enemy) {
            auto e = std::make_unique<EnemyUnit>();
            if (line.mover)
                for (const MapAIRule& r : m.rules) {
                    // Skill 0 means the rule names none, so it adds no action.
                    if (r.m_nSkill == 0) continue;
                    ActionEntry a;
                    a.m_nKind = ACTION_SKILL;
                    a.m_nSkill = r.m_nSkill;
                    e->m_vecAction.push_back(a);
                }
            u = std::move(e);
        } else {
            u = std::make_unique<FriendUnit>();
        }
        // Class and level are what Generate builds from, so they are set first. Side and cell are
        // set after it and hold whatever Generate did.
        u->m_nClass = line.cls;
        u->m_nLevel = line.level;
        u->Generate();
        u->m_nSide = line.enemy ? SIDE_ENEMY : SIDE_PARTY;
        u->m_bOnMap = 1;
        u->m_nX = line.x;
        u->m_nY = line.y;
        // A reference to the slot, so the same name serves to test for a unit already there and to
        // place this one.
        Unit*& cell = occupancy[static_cast<size_t>(Stage.CellIndex(line.x, line.y))];
        if (cell) {
            error = "two units on " + Cell(line.x, line.y);
            return std::nullopt;
        }
        cell = u.get();
        (line.enemy ? enemies : allies).push_back(u.get());
        if (line.mover) {
            if (mover) {
                error = "more than one mover";
                return std::nullopt;
            }
            mover = u.get();
        }
        units.push_back(std::move(u));
    }
    if (!mover) {
        error = "no unit is the mover";
        return std::nullopt;
    }

    CheckedVector<int32_t> groupOn(101, 1);
    StageBoard board;
    LoadBoardLands(board, Stage);
    LoadBoardUnits(board, occupancy, groupOn);
    const Mover mv = MoverOf(*mover);
    // The text says whether the limit is on and the calls below want to know whether it is off,
    // hence the negation: "steplimit on" gives false.
    const bool noStepLimit = m.stepLimit ? !*m.stepLimit : SysData.m_bPathNoStepLimit != 0;
    std::vector<int32_t> move, attack, reach, field;
    // The move grid comes first because CalcAttackRange reads it. The reach grid is not printed;
    // it is there for the AI.
    CalcMoveRange(board, mv, mover->m_nX, mover->m_nY, move);
    CalcAttackRange(board, mv, mover->m_nX, mover->m_nY, move, attack);
    CalcReach(board, mover->m_nX, mover->m_nY, true, reach);
    CalcPathField(board, mv, noStepLimit, mover->m_nX, mover->m_nY, mover->m_nX, mover->m_nY, field);

    std::string out;
    out += "map " + std::to_string(board.width) + " x " + std::to_string(board.height) + ", mover " +
           (mover->m_nSide == SIDE_ENEMY ? "enemy" : "party") + " of class " + std::to_string(mover->m_nClass) +
           " at " + Cell(mover->m_nX, mover->m_nY) + ", " + std::to_string(mv.move) + " move points" +
           (mv.flat ? ", flat move" : "") + (noStepLimit ? ", no step limit" : "") + "\n";
    // A move cell holds the points left plus one, so 0 can mean out of reach: 1 prints as 0, 4
    // prints as 3, and 0 prints as a dot.
    out += "move grid (points left):\n" +
           GridText(board, move, [](int32_t v) { return v ? std::to_string(v - 1) : std::string(); });
    out += "attack grid:\n" + GridText(board, attack, [](int32_t v) { return v ? std::string("1") : std::string(); });
    out += "path costs from the mover:\n" +
           GridText(board, field, [](int32_t v) { return v == 1000000 ? std::string() : std::to_string(v); });

    if (m.place) {
        const GridPoint p = *m.place;
        out += "place " + Cell(p.x, p.y) + ": ";
        std::optional<GridPoint> at;
        std::vector<int32_t> freeGrid;
        if (board.Inside(p.x, p.y)) {
            const Unit* there = occupancy[static_cast<size_t>(board.Index(p.x, p.y))];
            // The mover's own cell counts as free, since it is the unit being placed. Another unit
            // there starts the search for a free cell nearby, and a point off the map ends as
            // "nowhere".
            at = !there || there == mover ? std::optional<GridPoint>(p) : FindNearestFreeCell(board, p.x, p.y, freeGrid);
        }
        out += at ? Cell(at->x, at->y) + "\n" : std::string("nowhere\n");
    }

    // Only an enemy has rules to follow; for a party mover the text's rules have no effect. The
    // cast holds because SIDE_ENEMY is given above only to units created as EnemyUnit.
    if (mover->m_nSide == SIDE_ENEMY) {
        EnemyUnit& enemy = static_cast<EnemyUnit&>(*mover);
        enemy.m_vecAIRule.assign(m.rules.begin(), m.rules.end());
        // A group number without a group links to -1. With two groups, 1 links to 1 and 5 to -1; a
        // rule that names no group has 0 and so links to the first, if there is one.
        for (MapAIRule& r : enemy.m_vecAIRule)
            r.m_nPosGroupLink = Stage.m_vecPosGroup.InRange(r.m_nPosGroup) ? r.m_nPosGroup : -1;
        PathGrids grids;
        grids.Fit(board.Cells());
        MapAiContext ctx{board, groupOn, allies, enemies, Stage.m_vecPosGroup, move, attack, reach, grids};
        ctx.noStepLimit = noStepLimit;
        ctx.actionEstimate = SysData.m_adActionEstimate[0];
        int32_t skillRow = 0;
        // The choice comes back in three places: the returned action, skillRow, and the
        // destination stored in the enemy. It must therefore run before the lines that print them.
        const AiAction a = ChooseAiAction(ctx, enemy, skillRow);
        out += "ai rule: " + (a.rule < 0 ? std::string("none") : std::to_string(a.rule)) + "\n";
        out += "ai destination: " + Cell(enemy.m_nAiDestX, enemy.m_nAiDestY) + "\n";
        out += std::string("ai action: ") + ActionName(a.kind);
        if (a.target) out += " on the unit at " + Cell(a.target->m_nX, a.target->m_nY);
        if (a.kind == AI_MODE_HEAL) out += " with skill slot " + std::to_string(skillRow);
        out += "\n";
    }
    return out;
}
