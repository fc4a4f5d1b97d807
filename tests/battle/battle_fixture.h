#pragma once
// A battle's rules on a small game of its own: the default system data with
// four attributes, a party class and an enemy class (attribute 1 hurts the
// party class at 150 percent, attribute 2 not at all), a weapon, an armour
// and a medicine, two lands, and a party member facing an enemy with stats
// the test sets. Random values are scripted per test.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "platform/random.h"
#include "play/battle/battle.h"
#include "tests/support/game_tables.h"

namespace battle_test {

enum : int32_t { kPartyClass = 1, kEnemyClass = 2 };
enum : int32_t { kSword = 1, kMail = 2, kHerb = 3 };
enum : int32_t { kPlain = 0, kHill = 1 };

// Stats in stat order: HP, SP, attack, defence, magic, resistance, skill,
// reaction, speed. HP and SP start at their maxima.
using Stats = std::initializer_list<int32_t>;

void SetStats(Unit& u, Stats stats);
inline ItemSlot Held(int32_t item, int32_t count) {
    ItemSlot slot;
    slot.m_nItem = item;
    slot.m_nCount = count;
    return slot;
}
inline SkillSlot SkillIn(int32_t skill) {
    SkillSlot slot;
    slot.m_nSkill = skill;
    return slot;
}

class BattleRulesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The battle set up from the two units (the party member first unless
    // enemyPhase).
    void Start(bool enemyPhase = false);
    // A skill record appended to the table; its number.
    int32_t AddSkill(int32_t effectKind, int32_t targetKind, int32_t power, int32_t hpValue = 0);
    SkillData& Skill(int32_t n) { return vecSkill[n]; }
    // The next random draws; the draw count starts again from 0.
    static void Script(std::vector<int> raw) { platform::GameRandom().Script(raw); }
    static uint64_t Draws() { return platform::GameRandom().Draws(); }
    // The party member acts with kind and id.
    void Choose(int32_t kind, int32_t id = 0, bool allyActs = true);

    FriendUnit m_ally;
    EnemyUnit m_enemy;
    Battle m_battle;
    std::vector<int32_t> m_sounds;
};

}  // namespace battle_test
