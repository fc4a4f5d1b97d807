/*
 * Stores and checks the parts a stage is built of: position groups with their points, conditions
 * and enemy placements. The point list goes through its own read, write and visit functions,
 * joined in kPointList, which have to agree on one format. When a group or placement is repaired,
 * the limits come from the context it is read in; StageData::Validate later runs the same checks
 * with the stage's own size and group count.
 */
#include "data/stage_parts.h"

#include <algorithm>

#include "data/event_act.h"
#include "data/globals.h"

bool PointListHas(int32_t x, int32_t y, const CheckedVector<GridPoint>& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const GridPoint& p) { return p.x == x && p.y == y; });
}

bool PointListHasPoint(const GridPoint& p, const CheckedVector<GridPoint>& list) {
    return PointListHas(p.x, p.y, list);
}

// --- PosGroup ---------------------------------------------------------------

namespace {

// The points: a count, then x and y of each.
CheckedVector<GridPoint>& Points(const TailMember& m) { return *static_cast<CheckedVector<GridPoint>*>(m.p); }

bool ReadPoints(RecordReader& r, const TailMember& m, const RecordContext*) {
    auto n = r.Count(8, m.name);
    if (!n) return false;
    CheckedVector<GridPoint> points(*n);
    for (auto& p : points) {
        p.x = r.I32(m.name);
        p.y = r.I32(m.name);
    }
    // One test after the loop covers all the reads; on failure the member still holds its old
    // points.
    if (r.Failed()) return false;
    Points(m) = std::move(points);
    return true;
}

void WritePoints(RecordWriter& w, const TailMember& m, const RecordContext*) {
    w.I32(static_cast<int32_t>(Points(m).size()));
    for (const auto& p : Points(m)) {
        w.I32(p.x);
        w.I32(p.y);
    }
}

void VisitPoints(RecordVisitor& v, const TailMember& m) {
    v.BeginList(m.name, Points(m).size());
    for (const auto& p : Points(m)) {
        v.BeginRecord(nullptr);
        v.Ints("x", &p.x, 1);
        v.Ints("y", &p.y, 1);
        v.EndRecord();
    }
    v.EndList();
}

const TailKind kPointList{&ReadPoints, &WritePoints, &VisitPoints};

}  // namespace

void PosGroup::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddStrings("m_strName", &m_strName);
    // Points casts this address back to a list of GridPoint, so kPointList fits no other type of
    // member.
    L.AddTail("m_vecPoint", &m_vecPoint, kPointList);
}

void PosGroup::Validate(int32_t nWidth, int32_t nHeight) {
    // Negative coordinates pass. On a 20 x 15 map a point at x 20 is erased, while the group's own
    // (25, 7) becomes (0, 7).
    std::erase_if(m_vecPoint, [&](const GridPoint& p) { return p.x >= nWidth || p.y >= nHeight; });
    if (m_nX >= nWidth) m_nX = 0;
    if (m_nY >= nHeight) m_nY = 0;
}

void PosGroup::Repair(const RecordContext* context) {
    const EventBounds bounds = EventBoundsIn(context);
    Validate(bounds.nWidth, bounds.nHeight);
}

// --- StageCondition ---------------------------------------------------------

void StageCondition::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nKind", &m_nKind);
    L.AddInts("m_nPlacement", &m_nPlacement);
    if (v >= 79) {
        L.AddInts("m_nGroup", &m_nGroup);
        L.AddInts("m_nX", &m_nX);
        L.AddInts("m_nY", &m_nY);
    }
    L.AddInts("m_nGroupOld", &m_nGroupOld);
    L.AddStrings("m_strText", &m_strText);
}

void StageCondition::Validate(const StageData& stage) {
    const uint32_t placements = static_cast<uint32_t>(stage.m_vecPlacement.size());
    const uint32_t groups = static_cast<uint32_t>(stage.m_vecPosGroup.size());
    if (static_cast<uint32_t>(m_nPlacement) >= placements) m_nPlacement = 0;
    // The fallback is group 1 here, but 0 for m_nGroupOld, where IsSet takes 0 as none.
    if (static_cast<uint32_t>(m_nGroup) >= groups) m_nGroup = 1;
    // Clamped to the last column, 25 to 19 on a width of 20; a negative column stays.
    if (m_nX >= stage.m_nWidth) m_nX = stage.m_nWidth - 1;
    if (m_nY >= stage.m_nHeight) m_nY = stage.m_nHeight - 1;
    if (static_cast<uint32_t>(m_nGroupOld) >= groups) m_nGroupOld = 0;
}

// Validate can turn a condition without a kind from set to unset, by putting an m_nGroupOld out of
// range to 0.
bool StageCondition::IsSet() const { return m_nKind != COND_TARGET_NONE || m_nGroupOld != 0; }

// --- EnemyPlacement ---------------------------------------------------------

EnemyPlacement::EnemyPlacement() { Reset(); }

void EnemyPlacement::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nEnemy", &m_nEnemy);
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddInts("m_nGroup", &m_nGroup);
    L.AddRecordList("m_vecAIRule", m_vecAIRule);
}

void EnemyPlacement::Reset() {
    Clear();
    // (0, 0) would be a real cell; -1 keeps a new placement off the map.
    m_nX = -1;
    m_nY = -1;
    m_nGroup = 0;
    m_vecAIRule.clear();
}

void EnemyPlacement::ValidateRules(int32_t nPosGroups) {
    for (auto& rule : m_vecAIRule) rule.Validate(nPosGroups);
}

// Before version 102 the placements come ahead of the groups in the file, so the count here is
// still that of the stage before; StageData::Validate checks the rules again.
void EnemyPlacement::Repair(const RecordContext* context) {
    ValidateRules(EventBoundsIn(context).nPosGroups);
}
