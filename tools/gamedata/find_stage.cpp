/*
 * Loads the folder's system data and tables, then tries the link name in CP932 and reports the
 * path of the file LoadStageFile took.
 */
#include "tools/gamedata/find_stage.h"

#include <cstdio>

#include "data/stage_data.h"
#include "platform/sjis.h"
#include "tools/gamedata/kinds.h"

std::optional<std::string> FindStage(const std::string& gameDir, const std::string& linkFileUtf8) {
    // A missing System.dat only warns, so the search still runs.
    if (!LoadGameContext(gameDir, "stage"))
        std::fprintf(
            stderr,
            "%s: no data\\database\\System.dat there; checking against the built-in system data\n",
            gameDir.c_str());
    bool ok = false;
    std::string name = sjis::FromUtf8(linkFileUtf8, &ok);
    if (!ok) name = linkFileUtf8;  // already CP932 bytes
    std::string loaded;
    if (!LoadStageFile(name, &loaded)) return std::nullopt;
    return sjis::ToUtf8(loaded);
}
