#pragma once
// A test's own game data: fills the global system data and tables with what
// the test needs. Every test starts from the program's own (the test main
// rebuilds them), so nothing needs putting back.

#include <initializer_list>
#include <string>

#include "data/globals.h"

namespace game_tables {

// The sizes of the system data's lists that the records are checked against.
inline void SetListSizes(size_t attributes, size_t skillCategories, size_t itemCategories) {
    SysData.m_vecAttribute.resize(attributes);
    SysData.m_vecSkillCategory.resize(skillCategories);
    SysData.m_vecItemCategory.resize(itemCategories);
}

// n items; item i has kind kinds[i] (missing kinds: medicine).
inline void SetItems(std::initializer_list<int32_t> kinds) {
    vecItem.clear();
    for (int32_t kind : kinds) {
        ItemData item;
        item.m_nIndex = static_cast<int32_t>(vecItem.size());
        item.m_nKind = kind;
        vecItem.push_back(item);
    }
}

// n classes, class i with the given highest level.
inline void SetClasses(std::initializer_list<int32_t> maxLevels) {
    vecClass.clear();
    for (int32_t maxLevel : maxLevels) {
        ClassData cls;
        cls.SetDefaults();
        cls.m_nIndex = static_cast<int32_t>(vecClass.size());
        cls.m_nMaxLevel = maxLevel;
        vecClass.push_back(cls);
    }
}

inline void SetSkillCount(size_t n) {
    vecSkill.clear();
    for (size_t i = 0; i < n; ++i) {
        SkillData skill;
        skill.SetDefaults();
        skill.m_nIndex = static_cast<int32_t>(i);
        vecSkill.push_back(skill);
    }
}

}  // namespace game_tables
