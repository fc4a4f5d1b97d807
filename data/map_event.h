#pragma once
// Map events and their pages: the scripting of a stage, and the start event
// (StartEvent.dat) whose first page runs when a new game begins.
//
// Lists keep file order: the trigger search relies on it.

#include <string>

#include "data/event_act.h"

// When a page is tried. 15 to 20 concern the event's holder.
enum EventTrigger {
    TRIGGER_ALLY_TURN_START = 0,
    TRIGGER_ALLY_TURN_END = 1,
    TRIGGER_ALLY_ACTION_END = 2,
    TRIGGER_ALLY_SPECIAL = 3,
    TRIGGER_ENEMY_TURN_START = 4,
    TRIGGER_ENEMY_TURN_END = 5,
    TRIGGER_ENEMY_ACTION_END = 6,
    TRIGGER_ANY_TURN_START = 7,
    TRIGGER_ANY_TURN_END = 8,
    TRIGGER_ANY_ACTION_END = 9,
    TRIGGER_BATTLE_START = 10,
    TRIGGER_BATTLE_END = 11,
    TRIGGER_BATTLE_WON = 12,
    TRIGGER_BATTLE_LOST = 13,
    TRIGGER_LEADER_LOST = 14,
    TRIGGER_HOLDER_ACTION_END = 15,
    TRIGGER_HOLDER_SPECIAL = 16,
    TRIGGER_HOLDER_BATTLE_START = 17,
    TRIGGER_HOLDER_BATTLE_END = 18,
    TRIGGER_HOLDER_BATTLE_WON = 19,
    TRIGGER_HOLDER_BATTLE_LOST = 20,
    TRIGGER_STAGE_START = 21,
};

enum TargetPresence {
    PRESENCE_THERE = 0,  // いるなら
    PRESENCE_NONE = 1,   // いないなら
};

struct EventPage : Record<EventPage, EventRecord> {
    int32_t m_nGraphic = 0;  // command 8 changes it
    int32_t m_nTurn = 0;     // 0: any turn
    int32_t m_bValueCheck = 0;
    int32_t m_nValueOperand = 0;
    int32_t m_nValueCompare = 0;
    int32_t m_nVarIndex = 0;  // 0: no game-variable condition
    int32_t m_nVarOperand = 0;
    int32_t m_nVarCompare = 0;
    int32_t m_bNotOnReplay = 0;
    int32_t m_nTargetArea = AREA_NONE;
    int32_t m_nTargetKind = TARGET_ANY;
    int32_t m_nTargetPresence = PRESENCE_THERE;  // from version 90
    int32_t m_nTargetGroup = 0;
    int32_t m_nTrigger = TRIGGER_ALLY_TURN_START;
    std::string m_strName;  // from version 71; the special command's name
    CheckedVector<EventAct> m_vecAct;

    void RegisterMembers(Layout& L, int nVersion) override;

    // A target group outside the stage's groups becomes 0.
    void Validate(const EventBounds& bounds);
    // Everything 0 and no commands (group 0 passes any validation).
    void Reset();

protected:
    // Three battle timings were inserted at 7 in version 90.
    void AfterRead(RecordReader& r, const RecordContext*) override {
        if (r.Version() < 90 && m_nTrigger >= 7) m_nTrigger += 3;
    }
    void Repair(const RecordContext* context) override { Validate(EventBoundsIn(context)); }
};

// The unit that carries a held event while its stage runs: a party pool slot
// or one of the stage's enemies, by index. Never stored.
struct HolderLink {
    enum Kind : int32_t { NONE = -1, PARTY = 0, ENEMY = 1 };
    int32_t m_nKind = NONE;
    int32_t m_nIndex = -1;

    bool IsSet() const { return m_nKind != NONE; }
    void Clear() { *this = HolderLink{}; }
};

struct MapEvent : Record<MapEvent, EventRecord> {
    // One reset page.
    MapEvent();

    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_bHeld = 0;    // from version 72: carried by the unit that starts on its cell
    HolderLink m_Holder;    // linked at the battle phase's start
    LinkSlot m_HolderSlot;  // from version 72: the file's slot for the holder
    int32_t m_nValue = 0;   // the event's own variable
    int32_t m_bDone = 0;    // set while a trigger timing is fired; stored as it is
    std::string m_strName;
    CheckedVector<EventPage> m_vecPage;

    void RegisterMembers(Layout& L, int nVersion) override;

    // Everything cleared, exactly one reset page.
    void Reset();

protected:
    // The holder is never stored: dropped after a read, its slot written as 0.
    void AfterRead(RecordReader&, const RecordContext*) override { m_Holder.Clear(); }
    void Repair(const RecordContext*) override { m_HolderSlot.m_nStored = 0; }
};

// A counted list of map events read against bounds, as a stage reads its own
// against itself.
bool ReadMapEvents(RecordReader& r, CheckedVector<MapEvent>& list, const EventBounds& bounds,
                   const char* what = "m_vecMapEvent");

// Loads data\database\StartEvent.dat into StartEvent (carriage returns
// stripped), normalised against the global Stage and the database tables.
bool LoadStartEvent();
