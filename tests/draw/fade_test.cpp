// The fades between scenes: the pictures of chosen steps on every back end
// (computed by hand from the unfaded picture), the angles that carry over
// from one fade to the next, and the number of calls a fade takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/draw/draw.h"
#include "tests/support/draw/draw_fixture.h"
#include "tests/draw/reference_canvas.h"

namespace {

using platform::FetchArgb;
using platform::MakeArgb;
using platform::StoreRounded;

const Mode kAllModes[] = {Mode::D3D32Window, Mode::D3D32Full, Mode::D3D16Window, Mode::D3D16Full,
                          Mode::DD32Window,  Mode::DD32Full,  Mode::DD16Full,    Mode::DD8Full};

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// What a fade step at angle shows of a picture, by each back end's rule.
Picture Faded(const Picture& base, Mode mode, double angle) {
    const ModeInfo info = InfoOf(mode);
    const double sine = std::sin(angle * M_PI / 180.0);
    Picture out = base;
    for (uint32_t& p : out.rgb) {
        const uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        if (info.d3d) {
            // A black quad of alpha a blended over the picture, rounded.
            const uint32_t a = 255 - uint32_t(std::trunc(255.0 * sine));
            auto ch = [a](uint32_t c) { return (c * (255 - a) + 127) / 255; };
            if (info.bpp == 32) {
                p = Pack(ch(r), ch(g), ch(b));
            } else {
                const PixelFormat back =
                    info.windowed ? PixelFormat::ARGB1555 : PixelFormat::RGB565;
                p = FetchArgb(back, StoreRounded(back, MakeArgb(255, ch(r), ch(g), ch(b)))) &
                    0xFFFFFFu;
            }
        } else {
            const uint32_t w = uint32_t(std::trunc(256.0 * sine));
            if (info.bpp == 16) {
                // The 5-6-5 channels widened, weighted and reduced again.
                auto ch = [w](uint32_t raw, uint32_t mask) {
                    return ((raw * 255 / mask) * w >> 8) * mask / 255;
                };
                const uint32_t raw =
                    (ch(r >> 3, 31) << 11) | (ch(g >> 2, 63) << 5) | ch(b >> 3, 31);
                p = FetchArgb(PixelFormat::RGB565, raw) & 0xFFFFFFu;
            } else {
                // 32 bits per pixel and the 8-bit palette weigh alike.
                p = Pack((r * w) >> 8, (g * w) >> 8, (b * w) >> 8);
            }
        }
    }
    return out;
}

Picture Black() { return Picture{}; }

class FadeTest : public DrawLayerTest {
protected:
    void Begin(Mode mode) {
        ASSERT_TRUE(Start(mode));
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7, 12}));
    }
    bool Out(double step = 10, bool reset = false, uint8_t red = 0, uint8_t green = 0,
             uint8_t blue = 0) {
        return DDFadeOut(DisplayPalette, 0, 255, red, green, blue, step, PaletteTable, reset);
    }
    bool In(double step = 10, bool reset = false) {
        return DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, step, PaletteTable, reset);
    }
    // One frame of a scene: draw, fade, present.
    Picture Frame(bool fadeIn, bool* done = nullptr, uint32_t clearPal = 16, double step = 10) {
        DrawFadeScene(clearPal);
        const bool result = fadeIn ? In(step) : Out(step);
        if (done) *done = result;
        return PictureOf(Present());
    }
    std::string Name(const std::string& what) { return what + "-" + ModeName(m_mode); }
};

