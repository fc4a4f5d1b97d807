#pragma once
// A test's own game data: saves the global system data and tables, lets the
// test fill them, and puts the previous ones back at the end.

#include <initializer_list>
#include <string>

#include "data/globals.h"

class ScopedGameData {
public:
    ScopedGameData()
        : m_sys(SysData),
          m_class(vecClass),
          m_party(vecParty),
          m_friend(vecFriend),
          m_skill(vecSkill),
          m_item(vecItem),
          m_land(vecLand),
          m_play(Play) {}
    ~ScopedGameData() {
        SysData = m_sys;
        vecClass = m_class;
        vecParty = m_party;
        vecFriend = m_friend;
        vecSkill = m_skill;
        vecItem = m_item;
        vecLand = m_land;
        Play = m_play;
    }
    ScopedGameData(const ScopedGameData&) = delete;
    ScopedGameData& operator=(const ScopedGameData&) = delete;

    // The sizes of the system data's lists that the records are checked against.
    static void SetListSizes(size_t attributes, size_t skillCategories, size_t itemCategories) {
        SysData.m_vecAttribute.resize(attributes);
        SysData.m_vecSkillCategory.resize(skillCategories);
        SysData.m_vecItemCategory.resize(itemCategories);
    }

    // n items; item i has kind kinds[i] (missing kinds: medicine).
    static void SetItems(std::initializer_list<int32_t> kinds) {
        vecItem.clear();
        for (int32_t kind : kinds) {
            ItemData item;
            item.m_nIndex = static_cast<int32_t>(vecItem.size());
            item.m_nKind = kind;
            vecItem.push_back(item);
        }
    }

    // n classes, class i with the given highest level.
    static void SetClasses(std::initializer_list<int32_t> maxLevels) {
        vecClass.clear();
        for (int32_t maxLevel : maxLevels) {
            ClassData cls;
            cls.SetDefaults();
            cls.m_nIndex = static_cast<int32_t>(vecClass.size());
            cls.m_nMaxLevel = maxLevel;
            vecClass.push_back(cls);
        }
    }

    static void SetSkillCount(size_t n) {
        vecSkill.clear();
        for (size_t i = 0; i < n; ++i) {
            SkillData skill;
            skill.SetDefaults();
            skill.m_nIndex = static_cast<int32_t>(i);
            vecSkill.push_back(skill);
        }
    }

private:
    SystemData m_sys;
    CheckedVector<ClassData> m_class;
    CheckedVector<FriendUnit> m_party;
    CheckedVector<FriendUnit> m_friend;
    CheckedVector<SkillData> m_skill;
    CheckedVector<ItemData> m_item;
    CheckedVector<LandData> m_land;
    PlayData m_play;
};
