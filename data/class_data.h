#pragma once
// One character class (Class.dat).

#include <string>

#include "data/record.h"

class ClassData : public Record<ClassData> {
public:
    void RegisterMembers(Layout& L, int nVersion) override;

    void SetDefaults();
    // One skill-point entry per skill category and one rate per attribute of
    // the system data; added entries are 0, surplus ones dropped.
    void Normalize();

    int32_t m_nIndex = 0;
    int32_t m_nGraphic = 0;  // cells in the character and map-character sheets
    int32_t m_nMove = 0;
    int32_t m_bFlatMove = 0;  // every step costs 1
    int32_t m_nExpRate = 0;   // percent
    int32_t m_nMaxLevel = 0;
    int32_t m_nBaseStat[9] = {};  // at level 1
    int32_t m_nMaxStat[9] = {};   // at the highest level; 0: the stat does not grow
    std::string m_strName;
    CheckedVector<int32_t> m_vecSkillPoints;    // per skill category
    CheckedVector<int32_t> m_vecAttributeRate;  // per attribute, percent of damage taken

protected:
    // The memory Normalize is about to take charged to the reader.
    void AfterRead(RecordReader& r, const RecordContext* context) override;
    void Repair(const RecordContext*) override { Normalize(); }
};
