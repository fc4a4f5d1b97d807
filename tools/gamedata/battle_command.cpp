/*
 * Computes one exchange between a party member and an enemy and reports each stage of it as JSON.
 * RunBattleCommand turns option pairs into a BattleRequest; BuildBattle loads the tables, checks
 * the numbers against them, generates both units, then takes the battle through set-up, action
 * choice, preview and apply. It works on program-wide state (the tables, Play and the one
 * GameRandom), so a call overwrites what the last one left there. The generator is seeded once for
 * the units and again for the exchange, which lets the rolls vary while the units stay the same.
 */
#include "tools/gamedata/battle_command.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "data/data_paths.h"
#include "data/globals.h"
#include "data/stage_enemies.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "play/battle/battle.h"
#include "tools/gamedata/kinds.h"

namespace {

using json = nlohmann::ordered_json;

const char* SideName(int32_t side) {
    switch (side) {
        case SIDE_ALLY_UNIT:
            return "ally";
        case SIDE_ENEMY_UNIT:
            return "enemy";
        case SIDE_TIME:
            return "time";
        default:
            return "land";
    }
}

// Names are held as CP932, and the JSON writer throws on text that is not UTF-8, hence the
// conversion. The same shape serves before and after the exchange, so the two can be compared key
// by key.
json UnitState(const BattleUnit& u) {
    json stats = json::array();
    for (int32_t i = 0; i < STAT_COUNT; ++i) stats.push_back(u.Current(i));
    json out;
    out["name"] = sjis::ToUtf8(u.m_strName);
    out["hp"] = u.Current(STAT_HP);
    out["maxHp"] = u.Base(STAT_HP);
    out["sp"] = u.Current(STAT_SP);
    out["maxSp"] = u.Base(STAT_SP);
    out["stats"] = stats;
    out["guard"] = u.m_nGuard;
    out["gauge"] = u.m_nGauge;
    out["dead"] = u.m_nDead;
    return out;
}

json Popup(const BattleUnit& u) {
    if (!u.m_Popup.m_bActive) return nullptr;
    json out;
    out["kind"] = u.m_Popup.m_nKind;
    out["value"] = u.m_Popup.m_nValue;
    return out;
}

json Preview(Battle& battle, const ActionResult& r) {
    json out;
    out["kind"] = battle.m_nActionKind;
    out["skill"] = battle.m_nSkill;
    out["item"] = battle.m_nItem;
    // The target is recognised by address, so r has to point into this same battle; a result from
    // another Battle would read as enemy.
    out["target"] =
        r.m_lpTarget ? json(r.m_lpTarget == &battle.m_Ally ? "ally" : "enemy") : json(nullptr);
    out["targetSide"] = SideName(
        battle.GetTargetSide(battle.Actor(), battle.m_nActionKind,
                             battle.m_nActionKind == 3 ? battle.m_nItem : battle.m_nSkill));
    out["hit"] = r.m_nHit;
    out["critical"] = r.m_nCritical;
    out["amount"] = battle.PreviewHasAmount() ? json(r.m_nAmount) : json(nullptr);
    out["attribute"] = r.m_nAttribute;
    return out;
}

json AiReport(const BattleUnit& unit, const std::vector<AiPick>& picks) {
    json groups = json::array();
    for (const AiPick& p : picks) {
        json g;
        g["group"] = p.quick ? "quick" : "normal";
        json candidates = json::array();
        for (int32_t i : p.candidates) {
            const ActionEntry& e = unit.m_vecAction[i];
            json c;
            c["entry"] = i;
            c["kind"] = e.m_nKind;
            c["skill"] = e.m_nSkill;
            c["priority"] = e.m_nPriority;
            c["weight"] = e.m_nWeight;
            // Only entries of p.priority with a positive weight hold tickets. With p.priority 5,
            // entries of priority/weight 5/2, 5/0 and 3/4 show 2, 0 and 0.
            c["tickets"] = e.m_nPriority == p.priority && e.m_nWeight >= 1 ? e.m_nWeight : 0;
            candidates.push_back(c);
        }
        g["candidates"] = candidates;
        g["priority"] = p.priority;
        g["tickets"] = p.tickets;
        g["ticket"] = p.ticket >= 0 ? json(p.ticket) : json(nullptr);
        g["chosen"] = p.chosen >= 0 ? json(p.chosen) : json(nullptr);
        groups.push_back(g);
    }
    return groups;
}

// The next actors from the set-up, as the scene's state 1 steps them.
json NextActors(Unit& ally, Unit& enemy, const BattleRequest& request) {
    auto battle = std::make_unique<Battle>();
    battle->Setup(ally, enemy, request.nLand, !request.bEnemyPhase);
    json out = json::array();
    // Stops at nTimeline entries or after 1000000 steps, so a fight in which nobody gets a turn
    // still ends. The list can come out short: with 3 asked for, ally, TURN_NONE, enemy,
    // TURN_TIME_UP gives two entries.
    for (int32_t guard = 0; static_cast<int32_t>(out.size()) < request.nTimeline && guard < 1000000;
         ++guard) {
        const int32_t r = battle->NextActor();
        battle->BuildTimeline(0);
        if (r == TURN_TIME_UP) break;
        if (r == TURN_NONE) continue;
        json turn;
        turn["clock"] = battle->m_nClock;
        turn["actor"] = r == TURN_ALLY ? "ally" : "enemy";
        out.push_back(turn);
    }
    return out;
}

// size is exclusive: with lo 1 and size 4, 1 to 3 pass, while 0 and 4 fail with the range shown as
// 1..3.
bool CheckRange(const char* what, int32_t value, int32_t lo, int32_t size, std::string& error) {
    if (value >= lo && value < size) return true;
    error = std::string(what) + " " + std::to_string(value) + " is not in the table (" +
            std::to_string(lo) + ".." + std::to_string(size - 1) + ")";
    return false;
}

}  // namespace

