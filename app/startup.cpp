/*
 * Brings the game's services up in InitGame and takes them down in UnInitGame. The steps
 * communicate through globals: settings are read into IniSet, the Settle functions rewrite them
 * there in place, and later steps read the settled values. Once the drawing layer has started,
 * lpDTCon being set selects the Direct3D path and its absence the DirectDraw one, for window,
 * palette, present mode and fonts alike. InitGame stops at the first step that fails and releases
 * nothing itself.
 */
#include "app/startup.h"

#include <array>

#include "app/main_window.h"
#include "data/data_paths.h"
#include "data/database_tables.h"
#include "data/globals.h"
#include "data/map_event.h"
#include "data/save_slots.h"
#include "data/settings.h"
#include "data/world_map.h"
#include "engine/draw/draw.h"
#include "engine/draw/sprite_recolour.h"
#include "engine/input/globals.h"
#include "engine/sound/sound_globals.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "play/battle/battle_anim.h"
#include "play/battle/battle_scene.h"
#include "play/scene_manager.h"

namespace {

using sjis::SJ;
using K = IniSettings;

// Parents stand before their subfolders, so creating them in list order never meets a missing
// parent.
const char* const kFolders[] = {"user_data", "data",        "data\\database", "data\\stg",
                                "data\\plt", "data\\wplt",  "bmp",            "bmp\\back",
                                "bmp\\convert", "bmp\\plt", "wave",           "wave\\SkillAndItem",
                                "bgm"};

constexpr int32_t kSurfaceDebugFont = 1;
constexpr int32_t kSurfaceMapCharaShifted = 14;

// Always returns false, so that a caller can report the failure and return it in one statement.
bool LoadFailed(const std::string& path) {
    ErrorBoxF(SJ("%s のロードに失敗！").c_str(), path.c_str());
    platform::PostCloseRequest();
    return false;
}

// The key list comes from SysData, so LoadSystemData must have run first.
void ReadSettings() {
    SetIniDefaults(IniSet, SysData.m_vecIniKey);
    if (!ReadIniFile("System.ini", IniSet, SysData.m_vecIniKey)) {
        ReportLogAndBox("%s", SJ("System.ini の読み込みに失敗しました！\n"
                                 "System.ini のバージョンが古い可能性があります。")
                                  .c_str());
        // Sets the defaults a second time, so that nothing a failed read may have stored stays in
        // effect.
        SetIniDefaults(IniSet, SysData.m_vecIniKey);
    }
}

// The launcher, when System.ini leaves the drawing mode to the user. False
// when the user cancelled.
bool ChooseDrawingMode(StartupContext& context) {
    // 0 and 1 are fixed choices; only 2 or more consults the boot file and the launcher.
    if (IniSet[K::Direct3D] < 2) return true;
    BootSet.LoadFile(DataFileName[DATAFILE_BOOT], true);
    if (BootSet.m_bNoDialog == 0) {
        platform::LauncherChoice choice;
        choice.useDirect3D = BootSet.m_nUseDirect3D == 1;
        choice.noDialog = BootSet.m_bNoDialog != 0;
        const platform::LauncherResult result =
            context.launcher ? context.launcher(sjis::ToUtf8(SysData.m_strTitle), choice)
                             : platform::LauncherResult::CannotShow;
        // Cancel leaves before anything is stored. CannotShow falls through, so the choice in
        // BootSet applies and the boot file isn't rewritten.
        if (result == platform::LauncherResult::Cancel) return false;
        if (result == platform::LauncherResult::Start) {
            BootSet.m_bNoDialog = choice.noDialog ? 1 : 0;
            BootSet.m_nUseDirect3D = choice.useDirect3D ? 1 : 0;
            BootSet.SaveFile(DataFileName[DATAFILE_BOOT]);
        }
    }
    // From here on the setting is exactly 0 or 1, which the later comparisons with 0 rely on.
    IniSet[K::Direct3D] = BootSet.m_nUseDirect3D == 1 ? 1 : 0;
    return true;
}

// Tries the chosen renderer, and if that was Direct3D and it failed, tries once more with Direct3D
// off. A failure with Direct3D already off is final.
bool StartDrawingLayer(MainWindow& window, SettledSettings& settled) {
    const int32_t vsync = IniSet[K::VSync] != 0 ? 1 : 0;
    // Captures by reference, so the second call sees the Direct3D setting changed below; vsync
    // keeps the value computed above.
    auto init = [&] {
        return DDInit(IniSet[K::Direct3D], window.Display(), 640, 480, IniSet[K::Bpp], vsync,
                      settled.windowed, 1, 60, vsync, Surfaces, SurfaceDefs, kSurfaceCount, 0);
    };
    if (init()) return true;
    if (IniSet[K::Direct3D] == 0) {
        TraceLog(SJ("DDInit失敗").c_str());
        return false;
    }
    // Clears away what the failed attempt left before the second one begins.
    DDReleaseAll();
    IniSet[K::Direct3D] = 0;
    window.Show(!settled.windowed);
    if (init()) return true;
    TraceLog(SJ("DDInit失敗").c_str());
    return false;
}

void RestoreWindowPlacement(MainWindow& window, bool& showMaximized) {
    const platform::WindowRect usable = window.UsableBounds();
    // Done before the placement file is tried, so the full-screen client size is set even when
    // there is no saved placement.
    SetFullScreenClientSize(usable.width, usable.height);
    if (!WinPlace.LoadFile(DataFileName[DATAFILE_WINDOW], true)) return;
    window.Move(WinPlace.m_nX, WinPlace.m_nY);
    // A damaged or zero size would make a window nobody can use.
    if (lpDTCon && IniSet[K::WindowMode] == 2 && WinPlace.m_nWidth >= 100 && WinPlace.m_nHeight >= 100) {
        // The size is restored only under Direct3D with WindowMode 2, the combination InitGame
        // makes resizable. A saved 99 by 480 is ignored, though its position has already been
        // applied.
        window.SetClientSize(WinPlace.m_nWidth, WinPlace.m_nHeight);
    }
    if (WinPlace.m_bMaximized) showMaximized = true;
}

bool LoadPalette(const SettledSettings& settled) {
    // Without Direct3D, and without a DirectDraw palette, there is nothing to load, which counts
    // as success.
    if (!lpDTCon && !(lpDDCon && lpDDPalette)) return true;
    if (!DDLoadPaletteFromFile(PaletteTable, SurfaceDefs[0].szFile, settled.windowed)) {
        ReportLogAndTrace("%s", SJ("DDLoadPaletteFromFile失敗").c_str());
        return false;
    }
    DisplayPalette = PaletteTable;
    if (!DDSetTransmit(SurfaceDefs[0].szFile)) {
        ReportLogAndTrace("%s", SJ("DDSetTransmit失敗").c_str());
        return false;
    }
    TraceLog("1");
    return true;
}

// Leaves m_bBltPresent alone under Direct3D. In a window it is 1; in full screen it depends on
// vsync and the monitor.
void ChoosePresentMode(const SettledSettings& settled) {
    if (lpDTCon) return;
    if (settled.windowed) {
        SceneMgr.m_bBltPresent = 1;
    } else {
        const uint32_t hz = DDGetMonitorFrequency();
        // 0 needs vsync on and a monitor at least as fast as the game: at 60 frames a second, 60
        // Hz gives 0 and 59 Hz gives 1.
        SceneMgr.m_bBltPresent =
            (IniSet[K::VSync] != 0 && hz >= static_cast<uint32_t>(SceneMgr.m_nFps)) ? 0 : 1;
    }
    TraceLog("2");
}

bool StartFonts() {
    const int32_t fast = lpDTCon ? 0 : 1;
    // The descriptors must be filled in before CreateFonts, which builds the fonts from them.
    FontDescs[0].nFast = fast;
    FontDescs[1].nFast = fast;
    if (!CreateFonts(Fonts, FontDescs, kFontCount)) return false;
    Fonts[0].m_bIcons = 1;
    return true;
}

bool StartSound() {
    SeGropes.clear();
    // Resizing after the clear gives SE_COUNT fresh entries, with nothing kept from an earlier
    // start.
    SeGropes.resize(SE_COUNT);
    FillSoundList(vecSound);
    if (!DS_Init(22050, 8, 1)) {
        ReportLogAndTrace("%s", SJ("DS_Init失敗！").c_str());
        return false;
    }
    // Expects SeVolume as SettleSeVolume leaves it.
    DSCreateBufferGropes(SeGropes, vecSound, IniSet[K::SeVolume]);
    TraceLog("3");
    return true;
}

void StartInput() {
    for (PadState& pad : PadList) pad.InitButtonMasks();
    // A key file that can't be loaded isn't an error; the default keys take its place.
    if (!LoadKeyConfig("user_data\\CustomKey.dat", CustomKey)) SetDefaultKeyConfig(CustomKey);
}

// Stops at the first failure, so the user sees one error box naming the file concerned.
bool LoadDatabase() {
    std::string failed;
    if (!LoadDatabaseTables(&failed)) return LoadFailed(failed);
    if (!LoadWorldMapData()) return LoadFailed(DataFileName[DATAFILE_WORLD_MAP]);
    if (!LoadStartEvent()) return LoadFailed(DataFileName[DATAFILE_START_EVENT]);
    PrepareSaveSlots();
    return true;
}

}  // namespace

