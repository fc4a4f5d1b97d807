#pragma once
// The checked BMP reader (the game's pictures are Windows bitmaps).
//
// Reads 1-, 4- and 8-bit files with a colour table, 16-bit (5-5-5, or any
// masks by BI_BITFIELDS), 24-bit and 32-bit (plain or BI_BITFIELDS) files,
// stored bottom-up or top-down, with the 40-byte header or its longer V4/V5
// forms and the old 12-byte core header. RLE compression is not read.
//
// Every size is checked before anything is allocated: the header, the colour
// table and every pixel row must lie inside the file, and the picture may not
// exceed kMaxBmpSide per side or kMaxBmpPixels in all. Rows come out top-down.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

constexpr int32_t kMaxBmpSide = 16384;
constexpr int64_t kMaxBmpPixels = int64_t{64} << 20;

struct BmpColor {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const BmpColor&, const BmpColor&) = default;
};

struct BmpImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;  // the file's bits per pixel: 1, 4, 8, 16, 24 or 32
    // Indexed files (bitCount <= 8): the colour table as stored, which may hold
    // fewer entries than the indices can name, and one index per pixel.
    std::vector<BmpColor> colorTable;
    std::vector<uint8_t> indices;
    // True-colour files: 0x00RRGGBB per pixel (5- and 6-bit channels widened
    // by bit replication).
    std::vector<uint32_t> pixels;

    bool IsIndexed() const { return bitCount <= 8; }
    // Colour-table entry i; entries the table does not hold are black.
    BmpColor TableEntry(int32_t i) const;
    uint8_t IndexAt(int32_t x, int32_t y) const;
    // 0x00RRGGBB of a pixel, through the colour table for indexed files.
    uint32_t RgbAt(int32_t x, int32_t y) const;
};

// Whole rows of a picture as 0x00RRGGBB, the same values as RgbAt: converting
// a picture row by row costs one call per row, not one per pixel.
class BmpRgbRows {
public:
    explicit BmpRgbRows(const BmpImage& image);
    // Row y's width values; valid until the next call.
    const uint32_t* Row(int32_t y);
    // Row y's palette indices (indexed files only).
    const uint8_t* Indices(int32_t y) const {
        return m_image.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(m_image.width);
    }

private:
    const BmpImage& m_image;
    uint32_t m_rgbOfIndex[256] = {};
    std::vector<uint32_t> m_row;
};

// The picture, or nothing when the file is not a readable BMP; error (when
// given) then says why.
std::optional<BmpImage> DecodeBmp(std::span<const uint8_t> file, std::string* error = nullptr);

}  // namespace platform
