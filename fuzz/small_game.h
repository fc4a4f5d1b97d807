#pragma once
// The game that the data fuzz targets check records against, and the check
// that a file's repairs settle in one read.
#include <cstdlib>
#include <vector>

#include "data/database_tables.h"
#include "data/globals.h"

namespace fuzz {

// 4 attributes, 3 skill and 3 item categories, 6 skills, items of every
// kind, classes whose highest levels include 1 and a large one, 4 lands and
// 3 characters.
inline bool SetUpGame() {
    SysData.m_vecAttribute.resize(4);
    SysData.m_vecSkillCategory.resize(3);
    SysData.m_vecItemCategory.resize(3);
    vecSkill.assign(6, SkillPrototype());
    vecSkill[2].m_nEffectKind = SKILL_MAGIC_ATTACK;
    vecItem.assign(5, ItemPrototype());
    for (int i = 0; i < 5; ++i) vecItem[i].m_nKind = i % 4;
    vecItem[1].m_bPercent = 1;
    vecItem[1].m_nValue[STAT_ATTACK] = -250;
    vecClass.assign(4, ClassPrototype());
    vecClass[1].m_nMaxLevel = 1;
    vecClass[2].m_nMaxLevel = 0;
    vecClass[3].m_nMaxLevel = 400;
    vecLand.assign(4, LandPrototype());
    vecFriend.assign(3, FriendPrototype());
    return true;
}

// A file that loads must write back to bytes that load again into the same
// bytes.
inline void Settles(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
    if (first != second) std::abort();
}

}  // namespace fuzz
