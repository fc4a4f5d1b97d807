/*
 * Builds and tears down the drawing layer for one of its back ends. DDInit first stores the
 * caller's settings in the shared globals, because the set-up functions, the box router and the
 * release read them there, and then runs the Direct3D, full-screen DirectDraw or windowed
 * DirectDraw path. The DirectDraw paths return a step code that DDCheckInitError turns into a
 * trace line and a bool, while DDInitD3D returns a plain success flag. A failed set-up leaves in
 * place what it had already built, so DDReleaseAll has to run before the other back end is tried.
 */
#include "engine/draw/draw_setup.h"

#include <bit>

#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_faults.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/present.h"
#include "engine/draw/scene.h"
#include "engine/draw/surface_table.h"
#include "engine/util/log.h"
#include "engine/util/system_report.h"
#include "platform/message_box.h"

namespace {

// The DirectDraw set-up steps: init code, trace text, report-log line.
struct InitStep {
    int code;
    // Written by DDCheckInitError after the set-up has returned; the report text is written by
    // ReportStep at the moment a step fails.
    const char* trace;
    const char* report;
};
// Steps 3 and 5 belong to the full-screen path and 10 to 12 to the windowed one; 7 is reached only
// on 8-bit displays. Tests put these same codes into failDirectDrawInitCode, so they must match
// the numbers passed to StepFails.
constexpr InitStep kInitSteps[] = {
    {1, "CREATEEX_ERR", "DirectDrawCreateEx Err"},
    {2, "SETCOOPLEVEL_ERR", "SetCooperativeLevel Err"},
    {3, "SETDISPLAYMODE_ERR", "SetDisplayMode Err"},
    {4, "CREATESURFACE_ERR", "Primary CreateSurface Err"},
    {5, "GETATTACHEDSURFACE_ERR", "GetAttachedSurface Err"},
    {6, "CREATEPALETTE_ERR", "CreatePalette Err"},
    {7, "SETPALETTE_ERR", "SetPalette Err"},
    {10, "CLIPPER_ERR", "CreateClipper Err"},
    {11, "SETHWND_ERR", "SetHWnd Err"},
    {12, "SETCLIPPER_ERR", "SetClipper Err"},
};

// Null for a code without a row; both callers test for it.
const InitStep* FindStep(int code) {
    for (const InitStep& s : kInitSteps)
        if (s.code == code) return &s;
    return nullptr;
}

void ReportStep(int code) {
    if (const InitStep* s = FindStep(code)) ReportLogAndTrace("%s", s->report);
}

// A step of the DirectDraw set-up that a test makes fail writes its report
// line like a refused platform call.
bool StepFails(int code) {
    // The switch defaults to 0, which no step uses, so every step passes until a test names one.
    if (DrawFaultsForTest().failDirectDrawInitCode != code) return false;
    ReportStep(code);
    return true;
}

// The display format of the emulated DirectDraw display for a depth.
bool DisplayFormatOf(int32_t depth, PixelFormat& format) {
    // For a depth such as 24 the result is false and format stays unset, so callers must not read
    // it then.
    switch (depth) {
        case 8: format = PixelFormat::Index8; return true;
        case 16: format = PixelFormat::RGB565; return true;
        case 32: format = PixelFormat::XRGB8888; return true;
        default: return false;
    }
}

void InstallBoxRouter() {
    // The lambda captures nothing and reads the globals at each call, so it follows a later change
    // of mode without being installed again. On the platform path MB_YESNO gives Yes/No, any other
    // type gives OK, and null texts become empty ones.
    SetFullScreenBoxRouter([](const char* text, const char* caption, int type) {
        if (g_bDDInitialized && !g_bDDWindowed) return DDMesBox(text, caption, type);
        const auto buttons = type == MB_YESNO ? platform::BoxButtons::YesNo : platform::BoxButtons::Ok;
        return static_cast<int>(platform::ShowBox(text ? text : "", caption ? caption : "", buttons));
    });
}

// Texture size equals visible size, so a screen record has no padding. The pixels are attached
// separately by the callers.
void MakeScreenRecord(SurfaceData& sd, int32_t width, int32_t height, int32_t memType) {
    sd.nWidth = sd.nTexWidth = width;
    sd.nHeight = sd.nTexHeight = height;
    sd.nMemType = memType;
}

void ReleaseTable() {
    if (!g_lpSurfaces) return;
    // Bounded by the count given to DDInit as well as by the table's real size, so a count larger
    // than the table does not index past its end.
    for (int32_t n = 0; n < g_nSurfaceCount && n < g_lpSurfaces->Size(); ++n) DDReleaseSurface((*g_lpSurfaces)[n]);
}

}  // namespace

