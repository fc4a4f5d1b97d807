// The checked BMP reader and the PNG/JPEG files.
#include <gtest/gtest.h>

#include "platform/image/bmp.h"
#include "platform/image/image_file.h"
#include "tests/support/bmp_writer.h"

namespace {

using platform::BmpImage;
using platform::DecodeBmp;

std::vector<BmpRgb> Table(size_t n) {
    std::vector<BmpRgb> t(n);
    // The entries follow from their number, so tests can state them: entry 1 is 3, 254, 7. The
    // products wrap at 256.
    for (size_t i = 0; i < n; ++i) t[i] = BmpRgb{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)};
    return t;
}

BmpFixture Indexed(int32_t w, int32_t h, int32_t bits, size_t tableSize) {
    BmpFixture s;
    s.width = w, s.height = h, s.bitCount = bits;
    s.table = Table(tableSize);
    s.indices.resize(size_t(w) * size_t(h));
    // The row number is added so that rows are shifted against each other. With width 4 and 16
    // entries, pixel 4, the first of row 1, gets (20 + 1) % 16 = 5. A table of at most 256 entries
    // keeps the index within its byte.
    for (size_t i = 0; i < s.indices.size(); ++i) s.indices[i] = uint8_t((i * 5 + i / size_t(w)) % tableSize);
    return s;
}

BmpFixture TrueColor(int32_t w, int32_t h, int32_t bits) {
    BmpFixture s;
    s.width = w, s.height = h, s.bitCount = bits;
    s.rgb.resize(size_t(w) * size_t(h));
    // The multiplier scatters the values over all three channels, and the mask keeps 24 bits:
    // pixel 0 is 0 and pixel 1 is 0x3779B1.
    for (size_t i = 0; i < s.rgb.size(); ++i) s.rgb[i] = uint32_t((i * 2654435761u) & 0xFFFFFFu);
    return s;
}

// Widens a channel to 8 bits by repeating its bits and dropping the surplus, so 0 stays 0 and the
// largest value becomes 255. For 5 bits, 16 is 10000, repeated 1000010000, and without its last
// two bits 132.
uint32_t Expand(uint32_t c, int bits) {
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) out = (out << bits) | c, filled += bits;
    return out >> (filled - 8);
}

// The colour a 16-bit file keeps of an 8-bit colour.
uint32_t Through16(uint32_t rgb, bool is565) {
    const uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    // Green has a sixth bit in the 565 layout: a green of 121 comes back as 121 there, but as 123
    // through 5 bits.
    return (Expand(r >> 3, 5) << 16) | ((is565 ? Expand(g >> 2, 6) : Expand(g >> 3, 5)) << 8) | Expand(b >> 3, 5);
}

struct Case {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    BmpFixture layout;
};

class BmpPixels : public ::testing::TestWithParam<Case> {};

