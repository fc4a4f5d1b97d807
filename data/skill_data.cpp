/*
 * Registers a skill's members for the record code, keeps its category and attribute usable as
 * indexes and turns its target kind into a side. Validate measures against SysData as it stands at
 * the call, so the system data has to be loaded before skills are read.
 */
#include "data/skill_data.h"

#include "data/globals.h"

void SkillData::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nReserved1", &m_nReserved1);
    L.AddInts("m_nIndex", &m_nIndex);
    L.AddInts("m_nCost", &m_nCost);
    L.AddInts("m_nCategory", &m_nCategory);
    L.AddInts("m_nEffectKind", &m_nEffectKind);
    L.AddInts("m_nTargetKind", &m_nTargetKind);
    L.AddInts("m_nAttribute", &m_nAttribute);
    L.AddInts("m_nHit", &m_nHit);
    L.AddInts("m_nPower", &m_nPower);
    L.AddInts("m_nCritical", &m_nCritical);
    L.AddInts("m_nValue", m_nValue, 9);
    L.AddInts("m_nReserved12", &m_nReserved12);
    L.AddInts("m_nReserved13", &m_nReserved13);
    L.AddInts("m_bQuick", &m_bQuick);
    L.AddInts("m_nEffectCell", &m_nEffectCell);
    L.AddInts("m_nEffectColour", &m_nEffectColour);
    L.AddInts("m_nLearnRate", &m_nLearnRate);
    L.AddInts("m_nLearnRatePerPoint", &m_nLearnRatePerPoint);
    L.AddInts("m_nLearnLevelMin", &m_nLearnLevelMin);
    L.AddInts("m_nLearnLevelMax", &m_nLearnLevelMax);
    L.AddInts("m_nLearnLevelCutOld", &m_nLearnLevelCutOld);
    // Older files hold only the int above, which AfterRead copies into this member.
    if (v >= 96) L.AddDoubles("m_dLearnLevelCut", &m_dLearnLevelCut);
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strDescription", &m_strDescription);
    L.AddStrings("m_strSound", &m_strSound);
    L.AddStrings("m_strReserved", &m_strReserved);
}

void SkillData::SetDefaults() {
    Clear();
    Validate();
    // Set after Clear so that it stands; for kinds 0 and 1 a hit of 0 would mean the weapon's.
    m_nHit = 100;
}

void SkillData::Validate() {
    // The cast turns -1 into 4294967295, so one comparison catches negative numbers too.
    if (static_cast<uint32_t>(m_nCategory) >= SysData.m_vecSkillCategory.size()) m_nCategory = 0;
    if (static_cast<uint32_t>(m_nAttribute) >= SysData.m_vecAttribute.size()) m_nAttribute = 0;
}

// A side other than 1 counts as the party; an unknown kind gives 0 for either user.
int32_t SkillData::GetTargetSide(int32_t side) const {
    switch (m_nTargetKind) {
    case SKILL_TARGET_OWN_SIDE: return side == 1 ? 1 : 0;
    case SKILL_TARGET_OTHER_SIDE: return side == 1 ? 0 : 1;
    case SKILL_TARGET_TIME_LINE: return 2;
    case SKILL_TARGET_LAND: return 3;
    default: return 0;
    }
}
