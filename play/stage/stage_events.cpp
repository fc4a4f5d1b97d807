// The stage's event entry points.
//
// PLACEHOLDER until the stage events land: no event page runs yet. The
// events work replaces RunEvents, LinkEventHolders, FindSpecialCommand and
// GetActivePage in this file (and may take over the two firing helpers
// below, which already fire their timings through RunEvents in order).

#include "data/globals.h"
#include "play/stage/stage_scene.h"

int StageScene::RunEvents(Unit*, int32_t timing) {
    m_nTrigger = timing;
    return 0;
}

int StageScene::RunActionEndEvents(Unit* unit) {
    if (unit) unit->m_bActed = 1;
    const bool party = unit && unit->m_nSide == SIDE_PARTY;
    if (RunEvents(unit, party ? TRIGGER_ALLY_ACTION_END : TRIGGER_ENEMY_ACTION_END)) return 1;
    if (RunEvents(unit, TRIGGER_ANY_ACTION_END)) return 1;
    if (RunEvents(unit, TRIGGER_HOLDER_ACTION_END)) return 1;
    return 0;
}

int StageScene::RunTurnStartEvents(int32_t side) {
    if (RunEvents(nullptr, side == 0 ? TRIGGER_ALLY_TURN_START : TRIGGER_ENEMY_TURN_START)) return 1;
    if (RunEvents(nullptr, TRIGGER_ANY_TURN_START)) return 1;
    return 0;
}

void StageScene::LinkEventHolders() {}

int StageScene::FindSpecialCommand(Unit*, std::string& name) {
    name.clear();
    return 0;
}

const EventPage* StageScene::GetActivePage(const MapEvent&) { return nullptr; }