// The fixture lists its pixels from the top row down whatever the row order in the file, so one
// expectation serves both orders.
TEST_P(BmpPixels, DecodesEveryPixelTopDown) {
    const BmpFixture& s = GetParam().layout;
    auto img = DecodeBmp(WriteBmp(s));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, s.width);
    EXPECT_EQ(img->height, s.height);
    EXPECT_EQ(img->bitCount, s.bitCount);
    for (int32_t y = 0; y < s.height; ++y) {
        for (int32_t x = 0; x < s.width; ++x) {
            const size_t i = size_t(y) * size_t(s.width) + size_t(x);
            // Up to 8 bits a pixel is a table index, so the index and the colour it leads to are
            // both checked.
            if (s.bitCount <= 8) {
                ASSERT_EQ(img->IndexAt(x, y), s.indices[i]) << x << "," << y;
                const BmpRgb c = s.table[s.indices[i]];
                ASSERT_EQ(img->RgbAt(x, y), (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            } else if (s.bitCount == 16) {
                ASSERT_EQ(img->RgbAt(x, y), Through16(s.rgb[i], s.bitfields565)) << x << "," << y;
            } else {
                // 24 and 32 bits keep all of the colour, so nothing may be lost here.
                ASSERT_EQ(img->RgbAt(x, y), s.rgb[i]) << x << "," << y;
            }
        }
    }
}

TEST_P(BmpPixels, RowsGiveThePixelsOneByOne) {
    auto img = DecodeBmp(WriteBmp(GetParam().layout));
    ASSERT_TRUE(img);
    platform::BmpRgbRows rows(*img);
    for (int32_t y = 0; y < img->height; ++y) {
        const uint32_t* row = rows.Row(y);
        for (int32_t x = 0; x < img->width; ++x) ASSERT_EQ(row[x], img->RgbAt(x, y)) << x << "," << y;
        // Only indexed images have index rows to compare.
        if (!img->IsIndexed()) continue;
        for (int32_t x = 0; x < img->width; ++x) ASSERT_EQ(rows.Indices(y)[x], img->IndexAt(x, y));
    }
}

// The header sizes are those of the BMP format: 40 for the info header, 12 for the older core
// header, 124 for V5.
Case With(const char* name, BmpFixture s, bool topDown = false, int header = 40) {
    s.topDown = topDown;
    s.headerSize = header;
    return Case{name, s};
}

BmpFixture Fields565(BmpFixture s) {
    s.bitfields565 = true;
    return s;
}

// Apart from the 32-bit case, the widths give rows that don't end on the 4-byte boundary BMP rows
// are padded to: 37 pixels of 1 bit take 5 bytes, stored as 8. A reader that forgot the padding
// would go wrong from the second row on.
INSTANTIATE_TEST_SUITE_P(
    Formats, BmpPixels,
    ::testing::Values(With("bits1", Indexed(37, 5, 1, 2)), With("bits4", Indexed(13, 7, 4, 16)),
                      With("bits8", Indexed(17, 9, 8, 256)), With("bits8TopDown", Indexed(17, 9, 8, 256), true),
                      With("bits8Core", Indexed(6, 4, 8, 256), false, 12),
                      With("bits8V5", Indexed(5, 3, 8, 256), true, 124),
                      With("bits16x555", TrueColor(11, 6, 16)),
                      With("bits16x565", Fields565(TrueColor(11, 6, 16))),
                      With("bits16x565V5", Fields565(TrueColor(11, 6, 16)), true, 124),
                      With("bits24", TrueColor(7, 5, 24)), With("bits24TopDown", TrueColor(7, 5, 24), true),
                      With("bits24Core", TrueColor(7, 5, 24), false, 12),
                      With("bits32", TrueColor(9, 4, 32))),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BmpReader, ShortColourTableLeavesTheMissingEntriesBlack) {
    BmpFixture s = Indexed(4, 2, 8, 16);
    // Position 3 is the pixel at (3, 0).
    s.indices[3] = 200;  // an index the table does not hold
    auto img = DecodeBmp(WriteBmp(s));
    ASSERT_TRUE(img);
    // The table keeps the 16 entries of the file; black for index 200 comes from the lookup, not
    // from added entries.
    EXPECT_EQ(img->colorTable.size(), 16u);
    EXPECT_EQ(img->RgbAt(3, 0), 0u);
    EXPECT_EQ(img->TableEntry(200), platform::BmpColor{});
    EXPECT_EQ(img->TableEntry(1), (platform::BmpColor{3, 254, 7}));
}

TEST(BmpReader, RowsOfAShortColourTableAreBlackBeyondIt) {
    BmpFixture s = Indexed(4, 2, 8, 16);
    s.indices[3] = 200;
    auto img = DecodeBmp(WriteBmp(s));
    ASSERT_TRUE(img);
    platform::BmpRgbRows rows(*img);
    // The row conversion must treat an index past the table as RgbAt does.
    EXPECT_EQ(rows.Row(0)[3], 0u);
    EXPECT_EQ(rows.Row(0)[1], img->RgbAt(1, 0));
}

TEST(BmpReader, EveryTruncationOfAValidFileIsRefused) {
    for (const BmpFixture& s : {Indexed(9, 5, 8, 256), TrueColor(9, 5, 24), Indexed(9, 5, 4, 16)}) {
        const std::vector<uint8_t> file = WriteBmp(s);
        ASSERT_TRUE(DecodeBmp(file));
        // Starts at the empty file and ends one byte short of the whole, so even the loss of the
        // last byte must be noticed.
        for (size_t n = 0; n < file.size(); ++n) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
            ASSERT_FALSE(DecodeBmp(cut)) << "length " << n << " of " << file.size();
        }
    }
}

