// End to end: the drawing layer presents into a real SDL window (under the
// dummy video driver) and the window thread shows the frame.
#include <gtest/gtest.h>

#include <thread>

#include "engine/draw/draw.h"
#include "platform/clock.h"
#include "platform/sdl/sdl_display.h"
#include "tests/support/temp_folder.h"

namespace {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock(true, 1'000'000);
        platform::SdlDisplayOptions options;
        options.title = "test";
        options.vsync = false;
        ASSERT_TRUE(m_display.Open(options));
        m_display.CaptureShownFrames(true);
    }
    void TearDown() override {
        ResetDrawingLayerForTest();
        m_display.Close();
        platform::UseVirtualClock(false);
    }
    platform::SdlDisplay m_display;
    TempGameFolder m_game;
};

TEST_F(SdlWindow, PresentsADrawnFrame) {
    // A 4-byte desktop counts as 32 bits, so windowed 32-bit play starts.
    EXPECT_EQ(m_display.DesktopBpp(), 32);
    EXPECT_FALSE(m_display.Info().version.empty());
    ASSERT_TRUE(DDInit(1, m_display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    PaletteTable[20] = PALETTEENTRY{10, 200, 30, 255};
    PaletteTable[21] = PALETTEENTRY{250, 5, 60, 255};
    DDClear(BackBuffer, 20);
    DDFillRect(BackBuffer, 600, 440, 40, 40, 21);
    EXPECT_FALSE(m_display.PumpAndShowLatestFrame());  // nothing presented yet
    DDFlip(60);
    ASSERT_TRUE(m_display.PumpAndShowLatestFrame());
    const std::vector<uint32_t> shown = m_display.LastShownPixels();
    ASSERT_EQ(shown.size(), size_t(640) * 480);
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0x0AC81Eu);
    EXPECT_EQ(shown[479 * 640 + 639] & 0xFFFFFF, 0xFA053Cu);
    EXPECT_FALSE(m_display.PumpAndShowLatestFrame());  // the frame was shown once
}

TEST_F(SdlWindow, FramesFromAnotherThreadAreShownByTheWindowThread) {
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 8, 0, 0, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    lpDDPalette->entries[3] = PALETTEENTRY{1, 2, 3, 0};
    std::thread game([] {
        DDClear(BackBuffer, 3);
        DDFlipPrimary();
    });
    game.join();
    ASSERT_TRUE(m_display.PumpAndShowLatestFrame());
    EXPECT_EQ(m_display.LastShownPixels()[1234] & 0xFFFFFF, 0x010203u);
    EXPECT_TRUE(m_display.IsFullScreen());
    m_display.SetDialogMode(true);  // a box leaves full screen for its lifetime
    m_display.SetDialogMode(false);
    DDReleaseAll();
}

}  // namespace