bool DDInit(int32_t useD3D, platform::Display& window, int32_t width, int32_t height,
            int32_t depth, int32_t vsync, int32_t windowed, int32_t backBufferFlag,
            int32_t refreshRate, int32_t useRefreshRate, CheckedVector<SurfaceData>& surfaces,
            CheckedVector<SurfaceDef>& defs, int32_t count, int32_t) {
    g_bUseD3D = useD3D;
    g_hDDWnd = &window;
    g_nScreenWidth = width;
    g_nScreenHeight = height;
    g_nBpp = depth;
    g_bDDWindowed = windowed;
    g_bVSync = vsync;
    g_nRefreshRate = refreshRate;
    g_bUseRefreshRate = useRefreshRate;
    g_lpSurfaces = &surfaces;
    g_lpSurfaceDefs = &defs;
    g_nSurfaceCount = count;

    if (useD3D) {
        if (!DDInitD3D(window, width, height, depth, backBufferFlag)) return false;
    } else if (windowed == 0) {
        // A repeated set-up first frees the previous one. That release also clears g_hDDWnd, which
        // is why the pointer is stored again on the next line.
        if (g_bDDSetUpOnce) DDUnInit();
        g_hDDWnd = &window;
        window.SetFullScreen(true);
        lpDDCon = std::make_unique<DDContext>();
        if (!DDCheckInitError(DDInitFullScreen(window, width, height, depth, backBufferFlag))) return false;
    } else if (windowed == 1) {
        if (g_bDDSetUpOnce) DDReleaseAll();
        g_hDDWnd = &window;
        window.SetFullScreen(false);
        lpDDCon = std::make_unique<DDContext>();
        if (!DDCheckInitError(DDInitWindow(window))) return false;
    } else {
        lpDDCon = std::make_unique<DDContext>();
    }
    // Reached only after a successful set-up. The box router tests this flag at each call before
    // it chooses DDMesBox.
    g_bDDInitialized = 1;
    g_bDDSetUpOnce = 1;
    InstallBoxRouter();
    return true;
}

