/*
 * Lists the world map's members for storage, builds a default map, resizes the grid and looks up
 * places. Cells lie in one flat list, cell (x, y) at x + (y << m_nShift), so width, stride, shift
 * and list length have to change together, which SetMapSize does. A place is found by its
 * position, and its links are then tried in order against the flags and variables that the caller
 * supplies.
 */
#include "data/world_map.h"

#include "data/data_paths.h"
#include "data/globals.h"
#include "data/map_geometry.h"
#include "data/variables.h"
#include "engine/util/cursor.h"
#include "platform/sjis.h"

void WorldTerrain::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nReserved", &m_nReserved);
    L.AddInts("m_bBlocked", &m_bBlocked);
    L.AddInts("m_nChip", &m_nChip);
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strText", &m_strText);
}

void WorldLink::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    // Below version 96 the kind is not listed as a member; a newly made link stands at LINK_STAGE.
    if (v >= 96) L.AddInts("m_nKind", &m_nKind);
    L.AddInts("m_nIcon", &m_nIcon);
    L.AddInts("m_nClearFlag", &m_nClearFlag);
    L.AddInts("m_bNoPrompt", &m_bNoPrompt);
    L.AddInts("m_bReenter", &m_bReenter);
    L.AddInts("m_nEnding", &m_nEnding);
    L.AddInts("m_nNeedFlag", &m_nNeedFlag);
    L.AddInts("m_nVarIndex", &m_nVarIndex);
    L.AddInts("m_nVarValue", &m_nVarValue);
    L.AddInts("m_nVarCompare", &m_nVarCompare);
    L.AddStrings("m_strStageFile", &m_strStageFile);
}

// --- WorldPlace -------------------------------------------------------------

WorldPlace::WorldPlace() { Reset(); }

void WorldPlace::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddStrings("m_strName", &m_strName);
    L.AddRecordList("m_vecLink", m_vecLink);
}

void WorldPlace::Reset() {
    Clear();
    // The new link has no conditions, so ActiveLinkIndex gives 0 for a fresh place.
    m_vecLink.assign(1, WorldLink{});
}

int32_t WorldPlace::ActiveLinkIndex(const std::function<bool(int32_t)>& flagIsSet,
                                    const std::function<int32_t(int32_t)>& variable) const {
    for (int32_t i = 0; i < m_vecLink.Size(); ++i) {
        const WorldLink& link = m_vecLink[i];
        if (link.m_nNeedFlag >= 1 && !flagIsSet(link.m_nNeedFlag)) continue;
        // Unlike the flag, a negative index still counts as a condition and is passed on. An
        // unknown comparison code is false, so such a link is passed over.
        if (link.m_nVarIndex != 0 &&
            !CompareInt(variable(link.m_nVarIndex), link.m_nVarValue, link.m_nVarCompare))
            continue;
        return i;
    }
    return -1;
}

// --- WorldMapData -----------------------------------------------------------

WorldMapData::WorldMapData() { Reset(); }

void WorldMapData::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nWidth", &m_nWidth);
    L.AddInts("m_nHeight", &m_nHeight);
    L.AddInts("m_nStride", &m_nStride);
    L.AddInts("m_nShift", &m_nShift);
    L.AddInts("m_nStartX", &m_nStartX);
    L.AddInts("m_nStartY", &m_nStartY);
    L.AddInts("m_nBackColor", &m_nBackColor);
    L.AddInts("m_bBackImage", &m_bBackImage);
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strBackImage", &m_strBackImage);
    L.AddRecordList("m_vecTerrain", m_vecTerrain);
    L.AddTail("m_vecCell", this, MapCells<WorldMapData>::kind);
    L.AddRecordList("m_vecPlace", m_vecPlace);
    L.AddRecordList("m_vecSparePlace", m_vecSparePlace);
}

