// The start-up rules for the settings: renderer and vsync, frame rate and
// the values derived from it, sound volume, colour depth and the screen-mode
// check, each as a table of System.ini values in and settled values out.

#include <gtest/gtest.h>

#include "app/startup.h"
#include "data/settings.h"
#include "engine/input/globals.h"
#include "platform/sjis.h"
#include "play/scene_manager.h"

namespace {

using K = IniSettings;

class StartupRules : public ::testing::Test {};

struct RendererCase {
    int32_t direct3D, windowMode, vsync, frameRate;
    int32_t wantVsync, wantFrameRate, wantWindowed;
};

TEST_F(StartupRules, RendererAndVsync) {
    const RendererCase cases[] = {
        {1, 1, 2, 60, 1, 60, 1},   // automatic vsync under Direct3D is on
        {1, 1, 1, 30, 1, 60, 1},   // vsync on holds the frame rate at 60
        {1, 0, 0, 30, 0, 30, 0},
        {-1, 1, 2, 45, 1, 60, 1},  // any non-zero value below 2 is Direct3D
        {0, 1, 1, 30, 0, 30, 1},   // DirectDraw in a window never waits for the screen
        {0, 0, 2, 60, 0, 60, 0},   // automatic in full screen: off on this system
        {0, 0, 1, 75, 1, 75, 0},
        {0, 2, 0, 60, 0, 60, 1},
    };
    for (const RendererCase& c : cases) {
        IniSet[K::Direct3D] = c.direct3D;
        IniSet[K::WindowMode] = c.windowMode;
        IniSet[K::VSync] = c.vsync;
        IniSet[K::FrameRate] = c.frameRate;
        SettledSettings settled;
        SettleRenderer(settled);
        EXPECT_EQ(IniSet[K::VSync], c.wantVsync) << c.direct3D << "/" << c.windowMode << "/" << c.vsync;
        EXPECT_EQ(IniSet[K::FrameRate], c.wantFrameRate) << c.direct3D << "/" << c.vsync;
        EXPECT_EQ(settled.windowed, c.wantWindowed);
    }
}

TEST_F(StartupRules, FrameValuesAndKeyRepeatFollowTheFrameRate) {
    struct Case {
        int32_t frameRate;
        int32_t fps, fadeStep;
        double fpsScale, stepScale;
        uint32_t delay, interval;
    };
    const Case cases[] = {
        {60, 60, 10, 1.0, 1.0, 18, 6},
        {30, 30, 20, 0.5, 2.0, 9, 3},
        {45, 45, 13, 0.75, 60.0 / 45, 13, 4},
        {120, 120, 5, 2.0, 0.5, 36, 12},
        {5, 5, 120, 5.0 / 60, 12.0, 1, 1},   // the interval is at least 1
        {1000, 1000, 1, 1000.0 / 60, 0.06, 300, 100},  // a fade always ends
        {0, 60, 10, 1.0, 1.0, 18, 6},        // below 1 counts as 60
        {-5, 60, 10, 1.0, 1.0, 18, 6},
    };
    for (const Case& c : cases) {
        IniSet[K::FrameRate] = c.frameRate;
        SettleFrameRate();
        EXPECT_EQ(SceneMgr.m_nFps, c.fps) << c.frameRate;
        EXPECT_EQ(SceneMgr.m_nFadeStep, c.fadeStep) << c.frameRate;
        EXPECT_DOUBLE_EQ(SceneMgr.m_dFpsScale, c.fpsScale) << c.frameRate;
        EXPECT_DOUBLE_EQ(SceneMgr.m_dStepScale, c.stepScale) << c.frameRate;
        EXPECT_EQ(PadList[0].m_dwRepeatDelay, c.delay) << c.frameRate;
        EXPECT_EQ(PadList[0].m_dwRepeatInterval, c.interval) << c.frameRate;
    }
    // 45 frames a second: exactly three quarters.
    IniSet[K::FrameRate] = 45;
    SettleFrameRate();
    EXPECT_EQ(SceneMgr.m_dFpsScale, 0.75);
}

TEST_F(StartupRules, SoundVolumeBecomesAnAttenuation) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {1, -9999}, {5000, -5000}, {10000, 0}, {20000, 0}, {-500, -500}, {INT32_MAX, 0},
    };
    for (auto [in, out] : cases) {
        IniSet[K::SeVolume] = in;
        SettleSeVolume();
        EXPECT_EQ(IniSet[K::SeVolume], out) << in;
    }
}

TEST_F(StartupRules, ColourDepthAndScreenMode) {
    const std::string windowText =
        sjis::SJ("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！");
    const std::string otherText = sjis::SJ("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
    struct Case {
        int32_t direct3D, windowed, bpp, desktop;
        int32_t wantBpp;
        const std::string* failure;  // null: accepted
    };
    const Case cases[] = {
        {1, 1, 0, 32, 32, nullptr},
        {1, 0, 0, 16, 32, nullptr},        // automatic in full screen is 32
        {1, 1, 0, 8, 8, &otherText},       // an 8-bit desktop cannot take a window
        {1, 1, 16, 32, 16, &windowText},   // the window must match the desktop
        {1, 0, 8, 32, 8, &otherText},      // Direct3D has no 8-bit mode
        {0, 0, 8, 32, 8, nullptr},
        {0, 0, 24, 32, 24, &otherText},
        {0, 1, 16, 16, 16, nullptr},
        {0, 1, 32, 16, 32, &windowText},
        {0, 1, 0, 8, 8, &otherText},
    };
    for (const Case& c : cases) {
        IniSet[K::Direct3D] = c.direct3D;
        IniSet[K::Bpp] = c.bpp;
        SettledSettings settled;
        settled.windowed = c.windowed;
        settled.desktopBpp = c.desktop;
        ResolveColorDepth(settled);
        EXPECT_EQ(IniSet[K::Bpp], c.wantBpp);
        const char* failure = CheckScreenMode(settled);
        if (c.failure) {
            ASSERT_NE(failure, nullptr) << c.direct3D << " " << c.windowed << " " << c.bpp;
            EXPECT_EQ(std::string(failure), *c.failure);
        } else {
            EXPECT_EQ(failure, nullptr) << c.direct3D << " " << c.windowed << " " << c.bpp;
        }
    }
}

}  // namespace
