/*
 * Sets up and lays out a terrain record, and keeps its move cost at 1 or more.
 */
#include "data/land_data.h"

LandData::LandData() {
    Clear();
    m_nMoveCost = 1;
}

void LandData::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nIndex", &m_nIndex);
    L.AddInts("m_nMoveCost", &m_nMoveCost);
    L.AddInts("m_bImpassable", &m_bImpassable);
    L.AddInts("m_nChip", &m_nChip);
    if (v >= 82) L.AddInts("m_bPercent", &m_bPercent);
    L.AddInts("m_nModifier", m_nModifier, 9);
    L.AddInts("m_nEffect", &m_nEffect);
    L.AddInts("m_nEffectValue", &m_nEffectValue);
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strInfo", &m_strInfo);
    L.AddStrings("m_strBackground", &m_strBackground);
}

void LandData::Reset() {
    Clear();
    EnsureMoveCost();
    // EnsureMoveCost leaves a positive cost alone; this assignment makes the result 1 whatever the
    // calls before it left.
    m_nMoveCost = 1;
}

void LandData::EnsureMoveCost() {
    if (m_nMoveCost <= 0) m_nMoveCost = 1;
}