void SettleSeVolume() {
    int32_t& v = IniSet[K::SeVolume];
    if (v >= 1) {
        // Turns a positive volume into an attenuation: 7000 becomes -3000, 10000 becomes 0, and
        // 20000 is held at 0. Values of 0 or less are left as they are, so a second call doesn't
        // change a negative result.
        const int64_t att = static_cast<int64_t>(v) - 10000;
        v = static_cast<int32_t>(att < -10000 ? -10000 : att > 0 ? 0 : att);
    }
}

// Must run before SettleFrameRate, since it can overwrite FrameRate, and after the drawing mode is
// chosen, since Direct3D decides the branch.
void SettleRenderer(SettledSettings& settled) {
    settled.windowed = IniSet[K::WindowMode] != 0 ? 1 : 0;
    int32_t& vsync = IniSet[K::VSync];
    if (IniSet[K::Direct3D] == 0) {
        // Automatic vsync in full screen: this system counts as one whose
        // desktop composes its windows itself, where it is off.
        if (settled.windowed) {
            // DirectDraw in a window never uses vsync, even when the setting is 1; in full screen
            // a 1 is kept.
            vsync = 0;
        } else if (vsync >= 2) {
            vsync = 0;
        }
    } else {
        // Under Direct3D automatic means on, and on fixes the frame rate: VSync 2 with FrameRate
        // 30 ends as 1 and 60.
        if (vsync >= 2) vsync = 1;
        if (vsync == 1) IniSet[K::FrameRate] = 60;
    }
}

