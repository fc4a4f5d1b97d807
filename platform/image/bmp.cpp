/*
 * Decodes uncompressed BMP files from memory into top-down rows of either palette indices or
 * 0x00RRGGBB pixels. DecodeBmp works through the header, channel masks, colour table and pixel
 * data in that order, checking each range against the file before reading it. Reader supplies the
 * little-endian fields and MaskChannel widens masked channels to 8 bits. BmpImage answers
 * single-pixel queries, while BmpRgbRows serves whole rows and looks indexed colours up in a table
 * built once.
 */
#include "platform/image/bmp.h"

#include <bit>

namespace platform {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// The accessors do no bounds checks, so a caller must first cover the range with Has.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool Has(size_t offset, size_t count) const {
        // Comparing with the remaining size avoids offset + count, which could wrap around for
        // large values taken from a file.
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(m_bytes[at] | (m_bytes[at + 1] << 8)); }
    uint32_t U32(size_t at) const {
        return uint32_t{m_bytes[at]} | (uint32_t{m_bytes[at + 1]} << 8) |
               (uint32_t{m_bytes[at + 2]} << 16) | (uint32_t{m_bytes[at + 3]} << 24);
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    uint8_t U8(size_t at) const { return m_bytes[at]; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
};

// One colour channel given by a bit mask, widened to 8 bits.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Mask 0x07E0 gives shift 5 and 6 bits. A zero mask keeps 0 bits, and its channel reads as 0.
    explicit MaskChannel(uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
    }
    uint32_t Value8(uint32_t pixel) const {
        if (bits == 0) return 0;
        uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 255.
        if (bits >= 8) return v >> (bits - 8);
        // Bit replication: repeat the value's bits until 8 are filled.
        uint32_t out = 0;
        int filled = 0;
        // The 5-bit value 22 is doubled up to 726 in 10 bits, and dropping the 2 extra bits gives
        // 181. Full scale 31 becomes 255, which a plain shift would miss.
        while (filled < 8) {
            out = (out << bits) | v;
            filled += bits;
        }
        return out >> (filled - 8);
    }
    // A run of ones plus 1 is a single bit: 0b111 + 1 = 0b1000 passes, while 0b101 + 1 = 0b110 has
    // two bits and fails.
    bool Contiguous() const { return mask == 0 || std::popcount((mask >> shift) + 1) == 1; }
};

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

BmpColor BmpImage::TableEntry(int32_t i) const {
    // A file may store fewer colours than its bit depth can index, so a pixel can point past the
    // table; it then gets a default BmpColor.
    if (i < 0 || static_cast<size_t>(i) >= colorTable.size()) return BmpColor{};
    return colorTable[static_cast<size_t>(i)];
}

