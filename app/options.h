#pragma once
// The command line: game [--testplay[=SOCKET]] [GAME_FOLDER]

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool testPlay = false;
    std::string testPlaySocket;  // empty: the notices go nowhere
    std::string gameFolder;      // empty: the current folder
};

// Nothing, with a usage text in error, for a line it cannot take.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
