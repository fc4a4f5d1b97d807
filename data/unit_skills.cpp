// A unit's skills: one slot per Skill.dat record after creation, filled in
// order as skills are learnt, and the list of skills still to be learnt at a
// level.
#include "data/globals.h"
#include "data/unit.h"

int32_t Unit::LearnSkill(int32_t nSkill) {
    if (nSkill == 0) return 0;
    for (const SkillSlot& slot : m_vecSkill)
        if (slot.m_nSkill == nSkill) return 0;
    for (SkillSlot& slot : m_vecSkill)
        if (slot.m_nSkill == 0) {
            slot.m_nSkill = nSkill;
            return 1;
        }
    return 0;
}

void Unit::LearnSkillsUpTo(int32_t nLevel) {
    CheckedVector<LearnableSkill> waiting;
    for (const LearnableSkill& learnable : m_vecLearnable) {
        if (learnable.m_nSkill == 0) continue;
        if (learnable.m_nLevel > nLevel) {
            waiting.push_back(learnable);
            continue;
        }
        // Gone from the list even when there was no empty slot for it.
        LearnSkill(learnable.m_nSkill);
    }
    m_vecLearnable = std::move(waiting);
}

int32_t Unit::CountSkills() const {
    int32_t n = 0;
    for (const SkillSlot& slot : m_vecSkill)
        if (slot.m_nSkill != 0) ++n;
    return n;
}

int32_t Unit::FindSkillSlot(int32_t nSkill) const {
    for (int32_t i = 0; i < m_vecSkill.Size(); ++i)
        if (m_vecSkill[i].m_nSkill == nSkill) return i;
    return 0;
}

int32_t Unit::FindSkillSlotByKind(int32_t nEffectKind) const {
    // An empty slot reads skill record 0.
    for (int32_t i = 0; i < m_vecSkill.Size(); ++i)
        if (vecSkill[m_vecSkill[i].m_nSkill].m_nEffectKind == nEffectKind) return i;
    return 0;
}
