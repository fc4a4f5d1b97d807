/*
 * Gives the enemy AI records their field layouts, starting values and repairs, and reads their
 * lists. Both Validate methods check skill numbers against the global vecSkill, so the skill table
 * has to be loaded before they run; against an empty table a checked number becomes 0.
 */
#include "data/ai_records.h"

#include "data/globals.h"

void ActionCondition::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nSide", &m_nSide);
    L.AddInts("m_nParam", &m_nParam);
    L.AddInts("m_nValue", &m_nValue);
    L.AddInts("m_nCompare", &m_nCompare);
    L.AddInts("m_bPercent", &m_bPercent);
}

void ActionEntry::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nKind", &m_nKind);
    L.AddInts("m_nSkill", &m_nSkill);
    L.AddInts("m_nPriority", &m_nPriority);
    L.AddInts("m_nWeight", &m_nWeight);
    L.AddRecordList("m_vecCondition", m_vecCondition);
}

void ActionEntry::Reset() {
    Clear();
    m_vecCondition.clear();
    m_nSkill = 1;
    m_nPriority = 1;
    m_nWeight = 10;
}

void ActionEntry::Validate() {
    // The cast turns a negative number into a huge one, so one test covers both ends: with 50
    // skills, -1 and 50 both become 0, while 49 stays.
    if ((m_nKind == ACTION_SKILL || m_nKind == ACTION_QUICK) && static_cast<uint32_t>(m_nSkill) >= vecSkill.size())
        m_nSkill = 0;
}

void MapAIRule::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nRange", &m_nRange);
    L.AddInts("m_nTarget", &m_nTarget);
    L.AddInts("m_nMode", &m_nMode);
    L.AddInts("m_nSkill", &m_nSkill);
    L.AddInts("m_nPosGroup", &m_nPosGroup);
}

void MapAIRule::Validate(int32_t nPosGroups) {
    // The skill is repaired whatever the rule's mode, unlike an action entry's, where the kind
    // decides.
    if (static_cast<uint32_t>(m_nSkill) >= vecSkill.size()) m_nSkill = 0;
    // -1 is covered by the unsigned test.
    if (nPosGroups < 0 || static_cast<uint32_t>(m_nPosGroup) >= static_cast<uint32_t>(nPosGroups)) m_nPosGroup = 0;
}

bool ReadActionEntries(RecordReader& r, CheckedVector<ActionEntry>& list) {
    ActionEntry prototype;
    prototype.Reset();
    return ReadRecordList(r, list, prototype, "m_vecAction");
}

bool ReadMapAIRules(RecordReader& r, CheckedVector<MapAIRule>& list) {
    return ReadRecordList(r, list, MapAIRule{}, "m_vecAIRule");
}
