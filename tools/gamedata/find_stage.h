#pragma once
// gamedata find-stage: which numbered stage file the game's search picks for
// a world-map link's file name.

#include <optional>
#include <string>

// The game path (UTF-8) of the file that loads for the link file name
// linkFileUtf8, with the game folder's tables loaded first; nothing when no
// numbered file loads.
std::optional<std::string> FindStage(const std::string& gameDir, const std::string& linkFileUtf8);
