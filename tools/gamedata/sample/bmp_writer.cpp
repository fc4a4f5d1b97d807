/*
 * Encodes an indexed image as an 8-bit bitmap in memory: headers, colour table, then the pixel
 * rows from last to first, each padded to a multiple of four bytes.
 */
#include "tools/gamedata/sample/bmp_writer.h"

#include "tools/gamedata/sample/le_bytes.h"

namespace sample {
namespace {


constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kColourTableSize = 256 * 4;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

}  // namespace

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image, const Palette& palette) {
    const uint32_t width = static_cast<uint32_t>(image.Width());
    const uint32_t height = static_cast<uint32_t>(image.Height());
    const uint32_t stride = (width + 3) & ~3u;
    // Pixels start at 14 + 40 + 1024 = 1078. That holds only while the palette has 256 entries,
    // since the loop below writes four bytes for each.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    const uint32_t imageSize = stride * height;
    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    Put32(out, height);  // positive: bottom-up rows
    Put16(out, 1);       // planes
    Put16(out, 8);       // bits per pixel
    Put32(out, 0);       // no compression
    Put32(out, imageSize);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 256);  // colours used
    Put32(out, 0);    // all of them important
    // The format stores blue first, then green and red, with a zero byte to fill the entry.
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const auto& pixels = image.Pixels();
    // The test runs before the decrement, so row goes from height - 1 down to 0 without the
    // unsigned counter wrapping inside the loop.
    for (uint32_t row = height; row-- > 0;) {
        const uint8_t* line = pixels.data() + static_cast<std::size_t>(row) * width;
        out.insert(out.end(), line, line + width);
        out.insert(out.end(), stride - width, 0);
    }
    return out;
}

}  // namespace sample
