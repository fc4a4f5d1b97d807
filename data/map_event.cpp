#include "data/map_event.h"

#include "data/context_lists.h"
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
}

void EventPage::Reset() {
    Clear();
    m_vecAct.clear();
}

void EventPage::Validate(const EventBounds& bounds) {
    if (static_cast<uint32_t>(m_nTargetGroup) >= static_cast<uint32_t>(bounds.nPosGroups))
        m_nTargetGroup = 0;
}

void EventPage::ReadWith(RecordReader& r, const EventBounds& bounds) {
    DataRecord::Read(r);
    if (r.Failed()) return;
    if (!ReadEventActs(r, m_vecAct, bounds)) return;
    // Three battle timings were inserted at 7 in version 90.
    if (r.Version() < 90 && m_nTrigger >= 7) m_nTrigger += 3;
    Validate(bounds);
}

void EventPage::WriteWith(RecordWriter& w, const EventBounds& bounds) {
    Validate(bounds);
    DataRecord::Write(w);
    WriteRecordListWith(w, m_vecAct,
                        [&](EventAct& act, RecordWriter& out) { act.WriteWith(out, bounds); });
}

void EventPage::Read(RecordReader& r) { ReadWith(r, CurrentEventBounds()); }
void EventPage::Write(RecordWriter& w) { WriteWith(w, CurrentEventBounds()); }

void EventPage::VisitTail(RecordVisitor& v) { VisitRecordList(v, "m_vecAct", m_vecAct); }

MapEvent::MapEvent() { Reset(); }

void MapEvent::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    if (v >= 72) {
        L.AddInts("m_bHeld", &m_bHeld);
        L.AddInts("m_lpHolder", &m_HolderSlot.m_nStored);
    }
    L.AddInts("m_nValue", &m_nValue);
    L.AddInts("m_bDone", &m_bDone);
    L.AddStrings("m_strName", &m_strName);
}

void MapEvent::Reset() {
    Clear();
    m_Holder.Clear();
    EventPage page;
    page.Reset();
    m_vecPage.assign(1, page);
}

void MapEvent::ReadWith(RecordReader& r, const EventBounds& bounds) {
    DataRecord::Read(r);
    if (r.Failed()) return;
    if (!ReadEventPages(r, m_vecPage, bounds)) return;
    m_HolderSlot.m_nStored = 0;
    m_Holder.Clear();
}

void MapEvent::WriteWith(RecordWriter& w, const EventBounds& bounds) {
    m_HolderSlot.m_nStored = 0;
    DataRecord::Write(w);
    WriteRecordListWith(w, m_vecPage,
                        [&](EventPage& page, RecordWriter& out) { page.WriteWith(out, bounds); });
}

void MapEvent::Read(RecordReader& r) { ReadWith(r, CurrentEventBounds()); }
void MapEvent::Write(RecordWriter& w) { WriteWith(w, CurrentEventBounds()); }

void MapEvent::VisitTail(RecordVisitor& v) { VisitRecordList(v, "m_vecPage", m_vecPage); }

bool ReadEventPages(RecordReader& r, CheckedVector<EventPage>& list, const EventBounds& bounds) {
    EventPage prototype;
    prototype.Reset();
    return ReadRecordListWith(
        r, list, prototype, "m_vecPage",
        [&](EventPage& page, RecordReader& in) { page.ReadWith(in, bounds); });
}

bool ReadMapEvents(RecordReader& r, CheckedVector<MapEvent>& list, const EventBounds& bounds,
                   const char* what) {
    return ReadRecordListWith(r, list, MapEvent{}, what,
                              [&](MapEvent& ev, RecordReader& in) { ev.ReadWith(in, bounds); });
}

void WriteMapEvents(RecordWriter& w, CheckedVector<MapEvent>& list, const EventBounds& bounds) {
    WriteRecordListWith(w, list,
                        [&](MapEvent& ev, RecordWriter& out) { ev.WriteWith(out, bounds); });
}

bool LoadStartEvent() { return StartEvent.LoadFile(DataFileName[DATAFILE_START_EVENT], true); }
