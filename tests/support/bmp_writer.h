/*
 * Builds a whole BMP file in memory from a plain description of the picture. All sizes and the
 * pixel offset are worked out first, because the file header at the front needs them; then the
 * headers, the masks or colour table and the padded pixel rows are appended in file order. Numbers
 * go out low byte first through small helpers that share the output vector.
 */
#pragma once
// Writes BMP files for test fixtures: 1-, 4-, 8-bit with a colour table
// (which may be short), 16-bit (5-5-5, or 5-6-5 by bit fields), 24- and
// 32-bit, bottom-up or top-down, with the 40-byte, V5 or core header.

#include <cstdint>
#include <vector>

struct BmpRgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Depths up to 8 read indices and the others rgb; the one in use must hold width x height entries,
// which is not checked. Both stay top-down whatever topDown says, as it only changes the order in
// the file.
struct BmpFixture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 8;
    bool topDown = false;
    int32_t headerSize = 40;  // 40, 124 (V5) or 12 (core)
    bool bitfields565 = false;  // 16-bit only
    std::vector<BmpRgb> table;      // indexed files; written as stored (may be short)
    std::vector<uint8_t> indices;   // width x height, rows top-down
    std::vector<uint32_t> rgb;      // width x height, 0x00RRGGBB, rows top-down
};

inline std::vector<uint8_t> WriteBmp(const BmpFixture& s) {
    std::vector<uint8_t> out;
    auto u8 = [&](uint32_t v) { out.push_back(uint8_t(v)); };
    auto u16 = [&](uint32_t v) { u8(v & 255); u8((v >> 8) & 255); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const bool core = s.headerSize == 12;
    const bool indexed = s.bitCount <= 8;
    const bool fields = s.bitCount == 16 && s.bitfields565;
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    const uint32_t stride = ((uint32_t(s.width) * uint32_t(s.bitCount) + 31) / 32) * 4;
    const uint32_t tableBytes = indexed ? uint32_t(s.table.size()) * (core ? 3 : 4) : 0;
    // Only the 40-byte header has the masks behind it; a longer one holds them inside, so they add
    // nothing to the offset.
    const uint32_t maskBytes = fields && s.headerSize == 40 ? 12 : 0;
    const uint32_t offset = 14 + uint32_t(s.headerSize) + maskBytes + tableBytes;
    const uint32_t fileSize = offset + stride * uint32_t(s.height);

    u8('B'), u8('M'), u32(fileSize), u32(0), u32(offset);
    if (core) {
        u32(12), u16(uint32_t(s.width)), u16(uint32_t(s.height)), u16(1), u16(uint32_t(s.bitCount));
    } else {
        u32(uint32_t(s.headerSize));
        u32(uint32_t(s.width));
        // A negative height marks a top-down file.
        u32(uint32_t(s.topDown ? -s.height : s.height));
        u16(1), u16(uint32_t(s.bitCount));
        u32(fields ? 3 : 0);
        u32(stride * uint32_t(s.height));
        u32(2835), u32(2835);
        u32(indexed ? uint32_t(s.table.size()) : 0), u32(0);
        if (s.headerSize > 40) {
            const size_t start = out.size();
            // The fourth mask is alpha, here none; zeros fill the rest of the header up to its
            // stated size.
            if (fields) u32(0xF800), u32(0x07E0), u32(0x001F), u32(0);
            while (out.size() < start + size_t(s.headerSize - 40)) u8(0);
        }
        if (maskBytes) u32(0xF800), u32(0x07E0), u32(0x001F);
    }
    for (const BmpRgb& c : s.table) {
        u8(c.b), u8(c.g), u8(c.r);
        if (!core) u8(0);
    }
    for (int32_t row = 0; row < s.height; ++row) {
        // Bottom-up with height 3, the first row written is y = 2.
        const int32_t y = s.topDown ? row : s.height - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int32_t x = 0; x < s.width; ++x) {
            const size_t i = size_t(y) * size_t(s.width) + size_t(x);
            switch (s.bitCount) {
                // The leftmost pixel takes the highest bit: x = 9 lands in byte 1, bit 6.
                case 1: line[size_t(x) / 8] |= uint8_t((s.indices[i] & 1) << (7 - x % 8)); break;
                case 4: line[size_t(x) / 2] |= uint8_t((s.indices[i] & 15) << (x % 2 ? 0 : 4)); break;
                case 8: line[size_t(x)] = s.indices[i]; break;
                case 16: {
                    const uint32_t c = s.rgb[i];
                    const uint32_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                    // 0xFF8040 becomes 0xFC08 in 5-6-5 and 0x7E08 in 5-5-5.
                    const uint32_t p = fields ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                              : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                    line[size_t(x) * 2] = uint8_t(p), line[size_t(x) * 2 + 1] = uint8_t(p >> 8);
                    break;
                }
                case 24:
                    // Stored as blue, green, red.
                    line[size_t(x) * 3] = uint8_t(s.rgb[i]);
                    line[size_t(x) * 3 + 1] = uint8_t(s.rgb[i] >> 8);
                    line[size_t(x) * 3 + 2] = uint8_t(s.rgb[i] >> 16);
                    break;
                default:
                    for (int k = 0; k < 4; ++k) line[size_t(x) * 4 + size_t(k)] = uint8_t(s.rgb[i] >> (8 * k));
                    break;
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}
