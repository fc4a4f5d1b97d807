#pragma once
// The byte stream of record files: little-endian int32 and IEEE doubles,
// CP932 strings with a length prefix.
//
// The reader never trusts the file: a short read is a failure, every count is
// bounded by the bytes left, and the first failure is kept with the byte
// offset and the name of what was being read. After a failure every further
// read returns zeroes and reads nothing.
//
// Nor does a file decide how much memory its reading takes. A counted list of
// records holds at most kMaxListRecords, and what the records of a file take
// in memory beyond their own bytes (each record's object, tables that
// repairs size by other files) is charged to the file's allowance: its size
// times kLoadGrowth plus kLoadAllowance. Past either bound the file is
// refused like a damaged one. Strings and int lists take no more than the
// bytes they come from, so a whole load stays below the allowance plus twice
// the file (and the few kilobytes of lists that repairs bring to a fixed
// size).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Far above any list of the game's data: no game holds 65536 items, units,
// events or event commands in one list.
constexpr uint32_t kMaxListRecords = 65536;
// Records as the authoring tool writes them take at most four times their
// bytes in memory; twice that leaves room.
constexpr uint64_t kLoadGrowth = 8;
// What repairs may add to a small file: growth tables of units of a class
// whose highest level was raised since, item bags sized by the item table.
constexpr uint64_t kLoadAllowance = uint64_t{32} << 20;

class RecordReader {
public:
    RecordReader(std::span<const uint8_t> data, int32_t fileVersion, size_t startOffset = 0);

    int32_t Version() const { return m_version; }
    bool Failed() const { return m_failed; }
    size_t Offset() const { return m_pos; }
    size_t Remaining() const { return m_data.size() - m_pos; }
    // "offset N: what: why" of the first failure.
    const std::string& Error() const { return m_error; }

    bool Bytes(void* dst, size_t n, const char* what);
    int32_t I32(const char* what);
    double F64(const char* what);
    // A count of elements that take at least minElementBytes each: fails when
    // negative or when the elements cannot fit in the bytes left.
    std::optional<uint32_t> Count(size_t minElementBytes, const char* what);
    // The count of a list of records, each at least minRecordBytes in the file
    // and elementBytes in memory: fails as Count does, above kMaxListRecords,
    // and when the list would take the load past its allowance.
    std::optional<uint32_t> RecordCount(size_t minRecordBytes, size_t elementBytes, const char* what);
    // Takes bytes of memory that reading the file is about to allocate from
    // the load's allowance; fails when the allowance is spent.
    bool Charge(uint64_t bytes, const char* what);
    // Charges what a repair adds in bringing a list of have elements of
    // elementBytes each to want elements.
    bool ChargeResize(size_t have, size_t want, size_t elementBytes, const char* what);
    // A string: length L (text bytes + 1), then L bytes when L > 1; the text
    // ends at its first zero byte.
    bool String(std::string& out, const char* what);

    void Fail(const char* what, const char* why);

private:
    std::span<const uint8_t> m_data;
    size_t m_pos;
    int32_t m_version;
    uint64_t m_allowance;
    bool m_failed = false;
    std::string m_error;
};

class RecordWriter {
public:
    void Bytes(const void* src, size_t n);
    void I32(int32_t v);
    void F64(double v);
    // Written up to the first zero byte.
    void String(const std::string& s);

    const std::vector<uint8_t>& Data() const { return m_out; }
    std::vector<uint8_t> Take() { return std::move(m_out); }

private:
    std::vector<uint8_t> m_out;
};
