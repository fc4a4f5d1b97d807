/*
 * Opens the installed Japanese face at 16 pixels and holds the rasteriser to the limits a fixed
 * text grid needs. The fixture gives each of its tests a fresh rasteriser, so glyphs kept by one
 * test don't carry over to the next, while the refusals of Open are tested without it.
 */
#include "platform/font/glyph_raster.h"

#include <gtest/gtest.h>

namespace {

int InkCount(const platform::GlyphBitmap& g) {
    int n = 0;
    // Adding the mask bytes counts inked pixels only because a byte is 0 or 1, which the first
    // test checks.
    for (uint8_t m : g.mask) n += m;
    return n;
}

class GlyphRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string face = platform::DefaultJapaneseFacePath();
        // A fatal failure in SetUp keeps the test body from running, so raster is never used while
        // null.
        ASSERT_FALSE(face.empty()) << "fonts-ipafont-gothic is not installed";
        raster = platform::GlyphRaster::Open(face, 16);
        ASSERT_TRUE(raster);
    }
    std::unique_ptr<platform::GlyphRaster> raster;
};

TEST_F(GlyphRasterTest, GlyphsFitTheirCellAndAreMonochrome) {
    for (char32_t cp : {U'A', U'g', U'あ', U'剣', U'ー', U'！'}) {
        const auto& g = raster->Glyph(cp);
        EXPECT_GT(InkCount(g), 0) << static_cast<uint32_t>(cp);
        EXPECT_LE(g.width, 16);
        EXPECT_LE(g.top, raster->Ascent());
        // The part below the baseline may pass the descent by one row.
        EXPECT_LE(g.height - g.top, raster->Descent() + 1);
        for (uint8_t m : g.mask) EXPECT_LE(m, 1);
    }
    EXPECT_EQ(raster->Ascent() + raster->Descent(), 16);
}

TEST_F(GlyphRasterTest, HalfAndFullWidthAdvances) {
    EXPECT_EQ(raster->Glyph(U'A').advance, 8);
    EXPECT_EQ(raster->Glyph(U'あ').advance, 16);
    EXPECT_EQ(InkCount(raster->Glyph(U' ')), 0);
    // Different letters give different shapes.
    EXPECT_NE(raster->Glyph(U'I').mask, raster->Glyph(U'W').mask);
}

TEST_F(GlyphRasterTest, TellsCodePointsTheFaceLacks) {
    EXPECT_TRUE(raster->Glyph(U'A').inFace);
    EXPECT_TRUE(raster->Glyph(U' ').inFace);
    EXPECT_TRUE(raster->Glyph(U'ｱ').inFace);
    // Control codes have no glyph: what is drawn for them is the face's
    // missing-glyph shape.
    EXPECT_FALSE(raster->Glyph(char32_t(0x10)).inFace);
    EXPECT_GT(InkCount(raster->Glyph(char32_t(0x10))), 0);
}

TEST_F(GlyphRasterTest, GlyphsAreRenderedOnce) {
    const auto* first = &raster->Glyph(U'剣');
    size_t cached = raster->CachedGlyphs();
    // Comparing addresses shows that the second call returns the stored glyph, not an equal copy.
    EXPECT_EQ(first, &raster->Glyph(U'剣'));
    EXPECT_EQ(raster->CachedGlyphs(), cached);
}

TEST(GlyphRasterOpen, RefusesMissingFacesAndBadSizes) {
    EXPECT_FALSE(platform::GlyphRaster::Open("/nonexistent.ttf", 16));
    EXPECT_FALSE(platform::GlyphRaster::Open(platform::DefaultJapaneseFacePath(), 0));
}

}  // namespace
