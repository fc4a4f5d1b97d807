#pragma once
// Writing records as an older data version, to test how older files load:
// the base stream is laid out by the record's own registration for that
// version, the tail is what the current writer writes after it.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/record.h"

// The base stream of rec as registered for version.
inline std::vector<uint8_t> BaseStreamAs(DataRecord& rec, int version) {
    Layout layout;
    rec.RegisterMembers(layout, version);
    RecordWriter w;
    w.I32(static_cast<int32_t>(layout.Blocks().size()));
    for (const auto& b : layout.Blocks()) w.Bytes(b.p, static_cast<size_t>(b.size) * static_cast<size_t>(b.count));
    w.I32(static_cast<int32_t>(layout.Strings().size()));
    for (const auto& s : layout.Strings()) w.String(*s.p);
    return w.Take();
}

// The whole record stream of rec as a file of that version holds it: the
// base stream of version, then the tail of the current writer without its
// last dropTailBytes bytes (for a tail list that older files lack).
inline std::vector<uint8_t> RecordAsVersion(DataRecord& rec, int version, size_t dropTailBytes = 0) {
    RecordWriter full;
    rec.Write(full);  // may repair rec first
    std::vector<uint8_t> current = BaseStreamAs(rec, DATA_VERSION);
    std::vector<uint8_t> out = BaseStreamAs(rec, version);
    const auto& bytes = full.Data();
    out.insert(out.end(), bytes.begin() + static_cast<long>(current.size()),
               bytes.end() - static_cast<long>(dropTailBytes));
    return out;
}

inline std::vector<uint8_t> Le32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

inline void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// A file of one record: the version word, then the record stream.
inline std::vector<uint8_t> SingleRecordFile(int version, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out = Le32({version});
    Append(out, stream);
    return out;
}

// A table file: the version word, the count, the record streams.
inline std::vector<uint8_t> TableFile(int version, const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out = Le32({version, static_cast<int32_t>(records.size())});
    for (const auto& r : records) Append(out, r);
    return out;
}

inline int32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}
