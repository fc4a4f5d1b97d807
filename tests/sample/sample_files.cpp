/*
 * Makes the sample game on first use in a temporary folder and gives tests its files as bytes or
 * as decoded pictures. ReadSampleFile reports a missing file as a test failure, while ParseBitmap
 * leaves its reason in a string for the caller to report. Decoded pictures are stored top row
 * first, and the area checks work on those coordinates.
 */
#include "tests/sample/sample_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/files.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/sample/make_sample.h"

namespace sample_test {

const std::filesystem::path& SampleGame() {
    static std::unique_ptr<TempFolder> folder;
    // The folder is set before the game is made, so a failed build is reported once and not tried
    // again.
    if (!folder) {
        folder = std::make_unique<TempFolder>();
        std::string error;
        if (!sample::MakeSample(folder->Path(), error)) ADD_FAILURE() << "make-sample: " << error;
    }
    return folder->Path();
}

std::vector<uint8_t> ReadSampleFile(const std::string& relative) {
    auto bytes = platform::ReadWholeFile(SampleGame() / relative);
    if (!bytes) {
        ADD_FAILURE() << relative << " is missing";
        return {};
    }
    return *bytes;
}

// Reads past the end give 0 instead of touching memory outside the buffer, as in the two readers
// below.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0;
}
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size()
               ? static_cast<uint32_t>(Le16(b, at)) | static_cast<uint32_t>(Le16(b, at + 2)) << 16
               : 0;
}
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size()
               ? static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]
               : 0;
}

double Luminance(Colour c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The area is cut off at the right and bottom edges; one wholly beyond them counts as unpainted.
bool Bitmap::Inked(int x, int y, int w, int h) const {
    for (int yy = y; yy < y + h && yy < height; ++yy)
        for (int xx = x; xx < x + w && xx < width; ++xx)
            if (At(xx, yy) != 0) return true;
    return false;
}

// Nothing is clipped here, so both areas must lie inside the picture.
bool Bitmap::SameArea(int x0, int y0, int x1, int y1, int w, int h) const {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (At(x0 + x, y0 + y) != At(x1 + x, y1 + y)) return false;
    return true;
}

std::optional<Bitmap> ParseBitmap(const std::vector<uint8_t>& b, std::string& why) {
    constexpr size_t kHeaders = 14 + 40, kTable = 1024;
    auto fail = [&](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    if (b.size() < kHeaders + kTable) return fail("shorter than the headers and colour table");
    if (b[0] != 'B' || b[1] != 'M') return fail("no BM signature");
    if (Le32(b, 2) != b.size()) return fail("file size field differs from the size");
    const uint32_t offset = Le32(b, 10);
    if (Le32(b, 14) != 40) return fail("info header is not 40 bytes");
    const int32_t width = static_cast<int32_t>(Le32(b, 18)),
                  height = static_cast<int32_t>(Le32(b, 22));
    // A negative height marks a top-down bitmap, which the row flip below does not handle.
    if (width <= 0 || height <= 0) return fail("not a bottom-up picture of positive size");
    if (Le16(b, 26) != 1 || Le16(b, 28) != 8) return fail("not one plane of 8 bits");
    if (Le32(b, 30) != 0) return fail("compressed");
    const uint32_t used = Le32(b, 46);
    // For 8-bit pixels, 0 means the full 256 entries.
    if (used != 0 && used != 256) return fail("colour table is not 256 entries");
    if (offset < kHeaders + kTable) return fail("pixels overlap the colour table");
    // Rows are padded to a multiple of four bytes: width 5 gives 8.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    if (offset + stride * height > b.size()) return fail("pixel rows run past the end");
    Bitmap bmp;
    bmp.width = width;
    bmp.height = height;
    for (int i = 0; i < 256; ++i) {
        size_t at = kHeaders + 4 * static_cast<size_t>(i);
        // The file stores blue, green, red.
        bmp.table[static_cast<size_t>(i)] = {b[at + 2], b[at + 1], b[at]};
    }
    bmp.pixels.resize(static_cast<size_t>(width) * height);
    // The file's last row is the top one: with height 3, y = 0 reads row 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmp.pixels[static_cast<size_t>(y) * width + x] =
                b[offset + (height - 1 - y) * stride + x];
    return bmp;
}

}  // namespace sample_test