class FadeFrames : public FadeTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(FadeFrames, FadeOutThenInShowTheWeightedPicture) {
    Begin(GetParam());
    const Picture base = FadeScenePicture(GetParam());
    // Step 10: the fade-out draws angles 90, 80, ..., 0 and ends on the
    // tenth call; the fade-in draws 0, 10, ..., 90, likewise.
    for (bool fadeIn : {false, true}) {
        for (int32_t call = 1; call <= 10; ++call) {
            bool done = false;
            const Picture shown = Frame(fadeIn, &done);
            EXPECT_EQ(done, call == 10) << (fadeIn ? "in" : "out") << " call " << call;
            if (call != 1 && call != 4 && call != 7 && call != 10) continue;
            const double angle = fadeIn ? 10.0 * (call - 1) : 90.0 - 10.0 * (call - 1);
            EXPECT_TRUE(
                SamePicture(shown, Faded(base, GetParam(), angle),
                            Name(std::string(fadeIn ? "in" : "out") + std::to_string(call))));
        }
    }
    EXPECT_EQ(g_FadeAngles.dD3DOut, 90.0);
    EXPECT_EQ(g_FadeAngles.dD3DIn, 0.0);
    EXPECT_EQ(g_FadeAngles.dDDOut, 90.0);
    EXPECT_EQ(g_FadeAngles.dDDIn, 0.0);
}

TEST_P(FadeFrames, DirectDrawShowsTheSnapshotWhileTheSceneChanges) {
    // The scene draws another picture on the second frame: "Direct3D" fades
    // what was drawn, 8-bit "DirectDraw" shows it through the faded palette,
    // and 16/32-bit "DirectDraw" overwrites it with the faded snapshot.
    Begin(GetParam());
    Frame(false);
    const Picture shown = Frame(false, nullptr, 100);
    const ModeInfo info = InfoOf(GetParam());
    const bool snapshot = !info.d3d && info.bpp != 8;
    EXPECT_TRUE(SamePicture(
        shown, Faded(FadeScenePicture(GetParam(), snapshot ? 16 : 100), GetParam(), 80.0),
        Name("snapshot")));
}

TEST_P(FadeFrames, ResetFinishesAFadeInOneCall) {
    Begin(GetParam());
    DrawFadeScene();
    EXPECT_TRUE(Out(10, true));
    EXPECT_TRUE(SamePicture(PictureOf(Present()), Black(), Name("reset-out")));
    DrawFadeScene();
    EXPECT_TRUE(In(10, true));
    const Picture base = FadeScenePicture(GetParam());
    EXPECT_TRUE(SamePicture(PictureOf(Present()), Faded(base, GetParam(), 90.0), Name("reset-in")));
    // Both angles are at their start again: the next fade-out begins with
    // the picture.
    bool done = true;
    EXPECT_TRUE(
        SamePicture(Frame(false, &done), Faded(base, GetParam(), 90.0), Name("after-reset")));
    EXPECT_FALSE(done);
}

