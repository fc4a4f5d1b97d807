#pragma once
// The record framework.
//
// Every stored record lists its members, in file order, for a data version
// (RegisterMembers). That one description drives reading, writing, clearing,
// CR stripping and the gamedata dump. The list is built on the stack for each
// operation and never stored, so records copy and move as plain values.
//
// The stream of one record: the block count, each block's raw bytes (4-byte
// ints or 8-byte doubles, nSize x nCount), the string count, each string
// (length with the zero byte, then the bytes). A class may add a tail (counted
// lists, sub-records) by overriding Read and Write after the base stream.
//
// Files are read whole and parsed into a copy of the target; the target is
// changed only when the whole read succeeded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/record_stream.h"
#include "engine/util/checked_vector.h"

constexpr int DATA_VERSION = 450;
// The version that records register for when they are not reading.
extern int nCurrentDataVersion;

// The member list of one registration.
class Layout {
public:
    struct Block {
        const char* name;
        void* p;
        uint8_t size;  // 4 int, 8 double
        int32_t count;
    };
    struct Str {
        const char* name;
        std::string* p;
    };

    void AddInts(const char* name, int32_t* p, int count = 1) {
        m_blocks.push_back({name, p, 4, count});
    }
    void AddDoubles(const char* name, double* p, int count = 1) {
        m_blocks.push_back({name, p, 8, count});
    }
    void AddStrings(const char* name, std::string* p, int count = 1) {
        for (int i = 0; i < count; ++i) m_strings.push_back({name, p + i});
    }
    void ClearMembers() {
        m_blocks.clear();
        m_strings.clear();
    }

    const std::vector<Block>& Blocks() const { return m_blocks; }
    const std::vector<Str>& Strings() const { return m_strings; }

private:
    std::vector<Block> m_blocks;
    std::vector<Str> m_strings;
};

// What the gamedata dump sees of a record (a JSON writer in tools/).
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    virtual void Ints(const char* name, const int32_t* p, int count) = 0;
    virtual void Doubles(const char* name, const double* p, int count) = 0;
    virtual void String(const char* name, const std::string& s) = 0;
    virtual void BeginList(const char* name, size_t count) = 0;
    virtual void EndList() = 0;
    virtual void BeginRecord(const char* name) = 0;  // name null inside a list
    virtual void EndRecord() = 0;
};

class DataRecord {
public:
    virtual ~DataRecord() = default;

    virtual void RegisterMembers(Layout& layout, int nVersion);
    // The base stream; overrides call it first, then read their tail.
    virtual void Read(RecordReader& r);
    virtual void Write(RecordWriter& w);
    // The registered members for the dump, then VisitTail.
    void Visit(RecordVisitor& v);
    virtual void VisitTail(RecordVisitor&) {}

    // Zeroes every registered block and empties every registered string.
    void Clear();
    // Removes every byte 13 from every registered string.
    void StripCR();

    bool LoadFile(std::string_view path, bool bStripCR);
    bool SaveFile(std::string_view path);
    // Loads the numbered file "<path with extension ext>_DDD" of the highest
    // number that loads (numbered_files.h); the plain name is never tried.
    // loadedName, when given, names the file that loaded.
    bool LoadNumberedFile(std::string_view path, std::string_view ext, bool bStripCR,
                          std::string* loadedName = nullptr);

    // Parses a whole file image into this record (version word first).
    // Reading goes into a copy; on failure this record is unchanged and error
    // (when given) says where and why.
    bool LoadFromBytes(std::span<const uint8_t> bytes, bool bStripCR, std::string* error = nullptr);
    // The whole file image: the version word 450, then the record.
    std::vector<uint8_t> SaveToBytes();

protected:
    DataRecord() = default;
    DataRecord(const DataRecord&) = default;
    DataRecord& operator=(const DataRecord&) = default;

    virtual std::unique_ptr<DataRecord> CloneRecord() const = 0;
    virtual void AssignRecord(DataRecord&& other) = 0;
};

// Base of concrete record classes: gives them the copy-and-commit of loading.
// A record derived from another record names it as Base.
template <class Derived, class Base = DataRecord>
class Record : public Base {
public:
    using Base::Base;

protected:
    std::unique_ptr<DataRecord> CloneRecord() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void AssignRecord(DataRecord&& other) override {
        static_cast<Derived&>(*this) = std::move(static_cast<Derived&>(other));
    }
};

