/*
 * Picks an enemy's action on the map from its ordered rules and sets the cell it walks to.
 * ChooseAiAction passes each rule to one of three choosers, according to whether it aims at
 * allies, fellow enemies or points of a position group. A chooser scores the candidates within the
 * rule's range, keeps the best and has MoveToward write the destination before it decides whether
 * the rule succeeds. The move, attack and reach grids must already be filled for this enemy, since
 * the range tests look cells up in them.
 */
#include "play/stage/map_ai.h"

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "engine/util/game_math.h"
#include "play/battle_rules.h"
#include "play/stage/map_heal.h"

namespace {

// Marks a missing approach cell; MoveToward then heads for the target itself.
constexpr GridPoint kNoCell{-1, -1};

GridPoint CellOf(const Unit& u) { return {u.m_nX, u.m_nY}; }

bool InGrid(const MapAiContext& ctx, GridPoint p, const std::vector<int32_t>& grid) {
    // A negative index turns into a huge unsigned value, so the size check below rejects it
    // together with those past the end.
    const size_t c = static_cast<size_t>(ctx.board.Index(p.x, p.y));
    return c < grid.size() && grid[c] != 0;
}

// The area a target must lie in: range 1 the attack grid (the move grid for
// position-group points), range 2 the unit's cell and its neighbours, any
// other range the whole map.
bool InArea(const MapAiContext& ctx, int32_t range, GridPoint p, bool point = false) {
    if (range == AI_RANGE_REACH) return InGrid(ctx, p, point ? ctx.moveGrid : ctx.attackGrid);
    if (range == AI_RANGE_NEIGHBOURS) return InGrid(ctx, p, ctx.reachGrid);
    return true;
}

// The target can be acted on from where the enemy ends up: within the
// attack grid for ranges 0 and 1, the reach grid for range 2.
bool CanActOn(const MapAiContext& ctx, int32_t range, const Unit& target) {
    if (range == AI_RANGE_MAP || range == AI_RANGE_REACH) return InGrid(ctx, CellOf(target), ctx.attackGrid);
    if (range == AI_RANGE_NEIGHBOURS) return InGrid(ctx, CellOf(target), ctx.reachGrid);
    return false;
}

PathCost PathBetween(MapAiContext& ctx, const Mover& mover, const Unit& enemy, GridPoint to) {
    return CalcPathCost(ctx.board, mover, ctx.noStepLimit, enemy.m_nX, enemy.m_nY, to.x, to.y,
                        ctx.grids);
}

// Moves toward the target cell: with the per-step limit on, toward the
// approach cell when the target needs one (approach known, or searched
// again for the chosen target).
void MoveToward(MapAiContext& ctx, EnemyUnit& enemy, GridPoint target, bool searchApproach,
                GridPoint approach) {
    const Mover mover = MoverOf(enemy);
    GridPoint goal = target;
    if (!ctx.noStepLimit) {
        if (searchApproach) approach = PathBetween(ctx, mover, enemy, target).approach;
        if (!(approach == kNoCell)) goal = approach;
    }
    // The path field has to be laid toward the final goal, after the approach is settled, because
    // FindDestination reads it to pick a cell.
    CalcPathField(ctx.board, mover, ctx.noStepLimit, enemy.m_nX, enemy.m_nY, goal.x, goal.y,
                  ctx.grids.path);
    const std::optional<GridPoint> dest = FindDestination(
        ctx.board, mover, ctx.moveGrid, ctx.grids.path, enemy.m_nX, enemy.m_nY, goal.x, goal.y);
    if (dest) {
        enemy.m_nAiDestX = dest->x;
        enemy.m_nAiDestY = dest->y;
    }
}

// The score by the expected damage: damage x the action estimate minus the
// target's HP, truncated.
int32_t DamageScore(const MapAiContext& ctx, int32_t attack, int32_t defence, const Unit& u) {
    const int32_t damage = CalcDamageBase(attack, defence, 0, 0);
    // A higher score means the blow is closer to a kill or beyond it: damage 12 with an estimate
    // of 2 against 20 HP gives 4, against 30 HP gives -6.
    return TruncToInt(damage * ctx.actionEstimate - u.m_Stat[STAT_HP].m_nValue);
}

}  // namespace

// The same lookup as InGrid, for callers that have a board and a grid but no AI context.
bool IsUnitInGrid(const StageBoard& board, const Unit& unit, const std::vector<int32_t>& grid) {
    const size_t c = static_cast<size_t>(board.Index(unit.m_nX, unit.m_nY));
    return c < grid.size() && grid[c] != 0;
}

