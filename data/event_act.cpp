/*
 * Reads, upgrades and normalises event commands. The bounds come from the context: a stage being
 * loaded, or ReadWith and WriteWith, supply their own, and otherwise the global Stage is used.
 * Setup chooses the list sizes by command id, so AfterRead must bring older ids up to date before
 * it runs.
 */
#include "data/event_act.h"

#include "data/globals.h"

EventBounds EventBoundsIn(const RecordContext* context) {
    // The cast yields null both for a null context and for one of another type, and both fall back
    // to the global bounds.
    if (const auto* stage = dynamic_cast<const EventBoundsContext*>(context)) return stage->Bounds();
    return CurrentEventBounds();
}

EventBounds CurrentEventBounds() { return EventBoundsOf(Stage); }

void EventRecord::ReadWith(RecordReader& r, const EventBounds& bounds) {
    const FixedEventBounds fixed(bounds);
    ReadIn(r, &fixed);
}

void EventRecord::WriteWith(RecordWriter& w, const EventBounds& bounds) {
    const FixedEventBounds fixed(bounds);
    WriteIn(w, &fixed);
}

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

void EventAct::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nCmd", &m_nCmd);
    L.AddIntList("m_nValParam", m_nValParam);
    L.AddRecordList("m_vecStrParam", m_vecStrParam);
    if (v >= 84) L.AddRecordList("m_vecShopItem", m_vecShopItem, StartReset<ShopItem>);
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
    // def is tested first, so an id that has no entry in the command table does not index
    // CmdNormalizeTable.
    if (def && CmdNormalizeTable[m_nCmd]) CmdNormalizeTable[m_nCmd](*this, bounds);
}

void EventAct::AfterRead(RecordReader& r, const RecordContext*) {
    const int version = r.Version();
    // Commands were inserted at 2 (version 84) and at 8 (version 89); each
    // step sees the id as the step before changed it.
    if (version < 84 && m_nCmd >= 2) ++m_nCmd;
    // In a version 80 file id 7 becomes 8 above and 9 here; in version 85 it stays 7.
    if (version < 89 && m_nCmd >= 8) ++m_nCmd;
    if (version < 103 && m_nCmd == CMD_SHOP) {
        // Shops before 103 always added their goods to the camp shop.
        if (m_nValParam.empty()) m_nValParam.push_back(0);
        m_nValParam[0] = 1;
    }
}