void PutU32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    // Low byte first, as BMP stores numbers: 16385 becomes 01 40 00 00. The four bytes from at
    // must lie within the file.
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(BmpReader, RefusesHeadersItCannotTrust) {
    const std::vector<uint8_t> good = WriteBmp(Indexed(8, 8, 8, 256));
    struct Bad {
        const char* why;
        // Counted from the start of the file, whose own header takes 14 bytes; the width at 18 is
        // thus 4 bytes into the info header.
        size_t at;
        uint32_t value;
        // The bit count has only two bytes; writing four at 28 would also change the compression
        // field at 30.
        bool u16;
    };
    // Negative heights mean rows stored top-down, so -16385 tests the cap on the size without its
    // sign. A width has no such meaning and may not be negative.
    const Bad cases[] = {
        {"width beyond the cap", 18, 16385, false},
        {"height beyond the cap", 22, uint32_t(-16385), false},
        {"zero width", 18, 0, false},
        {"negative width", 18, uint32_t(-8), false},
        {"pixel count beyond the cap with a data offset at the end", 18, 16384, false},
        {"huge header size", 14, 0x7FFFFFFF, false},
        {"header size between core and info", 14, 20, false},
        {"bit count 2", 28, 2, true},
        {"run-length compression", 30, 1, false},
        {"data offset beyond the file", 10, 0xFFFFFF00, false},
        {"colour table beyond the file", 46, 0, false},
    };
    for (const Bad& b : cases) {
        std::vector<uint8_t> f = good;
        if (b.u16) {
            f[b.at] = uint8_t(b.value), f[b.at + 1] = uint8_t(b.value >> 8);
        } else {
            PutU32(f, b.at, b.value);
        }
        // A case holds one field, so the second change is made here, chosen by the text of why:
        // rewording that text in the table alone would drop it. Each side is then 16384, and their
        // product 268435456.
        if (std::string(b.why) == "pixel count beyond the cap with a data offset at the end")
            PutU32(f, 22, 16384);
        if (std::string(b.why) == "colour table beyond the file") {
            // Zero colours used stands for the full 256 entries at 8 bits, 1024 bytes, of which
            // 100 are left.
            f.resize(14 + 40 + 100);  // the table of 256 entries is cut off
        }
        std::string error;
        EXPECT_FALSE(DecodeBmp(f, &error)) << b.why;
        EXPECT_FALSE(error.empty()) << b.why;
    }
    EXPECT_FALSE(DecodeBmp(std::vector<uint8_t>{'B', 'M'}));
    // Long enough for both headers, but without the BM signature.
    EXPECT_FALSE(DecodeBmp(std::vector<uint8_t>(64, 0)));
}

TEST(ImageFiles, PngRoundTripsExactly) {
    std::vector<uint32_t> argb(13 * 7);
    // The product is cut to 32 bits, so alpha varies too, and the exact comparison below also
    // requires colours under a low alpha to survive.
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = uint32_t(i * 2654435761u);
    auto png = platform::EncodePng(13, 7, argb, true);
    ASSERT_TRUE(png);
    auto back = platform::DecodePng(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 7);
    EXPECT_EQ(back->argb, argb);
    auto opaque = platform::DecodePng(*platform::EncodePng(13, 7, argb, false));
    ASSERT_TRUE(opaque);
    // Without alpha the colour stays and the pixel reads back opaque: pixel 5 goes from 0x17156075
    // to 0xFF156075.
    EXPECT_EQ(opaque->argb[5], argb[5] | 0xFF000000u);
    // The signature and the header chunk take 33 bytes, so a cut at 40 leaves no complete image
    // data.
    EXPECT_FALSE(platform::DecodePng(std::vector<uint8_t>(png->begin(), png->begin() + 40)));
}

TEST(ImageFiles, JpegDecodesToNearlyTheColoursWritten) {
    // One flat colour has no edges for the compression to blur, which is why a tolerance of 2 per
    // channel is enough.
    std::vector<uint32_t> rgb(16 * 16, 0x4080C0u);
    auto jpeg = platform::EncodeJpeg(16, 16, rgb, 100);
    ASSERT_TRUE(jpeg);
    auto back = platform::DecodeJpeg(*jpeg);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 16);
    for (uint32_t p : back->argb) {
        // JPEG stores no alpha, so the decoder has to fill it in as opaque.
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_NEAR(int((p >> 16) & 255), 0x40, 2);
        EXPECT_NEAR(int((p >> 8) & 255), 0x80, 2);
        EXPECT_NEAR(int(p & 255), 0xC0, 2);
    }
    std::string error;
    EXPECT_FALSE(platform::DecodeJpeg(std::vector<uint8_t>(jpeg->begin(), jpeg->begin() + 20), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::DecodeJpeg(std::vector<uint8_t>{}));
}

}  // namespace
