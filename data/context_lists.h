#pragma once
// Counted lists whose elements read and write against something outside
// them (the stage being loaded, the bounds of the event normalisers). The
// same pattern as ReadRecordList: a count, every element a fresh copy of the
// prototype, the list replaced only when every element read.

#include "data/record.h"

template <class T, class ReadOne>
bool ReadRecordListWith(RecordReader& r, CheckedVector<T>& list, const T& prototype,
                        const char* what, ReadOne readOne) {
    auto n = r.RecordCount(kMinRecordBytes, sizeof(T), what);
    if (!n) return false;
    CheckedVector<T> items;
    items.reserve(*n);
    for (uint32_t i = 0; i < *n; ++i) {
        items.push_back(prototype);
        readOne(items.back(), r);
        if (r.Failed()) return false;
    }
    list = std::move(items);
    return true;
}

template <class T, class WriteOne>
void WriteRecordListWith(RecordWriter& w, CheckedVector<T>& list, WriteOne writeOne) {
    w.I32(static_cast<int32_t>(list.size()));
    for (auto& item : list) writeOne(item, w);
}
