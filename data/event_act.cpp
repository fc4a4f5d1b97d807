#include "data/event_act.h"

#include "data/context_lists.h"
#include "data/globals.h"

void StringParam::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddStrings("m_str", &m_str);
}

void ShopItem::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nItem", &m_nItem);
}

void ShopItem::Reset() {
    Clear();
    m_nItem = 1;
}

void EventAct::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nCmd", &m_nCmd);
}

void EventAct::Reset() {
    Clear();
    m_nValParam.clear();
    m_vecStrParam.clear();
    m_vecShopItem.clear();
    // Command 0 takes nothing and has no normaliser: no bounds are needed.
    Setup(EventBounds{});
}

void EventAct::Setup(const EventBounds& bounds) {
    const EventCmdDef* def = FindEventCmd(m_nCmd);
    m_nValParam.resize(def ? static_cast<size_t>(def->nNumParams) : 0, 0);
    m_vecStrParam.resize(def ? static_cast<size_t>(def->nStrParams) : 0);
    if (def && CmdNormalizeTable[m_nCmd]) CmdNormalizeTable[m_nCmd](*this, bounds);
}

void EventAct::ReadWith(RecordReader& r, const EventBounds& bounds) {
    DataRecord::Read(r);
    if (r.Failed()) return;
    if (!ReadIntList(r, m_nValParam, "m_nValParam")) return;
    if (!ReadStringParams(r, m_vecStrParam)) return;
    const int version = r.Version();
    if (version >= 84 && !ReadShopItems(r, m_vecShopItem)) return;
    // Commands were inserted at 2 (version 84) and at 8 (version 89); each
    // step sees the id as the step before changed it.
    if (version < 84 && m_nCmd >= 2) ++m_nCmd;
    if (version < 89 && m_nCmd >= 8) ++m_nCmd;
    if (version < 103 && m_nCmd == CMD_SHOP) {
        // Shops before 103 always added their goods to the camp shop.
        if (m_nValParam.empty()) m_nValParam.push_back(0);
        m_nValParam[0] = 1;
    }
    Setup(bounds);
}

void EventAct::WriteWith(RecordWriter& w, const EventBounds& bounds) {
    Setup(bounds);
    DataRecord::Write(w);
    WriteIntList(w, m_nValParam);
    WriteRecordList(w, m_vecStrParam);
    WriteRecordList(w, m_vecShopItem);
}

void EventAct::Read(RecordReader& r) { ReadWith(r, CurrentEventBounds()); }
void EventAct::Write(RecordWriter& w) { WriteWith(w, CurrentEventBounds()); }

void EventAct::VisitTail(RecordVisitor& v) {
    VisitIntList(v, "m_nValParam", m_nValParam);
    VisitRecordList(v, "m_vecStrParam", m_vecStrParam);
    VisitRecordList(v, "m_vecShopItem", m_vecShopItem);
}

bool ReadStringParams(RecordReader& r, CheckedVector<StringParam>& list) {
    return ReadRecordList(r, list, StringParam{}, "m_vecStrParam");
}

bool ReadShopItems(RecordReader& r, CheckedVector<ShopItem>& list) {
    ShopItem prototype;
    prototype.Reset();
    return ReadRecordList(r, list, prototype, "m_vecShopItem");
}

bool ReadEventActs(RecordReader& r, CheckedVector<EventAct>& list, const EventBounds& bounds) {
    EventAct prototype;
    prototype.Reset();
    return ReadRecordListWith(r, list, prototype, "m_vecAct",
                              [&](EventAct& act, RecordReader& in) { act.ReadWith(in, bounds); });
}

EventBounds CurrentEventBounds() { return EventBoundsOf(Stage); }