bool AiChooseAttackTarget(MapAiContext& ctx, EnemyUnit& enemy, const MapAIRule& rule,
                          Unit*& target) {
    const Mover mover = MoverOf(enemy);
    const int32_t type = rule.m_nTarget;
    // Settled once for all allies. Without a usable magic action each candidate is skipped and the
    // rule fails, so the next rule gets its turn.
    const bool magic = type == AI_TARGET_MAGIC_BEST_ALLY && enemy.HasUsableMagicAction();
    int32_t best = -100000;
    Unit* chosen = nullptr;
    GridPoint approach = kNoCell;
    for (Unit* u : ctx.allies) {
        if (!IsUnitPresent(u, ctx.groupOn) || !InArea(ctx, rule.m_nRange, CellOf(*u))) continue;
        int32_t score = 0;
        switch (type) {
            case AI_TARGET_NEAREST_ALLY: {
                const PathCost pc = PathBetween(ctx, mover, enemy, CellOf(*u));
                // A cost of -1 means no path. Scored like the others it would give 1000000 and
                // beat every ally that can be reached.
                if (pc.cost == -1) continue;
                score = 999999 - pc.cost;
                // Uses the same comparison as the one after the switch, which has not raised best
                // yet, so the approach stays paired with the chosen ally.
                if (score > best) approach = pc.approach;
                break;
            }
            case AI_TARGET_WEAPON_BEST_ALLY:
                score = DamageScore(ctx, enemy.m_Stat[STAT_ATTACK].m_nValue,
                                    u->m_Stat[STAT_DEFENCE].m_nValue, *u);
                break;
            case AI_TARGET_MAGIC_BEST_ALLY:
                if (!magic) continue;
                score = DamageScore(ctx, enemy.m_Stat[STAT_MAGIC].m_nValue,
                                    u->m_Stat[STAT_RESISTANCE].m_nValue, *u);
                break;
            // Negated so that the lowest HP wins: 10 HP scores -10 and beats 25 HP with -25.
            case AI_TARGET_WEAKEST_ALLY: score = -u->m_Stat[STAT_HP].m_nValue; break;
            case AI_TARGET_LEADER:
                // The leader is taken without a score, and continue skips the comparison below.
                if (u->m_bLeader) chosen = u;
                continue;
            default: continue;
        }
        // Strictly greater, so on a tie the ally earlier in the list stays chosen.
        if (score > best) {
            best = score;
            chosen = u;
        }
    }
    if (!chosen) return false;
    // The nearest-ally search already knows the approach cell; the other kinds never computed a
    // path, so it is searched for now.
    MoveToward(ctx, enemy, CellOf(*chosen), type != AI_TARGET_NEAREST_ALLY, approach);
    if (rule.m_nMode == AI_MODE_MOVE) {
        target = nullptr;
        return true;
    }
    // The destination is already written here, yet the rule still fails if the target is out of
    // reach, and ChooseAiAction goes on to the next rule.
    if (rule.m_nMode == AI_MODE_FIGHT && CanActOn(ctx, rule.m_nRange, *chosen)) {
        target = chosen;
        return true;
    }
    return false;
}

bool AiChooseSupportTarget(MapAiContext& ctx, EnemyUnit& enemy, const MapAIRule& rule,
                           Unit*& target, int32_t& skillRow) {
    const Mover mover = MoverOf(enemy);
    const int32_t type = rule.m_nTarget;
    int32_t best = -10000;
    Unit* chosen = nullptr;
    GridPoint approach = kNoCell;
    for (Unit* u : ctx.enemies) {
        if (!IsUnitPresent(u, ctx.groupOn) || !InArea(ctx, rule.m_nRange, CellOf(*u))) continue;
        switch (type) {
            case AI_TARGET_NEAREST_ENEMY: {
                // The enemy is in this list too and must not be picked as its own nearest fellow.
                if (u == &enemy) continue;
                const PathCost pc = PathBetween(ctx, mover, enemy, CellOf(*u));
                if (pc.cost == -1) continue;
                const int32_t score = 999999 - pc.cost;
                if (score > best) {
                    best = score;
                    chosen = u;
                    approach = pc.approach;
                }
                break;
            }
            case AI_TARGET_MOST_HURT_ENEMY: {
                const int32_t lost = wrap::Sub(u->m_Stat[STAT_HP].m_nBase, u->m_Stat[STAT_HP].m_nValue);
                // Unhurt units are left out: base 50 with 20 HP left loses 30 and qualifies, while
                // a loss of 0 never does. If nobody is hurt, the rule fails.
                if (lost > 0 && lost > best) {
                    best = lost;
                    chosen = u;
                }
                break;
            }
            case AI_TARGET_SELF:
                if (u == &enemy) chosen = u;
                break;
            default: break;
        }
    }
    if (!chosen) return false;
    MoveToward(ctx, enemy, CellOf(*chosen), type != AI_TARGET_NEAREST_ENEMY, approach);
    if (rule.m_nMode == AI_MODE_MOVE) {
        target = nullptr;
        return true;
    }
    if (rule.m_nMode != AI_MODE_HEAL || !CanActOn(ctx, rule.m_nRange, *chosen)) return false;
    const int32_t slot = enemy.FindSkillSlot(rule.m_nSkill);
    // skillRow and target are written only after this last check, so a failed rule leaves both as
    // they were.
    if (!IsHealSkillTarget(chosen, enemy, slot, ctx.groupOn)) return false;
    skillRow = slot;
    target = chosen;
    return true;
}

