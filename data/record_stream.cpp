/*
 * Turns integers, doubles and strings into bytes and back, assembling numbers by shifts so that
 * the host's byte order does not matter. When reading, numbers go through Bytes, which checks what
 * is left and advances the position, while strings do both for themselves. Counts are checked
 * before a caller allocates from them, and the memory charged comes out of an allowance that only
 * shrinks. The writer appends to one growing buffer.
 */
#include "data/record_stream.h"

#include <cstring>

// Clamping the start keeps m_pos within the data, so Remaining() cannot wrap below zero. A file of
// 1000 bytes gets an allowance of 1000 * 8 + 33554432 = 33562432 bytes.
RecordReader::RecordReader(std::span<const uint8_t> data, int32_t fileVersion, size_t startOffset)
    : m_data(data),
      m_pos(startOffset > data.size() ? data.size() : startOffset),
      m_version(fileVersion),
      m_allowance(static_cast<uint64_t>(data.size()) * kLoadGrowth + kLoadAllowance) {}

// After a short read the offset is where that read began; after a refused count or length it lies
// just past the four bytes of the number, as I32 has already moved on.
void RecordReader::Fail(const char* what, const char* why) {
    if (m_failed) return;
    m_failed = true;
    m_error = "offset " + std::to_string(m_pos) + ": " + (what ? what : "?") + ": " + why;
}

bool RecordReader::Bytes(void* dst, size_t n, const char* what) {
    if (m_failed) return false;
    if (n > Remaining()) {
        Fail(what, "file ends early");
        return false;
    }
    if (n) std::memcpy(dst, m_data.data() + m_pos, n);
    m_pos += n;
    return true;
}

int32_t RecordReader::I32(const char* what) {
    uint8_t b[4] = {};
    if (!Bytes(b, 4, what)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

double RecordReader::F64(const char* what) {
    uint8_t b[8] = {};
    if (!Bytes(b, 8, what)) return 0.0;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::optional<uint32_t> RecordReader::Count(size_t minElementBytes, const char* what) {
    int32_t n = I32(what);
    if (m_failed) return std::nullopt;
    if (n < 0) {
        Fail(what, "negative count");
        return std::nullopt;
    }
    // With 10 bytes left and elements of at least 4, a count of 2 passes (8 bytes) and 3 fails
    // (12). A minimum of 0 skips this bound.
    if (minElementBytes > 0 && static_cast<uint64_t>(n) * minElementBytes > Remaining()) {
        Fail(what, "count larger than the file");
        return std::nullopt;
    }
    return static_cast<uint32_t>(n);
}

std::optional<uint32_t> RecordReader::RecordCount(size_t minRecordBytes, size_t elementBytes,
                                                  const char* what) {
    auto n = Count(minRecordBytes, what);
    if (!n) return std::nullopt;
    if (*n > kMaxListRecords) {
        Fail(what, "more records than a list may hold");
        return std::nullopt;
    }
    if (!Charge(static_cast<uint64_t>(*n) * elementBytes, what)) return std::nullopt;
    return n;
}

bool RecordReader::Charge(uint64_t bytes, const char* what) {
    if (m_failed) return false;
    if (bytes > m_allowance) {
        Fail(what, "takes more memory than a file of its size may");
        return false;
    }
    m_allowance -= bytes;
    return true;
}

bool RecordReader::ChargeResize(size_t have, size_t want, size_t elementBytes, const char* what) {
    // Returning early also keeps want - have from wrapping when a list shrinks.
    if (want <= have) return !m_failed;
    return Charge(static_cast<uint64_t>(want - have) * elementBytes, what);
}

bool RecordReader::String(std::string& out, const char* what) {
    int32_t len = I32(what);
    if (m_failed) return false;
    if (len <= 1) {  // 1: the empty string; 0 or below: damaged, taken as empty
        if (len < 0) {
            Fail(what, "negative string length");
            return false;
        }
        out.clear();
        return true;
    }
    if (static_cast<size_t>(len) > Remaining()) {
        Fail(what, "string longer than the file");
        return false;
    }
    const char* p = reinterpret_cast<const char*>(m_data.data() + m_pos);
    // The file may hold no zero byte, so the search is bounded by len. The position still moves by
    // the whole len, or the next read would start inside this string.
    size_t textLen = strnlen(p, static_cast<size_t>(len));
    out.assign(p, textLen);
    m_pos += static_cast<size_t>(len);
    return true;
}

void RecordWriter::Bytes(const void* src, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(src);
    m_out.insert(m_out.end(), p, p + n);
}

void RecordWriter::I32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 24)};
    Bytes(b, 4);
}

void RecordWriter::F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(bits >> (8 * i));
    Bytes(b, 8);
}

void RecordWriter::String(const std::string& s) {
    size_t len = strnlen(s.c_str(), s.size());
    I32(static_cast<int32_t>(len + 1));
    // "abc" becomes the length 4, three characters and a zero; an empty string is the length 1
    // alone, since the reader consumes nothing after a length of 1.
    if (len == 0) return;
    Bytes(s.data(), len);
    uint8_t zero = 0;
    Bytes(&zero, 1);
}
