/*
 * Keeps a stage's map as one flat list of cells and finds a cell in it from column and row through
 * CellIndex. Reset and SetMapSize build a fresh geometry, while a loaded stage brings its own;
 * AfterRead then supplies what older versions lack, and Validate brings land numbers and
 * references back into range. Validate needs the land table loaded first, as it turns land numbers
 * beyond it into 0. The free functions at the end work on the global Stage.
 */
#include "data/stage_data.h"

#include "data/data_paths.h"
#include "data/globals.h"
#include "data/map_geometry.h"
#include "engine/util/cursor.h"
#include "platform/sjis.h"

StageData::StageData() { Reset(); }

void StageData::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nWidth", &m_nWidth);
    L.AddInts("m_nHeight", &m_nHeight);
    L.AddInts("m_nStride", &m_nStride);
    L.AddInts("m_nShift", &m_nShift);
    L.AddInts("m_nDeployGroup", &m_nDeployGroup);
    L.AddInts("m_nReward", &m_nReward);
    if (v >= 83) {
        L.AddInts("m_nRewardRepeat", &m_nRewardRepeat);
        L.AddInts("m_nExRate", &m_nExRate);
        L.AddInts("m_nExRateRepeat", &m_nExRateRepeat);
    }
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strBgm", &m_strBgm);
    L.AddTail("m_vecCell", this, MapCells<StageData>::kind);
    // Files older than 102 store the position groups after the events.
    if (v >= 102) L.AddRecordList("m_vecPosGroup", m_vecPosGroup);
    L.AddRecordList("m_vecPlacement", m_vecPlacement);
    L.AddRecordList("m_vecMapEvent", m_vecMapEvent);
    L.AddRecordList("m_vecSpareEvent", m_vecSpareEvent);
    // Each version registers the groups once: 101 here, 102 before the placements.
    if (v < 102) L.AddRecordList("m_vecPosGroup", m_vecPosGroup);
    L.AddRecordList("m_vecWinCond", m_vecWinCond);
    L.AddRecordList("m_vecLoseCond", m_vecLoseCond);
    if (v >= 78) L.AddRecordList("m_vecOtherCond", m_vecOtherCond);
}

EventBounds StageData::Bounds() const { return EventBoundsOf(*this); }

void StageData::Reset() {
    Clear();
    m_strName = sjis::SJ("ステージ");
    m_nDeployGroupLink = -1;
    SetMapSize(20, 15);
    m_vecPlacement.clear();
    m_vecMapEvent.clear();
    MapEvent spare;
    spare.m_strName = sjis::SJ("デフォルト");
    m_vecSpareEvent.assign(1, spare);
    // Two groups, so that group 1, the fallback of StageCondition::Validate, exists.
    m_vecPosGroup.assign(2, PosGroup{});
    m_vecWinCond.clear();
    m_vecLoseCond.clear();
    m_vecOtherCond.clear();
    m_nReward = 0;
    // The same three values that AfterRead gives files older than 83.
    m_nRewardRepeat = 50;
    m_nExRate = 100;
    m_nExRateRepeat = 50;
    m_nDeployGroup = 0;
}

void StageData::SetMapSize(int32_t w, int32_t h) {
    // The old cells and geometry are put aside first, since the copy below needs both the old and
    // the new stride.
    const CheckedVector<int32_t> old = std::move(m_vecCell);
    const int32_t oldWidth = m_nWidth, oldHeight = m_nHeight, oldStride = m_nStride;
    m_nWidth = w;
    m_nHeight = h;
    // The count of halvings that bring w to 0: the stride is always above w.
    int32_t shift = 0;
    // A width of 20 takes 5 halvings, so the stride is 32; 16 takes 5 as well and also gets 32.
    for (int32_t rest = w; rest != 0; rest /= 2) ++shift;
    m_nShift = shift;
    m_nStride = static_cast<int32_t>(uint32_t{1} << (shift & 31));
    const int64_t cells = h > 0 ? static_cast<int64_t>(static_cast<uint32_t>(m_nStride)) * h : 0;
    m_vecCell.assign(static_cast<size_t>(cells), 0);
    if (old.empty()) return;
    for (int32_t y = 0; y < h && y < oldHeight; ++y)
        for (int32_t x = 0; x < w && x < oldWidth; ++x) {
            const int64_t from = x + static_cast<int64_t>(y) * oldStride;
            // A loaded stride need not match its shift: cells it misses stay 0.
            if (from >= 0 && from < static_cast<int64_t>(old.size()))
                m_vecCell[x + static_cast<int64_t>(y) * m_nStride] = old[from];
        }
}

