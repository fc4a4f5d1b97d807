/*
 * Ties the fields of the four small unit records to their names in a Layout, emptying its member
 * list first; none of them depends on the version passed in.
 */
#include "data/unit_parts.h"

void StatBlock::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nStat", &m_nStat);
    L.AddInts("m_nBase", &m_nBase);
    L.AddInts("m_nValue", &m_nValue);
}

void ItemSlot::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nItem", &m_nItem);
    L.AddInts("m_nCount", &m_nCount);
}

void SkillSlot::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nSkill", &m_nSkill);
}

void LearnableSkill::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nSkill", &m_nSkill);
    L.AddInts("m_nLevel", &m_nLevel);
}
