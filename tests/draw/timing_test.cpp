// Frame timing on the virtual clock, and the present's pacing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/draw.h"
#include "platform/clock.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

class Timing : public DrawLayerTest {
protected:
    void At(uint64_t ms) { platform::UseVirtualClock(true, ms * 1000); }
    void Advance(uint64_t ms) { platform::AdvanceVirtualClock(ms * 1000); }
};

TEST_F(Timing, TheGateOpensEverySixteenMillisecondsAtSixty) {
    At(1000);
    EXPECT_TRUE(FrameGate(60));
    EXPECT_FALSE(FrameGate(60));
    Advance(15);
    EXPECT_FALSE(FrameGate(60));
    Advance(1);
    EXPECT_TRUE(FrameGate(60));
    // No catching up: a late frame starts the next slot from now.
    Advance(40);
    EXPECT_TRUE(FrameGate(60));
    Advance(15);
    EXPECT_FALSE(FrameGate(60));
    EXPECT_TRUE(FrameGate(0));
}

TEST_F(Timing, TheGateSurvivesTheClockWrap) {
    At((uint64_t{1} << 32) - 4);  // four milliseconds before the 32-bit count wraps
    EXPECT_TRUE(FrameGate(60));
    Advance(8);
    EXPECT_FALSE(FrameGate(60));
    Advance(8);
    EXPECT_TRUE(FrameGate(60));
}

TEST_F(Timing, TheFrameRateIsLatchedOncePerSecond) {
    At(2000);
    EXPECT_EQ(CountFps(0), 0);
    int32_t latched = 0;
    for (int frame = 0; frame < 130; ++frame) {
        Advance(frame % 3 == 2 ? 16 : 17);  // 60 frames in 1000 ms
        latched = CountFps(1);
        if (frame < 58) {
            EXPECT_EQ(latched, 0) << frame;
        }
    }
    EXPECT_TRUE(latched == 59 || latched == 60) << latched;
    EXPECT_EQ(CountFps(0), latched);
}

TEST_F(Timing, FrameTimeIsMeasuredFromTheFrameStart) {
    At(500);
    EXPECT_EQ(StartFrameTime(), 500u);
    Advance(7);
    EXPECT_EQ(FrameElapsed(0), 0u);
    EXPECT_EQ(FrameElapsed(1), 7u);
    Advance(5);
    EXPECT_EQ(FrameElapsed(0), 7u);
}

TEST_F(Timing, PacingLetsEachFrameOfTheSecondThroughOnTime) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    At(10000);
    ResetFrameTimingForTest();
    std::vector<uint32_t> passed;
    for (uint32_t ms = 0; passed.size() < 61; ++ms) {
        if (FramePace(30)) passed.push_back(platform::TimeMs() - 10000);
        Advance(1);
    }
    // Frame n is due n x 1000 / 30 ms (in double precision) after the anchor.
    for (size_t n = 0; n < 30; ++n) EXPECT_EQ(passed[n], uint32_t(std::ceil(double(n) * (1000.0 / 30)))) << n;
    // The thirtieth frame starts the next window, so no two frames pass
    // back to back there.
    EXPECT_EQ(passed[30], passed[29] + 34);
    for (size_t n = 1; n < passed.size(); ++n) EXPECT_GE(passed[n] - passed[n - 1], 33u) << n;
    EXPECT_EQ(passed[58] - passed[29], 967u);
    // Without Direct3D the present is never held.
    DDReleaseAll();
    EXPECT_TRUE(FramePace(30));
    EXPECT_TRUE(FramePace(30));
}

TEST_F(Timing, PacingSurvivesTheClockWrap) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    At((uint64_t{1} << 32) - 10);
    ResetFrameTimingForTest();
    EXPECT_TRUE(FramePace(60));
    Advance(17);  // across the wrap
    EXPECT_TRUE(FramePace(60));
    EXPECT_FALSE(FramePace(60));
}

TEST_F(Timing, ThePresentSleepsUntilTheFrameIsDue) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    At(20000);
    ResetFrameTimingForTest();
    DDFlip(30);
    EXPECT_EQ(platform::TimeMs(), 20000u);
    DDFlip(30);  // the sleeps move the virtual clock
    EXPECT_EQ(platform::TimeMs(), 20034u);
    EXPECT_EQ(m_display.PresentCount(), 2u);
    EXPECT_FALSE(m_display.LastFrame().vsync);
}

TEST_F(Timing, VSyncPacesOnlyWhenTheRefreshRateIsTheFrameRate) {
    m_display.SetRefreshRate(60);
    ASSERT_TRUE(DDInit(1, m_display, 640, 480, 32, 1, 1, 1, 60, 1, Surfaces, SurfaceDefs, 23, 0));
    At(30000);
    ResetFrameTimingForTest();
    DDFlip(60);
    DDFlip(60);
    EXPECT_EQ(platform::TimeMs(), 30000u);  // the display's vertical blank paces these
    EXPECT_TRUE(m_display.LastFrame().vsync);
    m_display.SetRefreshRate(144);
    DDFlip(60);
    DDFlip(60);
    EXPECT_EQ(platform::TimeMs(), 30017u);  // a faster screen: the layer paces itself
}

TEST_F(Timing, DirectDrawPresentsWaitForTheVerticalBlankWhenAsked) {
    ASSERT_TRUE(Start(Mode::DD32Window));
    DDBltBackBufferToPrimary();
    EXPECT_FALSE(m_display.LastFrame().vsync);
    DDWaitForVerticalBlank();
    DDBltBackBufferToPrimary();
    EXPECT_TRUE(m_display.LastFrame().vsync);
    ResetDrawingLayerForTest();
    ASSERT_TRUE(Start(Mode::DD32Full));
    const uint64_t presents = m_display.PresentCount();
    DDClear(BackBuffer, 9);
    DDFlipPrimary();  // a flip waits and leaves the back buffer as it was
    EXPECT_TRUE(m_display.LastFrame().vsync);
    EXPECT_EQ(BackBuffer.Pixels()->Get(3, 3), FixtureRgb(9));
    DDBlt(PrimarySD, 0, 0, 640, 480, BackBuffer, 0, 0, 0);  // the blit present
    EXPECT_FALSE(m_display.LastFrame().vsync);
    EXPECT_EQ(m_display.LastFrame().Rgb888At(3, 3), FixtureRgb(9));
    EXPECT_EQ(m_display.PresentCount(), presents + 2);
}

}  // namespace
