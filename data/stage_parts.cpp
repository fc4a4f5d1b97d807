#include "data/stage_parts.h"

#include <algorithm>

#include "data/globals.h"

bool PointListHas(int32_t x, int32_t y, const CheckedVector<GridPoint>& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const GridPoint& p) { return p.x == x && p.y == y; });
}

bool PointListHasPoint(const GridPoint& p, const CheckedVector<GridPoint>& list) {
    return PointListHas(p.x, p.y, list);
}

// --- PosGroup ---------------------------------------------------------------

void PosGroup::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddStrings("m_strName", &m_strName);
}

void PosGroup::Validate(const StageData& stage) {
    std::erase_if(m_vecPoint, [&](const GridPoint& p) {
        return p.x >= stage.m_nWidth || p.y >= stage.m_nHeight;
    });
    if (m_nX >= stage.m_nWidth) m_nX = 0;
    if (m_nY >= stage.m_nHeight) m_nY = 0;
}

void PosGroup::ReadWith(RecordReader& r, const StageData& stage) {
    DataRecord::Read(r);
    if (r.Failed()) return;
    auto n = r.Count(8, "m_vecPoint");
    if (!n) return;
    CheckedVector<GridPoint> points(*n);
    for (auto& p : points) {
        p.x = r.I32("m_vecPoint");
        p.y = r.I32("m_vecPoint");
    }
    if (r.Failed()) return;
    m_vecPoint = std::move(points);
    Validate(stage);
}

void PosGroup::WriteWith(RecordWriter& w, const StageData& stage) {
    Validate(stage);
    DataRecord::Write(w);
    w.I32(static_cast<int32_t>(m_vecPoint.size()));
    for (const auto& p : m_vecPoint) {
        w.I32(p.x);
        w.I32(p.y);
    }
}

void PosGroup::Read(RecordReader& r) { ReadWith(r, Stage); }
void PosGroup::Write(RecordWriter& w) { WriteWith(w, Stage); }

void PosGroup::VisitTail(RecordVisitor& v) {
    v.BeginList("m_vecPoint", m_vecPoint.size());
    for (const auto& p : m_vecPoint) {
        v.BeginRecord(nullptr);
        v.Ints("x", &p.x, 1);
        v.Ints("y", &p.y, 1);
        v.EndRecord();
    }
    v.EndList();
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
    if (static_cast<uint32_t>(m_nGroup) >= groups) m_nGroup = 1;
    if (m_nX >= stage.m_nWidth) m_nX = stage.m_nWidth - 1;
    if (m_nY >= stage.m_nHeight) m_nY = stage.m_nHeight - 1;
    if (static_cast<uint32_t>(m_nGroupOld) >= groups) m_nGroupOld = 0;
}

bool StageCondition::IsSet() const { return m_nKind != COND_TARGET_NONE || m_nGroupOld != 0; }

// --- EnemyPlacement ---------------------------------------------------------

EnemyPlacement::EnemyPlacement() { Reset(); }

void EnemyPlacement::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nEnemy", &m_nEnemy);
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddInts("m_nGroup", &m_nGroup);
}

void EnemyPlacement::Reset() {
    Clear();
    m_nX = -1;
    m_nY = -1;
    m_nGroup = 0;
    m_vecAIRule.clear();
}

void EnemyPlacement::ValidateRules(const StageData& stage) {
    for (auto& rule : m_vecAIRule) rule.Validate(stage.m_vecPosGroup.Size());
}

void EnemyPlacement::ReadWith(RecordReader& r, const StageData& stage) {
    DataRecord::Read(r);
    if (r.Failed()) return;
    if (!ReadMapAIRules(r, m_vecAIRule)) return;
    ValidateRules(stage);
}

void EnemyPlacement::WriteWith(RecordWriter& w, const StageData& stage) {
    ValidateRules(stage);
    DataRecord::Write(w);
    WriteRecordList(w, m_vecAIRule);
}

void EnemyPlacement::Read(RecordReader& r) { ReadWith(r, Stage); }
void EnemyPlacement::Write(RecordWriter& w) { WriteWith(w, Stage); }

void EnemyPlacement::VisitTail(RecordVisitor& v) { VisitRecordList(v, "m_vecAIRule", m_vecAIRule); }
