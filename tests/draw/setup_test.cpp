// Starting and releasing the drawing layer on both back ends.
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "engine/util/log.h"
#include "engine/util/system_report.h"
#include "platform/env.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// These tests start the drawing layer in a chosen mode or with a planted fault, then read the
// globals it leaves behind: the two contexts, the channel tables, the palette, the display state
// and the log texts. Faults, driver version and desktop settings must be in place before DDInit.
// Tests that start more than once in one body reset or release in between, so that one start does
// not colour the next. The last tests check that message boxes move a full-screen display into
// dialog mode and back.
class Setup : public DrawLayerTest {};

TEST_F(Setup, Direct3DFormatsAndChannelTablesByDepthAndMode) {
    struct Case {
        Mode mode;
        PixelFormat back;
        PixelFormat texture;
        ChannelTable textureChannels;
        ChannelTable backChannels;
        const char* formatName;
    };
    // A channel table holds four shifts, then four maxima, in the order red, green, blue, alpha.
    // For A1R5G5B5 that is shifts 10, 5, 0, 15 and maxima 31, 31, 31, 1. R5G6B5 has no alpha, so
    // its maximum is 0. In the 16-bit full-screen mode textures and back buffer differ, which is
    // why two tables are compared.
    const Case cases[] = {
        {Mode::D3D16Window, PixelFormat::ARGB1555, PixelFormat::ARGB1555, {10, 5, 0, 15, 31, 31, 31, 1},
         {10, 5, 0, 15, 31, 31, 31, 1}, "A1R5G5B5"},
        {Mode::D3D16Full, PixelFormat::RGB565, PixelFormat::ARGB1555, {10, 5, 0, 15, 31, 31, 31, 1},
         {11, 5, 0, 16, 31, 63, 31, 0}, "R5G6B5"},
        {Mode::D3D32Window, PixelFormat::XRGB8888, PixelFormat::ARGB8888, {16, 8, 0, 24, 255, 255, 255, 255},
         {}, "X8R8G8B8"},
        {Mode::D3D32Full, PixelFormat::XRGB8888, PixelFormat::ARGB8888, {16, 8, 0, 24, 255, 255, 255, 255},
         {}, "X8R8G8B8"},
    };
    for (const Case& c : cases) {
        ResetDrawingLayerForTest();
        // Opened anew for each mode because the whole report text is compared below, not just a
        // part of it.
        CreateReportLog("Report_Game.txt");
        ASSERT_TRUE(Start(c.mode)) << ModeName(c.mode);
        ASSERT_TRUE(lpDTCon);
        EXPECT_FALSE(lpDDCon);
        EXPECT_EQ(lpDTCon->fmtBack, c.back);
        EXPECT_EQ(lpDTCon->fmtTexture, c.texture);
        EXPECT_EQ(BackBuffer.Pixels()->Format(), c.back);
        EXPECT_EQ(TextureChannels, c.textureChannels) << ModeName(c.mode);
        EXPECT_EQ(BackBufferChannels, c.backChannels) << ModeName(c.mode);
        EXPECT_EQ(ReportText(), std::string("Device HAL-HARD\n") + c.formatName + "\n");
        EXPECT_EQ(m_display.IsFullScreen(), !InfoOf(c.mode).windowed);
        // Only full screen is held to hiding the cursor; in a window this test makes no demand.
        if (!InfoOf(c.mode).windowed) {
            EXPECT_FALSE(m_display.CursorShown());
        }
        EXPECT_EQ(VirBackBuffer.szSurfaceType, "VirBackBuffer");
        EXPECT_EQ(WorkSD.szSurfaceType, "WorkSD");
        EXPECT_EQ(lpDTCon->lpDefaultRT, &VirBackBuffer);
        // The back buffer is 0, then the two blank targets and the palette's
        // two temporary surfaces.
        EXPECT_EQ(lpDTCon->nTextureCounter, 5);
        EXPECT_EQ(SurfaceList.size(), 2u);  // the temporaries left it again
        EXPECT_TRUE(g_bDDInitialized);
    }
}

TEST_F(Setup, Direct3DRefusesOtherDepthsWithoutALogLine) {
    // The desktop is at 32 bits, so what is refused here is the requested depth of 24.
    m_display.SetDesktopBpp(32);
    EXPECT_EQ(DDInitD3D(m_display, 640, 480, 24, 1), 0);
    EXPECT_EQ(ReportText(), "");
}