std::optional<nlohmann::ordered_json> BuildBattle(const BattleRequest& request,
                                                  std::string& error) {
    if (!LoadGameContext(request.gameDir, "")) {
        error = request.gameDir + ": no data\\database\\System.dat there";
        return std::nullopt;
    }
    // LoadGameContext leaves the enemy table out. It is read here, after the others, because
    // FinishEnemyTable works against them.
    CheckedVector<EnemyUnit> enemies;
    if (!platform::GameFileExists(DataFileName[DATAFILE_ENEMY]) ||
        !LoadTableFile(DataFileName[DATAFILE_ENEMY], enemies, EnemyPrototype(), FinishEnemyTable)) {
        error = request.gameDir + ": data\\database\\Enemy.dat does not load";
        return std::nullopt;
    }
    if (!CheckRange("class", request.nClass, 1, vecClass.Size(), error) ||
        !CheckRange("enemy", request.nEnemy, 1, enemies.Size(), error) ||
        !CheckRange("land", request.nLand, 0, vecLand.Size(), error))
        return std::nullopt;
    if (request.nKind == 1 || request.nKind == 2) {
        if (!CheckRange("skill", request.nId, 1, vecSkill.Size(), error)) return std::nullopt;
    } else if (request.nKind == 3) {
        if (!CheckRange("item", request.nId, 1, vecItem.Size(), error)) return std::nullopt;
        if (request.bEnemyActs) {
            error = "only the party member uses items";
            return std::nullopt;
        }
    } else if (request.nKind != 0) {
        error = "action kind " + std::to_string(request.nKind) + " is none of 0..3";
        return std::nullopt;
    }
    if (request.bUseAi && !request.bEnemyActs) {
        error = "the battle AI decides for the enemy only";
        return std::nullopt;
    }

    // The units, from the one seed, party member first.
    Play.m_nScout = request.nScout;
    // One slot for each item record, indexed by item number; nId was range-checked above, so its
    // slot exists. The bag holds a single piece of the item used and is otherwise empty.
    Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
    if (request.nKind == 3) {
        Play.m_vecItemBag[request.nId].m_nItem = request.nId;
        Play.m_vecItemBag[request.nId].m_nCount = 1;
    }
    // Both units draw from this one stream, so a change to how many values the ally takes also
    // changes the enemy.
    platform::GameRandom().Seed(request.seed);
    FriendUnit ally;
    ally.m_nClass = request.nClass;
    ally.m_nLevel = request.nLevel;
    ally.Generate();
    EnemyUnit enemy = enemies[request.nEnemy];
    enemy.m_nLevel = request.nEnemyLevel;
    enemy.Generate();

    json out;
    if (request.nTimeline > 0) out["timeline"] = NextActors(ally, enemy, request);

    auto battle = std::make_unique<Battle>();
    std::vector<int32_t> sounds;
    battle->m_fnPlaySe = [&sounds](int32_t n) { sounds.push_back(n); };
    battle->Setup(ally, enemy, request.nLand, !request.bEnemyPhase);
    battle->m_bAllyActs = request.bEnemyActs ? 0 : 1;
    battle->BeginTurn(battle->Actor());
    // Taken after BeginTurn, so whatever the start of the turn changes is already in here and does
    // not show up as an effect of the action.
    out["before"] = {{"ally", UnitState(battle->m_Ally)}, {"enemy", UnitState(battle->m_Enemy)}};

    // Seeding afresh here cuts the exchange loose from the draws spent on the units and the
    // timeline: the same rollSeed and rolls give the same values whichever units were built.
    platform::GameRandom().Seed(request.rollSeed);
    platform::GameRandom().Script(request.rolls);
    if (request.bUseAi) {
        std::vector<AiPick> picks;
        // Any draws the AI makes come first from rolls, so scripted values have to allow for them.
        battle->ChooseEnemyAction(battle->m_Enemy, battle->m_Ally, &picks);
        out["ai"] = AiReport(battle->m_Enemy, picks);
    } else {
        battle->m_nActionKind = request.nKind;
        // nId fills one of the two numbers: kind 3 with id 7 gives skill 0 and item 7, kind 1 with
        // id 7 gives skill 7 and item 0.
        battle->m_nSkill = request.nKind == 3 ? 0 : request.nId;
        battle->m_nItem = request.nKind == 3 ? request.nId : 0;
    }
    battle->CalcPreview(battle->m_Result);
    // Turned into JSON before CalcApply runs, so it shows the forecast and not the outcome.
    out["preview"] = Preview(*battle, battle->m_Result);
    battle->CalcApply();

    // The values drawn, replayed from the same source.
    const uint64_t draws = platform::GameRandom().Draws();
    // A second generator repeats the sequence, so listing it takes nothing from the shared one.
    // With rolls 100,200 and three draws the list is 100, 200 and the seed's first value.
    platform::Random replay;
    replay.Seed(request.rollSeed);
    replay.Script(request.rolls);
    json values = json::array();
    for (uint64_t i = 0; i < draws; ++i) values.push_back(replay.Next());
    out["draws"] = draws;
    out["values"] = values;

    json result;
    const ActionResult& r = battle->m_Result;
    result["hit"] = battle->m_bRolledHit != 0;
    result["critical"] = battle->m_bRolledCritical != 0;
    // The amount is read off the target's popup, so it is null when there is no target or no
    // active popup, even if the preview had an amount.
    result["amount"] = r.m_lpTarget && r.m_lpTarget->m_Popup.m_bActive
                           ? json(r.m_lpTarget->m_Popup.m_nValue)
                           : json(nullptr);
    result["popup"] = {{"ally", Popup(battle->m_Ally)}, {"enemy", Popup(battle->m_Enemy)}};
    result["ally"] = UnitState(battle->m_Ally);
    result["enemy"] = UnitState(battle->m_Enemy);
    json messages = json::array();
    for (const std::string& m : battle->m_vecMessage) messages.push_back(sjis::ToUtf8(m));
    result["statChanges"] = messages;
    result["fallen"] = {{"ally", battle->m_Ally.IsDead()}, {"enemy", battle->m_Enemy.IsDead()}};
    result["clock"] = battle->m_nClock;
    result["length"] = battle->m_nLength;
    result["land"] = battle->m_nLand;
    result["sounds"] = sounds;
    out["result"] = result;
    return out;
}

