#pragma once
// What the sample's stage builders share: maps drawn as rows of symbols,
// position groups, enemy placements with their map AI, and conditions.

#include <initializer_list>
#include <string_view>

#include "data/stage_data.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace sample {

// One symbol per land, as the maps below are drawn.
struct LandSymbol {
    char symbol;
    Land land;
};
inline constexpr LandSymbol kLandSymbols[] = {
    {'.', kLandGrass},       {',', kLandFlowers},   {'*', kLandBush},       {'T', kLandForest},
    {'Y', kLandDenseForest}, {'n', kLandHill},      {'M', kLandMountain},   {'^', kLandCliff},
    {'~', kLandWater},       {':', kLandShore},     {'_', kLandSand},       {'=', kLandRoad},
    {'H', kLandBridge},      {'%', kLandSwamp},     {'S', kLandStoneFloor}, {'#', kLandBrickWall},
    {'B', kLandBattlement},  {'W', kLandWoodFloor}, {'G', kLandGate},       {'P', kLandPillar},
};

// The land of a map symbol, or -1.
constexpr int LandOfSymbol(char c) {
    for (const LandSymbol& s : kLandSymbols)
        if (s.symbol == c) return s.land;
    return -1;
}

// For a static_assert on each map: every row as wide as the first, every
// symbol a land.
template <size_t N>
constexpr bool MapRowsFit(const std::string_view (&rows)[N]) {
    for (std::string_view row : rows) {
        if (row.size() != rows[0].size()) return false;
        for (char c : row)
            if (LandOfSymbol(c) < 0) return false;
    }
    return true;
}

// A stage of the map's size and lands, with no groups, enemies or events
// yet.
template <size_t N>
StageData StageOfMap(const std::string_view (&rows)[N]) {
    StageData stage;
    const int32_t width = static_cast<int32_t>(rows[0].size()), height = static_cast<int32_t>(N);
    stage.SetMapSize(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            stage.m_vecCell[stage.CellIndex(x, y)] = LandOfSymbol(rows[y][static_cast<size_t>(x)]);
    stage.m_vecPlacement.clear();
    stage.m_vecMapEvent.clear();
    stage.m_vecPosGroup.clear();
    return stage;
}

PosGroup MakeGroup(const char* utf8Name, GridPoint representative,
                   std::initializer_list<GridPoint> points);

MapAIRule Rule(MapAIRange range, MapAITarget target, MapAIMode mode, int32_t posGroup = 0,
               Skill skill = kSkillNone);
EnemyPlacement Place(Enemy enemy, int32_t x, int32_t y, int32_t group,
                     std::initializer_list<MapAIRule> rules);

StageCondition Condition(ConditionKind kind, const char* utf8Text);
StageCondition ConditionOnEnemy(int32_t placement, const char* utf8Text);
StageCondition ConditionOnGroup(int32_t group, const char* utf8Text);
StageCondition ConditionOnCell(int32_t x, int32_t y, const char* utf8Text);
// An entry with no cursor target, selectable through the group its points
// blink for.
StageCondition ConditionShowingGroup(int32_t group, const char* utf8Text);

// The two stages; forest in its first version (no wolves) or its second.
StageData ForestStage(bool secondVersion);
StageData FortStage();

}  // namespace sample
