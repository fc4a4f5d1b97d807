#pragma once
// Enemy.dat records and the stage's enemies: a unit with its map AI rules
// and its battle AI.

#include "data/ai_records.h"
#include "data/unit.h"

class EnemyUnit : public Record<EnemyUnit, Unit> {
public:
    // One attack entry in the battle AI, no map rules.
    EnemyUnit();

    // The unit, then the map AI rules and the battle AI.
    void RegisterMembers(Layout& L, int nVersion) override;
    void Reset() override;
    void DrawOnMap(SurfaceData& dst, int32_t x, int32_t y, int32_t flag) const override;
    // The unit's repairs, then those of every action entry.
    void Validate() override;
    // The enemy set-up of a stage: the unit's own build from its class at
    // its level (no scout points), scaled by the system data's enemy
    // percentages, with exactly the skills its battle AI names, then
    // adjusted to the game's difficulty; full HP and SP.
    void Generate() override;
    // Per stat, the difficulty's steps on the bases (not clamped here).
    void ApplyDifficulty(int32_t nDifficulty);
    bool HasUsableMagicAction() const override;

    CheckedVector<MapAIRule> m_vecAIRule;
    CheckedVector<ActionEntry> m_vecAction;
};
