/*
 * Generates one party member from a request and returns it as JSON, with the request's values and
 * the random draw count beside it. It works through the global game state, so the context is
 * loaded before the class is checked, and bad input gives an error text and no result.
 */
#include "tools/gamedata/unit_command.h"

#include "data/globals.h"
#include "platform/random.h"
#include "tools/gamedata/json_visitor.h"
#include "tools/gamedata/kinds.h"

std::optional<nlohmann::ordered_json> BuildUnit(const UnitRequest& request, std::string& error) {
    if (!LoadGameContext(request.gameDir, "unit")) {
        error = request.gameDir + ": no data\\database\\System.dat there";
        return std::nullopt;
    }
    if (request.nClass < 1 || request.nClass >= vecClass.Size()) {
        error = "class " + std::to_string(request.nClass) + " is not in Class.dat (it has " +
                std::to_string(vecClass.size()) + " records, the first of them empty)";
        return std::nullopt;
    }
    // A new party member of the class, as a Friend.dat record starts.
    FriendUnit unit;
    unit.m_nClass = request.nClass;
    unit.m_nLevel = request.nLevel;
    Play.m_nScout = request.nScout;
    // Seeded right before Generate, so the roll starts from the requested seed.
    platform::GameRandom().Seed(request.seed);
    unit.Generate();

    JsonVisitor v;
    unit.Visit(v);
    nlohmann::ordered_json out;
    out["class"] = request.nClass;
    out["level"] = request.nLevel;
    out["seed"] = request.seed;
    out["scout"] = request.nScout;
    out["draws"] = platform::GameRandom().Draws();
    out["unit"] = v.Result();
    return out;
}
