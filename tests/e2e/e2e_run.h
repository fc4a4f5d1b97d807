#pragma once
// What the play-throughs of the sample game share: the scripts of
// tests/e2e/scripts, the System.ini of each drawing back end, the look at a
// run's logs, its captures against the goldens, and the gamedata tool run
// on the saved game.
//
// The scripts follow the fights the fixed seed gives; a change to the rules
// of the game or to its use of random numbers can take a fight another way,
// and the script then stops at a wait that no longer ends. The trace names
// the line and what the game showed ("failure line N: ... (seen: scene 3
// state 10 step 1 turn 4 ...)"); the player runs a script by hand with
// GAME_SCRIPT, GAME_TRACE, GAME_SEED=1 and GAME_VIRTUAL_CLOCK=1 (see
// app/harness/harness.h), and gamedata ranges shows where a unit can go.
//
// An error line of Report_Game.txt is any line that is not one of the
// entries of the start-up report, which the program writes before its first
// frame: the version ("App : ver N"), the system ("OS", "CPU", "Mem Total",
// "Mem Free", "Vir Total", "Vir Free", "HD Free"), the drawing device
// ("Device HAL-HARD" or "HAL-SOFT", the back buffer's format, "Mode",
// "Bpp", "VRAM Total", "VRAM Free", "RR", the SDL version, "TextureMem",
// "---デバイスN", "Description", "Driver", "TextureMaxSize",
// "TextureMaxBlend", the capability names "D3D...", the rows of surface and
// texture answers "XX-SU? XX-TE?") and the font's "Font16 : N". Everything
// the program reports later (a file that does not load, a damaged record, a
// state outside its table, a name refused, a thread that does not end, a
// leak at shut-down) and every failure of the start-up (System.ini unread,
// no sound font) is an error line.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/player/player_run.h"

struct BackendCase {
    const char* name;       // the golden suffix: d3d32, dd32, dd8
    const char* systemIni;  // written over the sample's
};
// Direct3D in a window, DirectDraw full screen in 32 and in 8 bits.
const std::vector<BackendCase>& Backends();
std::string BackendName(const ::testing::TestParamInfo<BackendCase>& info);
inline void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

// tests/e2e/scripts/NAME.txt
std::string ReadScript(const std::string& name);

// The error lines of a report log (UTF-8), as defined above.
std::vector<std::string> ErrorLines(const std::string& report);

// The run ended by itself with status 0, its script played through, with
// no error line in its report, nothing on its output and no message box.
::testing::AssertionResult EndedCleanly(PlayerRun& run, const platform::ProcessEnd& end);

// The capture NAME of the run against the golden GOLDEN.
::testing::AssertionResult CaptureMatches(const PlayerRun& run, const std::string& capture,
                                          const std::string& golden);

// gamedata with args: its status and what it printed.
struct ToolResult {
    int exitCode = -1;
    std::string output;
};
ToolResult RunGamedata(const std::vector<std::string>& args, const std::filesystem::path& folder);

// The lines of the trace from the first that starts with prefix on.
std::vector<std::string> TraceFrom(const std::vector<std::string>& trace, const std::string& prefix);
