/*
 * Lets a Layout handle nested records and lists of many types through one untyped table. Each Add
 * function stores a member's address together with a TailKind, a set of read, write and visit
 * functions that know the member's real type and cast the address back to it. Because the table
 * holds addresses and not copies, registered objects must stay where they are for as long as the
 * layout is used.
 */
#pragma once
// The kinds of tail member a record registers (Layout::AddRecord and the
// others): how each is read, written and dumped. Included at the end of
// record.h, which declares what they use.

#include "data/record.h"

namespace record_tail {

template <class T>
T* Records(const TailMember& m) {
    // Nothing checks this cast: it holds because the Add functions pair each address with the kind
    // of the same T. For an array, m.p is the first element, so the result can be indexed.
    return static_cast<T*>(m.p);
}

// Nested records, m.count of them.
template <class T>
bool ReadRecords(RecordReader& r, const TailMember& m, const RecordContext* context) {
    for (int32_t i = 0; i < m.count; ++i) {
        Records<T>(m)[i].ReadIn(r, context);
        // Stopping here leaves the records after the failed one untouched.
        if (r.Failed()) return false;
    }
    return true;
}
template <class T>
void WriteRecords(RecordWriter& w, const TailMember& m, const RecordContext* context) {
    for (int32_t i = 0; i < m.count; ++i) Records<T>(m)[i].WriteIn(w, context);
}
template <class T>
void VisitRecord(RecordVisitor& v, const TailMember& m) {
    v.BeginRecord(m.name);
    Records<T>(m)->Visit(v);
    v.EndRecord();
}
template <class T>
void VisitRecordArray(RecordVisitor& v, const TailMember& m) {
    v.BeginList(m.name, static_cast<size_t>(m.count));
    for (int32_t i = 0; i < m.count; ++i) {
        v.BeginRecord(nullptr);
        Records<T>(m)[i].Visit(v);
        v.EndRecord();
    }
    v.EndList();
}
// The tail table keeps a pointer to this object, which stays valid because a variable template has
// static storage.
template <class T>
inline constexpr TailKind kRecord{&ReadRecords<T>, &WriteRecords<T>, &VisitRecord<T>};
template <class T>
inline constexpr TailKind kRecordArray{&ReadRecords<T>, &WriteRecords<T>, &VisitRecordArray<T>};

// A counted list of records.
template <class T>
bool ReadList(RecordReader& r, const TailMember& m, const RecordContext* context) {
    T prototype{};
    // The pointer was stored as void (*)() and must return to its exact type before the call, as
    // calling it through any other type is undefined. It runs once, on the prototype, not once per
    // record.
    if (m.start) reinterpret_cast<void (*)(T&)>(m.start)(prototype);
    return ReadRecordList(r, *static_cast<CheckedVector<T>*>(m.p), prototype, m.name, context);
}
template <class T>
void WriteList(RecordWriter& w, const TailMember& m, const RecordContext* context) {
    WriteRecordList(w, *static_cast<CheckedVector<T>*>(m.p), context);
}
template <class T>
void VisitList(RecordVisitor& v, const TailMember& m) {
    VisitRecordList(v, m.name, *static_cast<CheckedVector<T>*>(m.p));
}
template <class T>
inline constexpr TailKind kRecordList{&ReadList<T>, &WriteList<T>, &VisitList<T>};

// Counted lists of ints, m.count of them; an array is dumped as a list.
extern const TailKind kIntList;
extern const TailKind kIntListArray;

}  // namespace record_tail

template <class T>
void Layout::AddRecord(const char* name, T& record) {
    m_tail.push_back({name, &record, &record_tail::kRecord<T>});
}

template <class T, size_t N>
void Layout::AddRecords(const char* name, T (&records)[N]) {
    m_tail.push_back({name, records, &record_tail::kRecordArray<T>, static_cast<int32_t>(N)});
}

// T is deduced from list alone; type_identity_t keeps start out of deduction, so a captureless
// lambda or nullptr can be passed for it.
template <class T>
void Layout::AddRecordList(const char* name, CheckedVector<T>& list,
                           std::type_identity_t<void (*)(T&)> start) {
    m_tail.push_back({name, &list, &record_tail::kRecordList<T>, 1, reinterpret_cast<void (*)()>(start)});
}

inline void Layout::AddIntList(const char* name, CheckedVector<int32_t>& list) {
    m_tail.push_back({name, &list, &record_tail::kIntList});
}

template <size_t N>
void Layout::AddIntLists(const char* name, CheckedVector<int32_t> (&lists)[N]) {
    m_tail.push_back({name, lists, &record_tail::kIntListArray, static_cast<int32_t>(N)});
}