void SettleFrameRate() {
    int32_t& fps = IniSet[K::FrameRate];
    if (fps < 1) {
        ReportLog("FrameRate %d : the frame rate must be 1 or more, 60 is used", fps);
        fps = 60;
    }
    // Comes first because the repeat times below are computed from the m_dFpsScale it sets.
    SceneMgr.SetFrameRate(fps);
    const int32_t delay = static_cast<int32_t>(SceneMgr.m_dFpsScale * 18.0);
    int32_t interval = static_cast<int32_t>(SceneMgr.m_dFpsScale * 6.0);
    // The products are cut to whole numbers, so a scale below 1/6 would give an interval of 0. A
    // scale of 0.5 gives a delay of 9 and an interval of 3.
    if (interval < 1) interval = 1;
    PadList.At(0).SetKeyRepeat(static_cast<uint32_t>(delay), static_cast<uint32_t>(interval));
}

void ResolveColorDepth(const SettledSettings& settled) {
    // Only 0 is automatic. A window takes the desktop's depth, so desktopBpp must be filled in
    // before this call.
    if (IniSet[K::Bpp] == 0) IniSet[K::Bpp] = settled.windowed ? settled.desktopBpp : 32;
}

// Needs the depth already resolved, as an automatic 0 would fail in every mode.
const char* CheckScreenMode(const SettledSettings& settled) {
    const int32_t bpp = IniSet[K::Bpp];
    const bool trueOrHigh = bpp == 16 || bpp == 32;
    bool ok;
    if (IniSet[K::Direct3D] != 0) {
        ok = trueOrHigh && (!settled.windowed || bpp == settled.desktopBpp);
    } else if (settled.windowed) {
        ok = trueOrHigh && bpp == settled.desktopBpp;
    } else {
        // DirectDraw in full screen is the only case that accepts 8 bits, and the only DirectDraw
        // case that ignores the desktop's depth.
        ok = bpp == 8 || trueOrHigh;
    }
    if (ok) return nullptr;
    // A usable depth that differs from the desktop's, such as 16 on a 32-bit desktop, gets the
    // text about matching the two; 8 bits in a window gets the general one.
    if (settled.windowed && trueOrHigh) {
        return SJ("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！")
            .c_str();
    }
    return SJ("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！").c_str();
}