INSTANTIATE_TEST_SUITE_P(AllModes, FadeFrames, ::testing::ValuesIn(kAllModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

TEST_F(FadeTest, EndFramesAgreeAcrossBackEnds) {
    // A fade-out ends black everywhere; a fade-in ends with the picture
    // wherever the picture is exact (16-bit "DirectDraw" loses a step of
    // each channel on the way); 8- and 32-bit "DirectDraw" agree at every step.
    std::vector<Picture> inEnds, fourthSteps;
    for (Mode mode : kAllModes) {
        ResetDrawingLayerForTest();
        Begin(mode);
        bool done = false;
        Picture shown;
        for (int32_t call = 0; call < 10; ++call) shown = Frame(false, &done);
        EXPECT_TRUE(done);
        EXPECT_TRUE(SamePicture(shown, Black(), Name("out-end")));
        for (int32_t call = 1; call <= 10; ++call) {
            shown = Frame(true, &done);
            if (call == 4 && (mode == Mode::DD32Full || mode == Mode::DD8Full))
                fourthSteps.push_back(shown);
        }
        EXPECT_TRUE(done);
        if (InfoOf(mode).bpp != 16) inEnds.push_back(shown);
        DDReleaseAll();
    }
    ASSERT_EQ(inEnds.size(), 5u);
    for (size_t i = 1; i < inEnds.size(); ++i)
        EXPECT_TRUE(SamePicture(inEnds[i], inEnds[0], "in-end-" + std::to_string(i)));
    EXPECT_TRUE(SamePicture(inEnds[0], FadeScenePicture(Mode::D3D32Window), "in-end-picture"));
    ASSERT_EQ(fourthSteps.size(), 2u);
    EXPECT_TRUE(SamePicture(fourthSteps[1], fourthSteps[0], "dd8-dd32-step4"));
}

class FadeAcrossScenes : public FadeTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(FadeAcrossScenes, AnUnfinishedFadeContinuesAtTheNextFadeOfItsDirection) {
    Begin(GetParam());
    const Picture base = FadeScenePicture(GetParam());
    bool done = true;
    for (int32_t call = 0; call < 3; ++call) Frame(false, &done);  // 90, 80, 70; the scene ends
    EXPECT_FALSE(done);
    // The next scene fades in: its angle is its own and starts black.
    EXPECT_TRUE(SamePicture(Frame(true, &done), Black(), Name("next-in")));
    EXPECT_FALSE(done);
    for (int32_t call = 2; call <= 10; ++call) Frame(true, &done);
    EXPECT_TRUE(done);
    // Its fade-out picks up at 60 and takes seven calls from there.
    EXPECT_TRUE(SamePicture(Frame(false, &done), Faded(base, GetParam(), 60.0), Name("continued")));
    int32_t calls = 1;
    while (!done && calls < 100) {
        Frame(false, &done);
        ++calls;
    }
    EXPECT_EQ(calls, 7);
    // Finished: the following fade-out starts at the picture again.
    EXPECT_TRUE(SamePicture(Frame(false, &done), Faded(base, GetParam(), 90.0), Name("fresh")));
}

INSTANTIATE_TEST_SUITE_P(Modes, FadeAcrossScenes,
                         ::testing::Values(Mode::D3D32Window, Mode::D3D16Full, Mode::DD32Window,
                                           Mode::DD8Full),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

TEST_F(FadeTest, EachBackEndKeepsItsOwnAngles) {
    Begin(Mode::D3D32Window);
    for (int32_t call = 0; call < 3; ++call) Frame(false);
    EXPECT_EQ(g_FadeAngles.dD3DOut, 60.0);
    DDReleaseAll();
    Begin(Mode::DD32Window);
    Frame(false);
    Frame(true);
    EXPECT_EQ(g_FadeAngles.dDDOut, 80.0);
    EXPECT_EQ(g_FadeAngles.dDDIn, 10.0);
    EXPECT_EQ(g_FadeAngles.dD3DOut, 60.0);
    EXPECT_EQ(g_FadeAngles.dD3DIn, 0.0);
}

TEST_F(FadeTest, EightBitFadesChangeOnlyTheDevicePalette) {
    Begin(Mode::DD8Full);
    DrawFadeScene();
    const std::vector<uint8_t> pixels(BackBuffer.Pixels()->Bits(),
                                      BackBuffer.Pixels()->Bits() + 640 * 480);
    const auto table = PaletteTable;
    while (!Out()) {
    }
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), BackBuffer.Pixels()->Bits()));
    EXPECT_EQ(PaletteTable, table);
    for (int32_t i = 0; i < 256; ++i) {
        EXPECT_EQ(lpDDPalette->entries[size_t(i)], (PALETTEENTRY{0, 0, 0, PC_RESERVED})) << i;
        EXPECT_EQ(DisplayPalette[size_t(i)], lpDDPalette->entries[size_t(i)]) << i;
    }
    // The device palette stays black until the next fade-in ends with the
    // palette's own colours.
    EXPECT_TRUE(SamePicture(PictureOf(Present()), Black(), "dd8-stays-black"));
    while (!In()) {
    }
    for (int32_t i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = table[size_t(i)];
        EXPECT_EQ(lpDDPalette->entries[size_t(i)],
                  (PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, PC_RESERVED}))
            << i;
    }
    // A range fades only its own entries.
    DDFadeOut(DisplayPalette, 192, 255, 0, 0, 0, 10, PaletteTable, true);
    EXPECT_EQ(lpDDPalette->entries[191].peRed, table[191].peRed);
    EXPECT_EQ(lpDDPalette->entries[192], (PALETTEENTRY{0, 0, 0, PC_RESERVED}));
}

