#pragma once
// The enemy map AI: an enemy walks its map rules in order; the first rule
// that succeeds decides where it moves and what it does (wait, fight a party
// member, heal a comrade with a skill). A rule names a kind of target, an
// area the target must lie in and a mode; for the chosen target the path
// field toward it (or toward the approach cell of the mover's region) picks
// the destination in the move range.
//
// The move, attack and reach grids are those of the enemy from its cell,
// computed once before the choice; no rule recomputes them.

#include <cstdint>
#include <vector>

#include "data/stage_parts.h"
#include "play/stage/stage_board.h"
#include "play/stage/stage_paths.h"

class EnemyUnit;
struct MapAIRule;

struct MapAiContext {
    const StageBoard& board;
    const CheckedVector<int32_t>& groupOn;
    const std::vector<Unit*>& allies;   // the party members of the battle phase
    const std::vector<Unit*>& enemies;  // the stage's enemies in placement order
    const CheckedVector<PosGroup>& groups;
    const std::vector<int32_t>& moveGrid;
    const std::vector<int32_t>& attackGrid;
    const std::vector<int32_t>& reachGrid;
    PathGrids& grids;
    bool noStepLimit = false;     // the system data's option
    double actionEstimate = 0.0;  // the system data's first action estimate
};

// What the enemy does: its rule's mode (0 wait, 1 fight, 2 recover), the
// target (null for wait) and which rule decided (-1: none did).
struct AiAction {
    int32_t kind = 0;
    Unit* target = nullptr;
    int32_t rule = -1;
};

// Walks the rules; sets the enemy's AI destination (its own cell when no rule
// succeeds; a rule may leave the one before when it finds no cell to go to).
// A recover rule is skipped unless the enemy holds its skill and can pay it;
// skillRow becomes the enemy's slot of the skill when a recover rule wins.
AiAction ChooseAiAction(MapAiContext& ctx, EnemyUnit& enemy, int32_t& skillRow);

// The rule evaluators (target types 0 to 4, 5 to 7 and 8); true on success.
bool AiChooseAttackTarget(MapAiContext& ctx, EnemyUnit& enemy, const MapAIRule& rule,
                          Unit*& target);
bool AiChooseSupportTarget(MapAiContext& ctx, EnemyUnit& enemy, const MapAIRule& rule,
                           Unit*& target, int32_t& skillRow);
bool AiMoveToPositionGroup(MapAiContext& ctx, EnemyUnit& enemy, const MapAIRule& rule);

// The grid is non-zero at the unit's cell.
bool IsUnitInGrid(const StageBoard& board, const Unit& unit, const std::vector<int32_t>& grid);