StartupResult InitGame(StartupContext& context) {
    MainWindow& window = *context.window;
    platform::GameRandom().Seed(platform::TimeMs());
    for (const char* folder : kFolders) platform::GameFolder().CreateFolder(folder);

    // Precedes the settings and the launcher, which take their key list and title from SysData.
    if (!LoadSystemData()) {
        LoadFailed(DataFileName[DATAFILE_SYSTEM]);
        return StartupResult::Failed;
    }
    ReadSettings();
    SettleSeVolume();
    if (!ChooseDrawingMode(context)) return StartupResult::Cancelled;

    SettledSettings settled;
    SettleRenderer(settled);
    SettleFrameRate();
    // Uses the scale that SettleFrameRate has just set.
    ScaleBattleAnimations(SceneMgr.m_dFpsScale);
    settled.desktopBpp = window.Display().DesktopBpp();
    ResolveColorDepth(settled);
    if (const char* text = CheckScreenMode(settled)) {
        ErrorBoxF("%s", text);
        return StartupResult::Failed;
    }
    if (IniSet[K::Direct3D] != 0 && IniSet[K::WindowMode] == 2) window.MakeResizable();

    if (context.attachWindow) context.attachWindow();
    if (!StartDrawingLayer(window, settled)) return StartupResult::Failed;
    if (lpDTCon) {
        lpDTCon->strTextureError =
            SJ("テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
               "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。");
        LinkCharacterSurfaces();
    }
    // Under "DirectDraw" the window keeps to the picture's size.
    if (!lpDTCon) window.SetSizeLimits(100, 100, 640, 480);

    bool showMaximized = false;
    if (settled.windowed) RestoreWindowPlacement(window, showMaximized);
    // Full screen under DirectDraw is always shown maximized. Direct3D in full screen skips the
    // saved placement, so the flag is still false there.
    window.Show(lpDTCon || settled.windowed ? showMaximized : true);
    WriteDisplayReport(1);
    TraceLog(SJ("DDInit成功").c_str());

    if (!LoadPalette(settled)) return StartupResult::Failed;
    ChoosePresentMode(settled);
    if (!DDLoadSurfaces(Surfaces, {kSurfaceDebugFont, kSurfaceMapCharaShifted})) return StartupResult::Failed;
    // Works on the loaded surface, so it has to follow DDLoadSurfaces.
    ShiftSpritePaletteIndices(Surfaces.At(kSurfaceMapCharaShifted));
    TraceLog("2.5");
    if (!StartFonts()) return StartupResult::Failed;
    if (!StartSound()) return StartupResult::Failed;
    if (IniSet[K::Bgm] != 0) Bgm.Init(2, DefaultOggTable(), DefaultMidiTable(), 4);
    StartInput();
    if (!LoadDatabase()) return StartupResult::Failed;
    window.SetTitle(SysData.m_strTitle);
    TraceLog("4");
    return StartupResult::Ready;
}

void UnInitGame() {
    // The count is read here because the fonts are released further down.
    if ((lpDTCon || lpDDCon) && Fonts[0].m_lpFastFont_FullAdd) {
        ReportLog("Font16 : %d", Fonts[0].m_lpFastFont_FullAdd->m_nCount);
    }
    // The battle sound goes before DS_UnInit shuts down the sound layer.
    ReleaseBattleActionSound();
    DS_UnInit();
    Bgm.UnInit();
    SceneMgr.DeleteAllScenes();
    for (Font& font : Fonts) font.Release();
    if (g_bDDWindowed) {
        DDUnInit();
    } else {
        DDReleaseAll();
    }
}
