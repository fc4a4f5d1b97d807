#include "data/stage_enemies.h"

#include "data/data_paths.h"
#include "data/globals.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/sjis.h"

EnemyUnit EnemyPrototype() { return EnemyUnit(); }

void FinishEnemyTable(CheckedVector<EnemyUnit>& table) { table[0].m_nClass = 0; }

bool LoadEnemyTable(CheckedVector<EnemyUnit>& table) {
    const char* path = DataFileName[DATAFILE_ENEMY];
    // A damaged file has been logged by the loader; it is reported as one
    // that does not open, since the stage cannot be set up from it.
    if (LoadTableFile(path, table, EnemyPrototype(), FinishEnemyTable)) return true;
    ErrorBoxF("%s%s", path, sjis::SJ(" のロードに失敗！").c_str());
    platform::PostCloseRequest();
    return false;
}

namespace {

// The rule's group in the running stage. The rules were checked against the
// stage's groups when it loaded, so only a stage without groups misses: that
// is the index test's error, and the rule stays unlinked.
int32_t LinkPosGroup(const MapAIRule& rule, const CheckedVector<PosGroup>& groups) {
    if (groups.InRange(rule.m_nPosGroup)) return rule.m_nPosGroup;
    ReportIndexError(rule.m_nPosGroup, static_cast<long long>(groups.size()));
    return -1;
}

}  // namespace

void PlaceStageEnemies(CheckedVector<EnemyUnit>& units, const CheckedVector<EnemyUnit>& table,
                       const CheckedVector<EnemyPlacement>& placements,
                       const CheckedVector<PosGroup>& groups) {
    units.clear();
    for (const EnemyPlacement& placement : placements) {
        const int32_t e = placement.m_nEnemy;
        // Record 0, negative numbers and numbers beyond the table place nothing.
        if (e == 0 || static_cast<uint32_t>(e) >= table.size()) continue;
        units.push_back(table[e]);
        EnemyUnit& unit = units.back();
        unit.m_nIndex = e;
        unit.m_nX = placement.m_nX;
        unit.m_nY = placement.m_nY;
        unit.m_nGroup = placement.m_nGroup;
        unit.m_vecAIRule = placement.m_vecAIRule;
        for (MapAIRule& rule : unit.m_vecAIRule) rule.m_nPosGroupLink = LinkPosGroup(rule, groups);
        unit.Generate();
    }
}

bool LoadStageEnemies(CheckedVector<EnemyUnit>& units, const StageData& stage) {
    CheckedVector<EnemyUnit> table;
    if (!LoadEnemyTable(table)) return false;
    PlaceStageEnemies(units, table, stage.m_vecPlacement, stage.m_vecPosGroup);
    return true;
}
