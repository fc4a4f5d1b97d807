// The stage's event triggers: firing a timing page by page, the timings of
// an action's end and a turn's start, the special command offer, the holder
// links, and the event thread's body for one page.

#include "data/globals.h"
#include "engine/util/thread.h"
#include "play/scene_manager.h"
#include "play/stage/event_hand_off.h"
#include "play/stage/stage_scene.h"

EventContext StageScene::EventScope() {
    EventContext ctx;
    ctx.stage = &Stage;
    ctx.variables = &Play.m_vecVar;
    ctx.allies = m_vecAllies;
    ctx.enemies = m_vecEnemies;
    ctx.party = vecParty;
    ctx.groupOn = &m_vecGroupOn;
    ctx.leader = m_lpLeader;
    ctx.turn = m_nTurn;
    ctx.replay = m_bReplay != 0;
    return ctx;
}

// A nonzero return means an event has taken over: RunActionEndEvents and RunTurnStartEvents then
// skip their remaining timings and pass the stop on to their caller.
int StageScene::RunEvents(Unit* unit, int32_t timing) {
    m_nTrigger = timing;
    const int32_t ended = FireTiming(
        EventScope(), unit, timing, m_lpBattleAlly, m_lpBattleEnemy, m_vecPageTargets,
        [this](const PageChoice& choice) {
            RunEventPage(choice);
            return m_nResult;
        },
        [] { return Thread::ShouldQuit(); });
    if (ended == 1) {
        m_nState = 27;
        m_nStep = 0;
    } else if (ended == 2) {
        m_nState = 28;
        m_nStep = 0;
        // Returns 2 whatever m_nResult holds. With a 0 here, StateTurnEnd would carry on and
        // overwrite state 28 with 22.
        return 2;
    }
    return m_nResult;
}

void StageScene::RunEventPage(const PageChoice& choice) {
    // Both pointers are set before the thread starts, since EventThreadMain reads its commands
    // through m_lpPage. They point into Stage's own lists.
    m_lpEvent = &Stage.m_vecMapEvent[choice.event];
    m_lpPage = &m_lpEvent->m_vecPage[choice.page];
    EventPageHandOff handOff(SceneMgr.Host().EventThread(), SceneMgr.m_bEventPageRunning,
                             ServeStageRequest);
    // A thread that cannot start counts as a page that ended at once.
    handOff.Run([this] { EventThreadMain(); });
}

void StageScene::EventThreadMain() {
    m_bCmdStarted = 0;
    GamePageFrame frame;
    RunPageCommands(frame, m_lpPage->m_vecAct.size(), [this](size_t i) {
        m_lpAct = &m_lpPage->m_vecAct[static_cast<long long>(i)];
        // An unfinished command leaves m_bCmdStarted as it is, and the flag is cleared once the
        // command is done, so the next one starts fresh. A nonzero m_nResult ends the page
        // instead.
        if (RunEventCommand() == 0) return CommandStep::Again;
        if (m_nResult != 0) return CommandStep::EndPage;
        m_bCmdStarted = 0;
        return CommandStep::Next;
    });
}

int StageScene::RunActionEndEvents(Unit* unit) {
    // Set before the events fire, so their pages find the unit already marked. A null unit takes
    // the enemy timing below.
    if (unit) unit->m_bActed = 1;
    const bool party = unit && unit->m_nSide == SIDE_PARTY;
    if (RunEvents(unit, party ? TRIGGER_ALLY_ACTION_END : TRIGGER_ENEMY_ACTION_END)) return 1;
    if (RunEvents(unit, TRIGGER_ANY_ACTION_END)) return 1;
    if (RunEvents(unit, TRIGGER_HOLDER_ACTION_END)) return 1;
    return 0;
}

int StageScene::RunTurnStartEvents(int32_t side) {
    if (RunEvents(nullptr, side == 0 ? TRIGGER_ALLY_TURN_START : TRIGGER_ENEMY_TURN_START))
        return 1;
    if (RunEvents(nullptr, TRIGGER_ANY_TURN_START)) return 1;
    return 0;
}

void StageScene::LinkEventHolders() { ::LinkEventHolders(EventScope()); }

int StageScene::FindSpecialCommand(Unit* unit, std::string& name) {
    std::optional<std::string> offered = ::FindSpecialCommand(EventScope(), unit);
    // Empties the name when nothing is offered, so no earlier offer lingers. An offered empty name
    // still returns 1: test the return value, not the name.
    name = offered.value_or(std::string());
    return offered ? 1 : 0;
}

const EventPage* StageScene::GetActivePage(const MapEvent& event) {
    const int32_t page = ::GetActivePage(EventScope(), event);
    // Points into the caller's event, so it is valid no longer than that event's page list.
    return page < 0 ? nullptr : &event.m_vecPage[page];
}
