#pragma once
// The records a stage file holds besides its map and events: position
// groups, enemy placements and the conditions shown to the player.
//
// Their repairs read the stage they belong to (its size and list counts).
// While a stage file loads that is the copy being read; the plain Read and
// Write use the global Stage (EventBoundsIn).

#include <string>

#include "data/ai_records.h"
#include "data/record.h"

class StageData;

// A cell of the map.
struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const GridPoint&) const = default;
};

// True when the list holds that cell.
bool PointListHas(int32_t x, int32_t y, const CheckedVector<GridPoint>& list);
bool PointListHasPoint(const GridPoint& p, const CheckedVector<GridPoint>& list);

// A named set of cells: deployment cells, event targets, enemy destinations.
struct PosGroup : Record<PosGroup> {
    CheckedVector<GridPoint> m_vecPoint;
    int32_t m_nX = 0;  // the representative point
    int32_t m_nY = 0;
    std::string m_strName;

    void RegisterMembers(Layout& L, int nVersion) override;

    // Points beyond the map's last column or row go (negative ones stay);
    // a representative coordinate beyond the map becomes 0.
    void Validate(int32_t nWidth, int32_t nHeight);

protected:
    void Repair(const RecordContext* context) override;
};

// What a condition's entry moves the cursor to.
enum ConditionKind {
    COND_TARGET_NONE = 0,
    COND_TARGET_LEADER = 1,
    COND_TARGET_ENEMY = 2,      // the placement m_nPlacement
    COND_TARGET_POS_GROUP = 3,  // the representative point of m_nGroup
    COND_TARGET_CELL = 4,
};

// One line of the victory, defeat or other conditions.
struct StageCondition : Record<StageCondition> {
    int32_t m_nKind = COND_TARGET_NONE;
    int32_t m_nPlacement = 0;
    int32_t m_nGroup = 0;  // from version 79, as are m_nX and m_nY
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nGroupOld = 0;  // only makes the entry selectable
    std::string m_strText;

    void RegisterMembers(Layout& L, int nVersion) override;
    void Validate(const StageData& stage);
    // The entry can be selected in the conditions window.
    bool IsSet() const;
};

// One enemy of the stage and its map movement rules.
struct EnemyPlacement : Record<EnemyPlacement> {
    // Unplaced: at (-1, -1), group 0, no rules.
    EnemyPlacement();

    int32_t m_nEnemy = 0;  // Enemy.dat record; 0 places nothing
    int32_t m_nX = -1;     // -1, -1: not on the map when the stage starts
    int32_t m_nY = -1;
    int32_t m_nGroup = 0;  // enemy group, switched on and off by events
    CheckedVector<MapAIRule> m_vecAIRule;

    void RegisterMembers(Layout& L, int nVersion) override;

    void Reset();
    // Every rule checked against the stage's nPosGroups position groups.
    void ValidateRules(int32_t nPosGroups);

protected:
    void Repair(const RecordContext* context) override;
};
