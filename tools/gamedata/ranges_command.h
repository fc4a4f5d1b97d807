#pragma once
// gamedata ranges: the stage's map rules on a small map written as text, with
// the units built from a game folder's classes as the game builds them. The
// text (UTF-8; '#' starts a comment; one directive a line):
//
//   lands                    the map follows, one row a line: the Land.dat
//   0 0 1 2                  number of every cell, separated by blanks,
//   end                      every row as long as the first
//   stage LINK               instead of lands: the lands and position groups
//                            of the stage a world-map link's file name loads
//                            (the numbered search of the game)
//   unit SIDE CLASS LEVEL X Y [mover]
//                            a unit (SIDE party or enemy) of a Class.dat
//                            class at a level on a cell; exactly one is the
//                            mover. Party members are the allies list and
//                            enemies the enemies list, in this order
//   rule RANGE TARGET MODE [SKILL [GROUP]]
//                            a map AI rule of the mover (an enemy), in order
//   group X,Y [X,Y ...]      a position group, numbered in order after the
//                            stage's own (its first point is its
//                            representative point)
//   place X Y                where the stage would put the mover on (X, Y)
//   steplimit on|off         the system's per-step limit (default: System.dat's)
//
// The report: the mover's move grid (the points left on each cell), its
// attack grid, the path costs from its cell to every cell, the place asked
// for, and for an enemy mover the map AI's choice: the rule that decided, the
// destination and the action with its target.

#include <cstdint>
#include <optional>
#include <string>

struct RangesRequest {
    std::string gameDir;
    std::string mapText;  // UTF-8
    uint32_t seed = 1;    // of the units' random build
};

// The report (UTF-8), or nothing with error set (where and why).
std::optional<std::string> RunRanges(const RangesRequest& request, std::string& error);