// A run-time link that the file stores as a 4-byte block: registered as its
// own int placeholder, read and dropped, written as 0.
struct LinkSlot {
    int32_t m_nStored = 0;
};

// --- counted lists inside a record's tail ---------------------------------

// Smallest stream of a record: two zero counts.
constexpr size_t kMinRecordBytes = 8;

// Reads a 32-bit count, then that many records, each starting as a copy of
// prototype. The list is replaced only when every element read.
template <class T>
bool ReadRecordList(RecordReader& r, CheckedVector<T>& list, const T& prototype, const char* what) {
    auto n = r.RecordCount(kMinRecordBytes, sizeof(T), what);
    if (!n) return false;
    CheckedVector<T> items;
    items.reserve(*n);
    for (uint32_t i = 0; i < *n; ++i) {
        items.push_back(prototype);
        items.back().Read(r);
        if (r.Failed()) return false;
    }
    list = std::move(items);
    return true;
}

template <class T>
void WriteRecordList(RecordWriter& w, CheckedVector<T>& list) {
    w.I32(static_cast<int32_t>(list.size()));
    for (auto& item : list) item.Write(w);
}

template <class T>
void VisitRecordList(RecordVisitor& v, const char* name, CheckedVector<T>& list) {
    v.BeginList(name, list.size());
    for (auto& item : list) {
        v.BeginRecord(nullptr);
        item.Visit(v);
        v.EndRecord();
    }
    v.EndList();
}

// Counted lists of plain ints: a count, then the values.
bool ReadIntList(RecordReader& r, CheckedVector<int32_t>& list, const char* what);
void WriteIntList(RecordWriter& w, const CheckedVector<int32_t>& list);
void VisitIntList(RecordVisitor& v, const char* name, const CheckedVector<int32_t>& list);

// --- files that are a counted list of records (the database tables) -------

// What a table's loader does to the whole table once every record has read
// (numbering the records, fixing record 0), before the table is committed.
template <class T>
using TableFinish = void (*)(CheckedVector<T>&);

// Reads "version, count, records" into table; each record starts from
// prototype and is CR-stripped (unless bStripCR is false: the gamedata tool
// keeps the bytes), then finish (when given) runs over the whole table. The
// table changes only on success.
template <class T>
bool LoadTableFromBytes(std::span<const uint8_t> bytes, CheckedVector<T>& table, const T& prototype,
                        std::string* error = nullptr, std::type_identity_t<TableFinish<T>> finish = nullptr,
                        bool bStripCR = true) {
    if (bytes.size() < 4) {
        if (error) *error = "offset 0: version: file ends early";
        return false;
    }
    RecordReader head(bytes, 0);
    int32_t version = head.I32("version");
    RecordReader r(bytes, version, 4);
    CheckedVector<T> items;
    if (!ReadRecordList(r, items, prototype, "record count")) {
        if (error) *error = r.Error();
        return false;
    }
    if (bStripCR)
        for (auto& item : items) item.StripCR();
    if (finish) finish(items);
    table = std::move(items);
    return true;
}

template <class T>
std::vector<uint8_t> SaveTableToBytes(CheckedVector<T>& table) {
    RecordWriter w;
    w.I32(DATA_VERSION);
    WriteRecordList(w, table);
    return w.Take();
}

// File access by game path, shared by the record and table loaders. A
// damaged file writes one report-log line naming it and where it broke.
bool ReadDataFile(std::string_view path, std::vector<uint8_t>& bytes);
void ReportDamagedFile(std::string_view path, const std::string& error);
bool WriteDataFile(std::string_view path, const std::vector<uint8_t>& bytes);

template <class T>
bool LoadTableFile(std::string_view path, CheckedVector<T>& table, const T& prototype,
                   std::type_identity_t<TableFinish<T>> finish = nullptr) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(path, bytes)) return false;
    std::string error;
    if (!LoadTableFromBytes(bytes, table, prototype, &error, finish)) {
        ReportDamagedFile(path, error);
        return false;
    }
    return true;
}

template <class T>
bool SaveTableFile(std::string_view path, CheckedVector<T>& table) {
    return WriteDataFile(path, SaveTableToBytes(table));
}
