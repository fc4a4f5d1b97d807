/*
 * Decides which page of a map event may run at a trigger timing and which units it applies to.
 * FireTiming drives one firing: it clears the done flags, then takes one page at a time from
 * FindNextPage and hands it to runPage. FindNextPage puts a page through its conditions, trigger,
 * holder rule and target test, and leaves the targets in a list the caller shares with runPage.
 * The holder tests follow links kept as indices, so LinkEventHolders has to run first, over the
 * same unit lists and party pool.
 */
#include "play/stage/event_pages.h"

#include "data/variables.h"
#include "engine/util/log.h"
#include "platform/sjis.h"
#include "play/stage/stage_board.h"

namespace {

bool IsHolderTiming(int32_t timing) {
    return timing == TRIGGER_HOLDER_ACTION_END || timing == TRIGGER_HOLDER_SPECIAL;
}

// The range test needs the battle holder triggers to stay consecutive, from BATTLE_START up to
// BATTLE_LOST.
bool IsBattleHolderTiming(int32_t timing) {
    return timing >= TRIGGER_HOLDER_BATTLE_START && timing <= TRIGGER_HOLDER_BATTLE_LOST;
}

bool HoldsEvent(const Unit* unit) { return unit && unit->m_nHeldEvent != NO_HELD_EVENT; }

// Stricter than HoldsEvent: the unit must hold this very event. A null unit holds nothing.
bool Holds(const Unit* unit, int32_t eventIndex) {
    return unit && unit->m_nHeldEvent == eventIndex;
}

// Whether unit matches area; the caller has the event and group at hand.
bool MatchesArea(const EventContext& ctx, const Unit* unit, const MapEvent& event, int32_t area,
                 int32_t group) {
    switch (area) {
        case AREA_WHOLE_MAP:
            return IsUnitPresent(ctx, unit);
        case AREA_EVENT_CELL:
            return IsAtEventPos(ctx, unit, event);
        case AREA_POS_GROUP:
            return IsInPosGroup(ctx, unit, group);
        // AREA_NONE would land here as no match, so the callers answer it before they ask.
        default:
            return false;
    }
}

// CollectAllies and CollectEnemies: the matching units of one side's list.
bool CollectFromList(const EventContext& ctx, TargetList* list, std::span<Unit* const> units,
                     const MapEvent& event, int32_t area, int32_t group) {
    if (area == AREA_NONE) return true;
    bool found = false;
    for (Unit* u : units) {
        if (!MatchesArea(ctx, u, event, area, group)) continue;
        // Without a list the caller only wants a yes or no, so the first match settles it.
        if (!list) return true;
        list->push_back(u);
        found = true;
    }
    return found;
}

// The counterpart of CollectFromList for a single named unit, with the same answers for AREA_NONE
// and for a null list.
bool TestTargetUnit(const EventContext& ctx, TargetList* list, Unit* unit, const MapEvent& event,
                    int32_t area, int32_t group) {
    if (area == AREA_NONE) return true;
    if (!IsUnitPresent(ctx, unit)) return false;
    if (!MatchesArea(ctx, unit, event, area, group)) return false;
    if (list) list->push_back(unit);
    return true;
}

// The party pool slot of a unit, or -1.
int32_t PartySlotOf(const EventContext& ctx, const Unit* unit) {
    // Compares addresses, so only an element of the pool itself has a slot; a copy of a party
    // member yields -1.
    for (size_t i = 0; i < ctx.party.size(); ++i) {
        if (&ctx.party[i] == unit) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

bool IsUnitPresent(const EventContext& ctx, const Unit* unit) {
    // A context without group switches counts every unit as absent, which makes the area tests
    // fail as well.
    return ctx.groupOn && IsUnitPresent(unit, *ctx.groupOn);
}

Unit* EventHolder(const EventContext& ctx, const MapEvent& event) {
    const HolderLink& link = event.m_Holder;
    // A negative index stands for no holder. The other indices are checked against the current
    // lists, so a link beyond their end gives null instead of a read out of bounds.
    if (link.m_nIndex < 0) return nullptr;
    const size_t i = static_cast<size_t>(link.m_nIndex);
    if (link.m_nKind == HolderLink::PARTY && i < ctx.party.size()) return &ctx.party[i];
    if (link.m_nKind == HolderLink::ENEMY && i < ctx.enemies.size()) return ctx.enemies[i];
    return nullptr;
}

// Each condition is switched off by a zero in its own field, and those switched on must all hold.
// With m_nTurn 3 the page passes on turn 3 only; with 0 it passes on every turn.
bool CheckPageConditions(const EventContext& ctx, const EventPage& page, const MapEvent& event) {
    if (page.m_nTurn != 0 && page.m_nTurn != ctx.turn) return false;
    if (page.m_bValueCheck != 0 &&
        !CompareInt(event.m_nValue, page.m_nValueOperand, page.m_nValueCompare)) {
        return false;
    }
    // Index 0 means no variable condition, so a page cannot test game variable 0.
    if (page.m_nVarIndex != 0) {
        if (!ctx.variables || !ctx.variables->InRange(page.m_nVarIndex)) {
            TraceLogF("event page : game variable %d does not exist", page.m_nVarIndex);
            return false;
        }
        if (!CompareInt((*ctx.variables)[page.m_nVarIndex], page.m_nVarOperand,
                        page.m_nVarCompare)) {
            return false;
        }
    }
    return !(page.m_bNotOnReplay != 0 && ctx.replay);
}

int32_t GetActivePage(const EventContext& ctx, const MapEvent& event) {
    // The order of the pages is their priority: a later page becomes active only while the
    // conditions of all earlier ones fail. Triggers and targets play no part here.
    for (int32_t i = 0; i < event.m_vecPage.Size(); ++i) {
        if (CheckPageConditions(ctx, event.m_vecPage[i], event)) return i;
    }
    return -1;
}

bool IsAtEventPos(const EventContext& ctx, const Unit* unit, const MapEvent& event) {
    return IsUnitPresent(ctx, unit) && unit->m_nX == event.m_nX && unit->m_nY == event.m_nY;
}

bool IsInPosGroup(const EventContext& ctx, const Unit* unit, int32_t group) {
    if (!IsUnitPresent(ctx, unit) || !ctx.stage || !ctx.stage->m_vecPosGroup.InRange(group)) {
        return false;
    }
    return PointListHas(unit->m_nX, unit->m_nY, ctx.stage->m_vecPosGroup[group].m_vecPoint);
}

bool CollectTargets(const EventContext& ctx, TargetList* list, Unit* unit, const MapEvent& event,
                    int32_t area, int32_t side, int32_t group) {
    // Emptied before anything can fail, so units from an earlier call do not survive a failed
    // search.
    if (list) list->clear();
    if (area == AREA_NONE) return true;
    switch (side) {
        case TARGET_ANY: {
            // Allies first, then enemies, each list appending in its order.
            const bool allies = CollectFromList(ctx, list, ctx.allies, event, area, group);
            // One ally is enough when nothing is listed. With a list the search goes on, because
            // the enemies must be added too.
            if (allies && !list) return true;
            const bool enemies = CollectFromList(ctx, list, ctx.enemies, event, area, group);
            // Both searches have already run at this point, so the short-circuit cannot leave the
            // enemies out of the list.
            return allies || enemies;
        }
        case TARGET_ALLY:
            return CollectFromList(ctx, list, ctx.allies, event, area, group);
        case TARGET_ENEMY:
            return CollectFromList(ctx, list, ctx.enemies, event, area, group);
        case TARGET_ACTING:
            return TestTargetUnit(ctx, list, unit, event, area, group);
        case TARGET_LEADER:
            return TestTargetUnit(ctx, list, ctx.leader, event, area, group);
        case TARGET_HOLDER:
            return TestTargetUnit(ctx, list, EventHolder(ctx, event), event, area, group);
        default:
            return false;
    }
}

bool TestPageTargets(const EventContext& ctx, Unit* unit, const MapEvent& event,
                     const EventPage& page, TargetList* list) {
    if (page.m_nTargetArea == AREA_NONE) return true;
    const bool found = CollectTargets(ctx, list, unit, event, page.m_nTargetArea,
                                      page.m_nTargetKind, page.m_nTargetGroup);
    // PRESENCE_NONE turns the answer round. If one matching enemy stands in the area, found is
    // true and the page is refused; if nobody does, the page passes with an empty list.
    if (page.m_nTargetPresence != PRESENCE_NONE) return found;
    if (list) list->clear();
    return !found;
}

// A cheap check before the search: it asks whether any event is held at all, while HolderRuleHolds
// later ties the page to one event. The battle timings need both units of the pair.
bool TimingCanFire(int32_t timing, const Unit* unit, const Unit* battleAlly,
                   const Unit* battleEnemy) {
    if (IsHolderTiming(timing)) return HoldsEvent(unit);
    if (IsBattleHolderTiming(timing)) {
        return battleAlly && battleEnemy && (HoldsEvent(battleAlly) || HoldsEvent(battleEnemy));
    }
    return true;
}

bool HolderRuleHolds(int32_t timing, int32_t eventIndex, const Unit* unit, const Unit* battleAlly,
                     const Unit* battleEnemy) {
    if (IsHolderTiming(timing)) return Holds(unit, eventIndex);
    if (IsBattleHolderTiming(timing)) {
        return Holds(battleAlly, eventIndex) || Holds(battleEnemy, eventIndex);
    }
    return true;
}

// Each call starts again at the first event and evaluates the conditions anew, so a variable
// changed by one page counts in the search for the next.
std::optional<PageChoice> FindNextPage(const EventContext& ctx, Unit* unit, int32_t timing,
                                       const Unit* battleAlly, const Unit* battleEnemy,
                                       TargetList& targets) {
    if (!ctx.stage) return std::nullopt;
    CheckedVector<MapEvent>& events = ctx.stage->m_vecMapEvent;
    for (int32_t e = 0; e < events.Size(); ++e) {
        const MapEvent& event = events[e];
        // The flag belongs to the event, so once one page has run, its other pages are passed over
        // as well.
        if (event.m_bDone != 0) continue;
        for (int32_t p = 0; p < event.m_vecPage.Size(); ++p) {
            const EventPage& page = event.m_vecPage[p];
            if (!CheckPageConditions(ctx, page, event)) continue;
            if (page.m_nTrigger != timing) continue;
            if (!HolderRuleHolds(timing, e, unit, battleAlly, battleEnemy)) continue;
            // Comes last because it rewrites targets; when it passes, the search ends at once and
            // the list belongs to the chosen page.
            if (!TestPageTargets(ctx, unit, event, page, &targets)) continue;
            return PageChoice{e, p};
        }
    }
    return std::nullopt;
}

int32_t FireTiming(const EventContext& ctx, Unit* unit, int32_t timing, const Unit* battleAlly,
                   const Unit* battleEnemy, TargetList& targets,
                   const std::function<int32_t(const PageChoice&)>& runPage,
                   const std::function<bool()>& quitRequested) {
    if (!ctx.stage || !TimingCanFire(timing, unit, battleAlly, battleEnemy)) return 0;
    CheckedVector<MapEvent>& events = ctx.stage->m_vecMapEvent;
    // Flags left from the previous firing would otherwise keep those events from running again.
    for (MapEvent& event : events) event.m_bDone = 0;
    for (int32_t n = 0; n < kMaxPagesPerFiring; ++n) {
        // A close during a page must not start the next one.
        if (quitRequested && quitRequested()) break;
        std::optional<PageChoice> next =
            FindNextPage(ctx, unit, timing, battleAlly, battleEnemy, targets);
        if (!next) break;
        const int32_t result = runPage(*next);
        // Leaves before the done flag is set, so the event whose page ended the stage is not
        // marked as done.
        if (result != 0) return result;
        // Takes the event out of this firing. With events 0 and 1 both eligible, 0 runs first, and
        // the next search then skips it and finds 1.
        events[next->event].m_bDone = 1;
    }
    return 0;
}

std::optional<std::string> FindSpecialCommand(const EventContext& ctx, Unit* unit) {
    if (!ctx.stage) return std::nullopt;
    for (const MapEvent& event : ctx.stage->m_vecMapEvent) {
        for (const EventPage& page : event.m_vecPage) {
            if (!CheckPageConditions(ctx, page, event)) continue;
            if (page.m_nTrigger != TRIGGER_ALLY_SPECIAL &&
                page.m_nTrigger != TRIGGER_HOLDER_SPECIAL) {
                continue;
            }
            // The menu only needs to know whether the page applies, so no target list is passed.
            if (!TestPageTargets(ctx, unit, event, page, nullptr)) continue;
            // One byte of the entry is kept for the terminator, which leaves 31. A name of 16
            // two-byte characters takes 32 bytes; byte 31 would split the last one, so 30 bytes
            // remain.
            const size_t keep =
                sjis::CutAtCharBoundary(page.m_strName, kSpecialCommandNameBytes - 1);
            return page.m_strName.substr(0, keep);
        }
    }
    return std::nullopt;
}

void LinkEventHolders(const EventContext& ctx) {
    // The units are cleared before the stage is checked, so without a stage nobody is left holding
    // an event.
    for (Unit* u : ctx.allies) {
        if (u) u->m_nHeldEvent = NO_HELD_EVENT;
    }
    for (Unit* u : ctx.enemies) {
        if (u) u->m_nHeldEvent = NO_HELD_EVENT;
    }
    if (!ctx.stage) return;
    CheckedVector<MapEvent>& events = ctx.stage->m_vecMapEvent;
    // All links are cleared before any is set, so an event that is no longer held or has nobody on
    // its cell ends up without a holder.
    for (MapEvent& event : events) event.m_Holder.Clear();
    for (int32_t e = 0; e < events.Size(); ++e) {
        MapEvent& event = events[e];
        if (event.m_bHeld == 0) continue;
        auto standsOnEvent = [&](const Unit* u) {
            return u && u->m_nX == event.m_nX && u->m_nY == event.m_nY;
        };
        Unit* allyHolder = nullptr;
        for (Unit* u : ctx.allies) {
            if (!standsOnEvent(u)) continue;
            const int32_t slot = PartySlotOf(ctx, u);
            // A party link can only name a pool slot, so an ally outside the pool is passed over
            // and the next one on the cell is tried.
            if (slot < 0) continue;
            allyHolder = u;
            u->m_nHeldEvent = e;
            event.m_Holder = HolderLink{HolderLink::PARTY, slot};
            break;
        }
        for (size_t i = 0; i < ctx.enemies.size(); ++i) {
            Unit* u = ctx.enemies[i];
            if (!standsOnEvent(u)) continue;
            // One holder only: the ally would otherwise go on dragging the event.
            if (allyHolder && allyHolder->m_nHeldEvent == e)
                allyHolder->m_nHeldEvent = NO_HELD_EVENT;
            u->m_nHeldEvent = e;
            // The link stores the place in ctx.enemies, and EventHolder reads it back from there.
            // Reordering that list afterwards would make the link name another unit.
            event.m_Holder = HolderLink{HolderLink::ENEMY, static_cast<int32_t>(i)};
            break;
        }
    }
}
