#include "data/enemy_unit.h"

#include "data/globals.h"
#include "engine/util/game_math.h"

EnemyUnit::EnemyUnit() { EnemyUnit::Reset(); }

void EnemyUnit::Reset() {
    Clear();
    Unit::Reset();
    EnemyUnit::Validate();
    m_bRandomGrowth = 0;
    m_bRandomSkills = 0;
    m_nSide = SIDE_ENEMY;
    m_vecAIRule.clear();
    ActionEntry attack;
    attack.Reset();
    m_vecAction.assign(1, attack);
}

void EnemyUnit::Validate() {
    Unit::Validate();
    for (auto& action : m_vecAction) action.Validate();
}

void EnemyUnit::RegisterMembers(Layout& L, int v) {
    Unit::RegisterMembers(L, v);
    L.AddRecordList("m_vecAIRule", m_vecAIRule);
    L.AddRecordList("m_vecAction", m_vecAction, StartReset<ActionEntry>);
}

bool EnemyUnit::HasUsableMagicAction() const {
    // Quick entries never count.
    for (const auto& action : m_vecAction) {
        if (action.m_nKind != ACTION_SKILL) continue;
        const SkillData& skill = vecSkill[action.m_nSkill];
        if (skill.m_nEffectKind == SKILL_MAGIC_ATTACK && skill.m_nCost <= m_Stat[STAT_SP].m_nValue) return true;
    }
    return false;
}

void EnemyUnit::Generate() {
    // The party-side test of the unit's build reads the stored side: an
    // Enemy.dat record stored with side 0 draws as a party member would.
    Unit::Generate();
    ScaleStats(SysData.m_anEnemyRate);
    // The skills learnt from the learnable list are dropped: an enemy knows
    // what its battle AI uses, and nothing else.
    m_vecSkill.assign(vecSkill.size(), SkillSlot{});
    for (const auto& action : m_vecAction)
        if (action.m_nKind == ACTION_SKILL || action.m_nKind == ACTION_QUICK)
            LearnSkill(action.m_nSkill);
    ApplyDifficulty(Play.m_nDifficulty);
    Recompute();
    RestoreHpSp();
}

void EnemyUnit::ApplyDifficulty(int32_t nDifficulty) {
    for (int i = 0; i < STAT_COUNT; ++i) {
        int32_t& base = m_Stat[i].m_nBase;
        const int32_t step = wrap::Mul(SysData.m_anDifficultyStep[i], nDifficulty);
        if (SysData.m_bDifficultyPercent)
            base =
                wrap::Add(base, RoundHalfAway(static_cast<double>(wrap::Mul(base, step)) * 0.01));
        else
            base = wrap::Add(base, step);
    }
}