void WorldMapData::Reset() {
    Clear();
    m_strName = sjis::SJ("ワールド");
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBackColor = 16;
    m_bBackImage = 0;
    m_vecTerrain.assign(10, WorldTerrain{});
    // Terrain i shows chip i, and 0 to 4 block. SetMapSize fills new cells with 0, so they start
    // as blocked ground.
    for (int32_t i = 0; i < 10; ++i) {
        WorldTerrain& t = m_vecTerrain[i];
        t.m_nChip = i;
        t.m_bBlocked = i < 5 ? 1 : 0;
        t.m_strText = i < 5 ? sjis::SJ("通行不可") : sjis::SJ("通行可");
    }
    SetMapSize(20, 15);
    m_vecPlace.clear();
    WorldPlace spare;
    spare.m_strName = sjis::SJ("デフォルト");
    // The spare place has its own list, so FindPlaceAt does not meet it.
    m_vecSparePlace.assign(1, spare);
}

void WorldMapData::SetMapSize(int32_t w, int32_t h) {
    // The old cells and their geometry are put aside first, because both are overwritten before
    // the copy below reads them.
    const CheckedVector<int32_t> old = std::move(m_vecCell);
    const int32_t oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nShift;
    m_nWidth = w;
    m_nHeight = h;
    // Halvings toward zero that bring w - 1 to 0 (division, so that w = 0,
    // whose w - 1 is negative, still ends).
    int32_t shift = 0;
    // For w = 20 the rest runs 19, 9, 4, 2, 1, 0: five halvings, so the shift is 5 and the stride
    // 32.
    for (int64_t rest = static_cast<int64_t>(w) - 1; rest != 0; rest /= 2) ++shift;
    m_nShift = shift;
    // The mask keeps the shift count below 32, as a larger one would be undefined.
    m_nStride = static_cast<int32_t>(uint32_t{1} << (shift & 31));
    // Counted in 64 bits over the whole stride, not the width: 20 x 15 takes 32 x 15 = 480 cells.
    // A height of 0 or less gives none.
    const int64_t cells = h > 0 ? static_cast<int64_t>(static_cast<uint32_t>(m_nStride)) * h : 0;
    m_vecCell.assign(static_cast<size_t>(cells), 0);
    if (old.empty() || oldShift < 0 || oldShift > 30) return;
    for (int32_t y = 0; y < h && y < oldHeight; ++y)
        for (int32_t x = 0; x < w && x < oldWidth; ++x) {
            // A row starts elsewhere once the stride changes: going from stride 32 to 64, cell (3,
            // 2) moves from 67 to 131.
            const int64_t from = x + (static_cast<int64_t>(y) << oldShift);
            // The old list may be shorter than its stated size; cells it lacks stay 0.
            if (from < static_cast<int64_t>(old.size()))
                m_vecCell[x + (static_cast<int64_t>(y) << m_nShift)] = old[from];
        }
}

void WorldMapData::Validate() {
    if (m_nStartX >= m_nWidth) m_nStartX = m_nWidth - 1;
    if (m_nStartY >= m_nHeight) m_nStartY = m_nHeight - 1;
    // Erasing moves later places down, so place indices taken before this call may no longer fit.
    std::erase_if(m_vecPlace,
                  [&](const WorldPlace& p) { return p.m_nX >= m_nWidth || p.m_nY >= m_nHeight; });
}

int32_t WorldMapData::FindPlaceAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < m_vecPlace.Size(); ++i)
        if (m_vecPlace[i].m_nX == x && m_vecPlace[i].m_nY == y) return i;
    return -1;
}

int32_t WorldMapData::FindPlaceAtCursor(const Cursor& cursor) const {
    // Column is x and row is y; a cursor on a cell without a place gives -1.
    return FindPlaceAt(cursor.Current().m_nCol, cursor.Current().m_nRow);
}

bool LoadWorldMapData() { return WorldMap.LoadFile(DataFileName[DATAFILE_WORLD_MAP], true); }
