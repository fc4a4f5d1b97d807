/*
 * Builds the small game that the battle rule tests share and steers its battle. SetUp fills the
 * global tables and the two stage units afresh, Start turns those units into combatants, AddSkill
 * extends the skill table, and Choose sets the action that the next calculation reads. Changes to
 * a stage unit belong before Start, which sets up the combatants from it.
 */
#include "tests/battle/battle_fixture.h"

namespace battle_test {

// The value goes to base and current alike, so a unit starts at its maximum; a shorter list leaves
// the later stats as they were.
void SetStats(Unit& u, Stats stats) {
    int32_t i = 0;
    for (int32_t v : stats) {
        u.m_Stat[i].m_nStat = i;
        u.m_Stat[i].m_nBase = v;
        u.m_Stat[i].m_nValue = v;
        ++i;
    }
}

void BattleRulesTest::SetUp() {
    SysData = SystemData();
    SysData.SetDefaults();
    game_tables::SetListSizes(4, 1, 1);

    vecClass.clear();
    for (int32_t i = 0; i < 3; ++i) {
        ClassData cls;
        cls.SetDefaults();
        cls.m_nIndex = i;
        cls.m_nGraphic = i;
        vecClass.push_back(cls);
    }
    vecClass[kPartyClass].m_vecAttributeRate = {100, 150, 0, 100};

    vecItem.clear();
    vecItem.resize(4);
    for (int32_t i = 0; i < 4; ++i) vecItem[i].m_nIndex = i;
    vecItem[0].m_nKind = ITEM_TREASURE;
    vecItem[kSword].m_nKind = ITEM_WEAPON;
    vecItem[kSword].m_nHit = 90;
    vecItem[kSword].m_nCritical = 5;
    vecItem[kMail].m_nKind = ITEM_ARMOUR;
    vecItem[kHerb].m_nKind = ITEM_MEDICINE;
    vecItem[kHerb].m_nValue[STAT_HP] = 40;
    vecItem[kHerb].m_nHit = 100;
    for (ItemData& item : vecItem) item.m_nStackMax = 99;

    vecSkill.clear();
    SkillData none;
    none.SetDefaults();
    // Record 0 stands for no skill, so the first AddSkill returns 1.
    vecSkill.push_back(none);

    vecLand.clear();
    vecLand.resize(2);
    vecLand[kHill].m_nIndex = kHill;
    vecLand[kHill].m_nModifier[STAT_ATTACK] = 10;

    Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
    Play.m_nScout = 1;

    m_ally.Reset();
    m_ally.m_strName = "Ally";
    m_ally.m_nSide = SIDE_PARTY;
    m_ally.m_nClass = kPartyClass;
    m_ally.m_nLevel = 5;
    m_ally.m_nMaxLevel = 30;
    // With these figures a bare-handed attack by either side is worth 50 - 20 = 30.
    SetStats(m_ally, {100, 20, 50, 20, 30, 10, 10, 10, 10});
    m_enemy.Reset();
    m_enemy.m_strName = "Enemy";
    m_enemy.m_nSide = SIDE_ENEMY;
    m_enemy.m_nClass = kEnemyClass;
    m_enemy.m_nLevel = 5;
    m_enemy.m_nMaxLevel = 30;
    SetStats(m_enemy, {100, 20, 50, 20, 30, 10, 10, 10, 10});

    m_battle.m_fnPlaySe = [this](int32_t n) { m_sounds.push_back(n); };
    platform::GameRandom().Seed(1);
}

void BattleRulesTest::TearDown() {
    // The random source outlives the fixture, so values scripted but not drawn must not reach the
    // next test.
    platform::GameRandom().Script({});
    platform::GameRandom().Seed(1);
}

void BattleRulesTest::Start(bool enemyPhase) {
    m_battle.Setup(m_ally, m_enemy, kPlain, !enemyPhase);
}

int32_t BattleRulesTest::AddSkill(int32_t effectKind, int32_t targetKind, int32_t power,
                                  int32_t hpValue) {
    SkillData skill;
    skill.SetDefaults();
    // Taken before the append, the size is the position the new record will have.
    skill.m_nIndex = vecSkill.Size();
    skill.m_nEffectKind = effectKind;
    skill.m_nTargetKind = targetKind;
    skill.m_nPower = power;
    skill.m_nValue[STAT_HP] = hpValue;
    skill.m_nHit = 100;
    vecSkill.push_back(skill);
    return skill.m_nIndex;
}

void BattleRulesTest::Choose(int32_t kind, int32_t id, bool allyActs) {
    m_battle.m_bAllyActs = allyActs ? 1 : 0;
    m_battle.m_nActionKind = kind;
    // The number not in use goes to 0, so an earlier choice cannot linger.
    m_battle.m_nSkill = kind == BATTLE_ITEM ? 0 : id;
    m_battle.m_nItem = kind == BATTLE_ITEM ? id : 0;
}

}  // namespace battle_test
