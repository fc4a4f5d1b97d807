#pragma once
// The stage: its map of land cells, enemy placements, map events, position
// groups, conditions and reward. The global Stage holds the stage being
// played; entering a stage loads a numbered stage file into it.
//
// A stage file loads into a copy of the current Stage (so members an older
// file lacks keep their values, and a file older than version 102, whose
// position groups follow its events, has its events checked against the
// groups of the stage before: the copy is the context its parts are read
// in) and is committed only when the whole file read. The stored geometry is checked: a width or height below 1, a row
// shift outside 0..30 or a cell list that does not reach the last cell make
// the file fail. The shift is never derived from the width while loading:
// files carry their own.

#include <string>
#include <string_view>

#include "data/map_event.h"
#include "data/stage_parts.h"

class Cursor;

class StageData : public Record<StageData>, public EventBoundsContext {
public:
    // A 20 x 15 map of land 0, two position groups.
    StageData();

    void RegisterMembers(Layout& L, int nVersion) override;
    // EventBoundsOf(*this), as the stage stands.
    EventBounds Bounds() const override;

    void Reset();
    // Repairs the references after loading (and before writing).
    void Validate();
    // Keeps the overlapping cells; the stride becomes the smallest power of
    // two above w, the other cells land 0.
    void SetMapSize(int32_t w, int32_t h);

    // x and y clamped into the map, then x + (y << shift).
    int32_t CellIndex(int32_t x, int32_t y) const;
    int32_t CellLand(int32_t x, int32_t y) const { return m_vecCell[CellIndex(x, y)]; }

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nStride = 0;  // 1 << m_nShift, stored; unused in play
    int32_t m_nShift = 0;
    CheckedVector<int32_t> m_vecCell;  // Land.dat record of every cell
    CheckedVector<EnemyPlacement> m_vecPlacement;
    CheckedVector<MapEvent> m_vecMapEvent;
    CheckedVector<MapEvent> m_vecSpareEvent;  // stored, never played
    int32_t m_nDeployGroup = 0;
    // Not stored: the deployment group's index, set when the stage starts.
    int32_t m_nDeployGroupLink = -1;
    CheckedVector<PosGroup> m_vecPosGroup;
    CheckedVector<StageCondition> m_vecWinCond;
    CheckedVector<StageCondition> m_vecLoseCond;
    CheckedVector<StageCondition> m_vecOtherCond;  // from version 78
    int32_t m_nReward = 0;
    int32_t m_nRewardRepeat = 50;  // from version 83: percent paid on a replay
    int32_t m_nExRate = 100;       // from version 83: percent of the EX won
    int32_t m_nExRateRepeat = 50;  // from version 83: the same on a replay
    std::string m_strName;
    std::string m_strBgm;

protected:
    // What older files lack.
    void AfterRead(RecordReader& r, const RecordContext* context) override;
    void Repair(const RecordContext*) override { Validate(); }
    // The parts of the stage check themselves against this stage.
    const RecordContext* TailContext(const RecordContext*) const override { return this; }
};

// Against the stage's own size and groups and the loaded database tables.
EventBounds EventBoundsOf(const StageData& stage);

// On the global Stage.
int32_t CellIndex(int32_t x, int32_t y);
int32_t CellIndexOfPoint(const GridPoint& p);
// The cursor's current column and row as the cell.
int32_t CellIndexAtCursor(const Cursor& cursor);
int32_t GetCellLand(int32_t x, int32_t y);
int32_t GetCellLandAtCursor(const Cursor& cursor);

// Loads the numbered stage file of a world-map link's file name into Stage
// (extension "stg", "_999" down to "_000", the first that loads; carriage
// returns stripped). loadedName, when given, names the file that loaded.
bool LoadStageFile(std::string_view linkFile, std::string* loadedName = nullptr);
