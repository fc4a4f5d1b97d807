/*
 * Supplies the small builders that stage code uses to fill position groups, AI rules, placements
 * and conditions, and the table that pairs each stage file with the function that builds it. The
 * builders hold no state: each fills a fresh record and returns it by value, converting UTF-8 text
 * through sjis::SJ on the way. The table holds function pointers, so looking it up builds no
 * stage.
 */
#include "tools/gamedata/sample/records_stages.h"

#include "platform/sjis.h"
#include "tools/gamedata/sample/records_stage_parts.h"

namespace sample {
namespace {

// StageFile::build takes no argument, so each version of the forest needs a function of its own to
// fix the flag.
StageData ForestFirstVersion() { return ForestStage(false); }
StageData ForestSecondVersion() { return ForestStage(true); }

}  // namespace

// The representative is stored apart from the points and is not added to them.
PosGroup MakeGroup(const char* utf8Name, GridPoint representative,
                   std::initializer_list<GridPoint> points) {
    PosGroup g;
    g.m_strName = sjis::SJ(utf8Name);
    g.m_nX = representative.x;
    g.m_nY = representative.y;
    g.m_vecPoint.assign(points.begin(), points.end());
    return g;
}

MapAIRule Rule(MapAIRange range, MapAITarget target, MapAIMode mode, int32_t posGroup,
               Skill skill) {
    MapAIRule r;
    r.m_nRange = range;
    r.m_nTarget = target;
    r.m_nMode = mode;
    r.m_nPosGroup = posGroup;
    r.m_nSkill = skill;
    return r;
}

EnemyPlacement Place(Enemy enemy, int32_t x, int32_t y, int32_t group,
                     std::initializer_list<MapAIRule> rules) {
    EnemyPlacement p;
    p.m_nEnemy = enemy;
    p.m_nX = x;
    p.m_nY = y;
    p.m_nGroup = group;
    p.m_vecAIRule.assign(rules.begin(), rules.end());
    return p;
}

// The other condition builders start from this one and then fill in only the field that belongs to
// their kind.
StageCondition Condition(ConditionKind kind, const char* utf8Text) {
    StageCondition c;
    c.m_nKind = kind;
    c.m_strText = sjis::SJ(utf8Text);
    return c;
}

StageCondition ConditionOnEnemy(int32_t placement, const char* utf8Text) {
    StageCondition c = Condition(COND_TARGET_ENEMY, utf8Text);
    c.m_nPlacement = placement;
    return c;
}

StageCondition ConditionOnGroup(int32_t group, const char* utf8Text) {
    StageCondition c = Condition(COND_TARGET_POS_GROUP, utf8Text);
    c.m_nGroup = group;
    return c;
}

StageCondition ConditionOnCell(int32_t x, int32_t y, const char* utf8Text) {
    StageCondition c = Condition(COND_TARGET_CELL, utf8Text);
    c.m_nX = x;
    c.m_nY = y;
    return c;
}

// Fills m_nGroupOld, not the m_nGroup of ConditionOnGroup, and keeps the kind at COND_TARGET_NONE.
StageCondition ConditionShowingGroup(int32_t group, const char* utf8Text) {
    StageCondition c = Condition(COND_TARGET_NONE, utf8Text);
    c.m_nGroupOld = group;
    return c;
}

// The list is made on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<StageFile>& SampleStageFiles() {
    static const std::vector<StageFile> files = {
        {"data\\stg\\Stage01.stg_000", ForestFirstVersion},
        {"data\\stg\\Stage01.stg_001", ForestSecondVersion},
        {"data\\stg\\Stage02.stg_000", FortStage},
    };
    return files;
}

}  // namespace sample
