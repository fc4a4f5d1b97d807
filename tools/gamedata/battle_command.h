#pragma once
// gamedata battle: one exchange of a battle computed without the scene, for
// checking the arithmetic from the shell. The party member is built from a
// class as gamedata unit builds it, the enemy from an Enemy.dat record as a
// stage places it; the random values come from a list of raw values or a
// seed.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct BattleRequest {
    std::string gameDir;
    // The party member.
    int32_t nClass = 1;
    int32_t nLevel = 1;
    uint32_t seed = 1;
    int32_t nScout = 1;
    // The enemy.
    int32_t nEnemy = 1;
    int32_t nEnemyLevel = 1;
    // The land of the defender's cell.
    int32_t nLand = 0;
    // Who started the fight (and so acts first on the time line) and who
    // acts now.
    bool bEnemyPhase = false;
    bool bEnemyActs = false;
    // What the actor does: an action kind (0 attack, 1 skill, 2 quick
    // skill, 3 item) with its skill or item, or the enemy's battle AI.
    int32_t nKind = 0;
    int32_t nId = 0;
    bool bUseAi = false;
    // Raw values 0..32767 the draws take first; after them, or without
    // them, the generator runs from rollSeed.
    std::vector<int> rolls;
    uint32_t rollSeed = 1;
    // The time line's next actors to list (0: none).
    int32_t nTimeline = 0;
};

// {"preview", "draws", "values", "result", and "timeline" / "ai" on request}.
// Nothing, with error set, when the game folder or a number is unusable.
std::optional<nlohmann::ordered_json> BuildBattle(const BattleRequest& request, std::string& error);

// The command line after "battle"; 2 for a usage error, 1 when the exchange
// cannot be computed.
int RunBattleCommand(const std::vector<std::string>& args);