int32_t StageData::CellIndex(int32_t x, int32_t y) const {
    // On a 20 x 15 map with shift 5, column 3 of row 2 is cell 3 + (2 << 5) = 67; column 25 of
    // that row is clamped to 19 and gives 83.
    return GridCellIndex(x, y, m_nWidth, m_nHeight, m_nShift);
}

void StageData::AfterRead(RecordReader& r, const RecordContext*) {
    const int v = r.Version();
    // An older file is read into a copy of the current stage, so without these resets it would
    // keep the conditions and percentages of the stage before.
    if (v < 78) m_vecOtherCond.clear();
    if (v < 83) {
        m_nRewardRepeat = 50;
        m_nExRate = 100;
        m_nExRateRepeat = 50;
    }
}

void StageData::Validate() {
    if (static_cast<uint32_t>(m_nDeployGroup) >= m_vecPosGroup.size()) m_nDeployGroup = 0;
    const uint32_t lands = static_cast<uint32_t>(vecLand.size());
    for (int32_t y = 0; y < m_nHeight; ++y)
        for (int32_t x = 0; x < m_nWidth; ++x) {
            // Only cells inside the width are tested; those between the width and the stride stay
            // as they are. An empty land table makes every tested cell 0.
            int32_t& land = m_vecCell[CellIndex(x, y)];
            if (static_cast<uint32_t>(land) >= lands) land = 0;
        }
    for (auto& placement : m_vecPlacement) {
        placement.ValidateRules(m_vecPosGroup.Size());
        // Moved off the map and not erased, since conditions name placements by their position in
        // this list: on a width of 20, (25, 3) becomes (-1, -1).
        if (placement.m_nX >= m_nWidth || placement.m_nY >= m_nHeight) {
            placement.m_nX = -1;
            placement.m_nY = -1;
        }
    }
    // Negative coordinates stay; the spare list is not looked at.
    std::erase_if(m_vecMapEvent,
                  [&](const MapEvent& ev) { return ev.m_nX >= m_nWidth || ev.m_nY >= m_nHeight; });
    for (auto& group : m_vecPosGroup) group.Validate(m_nWidth, m_nHeight);
    for (auto* list : {&m_vecWinCond, &m_vecLoseCond, &m_vecOtherCond})
        for (auto& cond : *list) cond.Validate(*this);
}

EventBounds EventBoundsOf(const StageData& stage) {
    return EventBounds{stage.m_nWidth, stage.m_nHeight, stage.m_vecPosGroup.Size(),
                       vecLand.Size(), vecItem.Size(),  vecFriend.Size()};
}

int32_t CellIndex(int32_t x, int32_t y) { return Stage.CellIndex(x, y); }
int32_t CellIndexOfPoint(const GridPoint& p) { return Stage.CellIndex(p.x, p.y); }
int32_t CellIndexAtCursor(const Cursor& cursor) {
    return Stage.CellIndex(cursor.Current().m_nCol, cursor.Current().m_nRow);
}
int32_t GetCellLand(int32_t x, int32_t y) { return Stage.CellLand(x, y); }
int32_t GetCellLandAtCursor(const Cursor& cursor) {
    // A cursor outside the map gives the land of the nearest border cell, as CellIndex clamps.
    return Stage.m_vecCell[CellIndexAtCursor(cursor)];
}

bool LoadStageFile(std::string_view linkFile, std::string* loadedName) {
    return Stage.LoadNumberedFile(linkFile, DataFileExt[0], true, loadedName);
}
