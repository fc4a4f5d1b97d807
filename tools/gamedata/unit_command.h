#pragma once
// gamedata unit: a party member built from a class of a game folder, as the
// game builds one that joins the party, printed as JSON for inspection.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct UnitRequest {
    std::string gameDir;
    int32_t nClass = 1;
    int32_t nLevel = 1;
    uint32_t seed = 1;
    int32_t nScout = 1;  // a new game's scout points
};

// Loads the game's system data and tables, seeds the random generator and
// generates the unit: {"class", "level", "seed", "scout", "draws", "unit"}.
// Nothing, with error set, when the game folder or the class is unusable.
std::optional<nlohmann::ordered_json> BuildUnit(const UnitRequest& request, std::string& error);
