#pragma once
// The sample game written once per test program, and small readers of its
// file formats written for the tests alone, so that they check the files
// and not the writers' own idea of them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sample_test {

// The sample game folder (made on first use, removed at exit).
const std::filesystem::path& SampleGame();
// A file of it by its path relative to the folder, in UTF-8 with '/'.
std::vector<uint8_t> ReadSampleFile(const std::string& relative);

uint16_t Le16(const std::vector<uint8_t>& b, size_t at);
uint32_t Le32(const std::vector<uint8_t>& b, size_t at);
uint32_t Be32(const std::vector<uint8_t>& b, size_t at);

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};
double Luminance(Colour c);

// An uncompressed 8-bit Windows bitmap with a full colour table.
struct Bitmap {
    int width = 0, height = 0;
    std::array<Colour, 256> table{};
    std::vector<uint8_t> pixels;  // top row first
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Whether any pixel of the area is not index 0.
    bool Inked(int x, int y, int w, int h) const;
    bool SameArea(int x0, int y0, int x1, int y1, int w, int h) const;
};
// Nothing, with the reason, when the bytes are not such a bitmap.
std::optional<Bitmap> ParseBitmap(const std::vector<uint8_t>& bytes, std::string& why);

}  // namespace sample_test