uint8_t BmpImage::IndexAt(int32_t x, int32_t y) const {
    return indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

uint32_t BmpImage::RgbAt(int32_t x, int32_t y) const {
    if (IsIndexed()) {
        BmpColor c = TableEntry(IndexAt(x, y));
        return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

BmpRgbRows::BmpRgbRows(const BmpImage& image) : m_image(image) {
    if (!image.IsIndexed()) return;
    // All 256 slots are filled, even for a short table, so Row can look up any byte without a
    // range check.
    for (int32_t i = 0; i < 256; ++i) {
        const BmpColor c = image.TableEntry(i);
        m_rgbOfIndex[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    m_row.resize(static_cast<size_t>(image.width));
}

const uint32_t* BmpRgbRows::Row(int32_t y) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_image.width);
    // True-colour rows are returned in place. Indexed rows share the m_row buffer, so the next
    // call overwrites the row returned before.
    if (!m_image.IsIndexed()) return m_image.pixels.data() + at;
    const uint8_t* indices = m_image.indices.data() + at;
    for (size_t x = 0; x < m_row.size(); ++x) m_row[x] = m_rgbOfIndex[indices[x]];
    return m_row.data();
}

std::optional<BmpImage> DecodeBmp(std::span<const uint8_t> file, std::string* error) {
    Reader in(file);
    // 18 bytes cover the 14-byte file header and the 4-byte size field that opens the next header.
    if (!in.Has(0, 18) || in.U8(0) != 'B' || in.U8(1) != 'M') {
        Fail(error, "not a BMP file");
        return std::nullopt;
    }
    const uint32_t dataOffset = in.U32(10);
    const uint32_t headerSize = in.U32(14);
    // The 12-byte header form has 16-bit dimensions and no compression or colour count fields, so
    // those keep their defaults.
    const bool core = headerSize == 12;
    if (!core && (headerSize < 40 || headerSize > 1024)) {
        Fail(error, "unknown header size");
        return std::nullopt;
    }
    // With the size limits above, this check covers each fixed header field read below; the last
    // one ends at byte 50, or at 26 in the short form.
    if (!in.Has(14, headerSize)) {
        Fail(error, "header beyond the end of the file");
        return std::nullopt;
    }

    // In 64 bits, negating the lowest 32-bit height and multiplying the two sides cannot overflow.
    int64_t width, height;
    uint32_t bitCount, compression = kBiRgb, colorsUsed = 0;
    if (core) {
        width = in.U16(18);
        height = in.U16(20);
        bitCount = in.U16(24);
    } else {
        width = in.I32(18);
        height = in.I32(22);
        bitCount = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
    }
    // A negative height marks rows stored from the top down; its magnitude is the real height.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) {
        Fail(error, "empty picture");
        return std::nullopt;
    }
    if (width > kMaxBmpSide || height > kMaxBmpSide || width * height > kMaxBmpPixels) {
        Fail(error, "picture too large");
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        Fail(error, "unsupported bit count");
        return std::nullopt;
    }
    if (core && bitCount > 8 && bitCount != 24) {
        Fail(error, "unsupported bit count");
        return std::nullopt;
    }

    // Masks of the true-colour forms.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16-bit plain: 5-5-5
    size_t tableOffset = 14 + headerSize;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bitCount != 16 && bitCount != 32) {
            Fail(error, "bit fields need 16 or 32 bits");
            return std::nullopt;
        }
        // Byte 54 is right for both layouts: the masks either follow a 40-byte header or sit at
        // that same place inside a longer one.
        size_t at = 14 + 40;
        if (headerSize == 40) {
            // The masks follow the short header.
            const size_t count = compression == kBiAlphaBitfields ? 4 : 3;
            if (!in.Has(at, count * 4)) {
                Fail(error, "bit fields beyond the end of the file");
                return std::nullopt;
            }
            tableOffset += count * 4;
        } else if (headerSize < 52) {
            Fail(error, "bit fields missing");
            return std::nullopt;
        }
        // Only red, green and blue are read; an alpha mask is counted in the size but not used.
        for (int i = 0; i < 3; ++i) masks[i] = in.U32(at + 4 * static_cast<size_t>(i));
    } else if (compression != kBiRgb) {
        Fail(error, "compressed BMP files are not read");
        return std::nullopt;
    } else if (bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }

    BmpImage image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.bitCount = static_cast<int32_t>(bitCount);

    if (bitCount <= 8) {
        const uint32_t maxEntries = 1u << bitCount;
        // Zero means a full table, and larger counts are cut to what the depth can index: a 4-bit
        // file claiming 300 colours gets 16.
        uint32_t entries = colorsUsed == 0 || colorsUsed > maxEntries ? maxEntries : colorsUsed;
        const size_t entrySize = core ? 3 : 4;
        if (!in.Has(tableOffset, entries * entrySize)) {
            Fail(error, "colour table beyond the end of the file");
            return std::nullopt;
        }
        image.colorTable.resize(entries);
        for (uint32_t i = 0; i < entries; ++i) {
            const size_t at = tableOffset + i * entrySize;
            // Entries are stored blue, green, red. The longer headers add a fourth byte, which is
            // skipped.
            image.colorTable[i] = BmpColor{in.U8(at + 2), in.U8(at + 1), in.U8(at)};
        }
    }

    // Stored rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (120
    // + 31) / 32 * 4 gives 16.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t rows = static_cast<size_t>(height);
    // This one check covers the whole pixel block, so the loop below can read without further
    // tests.
    if (!in.Has(dataOffset, stride * rows)) {
        Fail(error, "pixel data beyond the end of the file");
        return std::nullopt;
    }

    const size_t count = static_cast<size_t>(width) * rows;
    const MaskChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    // Only the 16- and 32-bit forms go through the masks, so other depths skip the test.
    if (bitCount > 8 && bitCount != 24 &&
        (!red.Contiguous() || !green.Contiguous() || !blue.Contiguous())) {
        Fail(error, "bit fields not contiguous");
        return std::nullopt;
    }
    if (bitCount <= 8)
        image.indices.resize(count);
    else
        image.pixels.resize(count);

    for (size_t y = 0; y < rows; ++y) {
        // Files normally store the bottom row first: of 3 rows, output row 0 comes from stored row
        // 2.
        const size_t stored = topDown ? y : rows - 1 - y;
        const size_t row = dataOffset + stored * stride;
        const size_t out = y * static_cast<size_t>(width);
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            switch (bitCount) {
                // The leftmost pixel is the top bit, so x = 10 reads bit 5 of the row's byte 1.
                case 1: image.indices[out + x] = (in.U8(row + x / 8) >> (7 - x % 8)) & 1; break;
                // Even x takes the high half of the byte, odd x the low half.
                case 4: image.indices[out + x] = (in.U8(row + x / 2) >> (x % 2 ? 0 : 4)) & 15; break;
                case 8: image.indices[out + x] = in.U8(row + x); break;
                case 16: {
                    const uint32_t p = in.U16(row + 2 * x);
                    image.pixels[out + x] = (red.Value8(p) << 16) | (green.Value8(p) << 8) | blue.Value8(p);
                    break;
                }
                case 24: {
                    const size_t at = row + 3 * x;
                    image.pixels[out + x] = (uint32_t{in.U8(at + 2)} << 16) |
                                            (uint32_t{in.U8(at + 1)} << 8) | in.U8(at);
                    break;
                }
                default: {
                    // Bits outside the three masks, such as the top byte of the plain 32-bit form,
                    // are dropped.
                    const uint32_t p = in.U32(row + 4 * x);
                    image.pixels[out + x] = (red.Value8(p) << 16) | (green.Value8(p) << 8) | blue.Value8(p);
                    break;
                }
            }
        }
    }
    return image;
}

}  // namespace platform
