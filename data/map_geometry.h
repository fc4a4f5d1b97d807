#pragma once
// The stored geometry of a grid map (a stage or the world map): the cell
// (x, y) is entry x + (y << shift) of the cell list. Files carry their own
// shift; a file is usable only when its width and height are at least 1, its
// shift lies in 0..30, its rows do not overlap (the width is not above
// 1 << shift; a larger shift is fine) and its cell list reaches the last
// cell. So width x height never exceeds the cells the file holds, and the
// loops over the map stay as short as the file. The stride rules that make a
// shift from a width differ between the two maps and live with each.

#include <cstddef>
#include <cstdint>

#include "data/record.h"

inline bool MapGeometryFits(int32_t w, int32_t h, int32_t shift, size_t cells) {
    if (w < 1 || h < 1 || shift < 0 || shift > 30) return false;
    if (w > (int32_t{1} << shift)) return false;
    const int64_t last = static_cast<int64_t>(w - 1) + (static_cast<int64_t>(h - 1) << shift);
    return static_cast<uint64_t>(last) < cells;
}

// x and y clamped into the map (a negative coordinate counts as 0), then the
// entry. A shift outside 0..31 only comes from a map built by hand; it is
// held inside that range so the index stays defined.
inline int32_t GridCellIndex(int32_t x, int32_t y, int32_t w, int32_t h, int32_t shift) {
    if (x > w - 1) x = w - 1;
    if (x < 0) x = 0;
    if (y > h - 1) y = h - 1;
    if (y < 0) y = 0;
    if (shift < 0) shift = 0;
    if (shift > 31) shift = 31;
    return static_cast<int32_t>(static_cast<int64_t>(x) + (static_cast<int64_t>(y) << shift));
}

// The cell list of a map record as a tail member (Layout::AddTail with the
// record itself): the geometry is checked as soon as the cells are read, so
// nothing that follows is read against a map that does not fit them.
template <class Map>
struct MapCells {
    static Map& Of(const TailMember& m) { return *static_cast<Map*>(m.p); }
    static bool Read(RecordReader& r, const TailMember& m, const RecordContext*) {
        Map& map = Of(m);
        if (!ReadIntList(r, map.m_vecCell, m.name)) return false;
        if (MapGeometryFits(map.m_nWidth, map.m_nHeight, map.m_nShift, map.m_vecCell.size())) return true;
        r.Fail(m.name, "the map's width, height or row shift do not fit its cells");
        return false;
    }
    static void Write(RecordWriter& w, const TailMember& m, const RecordContext*) { WriteIntList(w, Of(m).m_vecCell); }
    static void Visit(RecordVisitor& v, const TailMember& m) { VisitIntList(v, m.name, Of(m).m_vecCell); }
    static constexpr TailKind kind{&Read, &Write, &Visit};
};