// Works like the nearest-unit searches, but the goal is a bare cell, so there is no target to hand
// back and only a move rule can succeed.
bool AiMoveToPositionGroup(MapAiContext& ctx, EnemyUnit& enemy, const MapAIRule& rule) {
    // A rule whose group did not link (or an empty group) has no point to go to.
    if (!ctx.groups.InRange(rule.m_nPosGroupLink)) return false;
    const PosGroup& group = ctx.groups[rule.m_nPosGroupLink];
    const Mover mover = MoverOf(enemy);
    int32_t best = -10000;
    bool found = false;
    GridPoint chosen{}, approach = kNoCell;
    for (const GridPoint& p : group.m_vecPoint) {
        // Points are walked to, not struck, so the reach range is measured on the move grid here.
        if (!InArea(ctx, rule.m_nRange, p, true)) continue;
        const PathCost pc = PathBetween(ctx, mover, enemy, p);
        if (pc.cost == -1) continue;
        const int32_t score = 999999 - pc.cost;
        if (score > best) {
            best = score;
            chosen = p;
            approach = pc.approach;
            found = true;
        }
    }
    if (!found) return false;
    // The approach was kept with the best point during the loop, so no second search is needed.
    MoveToward(ctx, enemy, chosen, false, approach);
    return rule.m_nMode == AI_MODE_MOVE;
}

// The order of the rules is their priority: the first one that succeeds decides, and its index
// goes into the action.
AiAction ChooseAiAction(MapAiContext& ctx, EnemyUnit& enemy, int32_t& skillRow) {
    for (int32_t i = 0; i < enemy.m_vecAIRule.Size(); ++i) {
        const MapAIRule& rule = enemy.m_vecAIRule[i];
        if (rule.m_nMode == AI_MODE_HEAL) {
            // The skill must be held: the slot search answers 0 for a missing one.
            const int32_t slot = enemy.FindSkillSlot(rule.m_nSkill);
            const bool held = enemy.m_vecSkill.InRange(slot) && enemy.m_vecSkill[slot].m_nSkill == rule.m_nSkill;
            // Skips the rule before any path is computed or a destination written.
            if (!held || !CanUseHealSkill(enemy, slot)) continue;
        }
        Unit* target = nullptr;
        bool ok = false;
        // The dispatch compares ranges, so the target constants of each family must stay
        // contiguous, with these names at the ends.
        if (rule.m_nTarget >= AI_TARGET_NEAREST_ALLY && rule.m_nTarget <= AI_TARGET_LEADER)
            ok = AiChooseAttackTarget(ctx, enemy, rule, target);
        else if (rule.m_nTarget >= AI_TARGET_NEAREST_ENEMY && rule.m_nTarget <= AI_TARGET_SELF)
            ok = AiChooseSupportTarget(ctx, enemy, rule, target, skillRow);
        else if (rule.m_nTarget == AI_TARGET_NEAREST_POINT)
            ok = AiMoveToPositionGroup(ctx, enemy, rule);
        if (ok) return AiAction{rule.m_nMode, rule.m_nMode == AI_MODE_MOVE ? nullptr : target, i};
    }
    // Rules that failed may have left a destination behind, so the enemy's own cell is restored
    // and it stays where it is.
    enemy.m_nAiDestX = enemy.m_nX;
    enemy.m_nAiDestY = enemy.m_nY;
    return AiAction{};
}
