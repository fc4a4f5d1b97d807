/*
 * Lays out, resets and reads map events, each a list of pages that hold lists of commands.
 * ReadMapEvents passes the stage's bounds along as a context, from which a page's repair step
 * takes them to check its target group.
 */
#include "data/map_event.h"

#include "data/data_paths.h"
#include "data/globals.h"

void EventPage::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nGraphic", &m_nGraphic);
    L.AddInts("m_nTurn", &m_nTurn);
    L.AddInts("m_bValueCheck", &m_bValueCheck);
    L.AddInts("m_nValueOperand", &m_nValueOperand);
    L.AddInts("m_nValueCompare", &m_nValueCompare);
    L.AddInts("m_nVarIndex", &m_nVarIndex);
    L.AddInts("m_nVarOperand", &m_nVarOperand);
    L.AddInts("m_nVarCompare", &m_nVarCompare);
    L.AddInts("m_bNotOnReplay", &m_bNotOnReplay);
    L.AddInts("m_nTargetArea", &m_nTargetArea);
    L.AddInts("m_nTargetKind", &m_nTargetKind);
    if (v >= 90) L.AddInts("m_nTargetPresence", &m_nTargetPresence);
    L.AddInts("m_nTargetGroup", &m_nTargetGroup);
    L.AddInts("m_nTrigger", &m_nTrigger);
    if (v >= 71) L.AddStrings("m_strName", &m_strName);
    L.AddRecordList("m_vecAct", m_vecAct, StartReset<EventAct>);
}

void EventPage::Reset() {
    Clear();
    m_vecAct.clear();
}

void EventPage::Validate(const EventBounds& bounds) {
    // With 5 groups, 4 stays while 5 and -1 become 0; the unsigned comparison covers the negative
    // case.
    if (static_cast<uint32_t>(m_nTargetGroup) >= static_cast<uint32_t>(bounds.nPosGroups))
        m_nTargetGroup = 0;
}

MapEvent::MapEvent() { Reset(); }

void MapEvent::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    if (v >= 72) {
        L.AddInts("m_bHeld", &m_bHeld);
        // Only the file's number for the holder is registered here. The live link, m_Holder, stays
        // out of the layout.
        L.AddInts("m_lpHolder", &m_HolderSlot.m_nStored);
    }
    L.AddInts("m_nValue", &m_nValue);
    L.AddInts("m_bDone", &m_bDone);
    L.AddStrings("m_strName", &m_strName);
    L.AddRecordList("m_vecPage", m_vecPage, StartReset<EventPage>);
}

void MapEvent::Reset() {
    Clear();
    m_Holder.Clear();
    EventPage page;
    page.Reset();
    // Replaces all earlier pages, so code that takes the first page finds one.
    m_vecPage.assign(1, page);
}

bool ReadMapEvents(RecordReader& r, CheckedVector<MapEvent>& list, const EventBounds& bounds,
                   const char* what) {
    // Lives on the stack and is passed by address, so it serves only while this read runs.
    const FixedEventBounds fixed(bounds);
    return ReadRecordList(r, list, MapEvent{}, what, &fixed);
}

// Needs the global Stage and the database tables in place, as the event is normalised against
// them.
bool LoadStartEvent() { return StartEvent.LoadFile(DataFileName[DATAFILE_START_EVENT], true); }
