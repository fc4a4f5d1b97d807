/*
 * Lays out a class record and keeps its two lists as long as the system data's category and
 * attribute lists. SysData must therefore be loaded before a class is defaulted or read. On
 * reading, AfterRead charges the reader for the sizes that Repair takes through Normalize.
 */
#include "data/class_data.h"

#include "data/globals.h"

void ClassData::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nIndex", &m_nIndex);
    L.AddInts("m_nGraphic", &m_nGraphic);
    L.AddInts("m_nMove", &m_nMove);
    L.AddInts("m_bFlatMove", &m_bFlatMove);
    L.AddInts("m_nExpRate", &m_nExpRate);
    L.AddInts("m_nMaxLevel", &m_nMaxLevel);
    L.AddInts("m_nBaseStat", m_nBaseStat, 9);
    L.AddInts("m_nMaxStat", m_nMaxStat, 9);
    L.AddStrings("m_strName", &m_strName);
    L.AddIntList("m_vecSkillPoints", m_vecSkillPoints);
    L.AddIntList("m_vecAttributeRate", m_vecAttributeRate);
}

void ClassData::SetDefaults() {
    Clear();
    // Sized before the loop over m_vecAttributeRate below, which sets 100 in the entries that
    // exist; resizing afterwards would leave added rates at 0.
    Normalize();
    m_nGraphic = 1;
    m_nMove = 4;
    m_bFlatMove = 0;
    m_nExpRate = 100;
    m_nMaxLevel = 30;
    for (int i = 0; i < 9; ++i) {
        m_nBaseStat[i] = 1;
        m_nMaxStat[i] = 1;
    }
    for (int32_t& rate : m_vecAttributeRate) rate = 100;
}

void ClassData::Normalize() {
    m_vecSkillPoints.resize(SysData.m_vecSkillCategory.size(), 0);
    m_vecAttributeRate.resize(SysData.m_vecAttribute.size(), 0);
}

void ClassData::AfterRead(RecordReader& r, const RecordContext*) {
    // Normalize sizes both lists by System.dat's lists, whatever this file holds.
    r.ChargeResize(m_vecSkillPoints.size(), SysData.m_vecSkillCategory.size(), sizeof(int32_t),
                   "m_vecSkillPoints");
    r.ChargeResize(m_vecAttributeRate.size(), SysData.m_vecAttribute.size(), sizeof(int32_t),
                   "m_vecAttributeRate");
}
