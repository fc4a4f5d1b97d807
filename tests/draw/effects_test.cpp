// Framed windows, borders and the strip-cut blits on every back end,
// compared pixel for pixel with pictures computed by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/draw.h"
#include "tests/support/draw/draw_fixture.h"
#include "tests/draw/reference_canvas.h"

namespace {

const Mode kAllModes[] = {Mode::D3D32Window, Mode::D3D32Full, Mode::D3D16Window, Mode::D3D16Full,
                          Mode::DD32Window,  Mode::DD32Full,  Mode::DD16Full,    Mode::DD8Full};

// The offset of wave strip number i (from 0), computed as written: the
// running angle grows by (360 / n) x s before each strip.
int32_t WaveOffset(int32_t i, int32_t n, int32_t s, int32_t k, double amplitude, double phase) {
    double a = 0;
    for (int32_t m = 0; m <= i; ++m) a += 360.0 / n * s;
    return int32_t(std::trunc(amplitude * std::sin(double(k) * (phase + a) * M_PI / 180.0)));
}

class Effects : public DrawLayerTest, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        DrawLayerTest::SetUp();
        ASSERT_TRUE(Start(GetParam()));
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7, 12}));
        DDClear(BackBuffer, 16);
        m_ref.Fill(0, 0, 640, 480, 16);
    }
    ::testing::AssertionResult Matches(const std::string& what) {
        return SamePicture(PictureOf(Present()), m_ref.Pic(), what + "-" + ModeName(GetParam()));
    }
    void RefBorder(int32_t x, int32_t y, int32_t w, int32_t h, int32_t b, uint32_t pal) {
        m_ref.Fill(x, y, w, b, pal);
        m_ref.Fill(x, y + h - b, w, b, pal);
        m_ref.Fill(x, y, b, h, pal);
        m_ref.Fill(x + w - b, y, b, h, pal);
    }

    RefCanvas m_ref{GetParam()};
};

TEST_P(Effects, BordersAndFramedWindows) {
    DDDrawBorder(BackBuffer, 20, 20, 120, 80, 3, 40);
    RefBorder(20, 20, 120, 80, 3, 40);
    // A 200 x 100 window on a 64 x 64 frame image: only the image is
    // copied, the border goes around the whole window.
    DDDrawFrame(BackBuffer, 200, 150, 200, 100, Surfaces[12], 4, 189);
    m_ref.Blit(MapChipSheet(), 200, 150, 64, 64, 0, 0, 0);
    RefBorder(196, 146, 208, 108, 4, 189);
    // A frame that reaches past the screen's edge.
    DDDrawFrame(BackBuffer, 600, 440, 48, 48, Surfaces[7], 2, 41);
    m_ref.Blit(CharacterSheet(), 600, 440, 48, 48, 0, 0, 0);
    RefBorder(598, 438, 52, 52, 2, 41);
    EXPECT_TRUE(Matches("frames"));
}

TEST_P(Effects, WaveRowsAndColumns) {
    struct Wave {
        int32_t dx, dy, w, h, k;
        double amplitude, phase;
        int32_t s;
        int32_t surface, key, columns;
    };
    const Wave waves[] = {
        {20, 20, 144, 96, 2, 12.5, 30.0, 4, 7, 1, 0},    // rows, keyed
        {250, 20, 144, 96, 5, 20.0, 0.0, 1, 7, 0, 0},    // the game-over form: rows of 1, unkeyed
        {20, 250, 64, 64, 3, 9.0, 45.0, 5, 12, 0, 1},    // columns, remainder strip of 4
        {600, 300, 144, 96, 1, 30.0, 90.0, 7, 7, 1, 0},  // off the right edge
    };
    for (const Wave& v : waves) {
        const Sheet& sheet = v.surface == 7 ? CharacterSheet() : MapChipSheet();
        EXPECT_EQ(DDWaveBlt(BackBuffer, v.dx, v.dy, v.w, v.h, v.k, v.amplitude, v.phase, v.s,
                            Surfaces[v.surface], 0, 0, v.key, v.columns),
                  0);
        const int32_t n = v.columns ? v.w : v.h;
        for (int32_t i = 0, t = 0; t < n; ++i, t += v.s) {
            const int32_t off = WaveOffset(i, n, v.s, v.k, v.amplitude, v.phase);
            const int32_t size = std::min(v.s, n - t);
            if (v.columns)
                m_ref.Blit(sheet, v.dx + t, v.dy + off, size, v.h, t, 0, v.key);
            else
                m_ref.Blit(sheet, v.dx + off, v.dy + t, v.w, size, 0, t, v.key);
        }
    }
    EXPECT_TRUE(Matches("wave"));
}

TEST_P(Effects, StripesPushedApart) {
    // Columns: 100 / 8 = 12 strips, the last 4 columns are not drawn.
    EXPECT_EQ(DDStripeBlt(BackBuffer, 20, 40, 100, 96, 8, 6, Surfaces[7], 0, 0, 1, 1), 0);
    for (int32_t i = 0; i < 12; ++i)
        m_ref.Blit(CharacterSheet(), 20 + 8 * i, 40 + (i % 2 ? -6 : 6), 8, 96, 8 * i, 0, 1);
    // Rows: 96 / 10 = 9 strips, the last 6 rows are not drawn.
    EXPECT_EQ(DDStripeBlt(BackBuffer, 300, 100, 144, 96, 10, 15, Surfaces[7], 0, 0, 0, 0), 0);
    for (int32_t i = 0; i < 9; ++i)
        m_ref.Blit(CharacterSheet(), 300 + (i % 2 ? -15 : 15), 100 + 10 * i, 144, 10, 0, 10 * i, 0);
    // Strip size 0 is one plain blit.
    EXPECT_EQ(DDStripeBlt(BackBuffer, 100, 300, 64, 64, 0, 30, Surfaces[12], 0, 0, 0, 1), 0);
    m_ref.Blit(MapChipSheet(), 100, 300, 64, 64, 0, 0, 0);
    EXPECT_TRUE(Matches("stripe"));
}

TEST_P(Effects, WaveWithoutStripsDrawsNothing) {
    EXPECT_EQ(DDWaveBlt(BackBuffer, 0, 0, 64, 64, 5, 10.0, 0.0, 0, Surfaces[12], 0, 0, 0, 0), 0);
    EXPECT_EQ(DDWaveBlt(BackBuffer, 0, 0, 64, 64, 5, 10.0, 0.0, -3, Surfaces[12], 0, 0, 0, 1), 0);
    EXPECT_EQ(g_SpriteBatch.bOpen, 0);
    EXPECT_TRUE(Matches("nowave"));
}

INSTANTIATE_TEST_SUITE_P(AllModes, Effects, ::testing::ValuesIn(kAllModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

TEST(WaveAngles, SinInDegreesSitsOnItsFloatingPointEdges) {
    // sin 30 degrees evaluates just below one half: the truncations of the
    // effects depend on it.
    EXPECT_LT(SinDegrees(30.0), 0.5);
    EXPECT_EQ(int32_t(256.0 * SinDegrees(30.0)), 127);
    EXPECT_EQ(SinDegrees(90.0), 1.0);
    EXPECT_EQ(SinDegrees(0.0), 0.0);
}

}  // namespace
