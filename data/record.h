#pragma once
// The record framework.
//
// Every stored record describes its members, in file order, for a data
// version (RegisterMembers): the plain members (int and double blocks,
// strings) and the tail members (nested records, counted lists of records,
// counted lists of ints). That one description drives reading, writing and
// the gamedata dump; clearing and CR stripping touch the plain members only.
// The description is built on the stack for each operation and never stored,
// so records copy and move as plain values.
//
// The stream of one record is its base stream: the block count, each block's
// raw bytes (4-byte ints or 8-byte doubles, nSize x nCount), the string count,
// each string (length with the zero byte, then the bytes); then each tail
// member in the order registered: a nested record as its own stream, a list
// as a 32-bit count and its elements.
//
// What a record does around its stream lives in two hooks: AfterRead for
// what only a read needs (bringing up what an older file lacks, dropping
// links that are never stored, checks that fail the read), Repair for what
// both need (repairs against the game's tables, derived members): it runs
// after every read that succeeded and before every write, so what is written
// reads back as it stands. A repair that checks against what the record is
// part of (an event against the stage being loaded) finds it in the
// RecordContext that reading and writing hand down the tail.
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

class RecordVisitor;

// What a record's repairs check against besides the record itself and the
// game's tables: what it is read or written as a part of. Reading and
// writing hand the context down the tail unchanged, unless a record names
// itself (or another) as the context of its own tail (TailContext).
class RecordContext {
public:
    virtual ~RecordContext() = default;

protected:
    RecordContext() = default;
    RecordContext(const RecordContext&) = default;
    RecordContext& operator=(const RecordContext&) = default;
};

// One member of a record's tail and how its kind is read, written and dumped.
struct TailMember;
struct TailKind {
    // False when the reader failed.
    bool (*read)(RecordReader& r, const TailMember& member, const RecordContext* context);
    void (*write)(RecordWriter& w, const TailMember& member, const RecordContext* context);
    void (*visit)(RecordVisitor& v, const TailMember& member);
};
struct TailMember {
    const char* name;
    void* p;
    const TailKind* kind;
    int32_t count = 1;  // the entries of an array member
    // For a list of records: what every element runs before it is read (a
    // void (*)(T&) kept as a plain function pointer), or null.
    void (*start)() = nullptr;
};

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

    // --- the tail, in stream order after the blocks and strings ---

    // A record stored as its own stream inside this one.
    template <class T>
    void AddRecord(const char* name, T& record);
    // A fixed number of records, one after the other (dumped as a list).
    template <class T, size_t N>
    void AddRecords(const char* name, T (&records)[N]);
    // A counted list of records. Each element starts as a default-built T on
    // which start (when given) runs, then reads; the list is replaced only
    // when every element read.
    template <class T>
    void AddRecordList(const char* name, CheckedVector<T>& list,
                       std::type_identity_t<void (*)(T&)> start = nullptr);
    // A counted list of ints, and a fixed number of them (dumped as a list).
    void AddIntList(const char* name, CheckedVector<int32_t>& list);
    template <size_t N>
    void AddIntLists(const char* name, CheckedVector<int32_t> (&lists)[N]);
    // A member of a kind of its own.
    void AddTail(const char* name, void* p, const TailKind& kind) { m_tail.push_back({name, p, &kind}); }

    void ClearMembers() {
        m_blocks.clear();
        m_strings.clear();
        m_tail.clear();
    }

    const std::vector<Block>& Blocks() const { return m_blocks; }
    const std::vector<Str>& Strings() const { return m_strings; }
    const std::vector<TailMember>& Tail() const { return m_tail; }

    // The tail members in order; reading stops at the first failure.
    bool ReadTail(RecordReader& r, const RecordContext* context) const;
    void WriteTail(RecordWriter& w, const RecordContext* context) const;
    void VisitTail(RecordVisitor& v) const;

private:
    std::vector<Block> m_blocks;
    std::vector<Str> m_strings;
    std::vector<TailMember> m_tail;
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
    // The base stream alone, as stored: no tail, no hooks. Every record class
    // has the whole record here instead (DescribedRecord).
    virtual void Read(RecordReader& r);
    virtual void Write(RecordWriter& w);
    // The whole record as part of context (null: a record of its own): the
    // base stream and the tail, then AfterRead and Repair while nothing
    // failed; or Repair, then the base stream and the tail.
    void ReadIn(RecordReader& r, const RecordContext* context);
    void WriteIn(RecordWriter& w, const RecordContext* context);
    // The registered members for the dump, the tail included.
    void Visit(RecordVisitor& v);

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

    // The work around the stream. AfterRead brings up what a file of
    // r.Version() lacks; it may fail the reader (parts of the file that do
    // not fit together, repairs that would take more memory than the file
    // may). Repair brings the record into the shape the game relies on.
    virtual void AfterRead(RecordReader&, const RecordContext*) {}
    virtual void Repair(const RecordContext*) {}
    // The context the tail is read and written in: by default the one the
    // record is in.
    virtual const RecordContext* TailContext(const RecordContext* context) const { return context; }

    virtual std::unique_ptr<DataRecord> CloneRecord() const = 0;
    virtual void AssignRecord(DataRecord&& other) = 0;

private:
    bool ReadBase(RecordReader& r, const Layout& layout);
    void WriteBase(RecordWriter& w, const Layout& layout);
};

// The base of every record class: its stream is the whole record, as its
// description gives it. No class overrides Read or Write; what a record does
// around them goes into AfterRead and Repair.
class DescribedRecord : public DataRecord {
public:
    void Read(RecordReader& r) final { ReadIn(r, nullptr); }
    void Write(RecordWriter& w) final { WriteIn(w, nullptr); }
};

// Base of concrete record classes: gives them the copy-and-commit of
// loading. A record derived from another record names it as Base.
template <class Derived, class Base = DescribedRecord>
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

// For AddRecordList: elements that start from their Reset.
template <class T>
void StartReset(T& item) {
    item.Reset();
}

// --- counted lists ---------------------------------------------------------

// Smallest stream of a record: two zero counts.
constexpr size_t kMinRecordBytes = 8;

// Reads a 32-bit count, then that many records as part of context, each
// starting as a copy of prototype. The list is replaced only when every
// element read.
template <class T>
bool ReadRecordList(RecordReader& r, CheckedVector<T>& list, const T& prototype, const char* what,
                    const RecordContext* context = nullptr) {
    auto n = r.RecordCount(kMinRecordBytes, sizeof(T), what);
    if (!n) return false;
    CheckedVector<T> items;
    items.reserve(*n);
    for (uint32_t i = 0; i < *n; ++i) {
        items.push_back(prototype);
        items.back().ReadIn(r, context);
        if (r.Failed()) return false;
    }
    list = std::move(items);
    return true;
}

template <class T>
void WriteRecordList(RecordWriter& w, CheckedVector<T>& list, const RecordContext* context = nullptr) {
    w.I32(static_cast<int32_t>(list.size()));
    for (auto& item : list) item.WriteIn(w, context);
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

// The kinds of tail member and the Layout entries that name them.
#include "data/record_tail.h"