int DDInitD3D(platform::Display& window, int32_t width, int32_t height, int32_t depth,
              int32_t backBufferFlag) {
    (void)backBufferFlag;
    const DrawFaults& faults = DrawFaultsForTest();
    const int32_t ddi = GetDDIVersion();
    if (ddi < 9) {
        ReportLogAndTrace(J("ビデオカードのドライバがDirectX9をサポートしていません！ %d"), ddi);
        return 0;
    }
    if (faults.failDirect3DCreate) {
        ReportLogAndTrace("%s", J("ビデオカードがDirectX9をサポートしていません！"));
        return 0;
    }
    // From here on a failure returns with lpD3D and lpDTCon still set. They must be released
    // before DirectDraw is tried, because the DD functions go by lpDTCon: DDAnalysePixelFormat,
    // for one, returns at once while it exists.
    lpD3D = std::make_unique<Direct3DObject>();
    lpDTCon = std::make_unique<DTContext>();
    DTContext& c = *lpDTCon;

    // Present parameters. The refresh rate of the desktop is never changed:
    // frames are paced by the layer where the display's rate does not fit.
    PresentParameters& pp = c.d3dpp;
    pp.bWindowed = g_bDDWindowed ? 1 : 0;
    pp.nBackBufferWidth = g_bDDWindowed ? 0 : width;
    pp.nBackBufferHeight = g_bDDWindowed ? 0 : height;
    pp.nRefreshRate = g_bDDWindowed ? 0 : 60;
    pp.bIntervalVSync = g_bVSync ? 1 : 0;

    // This is a copy, so later changes to DeviceCaps() do not reach the context until the next
    // set-up.
    c.d3dCaps = DeviceCaps();
    pp.bSwapCopy = c.d3dCaps.bAlphaFullScreenFlipOrDiscard ? 0 : 1;
    c.bPow2 = c.d3dCaps.bPow2;
    c.bSquareOnly = c.d3dCaps.bSquareOnly;
    c.bDynamicTextures = c.d3dCaps.bDynamicTextures;

    if (depth == 16) {
        // In a window the 16-bit back buffer has the textures' 1555 layout; in full screen it is
        // 565, with six green bits and no alpha. The two channel tables therefore differ in full
        // screen: full red is 31 << 10 = 0x7C00 in a texture but 31 << 11 = 0xF800 in the back
        // buffer.
        c.fmtBack = g_bDDWindowed ? PixelFormat::ARGB1555 : PixelFormat::RGB565;
        c.fmtTexture = PixelFormat::ARGB1555;
        TextureChannels = ChannelTable{10, 5, 0, 15, 31, 31, 31, 1};
        BackBufferChannels = g_bDDWindowed ? ChannelTable{10, 5, 0, 15, 31, 31, 31, 1}
                                           : ChannelTable{11, 5, 0, 16, 31, 63, 31, 0};
    } else if (depth == 32) {
        c.fmtBack = PixelFormat::XRGB8888;
        c.fmtTexture = PixelFormat::ARGB8888;
        TextureChannels = ChannelTable{16, 8, 0, 24, 255, 255, 255, 255};
    } else {
        // Other depths, 8 included, are refused: the 8-bit palette display exists only on the
        // DirectDraw side.
        return 0;
    }
    pp.fmtBackBuffer = c.fmtBack;

    if (faults.failCreateDevice) {
        TraceLog("CreateDevice Err");
        return 0;
    }
    lpDevice = std::make_unique<SoftDevice>();
    // Refused hardware vertex processing is no failure; the device is still made, and the flag and
    // the log line show the difference.
    lpDevice->bHardwareVertexProcessing = !faults.refuseHardwareVertexProcessing;
    ReportLogAndTrace("%s", lpDevice->bHardwareVertexProcessing ? "Device HAL-HARD" : "Device HAL-SOFT");
    ReportLogAndTrace("%s", platform::PixelFormatName(c.fmtBack));
    c.fmtBackCopy = c.fmtBack;

    // These calls need the objects made above: DDSetRenderStates does nothing without lpDevice,
    // and the three resets do nothing without lpDTCon.
    DDSetRenderStates();
    DDResetBltColor();
    DDResetColorOp();
    DDResetAlphaOp();

    // The back buffer is assembled by hand instead of by DDCreateSurface. It takes the back buffer
    // format and number 0, and the texture counter is then set to 1 so that 0 stays its own.
    BackBuffer.lpDT = std::make_unique<DeviceTexture>();
    MakeScreenRecord(BackBuffer, width, height, 0);
    BackBuffer.lpDT->nDTMemType = DTMEMORYTYPE_VIDEO_RT;
    BackBuffer.szSurfaceType = "BackBuffer";
    BackBuffer.lpDT->bColorKey = 0;
    BackBuffer.lpDT->bRenderTarget = 1;
    BackBuffer.lpDT->lpTexture = std::make_unique<Image>(width, height, c.fmtBack);
    BackBuffer.lpDT->nNumber = 0;
    c.nTextureCounter = 1;
    c.nFontCounter = 0;

    VirBackBuffer.lpDT = std::make_unique<DeviceTexture>();
    DDSetVirBackBuffer(0);
    c.bCopyVirBack = 0;
    DDCreateSurface(VirBackBuffer, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    VirBackBuffer.szSurfaceType = "VirBackBuffer";
    WorkSD.lpDT = std::make_unique<DeviceTexture>();
    DDCreateSurface(WorkSD, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    WorkSD.szSurfaceType = "WorkSD";

    // The display is switched last, after every failure exit, so a failed Direct3D attempt leaves
    // the window's mode as it was.
    window.SetFullScreen(!g_bDDWindowed);
    if (!g_bDDWindowed) window.ShowCursor(false);
    return 1;
}

int DDInitFullScreen(platform::Display& window, int32_t width, int32_t height, int32_t depth,
                     int32_t backBufferFlag) {
    (void)backBufferFlag;
    MakeScreenRecord(PrimarySD, width, height, 0);
    MakeScreenRecord(BackBuffer, width, height, 0);
    MakeScreenRecord(FadeSD, width, height, 1);
    if (StepFails(1)) return 1;
    lpDD = std::make_unique<DirectDrawObject>();
    if (StepFails(2)) return 2;
    lpDD->bExclusive = true;

    // The display mode: only the depth is emulated. A refresh rate other than
    // the display's own is refused and the mode is then set with the default
    // rate, so asking for one never fails the set-up.
    PixelFormat format;
    // An unsupported depth counts as a refused display mode, code 3. The windowed path sets no
    // mode and returns 4 for the same case.
    if (!DisplayFormatOf(depth, format)) {
        ReportStep(3);
        return 3;
    }
    if (StepFails(3)) return 3;
    lpDD->displayFormat = format;
    lpDD->nBpp = depth;
    lpDD->nRefreshRate = window.RefreshRate();

    if (StepFails(4)) return 4;
    // Must precede the next line, which stores the image through lpDDS.
    PrimarySD.AllocBacking();
    PrimarySD.lpDDS->lpSurface = NewDirectDrawImage(width, height, format);
    if (StepFails(5)) return 5;
    BackBuffer.AllocBacking();
    BackBuffer.lpDDS->lpSurface = NewDirectDrawImage(width, height, format);
    // A failure here shares code 4 with the primary surface, so the trace reads CREATESURFACE_ERR
    // for either.
    if (!DDCreateSurface(FadeSD, width, height, 0, 1)) return 4;

    if (StepFails(6)) return 6;
    lpDDPalette = std::make_unique<DirectDrawPalette>();
    // Start values until a palette is loaded: red and green equal the index and blue is 0, so
    // entry 200 is (200, 200, 0). Entry 0 alone then gets full blue.
    for (int32_t i = 0; i < 256; ++i)
        lpDDPalette->entries[size_t(i)] = PALETTEENTRY{uint8_t(i), uint8_t(i), 0, PC_RESERVED};
    lpDDPalette->entries[0].peBlue = 255;
    // Above 8 bits a pixel holds colour channels, so their shifts and masks are worked out; at 8
    // bits it is a palette index, and the palette is attached instead.
    if (depth > 8) {
        DDAnalysePixelFormat(TextureChannels);
    } else {
        if (StepFails(7)) return 7;
        lpDD->bPaletteAttached = true;
    }
    window.ShowCursor(false);
    return 0;
}

int DDInitWindow(platform::Display& window) {
    // Relies on DDInit having stored the screen size; the window itself is not asked for its
    // client area.
    g_rcClient = Rect(0, 0, g_nScreenWidth, g_nScreenHeight);
    const int32_t width = g_rcClient.Width(), height = g_rcClient.Height();
    MakeScreenRecord(PrimarySD, width, height, 0);
    MakeScreenRecord(BackBuffer, width, height, 0);
    MakeScreenRecord(FadeSD, width, height, 1);
    g_nDesktopBpp = window.DesktopBpp();
    if (StepFails(1)) return 1;
    lpDD = std::make_unique<DirectDrawObject>();
    if (StepFails(2)) return 2;

    PixelFormat format;
    // The format follows the desktop's depth, not the depth passed to DDInit.
    if (!DisplayFormatOf(g_nDesktopBpp, format)) {
        ReportStep(4);
        return 4;
    }
    lpDD->displayFormat = format;
    lpDD->nBpp = g_nDesktopBpp;
    lpDD->nRefreshRate = window.RefreshRate();
    if (StepFails(4)) return 4;
    PrimarySD.AllocBacking();
    PrimarySD.lpDDS->lpSurface = NewDirectDrawImage(width, height, format);
    // Here the back buffer comes from DDCreateSurface, unlike in full screen, where it is an image
    // made directly in the display format.
    if (!DDCreateSurface(BackBuffer, width, height, 0, 0)) return 4;
    if (!DDCreateSurface(FadeSD, width, height, 0, 1)) return 4;

    if (StepFails(6)) return 6;
    lpDDPalette = std::make_unique<DirectDrawPalette>();
    for (int32_t i = 0; i < 256; ++i) {
        // Twenty entries, 0 to 9 and 246 to 255, are kept for the system colours: they carry
        // PC_EXPLICIT and their own index in red, so entry 250 is (250, 0, 0). The 236 between
        // them get the full-screen ramp.
        const bool system = i < 10 || i > 245;
        lpDDPalette->entries[size_t(i)] = system ? PALETTEENTRY{uint8_t(i), 0, 0, PC_EXPLICIT}
                                                 : PALETTEENTRY{uint8_t(i), uint8_t(i), 0, PC_RESERVED};
    }
    if (g_nDesktopBpp > 8) {
        DDAnalysePixelFormat(TextureChannels);
    } else {
        if (StepFails(7)) return 7;
        lpDD->bPaletteAttached = true;
    }
    if (StepFails(10)) return 10;
    lpDDClipper = std::make_unique<DirectDrawClipper>();
    // The window is set before the clipper is attached, so a failure at step 11 leaves the clipper
    // unattached.
    if (StepFails(11)) return 11;
    lpDDClipper->bWindowSet = true;
    if (StepFails(12)) return 12;
    lpDD->bClipperAttached = true;
    window.ShowCursor(true);
    return 0;
}

// Only codes with a row in kInitSteps count as failures, so a new step code needs a row there to
// be noticed.
bool DDCheckInitError(int code) {
    if (code == 0) return true;
    if (const InitStep* s = FindStep(code)) {
        TraceLog(s->trace);
        return false;
    }
    return true;
}

void DDSetRenderStates() {
    if (!lpDevice) return;
    lpDevice->states.bSet = true;
    lpDevice->states.bAlphaBlend = true;
}

void DDAnalysePixelFormat(ChannelTable& table) {
    // The format and depth in lpDD must be set before this call. Under Direct3D the table is left
    // alone, because DDInitD3D fills it from constants.
    if (lpDTCon || !lpDD) return;
    uint32_t masks[3] = {0, 0, 0};
    switch (lpDD->displayFormat) {
        case PixelFormat::RGB565: masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F; break;
        case PixelFormat::ARGB1555: masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F; break;
        case PixelFormat::XRGB8888:
        case PixelFormat::ARGB8888: masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF; break;
        case PixelFormat::Index8: return;
    }
    const int32_t bits = lpDD->nBpp;
    int32_t* shifts[3] = {&table.nRedShift, &table.nGreenShift, &table.nBlueShift};
    int32_t* out[3] = {&table.nRedMask, &table.nGreenMask, &table.nBlueMask};
    // The shift is the position of the mask's lowest set bit, and the stored mask is moved down to
    // bit 0. Green in RGB565: 0x07E0 gives shift 5 and mask 0x07E0 >> 5 = 63. The alpha fields are
    // not touched.
    for (int i = 0; i < 3; ++i) {
        int32_t shift = 0;
        while (shift < bits && !((masks[i] >> shift) & 1u)) ++shift;
        *shifts[i] = shift;
        *out[i] = int32_t(masks[i] >> shift);
    }
}

void DDReleaseAll() {
    // Each back end's block runs only if its main object exists. In both, the surfaces go before
    // the context, because the DD functions choose their path by the context that is set.
    if (lpDD) {
        ReleaseTable();
        lpDDClipper.reset();
        lpDDPalette.reset();
        DDReleaseSurface(BackBuffer);
        DDReleaseSurface(PrimarySD);
        DDReleaseSurface(FadeSD);
        lpDD.reset();
        // Tested only now because the table's surfaces and the screen records hold counted images
        // until they are released above.
        if (LiveDirectDrawImages() != 0) {
            // Something still holds a surface: say so, but never block a
            // headless run with a box.
            ReportLog("%s", J("解放漏れがあります"));
            platform::ShowBox(J("解放漏れがあります"), "DirectDraw", platform::BoxButtons::Ok);
        }
        lpDDCon.reset();
    }
    if (lpD3D) {
        ReleaseTable();
        DDReleaseSurface(WorkSD);
        DDReleaseSurface(VirBackBuffer);
        DDReleaseSurface(BackBuffer);
        lpDevice.reset();
        lpD3D.reset();
        lpDTCon.reset();
    }
    lpDTCon.reset();
    // Fresh batches drop whatever was still queued, so nothing from before the release is carried
    // into the next set-up.
    g_SpriteBatch = SpriteBatch{};
    g_FillBatch = FillBatch{};
    // Nothing is drawn or presented after the release: forget the display
    // (it may go before the layer's state does) and let boxes go the
    // ordinary way.
    g_hDDWnd = nullptr;
    SetFullScreenBoxRouter(nullptr);
}

void DDUnInit() { DDReleaseAll(); }

void ResetDrawingLayerForTest() {
    // Must come first: the release finds the surface table through g_lpSurfaces and
    // g_nSurfaceCount, which are cleared below.
    DDReleaseAll();
    for (SurfaceData* sd : {&PrimarySD, &BackBuffer, &FadeSD, &VirBackBuffer, &WorkSD}) *sd = SurfaceData{};
    // The records are overwritten in place, so their addresses stay valid for whoever keeps them.
    for (int32_t n = 0; n < Surfaces.Size(); ++n) Surfaces[n] = SurfaceData{};
    InitSurfaceDefs();
    SurfaceList.clear();
    PaletteTable = {};
    DisplayPalette = {};
    g_FadeAngles = FadeAngles{};
    TextureChannels = ChannelTable{};
    BackBufferChannels = ChannelTable{};
    g_bUseD3D = g_nScreenWidth = g_nScreenHeight = g_nBpp = g_bDDWindowed = g_bVSync = 0;
    g_nRefreshRate = g_bUseRefreshRate = g_nSurfaceCount = g_bDDInitialized = g_bDDSetUpOnce = 0;
    g_dwDDColorKey = 0;
    g_lpSurfaces = nullptr;
    g_lpSurfaceDefs = nullptr;
    g_rcClient = Rect{};
    g_nDesktopBpp = 0;
    ResetDrawFaultsForTest();
    DeviceCaps() = DrawCaps{};
    SetDDIVersionForTest(0);
}

void DDResetBltColor() {
    // Opaque white: modulating a texture with it leaves the colours unchanged.
    if (lpDTCon) lpDTCon->dwBltColor = 0xFFFFFFFFu;
}
void DDResetColorOp() {
    if (lpDTCon) lpDTCon->nBltColorOp = TextureOp::Modulate;
}
void DDSetAlphaOp(TextureOp op) {
    if (lpDTCon) lpDTCon->nBltAlphaOp = op;
}
void DDResetAlphaOp() {
    // SelectArg1 takes the first argument alone. A new DTContext starts with Modulate, so
    // DDInitD3D has to call this to reach the layer's normal state.
    if (lpDTCon) lpDTCon->nBltAlphaOp = TextureOp::SelectArg1;
}