TEST_F(Setup, AnOldDriverFailsDirect3DAndDirectDrawTakesOver) {
    SetDDIVersionForTest(8);
    // The first argument selects the back end: 1 for Direct3D, 0 for DirectDraw.
    EXPECT_FALSE(DDInit(1, m_display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_EQ(ReportText(), sjis::SJ("ビデオカードのドライバがDirectX9をサポートしていません！ 8") + "\n");
    // The start-up's fallback.
    DDReleaseAll();
    EXPECT_FALSE(lpDTCon);
    // The driver version is still 8 here, so this also shows that DirectDraw does not depend on
    // it. The release above has to clear the failed Direct3D context first.
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_FALSE(g_bUseD3D);
    EXPECT_TRUE(lpDDCon);
    EXPECT_FALSE(lpDTCon);
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12}));
    EXPECT_TRUE(Surfaces[12].lpDDS);  // the backing follows the back end now in use
    EXPECT_FALSE(Surfaces[12].lpDT);
}

TEST_F(Setup, DeviceFallbacks) {
    // Refused hardware vertex processing is not fatal: the device is made with software processing
    // and the report says so.
    DrawFaultsForTest().refuseHardwareVertexProcessing = true;
    ASSERT_TRUE(Start(Mode::D3D32Window));
    EXPECT_TRUE(Contains(ReportText(), "Device HAL-SOFT\n"));
    DDReleaseAll();
    DrawFaultsForTest().failCreateDevice = true;
    EXPECT_FALSE(DDInit(1, m_display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_TRUE(Contains(TraceText(), "CreateDevice Err\n"));
    DDReleaseAll();
    // The faults planted earlier are still set. The message expected now belongs to creating
    // Direct3D itself, which comes before any device is made.
    DrawFaultsForTest().failDirect3DCreate = true;
    EXPECT_FALSE(DDInit(1, m_display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_TRUE(Contains(ReportText(), sjis::SJ("ビデオカードがDirectX9をサポートしていません！")));
}

TEST_F(Setup, DirectDrawAtEightBitsAttachesThePalette) {
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 8, 0, 0, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    ASSERT_TRUE(lpDD);
    EXPECT_TRUE(lpDD->bPaletteAttached);
    EXPECT_EQ(lpDD->displayFormat, PixelFormat::Index8);
    // An 8-bit pixel is a palette index and has no colour channels, so the table stays empty.
    EXPECT_EQ(TextureChannels, ChannelTable{});
    // In full screen even the low entries carry their own colour and PC_RESERVED, unlike the
    // window below, where entry 5 is PC_EXPLICIT.
    EXPECT_EQ(lpDDPalette->entries[0], (PALETTEENTRY{0, 0, 255, PC_RESERVED}));
    EXPECT_EQ(lpDDPalette->entries[77], (PALETTEENTRY{77, 77, 0, PC_RESERVED}));
    EXPECT_TRUE(m_display.IsFullScreen());
    EXPECT_FALSE(m_display.CursorShown());
    EXPECT_EQ(FadeSD.nMemType, 1);
}

TEST_F(Setup, DirectDrawWindowTakesTheDesktopFormat) {
    // Set before the start, because a window draws in whatever format the desktop has; 16 bits
    // gives RGB565 here.
    m_display.SetDesktopBpp(16);
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 16, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_EQ(g_nDesktopBpp, 16);
    EXPECT_EQ(lpDD->displayFormat, PixelFormat::RGB565);
    EXPECT_TRUE(lpDD->bClipperAttached);
    // With PC_EXPLICIT the low word of an entry is a hardware palette index, not a colour, so the
    // 5 in the red field means slot 5. Entry 100 holds a real colour.
    EXPECT_EQ(lpDDPalette->entries[5], (PALETTEENTRY{5, 0, 0, PC_EXPLICIT}));
    EXPECT_EQ(lpDDPalette->entries[100], (PALETTEENTRY{100, 100, 0, PC_RESERVED}));
    EXPECT_TRUE(m_display.CursorShown());
    EXPECT_EQ(g_rcClient, Rect(0, 0, 640, 480));
}

TEST_F(Setup, AnalysingThePixelFormatOverwritesTheColourChannels) {
    // The start values differ from the RGB565 ones in the red, green and blue fields, so an
    // overwrite shows. The alpha shift 7 and alpha maximum 9 must come through unchanged, since
    // only the three colours are analysed.
    TextureChannels = ChannelTable{1, 2, 3, 7, 4, 5, 6, 9};
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 16, 0, 0, 1, 60, 1, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_EQ(TextureChannels, (ChannelTable{11, 5, 0, 7, 31, 63, 31, 9}));
}

TEST_F(Setup, FullScreenDirectDrawAcceptsADisplayThatRefusesSixtyHertz) {
    // The display stays at 75 although 60 is asked for. The start must still succeed and the
    // reported frequency must be the real one.
    m_display.SetRefreshRate(75);
    ASSERT_TRUE(DDInit(0, m_display, 640, 480, 32, 1, 0, 1, 60, 1, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_EQ(DDGetMonitorFrequency(), 75u);
}

TEST_F(Setup, EachDirectDrawStepReportsItsFailure) {
    struct Case {
        int32_t code;
        bool windowed;
        const char* trace;
        const char* report;
    };
    // Codes 1 to 5 are tried in full screen. Codes 6 and 10 to 12 are tried in a window, where the
    // clipper is set up.
    const Case cases[] = {
        {1, false, "CREATEEX_ERR", "DirectDrawCreateEx Err"},
        {2, false, "SETCOOPLEVEL_ERR", "SetCooperativeLevel Err"},
        {3, false, "SETDISPLAYMODE_ERR", "SetDisplayMode Err"},
        {4, false, "CREATESURFACE_ERR", "Primary CreateSurface Err"},
        {5, false, "GETATTACHEDSURFACE_ERR", "GetAttachedSurface Err"},
        {6, true, "CREATEPALETTE_ERR", "CreatePalette Err"},
        {10, true, "CLIPPER_ERR", "CreateClipper Err"},
        {11, true, "SETHWND_ERR", "SetHWnd Err"},
        {12, true, "SETCLIPPER_ERR", "SetClipper Err"},
    };
    for (const Case& c : cases) {
        // The reset comes first, then new logs, then the fault, so that both logs hold this case's
        // lines alone and can be compared whole.
        ResetDrawingLayerForTest();
        CreateReportLog("Report_Game.txt");
        SetTraceLog(0, "");
        SetTraceLog(1, "EC_Game.txt");
        DrawFaultsForTest().failDirectDrawInitCode = c.code;
        EXPECT_FALSE(DDInit(0, m_display, 640, 480, 32, 0, c.windowed, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0))
            << c.code;
        EXPECT_EQ(ReportText(), std::string(c.report) + "\n");
        // The trace log receives the report line as well, followed by the name of the code. Code 1
        // gives "DirectDrawCreateEx Err" and then "CREATEEX_ERR".
        EXPECT_EQ(TraceText(), std::string(c.report) + "\n" + c.trace + "\n");
    }
    ResetDrawingLayerForTest();
    // Code 7 is tried at 8 bits, apart from the table, and only its result is checked, not its log
    // lines.
    DrawFaultsForTest().failDirectDrawInitCode = 7;
    EXPECT_FALSE(DDInit(0, m_display, 640, 480, 8, 0, 0, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
    EXPECT_FALSE(DDCheckInitError(7));
    EXPECT_TRUE(DDCheckInitError(8));  // not a code of the set-up
    ResetDrawingLayerForTest();
    // No fault is planted after the reset; the depth of 24 is refused by itself, as under
    // Direct3D.
    EXPECT_FALSE(DDInit(0, m_display, 640, 480, 24, 0, 0, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0));
}

TEST_F(Setup, ReleaseReportsSurfacesStillHeldAndClearsTheContext) {
    ASSERT_TRUE(Start(Mode::DD32Full));
    // This record is not in the Surfaces array, so DDReleaseAll frees surface 12 but leaves this
    // one held, which is what the leak report must notice.
    SurfaceData stray;
    ASSERT_TRUE(DDCreateSurface(stray, 8, 8, 0, 0));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12}));
    DDReleaseAll();
    EXPECT_FALSE(lpDDCon);
    EXPECT_FALSE(lpDD);
    EXPECT_FALSE(Surfaces[12].lpDDS);
    EXPECT_TRUE(Contains(ReportText(), sjis::SJ("解放漏れがあります")));
    // The surface outlives the context that made it. Releasing it afterwards must still work and
    // bring the count of live images down to zero.
    DDReleaseSurface(stray);
    EXPECT_EQ(LiveDirectDrawImages(), 0);
    DDReleaseAll();  // a second release finds nothing
}

TEST_F(Setup, ReleaseWithNothingLeftIsQuiet) {
    ASSERT_TRUE(Start(Mode::DD8Full));
    // Surface 8 borrows the picture of 7, so this also checks that a borrowed picture is not
    // counted as a leak.
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {1, 7, 8}));
    DDReleaseAll();
    EXPECT_FALSE(Contains(ReportText(), sjis::SJ("解放漏れがあります")));
    EXPECT_EQ(LiveDirectDrawImages(), 0);
}

TEST_F(Setup, MessageBoxesInFullScreenGoThroughTheDialogMode) {
    TempFolder logs;
    const std::string boxLog = (logs.Path() / "boxes.txt").string();
    // The log file records what each box would show, so the test can compare the texts. With no
    // presenter set, the OK box answers IDOK and the yes/no box IDNO.
    platform::SetEnv("GAME_BOX_LOG", boxLog);
    ASSERT_TRUE(Start(Mode::D3D32Full));
    EXPECT_EQ(ShowMessageBox("text", "caption", MB_OK), IDOK);
    EXPECT_EQ(ShowMessageBox("again?", "caption", MB_YESNO), IDNO);
    platform::UnsetEnv("GAME_BOX_LOG");
    EXPECT_EQ(logs.Read("boxes.txt"), "caption: text\ncaption: again?\n");
    EXPECT_FALSE(m_display.InDialogMode());
    EXPECT_FALSE(m_display.CursorShown());
    EXPECT_EQ(DDSetDialogMode(1), 1);
    EXPECT_TRUE(m_display.InDialogMode());
    EXPECT_TRUE(m_display.CursorShown());
    EXPECT_EQ(DDSetDialogMode(0), 1);
    EXPECT_FALSE(m_display.InDialogMode());
}

// What the box sees while it is up: the picture left for the dialog mode in
// full screen on both back ends, and the mode left again once it is answered.
TEST_F(Setup, AFullScreenBoxIsShownInTheDialogModeWithTheCursor) {
    // Filled in while the box is up. By the time the call returns the dialog mode has been left,
    // so the state could not be checked afterwards.
    struct Seen {
        bool dialog, cursor;
    };
    for (Mode mode : {Mode::D3D32Full, Mode::DD16Full, Mode::DD32Window}) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(mode)) << ModeName(mode);
        std::vector<Seen> seen;
        // The presenter holds a reference to this round's vector, so it has to be removed before
        // the round ends.
        platform::SetBoxPresenter([&](std::string_view, std::string_view, platform::BoxButtons buttons) {
            seen.push_back({m_display.InDialogMode(), m_display.CursorShown()});
            return buttons == platform::BoxButtons::YesNo ? platform::BoxResult::Yes : platform::BoxResult::Ok;
        });
        // Boxes can be seen in this test: the presenter answers them.
        const auto headless = platform::GetEnv("GAME_HEADLESS");
        const auto driver = platform::GetEnv("SDL_VIDEODRIVER");
        platform::UnsetEnv("GAME_HEADLESS");
        platform::UnsetEnv("SDL_VIDEODRIVER");
        // The answer is only stored here and checked once the environment and presenter are put
        // back, so a failed check cannot skip the clean-up.
        const int answer = DDMesBox("text", "caption", MB_YESNO);
        // A variable that was not set before ends up as "1" or "dummy" instead of unset, which
        // keeps later tests from opening real windows.
        platform::SetEnv("GAME_HEADLESS", headless.value_or("1"));
        platform::SetEnv("SDL_VIDEODRIVER", driver.value_or("dummy"));
        platform::SetBoxPresenter({});
        EXPECT_EQ(answer, IDYES) << ModeName(mode);
        // Stops the test if no box was shown, since seen[0] is read next.
        ASSERT_EQ(seen.size(), 1u) << ModeName(mode);
        const bool fullScreen = !InfoOf(mode).windowed;
        EXPECT_EQ(seen[0].dialog, fullScreen) << ModeName(mode);
        if (fullScreen) {
            EXPECT_TRUE(seen[0].cursor) << ModeName(mode);
        }
        EXPECT_FALSE(m_display.InDialogMode()) << ModeName(mode);
        if (fullScreen) {
            EXPECT_FALSE(m_display.CursorShown()) << ModeName(mode);
        }
    }
}

}  // namespace
