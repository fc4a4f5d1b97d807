// The enemy's choice of action from its battle AI entries.
#include <vector>

#include "data/globals.h"
#include "data/unit.h"
#include "data/variables.h"
#include "platform/random.h"
#include "play/battle/battle.h"

// Tries a quick action first, then an ordinary one, and falls back to a plain attack when neither
// pass picks anything. Each pass that runs appends its report to picks, if given, even when it
// chose nothing, so one call adds one or two reports.
void Battle::ChooseEnemyAction(BattleUnit& unit, BattleUnit& opponent, std::vector<AiPick>* picks) {
    auto pick = [&](bool quick) {
        AiPick report;
        const bool chosen = PickAiAction(unit, opponent, quick, &report);
        if (picks) picks->push_back(report);
        return chosen;
    };
    // The flag is tested first, so a unit that has used its quick action makes no quick pass,
    // draws no random number and adds no quick report.
    if (unit.m_bQuickUsed == 0 && pick(true)) {
        unit.m_bQuickUsed = 1;
        return;
    }
    if (pick(false)) return;
    // A failed PickAiAction leaves the action fields as they were, so all three are set here to
    // keep an earlier action's skill or item from lingering.
    m_nActionKind = BATTLE_ATTACK;
    m_nSkill = 0;
    m_nItem = 0;
}

// Filters the entries by kind, conditions and usability, keeps those of the highest priority and
// draws one of them by weight. The action fields are written only on success.
bool Battle::PickAiAction(BattleUnit& unit, BattleUnit& opponent, bool quick, AiPick* report) {
    AiPick local;
    AiPick& pick = report ? *report : local;
    pick = AiPick{};
    pick.quick = quick;
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < unit.m_vecAction.Size(); ++i) {
        const ActionEntry& e = unit.m_vecAction[i];
        // Kinds the game does not know are never candidates.
        if (e.m_nKind < ACTION_ATTACK || e.m_nKind > ACTION_QUICK) continue;
        if ((e.m_nKind == ACTION_QUICK) != quick) continue;
        if (!TestAiConditions(unit, e.m_vecCondition, opponent)) continue;
        // A plain attack needs no skill, so only the other kinds go through the SP and target
        // checks.
        if (e.m_nKind != ACTION_ATTACK) {
            SkillSlot slot;
            slot.m_nSkill = e.m_nSkill;
            const bool quickOnly = e.m_nKind == ACTION_QUICK && IsQuickSkill(e.m_nKind, e.m_nSkill);
            if (!CanUseSkill(unit, slot, quickOnly) || !CanTarget(unit, slot, opponent)) continue;
        }
        candidates.push_back(i);
    }
    pick.candidates = candidates;
    // Starting from 0 means that entries of negative priority can never be chosen.
    int32_t top = 0;
    for (int32_t i : candidates) top = std::max(top, unit.m_vecAction[i].m_nPriority);
    pick.priority = top;
    // Weights below 1 take no tickets.
    int64_t sum = 0;
    for (int32_t i : candidates) {
        const ActionEntry& e = unit.m_vecAction[i];
        // The top priority comes from all candidates, whatever their weight. With priority 5 at
        // weight 0 and priority 3 at weight 10, the sum is 0 and the pass picks nothing.
        if (e.m_nPriority == top && e.m_nWeight >= 1) sum += e.m_nWeight;
    }
    pick.tickets = sum;
    if (sum <= 0) return false;
    // The draw keeps the generator's 15-bit range: with a total above 32768
    // the last tickets are never drawn.
    int64_t ticket = platform::Rand() % sum;
    pick.ticket = ticket;
    for (int32_t i : candidates) {
        const ActionEntry& e = unit.m_vecAction[i];
        // This must be the same filter as in the sum above, or the tickets would not line up with
        // the entries.
        if (e.m_nPriority != top || e.m_nWeight < 1) continue;
        // With weights 3, 2 and 5 and ticket 4, the first entry takes 3 and leaves 1, which is
        // below 2, so the second is chosen.
        if (ticket < e.m_nWeight) {
            m_nActionKind = e.m_nKind;
            m_nSkill = e.m_nSkill;
            m_nItem = 0;
            pick.chosen = i;
            return true;
        }
        ticket -= e.m_nWeight;
    }
    return false;
}

// Returns false when the condition has no value, which makes TestAiConditions reject the entry.
// The unit may be null only for parameters that do not read it, such as the clock and the land.
bool Battle::ConditionValue(const BattleUnit* unit, const ActionCondition& c, double& value) const {
    const int32_t param = c.m_nParam;
    if (param >= STAT_HP && param < STAT_COUNT) {
        const double current = unit->Current(param);
        if (!c.m_bPercent) {
            value = current;
            return true;
        }
        const int32_t base = unit->Base(param);
        if (base == 0) return false;
        value = current * 100.0 / static_cast<double>(base);
        return true;
    }
    switch (param) {
        case COND_CLASS:
            value = unit->m_nClass;
            return true;
        case COND_LEVEL:
            value = unit->m_lpUnit ? unit->m_lpUnit->m_nLevel : 0;
            return true;
        case COND_TURNS_TAKEN:
            value = unit->m_nActionsTaken;
            return true;
        case COND_TURNS_PENDING:
            value = unit->PendingSlots();
            return true;
        case COND_CLOCK:
            if (!c.m_bPercent) {
                value = m_nClock;
                return true;
            }
            if (m_nLength == 0) return false;
            value = static_cast<double>(m_nClock) * 100.0 / static_cast<double>(m_nLength);
            return true;
        case COND_LAND:
            // Conditions count lands from 1 while m_nLand is an index from 0, so land 0 compares
            // as 1.
            value = static_cast<double>(m_nLand) + 1.0;
            return true;
        default:
            return false;
    }
}

// All conditions must hold; an empty list passes.
bool Battle::TestAiConditions(const BattleUnit&, const CheckedVector<ActionCondition>& conditions,
                              const BattleUnit&) const {
    for (const ActionCondition& c : conditions) {
        // Side 0 is always the enemy combatant and side 1 the party member,
        // whoever is deciding.
        const BattleUnit* unit = c.m_nSide == 0 ? &m_Enemy : c.m_nSide == 1 ? &m_Ally : nullptr;
        // A condition on a combatant whose side is neither 0 nor 1 counts as met. Skipping it also
        // keeps the null unit away from ConditionValue.
        if (!unit && c.m_nParam >= 0 && c.m_nParam <= COND_TURNS_PENDING) continue;
        double value = 0;
        if (!ConditionValue(unit, c, value)) return false;
        if (!CompareRealWithInt(value, c.m_nValue, c.m_nCompare)) return false;
    }
    return true;
}
