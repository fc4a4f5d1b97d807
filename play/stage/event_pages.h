#pragma once
// Which event page runs: the page conditions, the target tests, the holder
// rules, the page search of one firing, the special command offer and the
// links between held events and their holders.
//
// The rules read the running stage through an EventContext, which the stage
// fills from its own members; tests fill it with a few units. Only
// LinkEventHolders writes (the holder links); the others only read.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/friend_unit.h"
#include "data/stage_data.h"

struct EventContext {
    StageData* stage = nullptr;                         // its map events and position groups
    const CheckedVector<int32_t>* variables = nullptr;  // the game variables
    // The party members on the map when the battle phase started, in pool order.
    std::span<Unit* const> allies;
    // The stage's enemies in placement order; an enemy holder link names its place here.
    std::span<Unit* const> enemies;
    // The party pool; a party holder link names its slot here.
    std::span<FriendUnit> party;
    const CheckedVector<int32_t>* groupOn = nullptr;  // enemy group switches
    Unit* leader = nullptr;
    int32_t turn = 1;
    bool replay = false;
};

using TargetList = std::vector<Unit*>;

// The stage's presence rule over the context's group switches.
bool IsUnitPresent(const EventContext& ctx, const Unit* unit);
// The unit an event's holder link names, or null.
Unit* EventHolder(const EventContext& ctx, const MapEvent& event);

// Turn, event variable, game variable and replay conditions. A game variable
// outside the game's variables fails the condition (with a trace line).
bool CheckPageConditions(const EventContext& ctx, const EventPage& page, const MapEvent& event);
// The first page whose conditions hold (its graphic is the event's), or -1.
int32_t GetActivePage(const EventContext& ctx, const MapEvent& event);

// Present and on the event's cell / on a point of position group group (a
// group the stage lacks has no points).
bool IsAtEventPos(const EventContext& ctx, const Unit* unit, const MapEvent& event);
bool IsInPosGroup(const EventContext& ctx, const Unit* unit, int32_t group);

// The units of side (TargetKind) in area (TargetArea), appended to list in
// the stage's order; without a list only whether one exists. The list is
// emptied first. Area 0 holds for nobody in particular: true, nothing listed.
bool CollectTargets(const EventContext& ctx, TargetList* list, Unit* unit, const MapEvent& event,
                    int32_t area, int32_t side, int32_t group);
// The page's unit condition with its presence rule (いないなら leaves the list empty).
bool TestPageTargets(const EventContext& ctx, Unit* unit, const MapEvent& event,
                     const EventPage& page, TargetList* list);

// Timings 15 and 16 fire only for a unit that holds an event, 17 to 20 only
// when a unit of the battle pair holds one; every other timing always.
bool TimingCanFire(int32_t timing, const Unit* unit, const Unit* battleAlly,
                   const Unit* battleEnemy);
// Whether event eventIndex may run a page of timing: for 15 and 16 it must be
// the unit's held event, for 17 to 20 one held by the battle pair.
bool HolderRuleHolds(int32_t timing, int32_t eventIndex, const Unit* unit, const Unit* battleAlly,
                     const Unit* battleEnemy);

struct PageChoice {
    int32_t event = -1;  // among the stage's map events
    int32_t page = -1;   // among that event's pages
};

// The next page of a firing: the first page, over the map events that are
// not done in list order and their pages in order, whose conditions, trigger,
// holder rule and target test pass. targets receives the page's targets.
std::optional<PageChoice> FindNextPage(const EventContext& ctx, Unit* unit, int32_t timing,
                                       const Unit* battleAlly, const Unit* battleEnemy,
                                       TargetList& targets);

// A firing stops after this many pages.
constexpr int32_t kMaxPagesPerFiring = 100000;

// One firing of timing: nothing when TimingCanFire refuses; else every done
// flag is cleared and each next page is handed to runPage (with its targets
// in targets) until none is left, runPage returns a stage result (1 clear,
// 2 game over), quitRequested holds before a page, or the page limit is
// reached. An event is done once one of its pages ran. Returns the result
// that ended the firing, else 0.
int32_t FireTiming(const EventContext& ctx, Unit* unit, int32_t timing, const Unit* battleAlly,
                   const Unit* battleEnemy, TargetList& targets,
                   const std::function<int32_t(const PageChoice&)>& runPage,
                   const std::function<bool()>& quitRequested);

// The unit menu's name entries hold this many bytes with the terminator.
constexpr size_t kSpecialCommandNameBytes = 32;
// The name of the first page that offers unit the special command (trigger 3
// or 16, conditions and target test; done flags and holders do not count),
// cut to the menu's entry at a character boundary; none when no page does.
std::optional<std::string> FindSpecialCommand(const EventContext& ctx, Unit* unit);

// Clears every held-event link, then gives each held event to the first ally
// and then the first enemy standing on its cell (positions only, presence is
// not asked). An enemy replaces an ally as holder, and the ally then holds
// nothing.
void LinkEventHolders(const EventContext& ctx);