TEST_F(FadeTest, TheFadeColourCountsOnlyUnderDirectDraw) {
    Begin(Mode::D3D32Window);
    DrawFadeScene();
    EXPECT_TRUE(Out(10, true, 255, 255, 255));
    EXPECT_TRUE(SamePicture(PictureOf(Present()), Black(), "d3d-white-is-black"));
    DDReleaseAll();
    Begin(Mode::DD32Window);
    DrawFadeScene();
    EXPECT_TRUE(Out(10, true, 255, 255, 255));
    Picture white;
    white.rgb.assign(white.rgb.size(), 0xFFFFFFu);
    EXPECT_TRUE(SamePicture(PictureOf(Present()), white, "dd-white"));
}

TEST_F(FadeTest, AStepThatCannotDrawLeavesTheAngle) {
    Begin(Mode::D3D32Window);
    const Picture base = FadeScenePicture(Mode::D3D32Window);
    Frame(false);
    Frame(false);
    ASSERT_EQ(g_FadeAngles.dD3DOut, 70.0);
    // A lost device whose restore cannot reset it yet leaves no back buffer
    // to draw on: the step fails and the fade stays where it was.
    DDSimulateDeviceLoss(true);
    EXPECT_EQ(DDRestoreSurface(), 0);
    EXPECT_FALSE(Out());
    EXPECT_EQ(g_FadeAngles.dD3DOut, 70.0);
    DDSimulateUserReturn();
    EXPECT_EQ(DDRestoreSurface(), 1);
    EXPECT_TRUE(SamePicture(Frame(false), Faded(base, Mode::D3D32Window, 70.0), "after-restore"));
}

TEST(FadeSteps, StepForFrameRate) {
    struct Case {
        int32_t frameRate;
        int32_t step;
    };
    const Case cases[] = {{60, 10}, {30, 20}, {50, 12},  {120, 5},    {144, 4}, {7, 85},
                          {1, 600}, {600, 1}, {1000, 1}, {100000, 1}, {0, 10},  {-30, 10}};
    for (const Case& c : cases) EXPECT_EQ(FadeStepForFrameRate(c.frameRate), c.step) << c.frameRate;
}

class FadeCalls : public FadeTest, public ::testing::WithParamInterface<Mode> {
protected:
    int32_t CountCalls(bool fadeIn, double step) {
        int32_t calls = 0;
        bool done = false;
        while (!done && calls < 1000) {
            done = fadeIn ? In(step) : Out(step);
            ++calls;
        }
        return calls;
    }
};

TEST_P(FadeCalls, CallsUntilAFadeEnds) {
    Begin(GetParam());
    DrawFadeScene();
    struct Case {
        int32_t frameRate;
        int32_t calls;  // either direction: ceil(90 / step) + 1
    };
    const Case cases[] = {{60, 10}, {30, 6}, {50, 9},    {120, 19}, {144, 24},
                          {7, 3},   {1, 2},  {1000, 91}, {0, 10}};
    for (const Case& c : cases) {
        const double step = FadeStepForFrameRate(c.frameRate);
        EXPECT_EQ(CountCalls(false, step), c.calls) << "out at " << c.frameRate;
        EXPECT_EQ(CountCalls(true, step), c.calls) << "in at " << c.frameRate;
    }
    // Steps below 1 count as 1, so a fade always ends.
    EXPECT_EQ(CountCalls(false, 0.0), 91);
    EXPECT_EQ(CountCalls(true, -5.0), 91);
    EXPECT_EQ(CountCalls(false, std::numeric_limits<double>::quiet_NaN()), 91);
}

INSTANTIATE_TEST_SUITE_P(Modes, FadeCalls,
                         ::testing::Values(Mode::D3D32Window, Mode::DD32Window, Mode::DD8Full),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

TEST(FadeWeights, AnglesOnTheirFloatingPointEdges) {
    struct Case {
        double angle;
        int32_t alpha, weight;
    };
    // sin 30 degrees is just below one half.
    const Case cases[] = {{90, 0, 256},   {80, 4, 252},  {60, 35, 221},
                          {30, 128, 127}, {10, 211, 44}, {0, 255, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FadeQuadAlpha(c.angle), c.alpha) << c.angle;
        EXPECT_EQ(FadeBlendWeight(c.angle), c.weight) << c.angle;
    }
}

}  // namespace