namespace {

// An empty text is refused explicitly because strtoll would read it as 0 with nothing left over.
// 12x fails on the leftover, and a number too large for long long is clamped by strtoll and then
// fails the range, whose limits are narrower in each caller.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= lo && value <= hi;
}

bool ParseRolls(const std::string& text, std::vector<int>& rolls) {
    size_t start = 0;
    // The test is <= so that the empty part after a trailing comma is still parsed and refused:
    // "5," fails just as "5,,7" and an empty text do.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long v = 0;
        if (!ParseNumber(part, 0, 32767, v)) return false;
        rolls.push_back(static_cast<int>(v));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: gamedata battle --game DIR --class N [--level L] [--seed S] [--scout P]\n"
                 "         --enemy E [--enemy-level L] [--land N] [--phase ally|enemy]\n"
                 "         [--actor ally|enemy] [--act attack|skill|quick|item|ai] [--id N]\n"
                 "         [--rolls V,V,...] [--roll-seed S] [--timeline K]\n");
    return 2;
}

}  // namespace

int RunBattleCommand(const std::vector<std::string>& args) {
    BattleRequest request;
    bool haveClass = false, haveEnemy = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) return Usage();
        const std::string& text = args[++i];
        long long v = 0;
        auto number = [&](long long lo, long long hi) {
            if (ParseNumber(text, lo, hi, v)) return true;
            std::fprintf(stderr, "%s: not a number in range: %s\n", option.c_str(), text.c_str());
            return false;
        };
        if (option == "--game") {
            request.gameDir = text;
        } else if (option == "--class") {
            // Only the width of int32_t is checked here. --class -1 gets through and is refused
            // later by CheckRange with exit code 1, once the table sizes are known.
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nClass = static_cast<int32_t>(v);
            haveClass = true;
        } else if (option == "--level") {
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nLevel = static_cast<int32_t>(v);
        } else if (option == "--seed" || option == "--roll-seed") {
            if (!number(0, UINT32_MAX)) return 2;
            (option == "--seed" ? request.seed : request.rollSeed) = static_cast<uint32_t>(v);
        } else if (option == "--scout") {
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nScout = static_cast<int32_t>(v);
        } else if (option == "--enemy") {
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nEnemy = static_cast<int32_t>(v);
            haveEnemy = true;
        } else if (option == "--enemy-level") {
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nEnemyLevel = static_cast<int32_t>(v);
        } else if (option == "--land") {
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nLand = static_cast<int32_t>(v);
        } else if (option == "--id") {
            if (!number(INT32_MIN, INT32_MAX)) return 2;
            request.nId = static_cast<int32_t>(v);
        } else if (option == "--timeline") {
            if (!number(0, 100000)) return 2;
            request.nTimeline = static_cast<int32_t>(v);
        } else if (option == "--phase" || option == "--actor") {
            if (text != "ally" && text != "enemy") return Usage();
            (option == "--phase" ? request.bEnemyPhase : request.bEnemyActs) = text == "enemy";
        } else if (option == "--act") {
            // A word's position is its action kind, so the order is fixed: quick is 2. Each --act
            // sets bUseAi afresh, so a later skill cancels an earlier ai.
            static const char* const kinds[] = {"attack", "skill", "quick", "item"};
            request.bUseAi = text == "ai";
            bool known = request.bUseAi;
            for (int32_t k = 0; k < 4; ++k)
                if (text == kinds[k]) {
                    request.nKind = k;
                    known = true;
                }
            if (!known) return Usage();
        } else if (option == "--rolls") {
            // Values are appended, so a repeated --rolls continues the list.
            if (!ParseRolls(text, request.rolls)) {
                std::fprintf(stderr, "--rolls: values 0..32767 separated by commas: %s\n",
                             text.c_str());
                return 2;
            }
        } else {
            return Usage();
        }
    }
    // nClass and nEnemy default to 1, so flags are needed to tell a missing option from a given 1.
    if (request.gameDir.empty() || !haveClass || !haveEnemy) return Usage();
    std::string error;
    auto out = BuildBattle(request, error);
    if (!out) {
        std::fprintf(stderr, "gamedata battle: %s\n", error.c_str());
        return 1;
    }
    std::cout << out->dump(2) << "\n";
    return 0;
}
