/*
 * Turns the comparison of a frame with a stored PNG into a gtest result. MatchesGolden converts
 * the frame to 32-bit pixels, loads and decodes the golden, and checks the size before it compares
 * colours. WritePng stores both new goldens and the pictures of a failure.
 */
#include "tests/support/play/golden.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/image/image_file.h"

namespace {

// Goldens are found from the GAME_SOURCE_DIR macro, while golden_failures is relative to the
// working folder.
std::filesystem::path GoldenFolder() { return std::filesystem::path(GAME_SOURCE_DIR) / "tests" / "goldens"; }

bool WritePng(const std::filesystem::path& path, int32_t w, int32_t h, const std::vector<uint32_t>& px) {
    auto png = platform::EncodePng(w, h, px, false);
    if (!png) return false;
    // With an error code create_directories does not throw; if the folder is missing afterwards,
    // the stream fails and the result is false.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    return static_cast<bool>(out);
}

}  // namespace

::testing::AssertionResult MatchesGolden(const platform::Frame& frame, const std::string& name) {
    if (frame.width <= 0 || frame.height <= 0) return ::testing::AssertionFailure() << name << ": no frame";
    std::vector<uint32_t> actual;
    frame.ToXrgb8888(actual);
    const std::filesystem::path golden = GoldenFolder() / (name + ".png");
    auto bytes = platform::ReadWholeFile(golden, 64 << 20);
    if (!bytes) {
        WritePng(golden, frame.width, frame.height, actual);
        return ::testing::AssertionFailure() << name << ": no golden yet; written to " << golden;
    }
    auto expected = platform::DecodePng(*bytes);
    if (!expected) return ::testing::AssertionFailure() << golden << " does not decode";
    // The loop below uses one index for both pictures, so it needs equal sizes; with other widths
    // it would pair unrelated pixels. No diff picture is made in this case.
    if (expected->width != frame.width || expected->height != frame.height) {
        WritePng(std::filesystem::path("golden_failures") / (name + "-actual.png"), frame.width, frame.height,
                 actual);
        return ::testing::AssertionFailure() << name << ": size " << frame.width << "x" << frame.height
                                             << ", golden " << expected->width << "x" << expected->height;
    }
    // The diff starts as opaque black, and each differing pixel becomes opaque red.
    std::vector<uint32_t> diff(actual.size(), 0xFF000000u);
    size_t mismatches = 0, first = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        // The mask drops the top byte, so 0xFF102030 and 0x00102030 count as equal.
        if ((actual[i] & 0xFFFFFFu) != (expected->argb[i] & 0xFFFFFFu)) {
            if (mismatches++ == 0) first = i;
            diff[i] = 0xFFFF0000u;
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    WritePng(std::filesystem::path("golden_failures") / (name + "-actual.png"), frame.width, frame.height, actual);
    WritePng(std::filesystem::path("golden_failures") / (name + "-diff.png"), frame.width, frame.height, diff);
    // Pixels are stored row by row: with width 640, index 1285 is x 5, y 2.
    const int32_t x = static_cast<int32_t>(first % static_cast<size_t>(frame.width));
    const int32_t y = static_cast<int32_t>(first / static_cast<size_t>(frame.width));
    return ::testing::AssertionFailure() << name << ": " << mismatches << " pixels differ, the first at (" << x
                                         << ", " << y << ")";
}
