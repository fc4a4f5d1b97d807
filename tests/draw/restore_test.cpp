// Device loss and restore, forced by the test hooks: bitmap surfaces come
// back from their files, blank ones empty with bLost set, system memory
// keeps its pixels, and surface 14 is recoloured exactly once per load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/draw/draw.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"
#include "tests/support/draw/text_fixture.h"

namespace {

// The pitch is multiplied by the bytes per pixel, so it counts pixels, and the copy takes whole
// rows including any padding. It is a snapshot that later losses and restores cannot change; a
// surface without pixels gives an empty vector.
std::vector<uint8_t> BytesOf(const SurfaceData& sd) {
    const Image* image = sd.Pixels();
    if (!image) return {};
    const size_t size =
        size_t(image->Pitch()) * size_t(image->Height()) * size_t(image->BytesPerPixel());
    return std::vector<uint8_t>(image->Bits(), image->Bits() + size);
}

// A surface keeps its index map in its texture under Direct3D and in its DirectDraw surface
// otherwise. With neither, the result is empty.
std::vector<uint8_t> MapOf(const SurfaceData& sd) {
    if (sd.lpDT) return sd.lpDT->lpIndexMap;
    if (sd.lpDDS) return sd.lpDDS->lpIndexMap;
    return {};
}

// Also true for an empty vector, and so for a surface that has no pixels at all.
bool AllZero(const std::vector<uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

class RestoreTest : public DrawLayerTest {
protected:
    // What start-up and a scene leave: the sheets loaded, surface 14
    // recoloured, the blank surfaces drawn on by their owners.
    void Prepare(Mode mode) {
        // The order matters: surface 14 must be loaded before its indices are shifted, and the
        // snapshots the tests take afterwards hold the recoloured pixels. The fills make the blank
        // surfaces differ from their empty state, so that losing or keeping their content can be
        // seen.
        ASSERT_TRUE(Start(mode));
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {1, 7, 8, 12, 14, 18, 22}));
        ShiftSpritePaletteIndices(Surfaces[14]);
        DDFillRect(Surfaces[22], 0, 0, 640, 480, 50);
        DDFillRect(Surfaces[18], 0, 0, 128, 96, 60);
        DDFillRect(Surfaces[18], 10, 10, 20, 20, 61);
    }
    // Every loaded sheet drawn onto the back buffer.
    Picture DrawSheets() {
        // Clearing first keeps earlier drawing out of the picture. Surface 22 is not drawn, since
        // a restore empties it and the picture could then never match the one taken before the
        // loss.
        DDClear(BackBuffer, 16);
        DDBlt(BackBuffer, 0, 0, 64, 64, Surfaces[12], 0, 0, 0);
        DDBlt(BackBuffer, 70, 0, 144, 96, Surfaces[7], 0, 0, 1);
        DDBlt(BackBuffer, 220, 0, 144, 96, Surfaces[8], 0, 0, 1);
        DDBlt(BackBuffer, 370, 0, 32, 32, Surfaces[14], 0, 0, 1);
        DDBlt(BackBuffer, 410, 0, 128, 96, Surfaces[18], 0, 0, 1);
        DDBmpTextOut(BackBuffer, 0, 120, 8, 16, Surfaces[1], "RESTORED 0123");
        return PictureOf(Present());
    }
};

class Direct3DRestore : public RestoreTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(Direct3DRestore, TexturesComeBackFromTheirFilesAndBlankOnesEmpty) {
    Prepare(GetParam());
    const bool fullScreen = !InfoOf(GetParam()).windowed;
    const Picture before = DrawSheets();
    const std::vector<uint8_t> chips = BytesOf(Surfaces[12]), sprites = BytesOf(Surfaces[14]),
                               spriteMap = MapOf(Surfaces[14]), work = BytesOf(Surfaces[18]);
    std::vector<uint8_t> empty;
    {
        TemporarySurface blank;
        // A new surface of the same size as surface 22 shows what an empty one holds, without
        // assuming zeros. The block ends its life before SurfaceList is copied below.
        ASSERT_TRUE(DDCreateSurface(blank.Get(), 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT));
        empty = BytesOf(blank.Get());
    }
    const std::vector<SurfaceData*> list = SurfaceList;
    std::vector<int32_t> numbers;
    for (SurfaceData* sd : list) numbers.push_back(sd->lpDT->nNumber);
    ASSERT_NE(BytesOf(Surfaces[22]), empty);

    // Twice over: each load of surface 14 is recoloured once, never twice.
    for (int32_t round = 0; round < 2; ++round) {
        // The previous round left surface 22 empty and flagged, so both are undone here. Otherwise
        // the second round would pass without the restore doing anything to it.
        Surfaces[22].bLost = 0;
        DDFillRect(Surfaces[22], 0, 0, 640, 480, 50);
        DDSimulateDeviceLoss();
        EXPECT_TRUE(AllZero(BytesOf(Surfaces[12])));
        EXPECT_EQ(BytesOf(Surfaces[18]), work);
        const uint64_t presents = m_display.PresentCount();
        // While the device is lost, a flip reports 0 and presents nothing. It also leaves a
        // full-screen window minimised but not a windowed one, and the restore brings it back.
        EXPECT_EQ(DDFlip(60), 0);
        EXPECT_EQ(m_display.PresentCount(), presents);
        EXPECT_EQ(m_display.IsMinimized(), fullScreen);

        EXPECT_EQ(HandleDeviceRestoreMessage(), 1);
        EXPECT_FALSE(m_display.IsMinimized());
        EXPECT_EQ(BytesOf(Surfaces[12]), chips);
        // The snapshot was taken after the recolouring. Pixels fresh from the file would differ
        // from it, and so would pixels shifted twice, so equality means exactly one shift after
        // the reload.
        EXPECT_EQ(BytesOf(Surfaces[14]), sprites);
        EXPECT_EQ(MapOf(Surfaces[14]), spriteMap);
        EXPECT_EQ(Surfaces[12].bLost, 0);
        EXPECT_EQ(Surfaces[14].bLost, 0);
        EXPECT_EQ(BytesOf(Surfaces[22]), empty);
        EXPECT_EQ(Surfaces[22].bLost, 1);
        // Surface 18 lives in system memory: its pixels stay (it is blank, so
        // it is flagged like every blank surface).
        EXPECT_EQ(BytesOf(Surfaces[18]), work);
        EXPECT_EQ(Surfaces[18].bLost, 1);
        // The restore must keep the same surfaces in the same order with the same texture numbers;
        // it refills the existing entries and does not register new ones.
        ASSERT_EQ(SurfaceList, list);
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->lpDT->nNumber, numbers[i]);
        EXPECT_TRUE(SamePicture(DrawSheets(), before, "d3d-restored-" + ModeName(GetParam())));
        EXPECT_EQ(DDFlip(60), 1);
    }
    const std::string trace = TraceText();
    EXPECT_TRUE(Contains(trace, "Restore In"));
    EXPECT_TRUE(Contains(trace, "i = 0 lpSD->szSurfaceType = VirBackBuffer"));
    EXPECT_TRUE(Contains(trace, "Restore Out"));
}

TEST_P(Direct3DRestore, WhileTheUserIsAwayTheRestoreFailsAndIsAskedAgain) {
    Prepare(GetParam());
    const Picture before = DrawSheets();
    const std::vector<uint8_t> sprites = BytesOf(Surfaces[14]);
    // With the argument true the restore keeps failing with 0 until DDSimulateUserReturn is
    // called. The draws in between must be harmless, since the picture after the return has to
    // equal the one from before the loss.
    DDSimulateDeviceLoss(true);
    EXPECT_EQ(DDFlip(60), 0);
    EXPECT_EQ(HandleDeviceRestoreMessage(), 0);
    EXPECT_TRUE(Contains(TraceText(), sjis::SJ("復旧失敗…リセット可能な状態ではありません…")));
    // Drawing goes on without textures and shows nothing; the next present
    // asks again.
    DDClear(BackBuffer, 16);
    DDBlt(BackBuffer, 0, 0, 64, 64, Surfaces[12], 0, 0, 0);
    EXPECT_EQ(DDFlip(60), 0);
    EXPECT_EQ(HandleDeviceRestoreMessage(), 0);
    DDSimulateUserReturn();
    EXPECT_EQ(HandleDeviceRestoreMessage(), 1);
    EXPECT_EQ(BytesOf(Surfaces[14]), sprites);
    EXPECT_TRUE(SamePicture(DrawSheets(), before, "d3d-returned-" + ModeName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Modes, Direct3DRestore,
                         ::testing::Values(Mode::D3D32Window, Mode::D3D32Full, Mode::D3D16Window,
                                           Mode::D3D16Full),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

TEST_F(RestoreTest, ASpriteSheetThatFellBackToSystemMemoryIsNotRecolouredAgain) {
    // Out of video memory at its load, surface 14 lives in system memory:
    // the restore keeps its recoloured pixels and must not shift them again.
    ASSERT_TRUE(Start(Mode::D3D32Window));
    // The fault is switched on for this one load only. The check on the memory type then makes
    // sure that the fallback really took place, as a texture in video memory would take the other
    // path.
    DrawFaultsForTest().outOfVideoMemory = true;
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {14}));
    DrawFaultsForTest().outOfVideoMemory = false;
    ASSERT_EQ(Surfaces[14].lpDT->nDTMemType, DTMEMORYTYPE_SYSTEM);
    ShiftSpritePaletteIndices(Surfaces[14]);
    const std::vector<uint8_t> sprites = BytesOf(Surfaces[14]), map = MapOf(Surfaces[14]);
    DDSimulateDeviceLoss();
    EXPECT_EQ(HandleDeviceRestoreMessage(), 1);
    EXPECT_EQ(BytesOf(Surfaces[14]), sprites);
    EXPECT_EQ(MapOf(Surfaces[14]), map);
}

TEST_F(RestoreTest, EachBackEndsRestoreOnlyTracesOnTheOther) {
    Prepare(Mode::DD32Window);
    const std::vector<uint8_t> sprites = BytesOf(Surfaces[14]);
    EXPECT_EQ(DDRestoreSurface(), 1);
    EXPECT_EQ(HandleDeviceRestoreMessage(), 1);
    EXPECT_EQ(BytesOf(Surfaces[14]), sprites);  // no load, so no recolouring
    EXPECT_TRUE(Contains(TraceText(), sjis::SJ("DDではDDRestoreSurfaceは未対応")));
    // The first back end is released before the second is started in the same test. Each restore
    // call reports success on the wrong back end and does no more than trace a message.
    DDReleaseAll();
    ASSERT_TRUE(Start(Mode::D3D32Window));
    EXPECT_TRUE(DDRestore());
    EXPECT_TRUE(Contains(TraceText(), sjis::SJ("D3DではDDRestoreは未対応")));
}

class DirectDrawRestore : public RestoreTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(DirectDrawRestore, VideoMemoryIsCopiedAgainAndSystemMemoryKept) {
    Prepare(GetParam());
    const Picture before = DrawSheets();
    const std::vector<uint8_t> chips = BytesOf(Surfaces[12]), sprites = BytesOf(Surfaces[14]),
                               work = BytesOf(Surfaces[18]), characters = BytesOf(Surfaces[7]);
    // Nothing lost: nothing to do.
    EXPECT_TRUE(DDRestore());

    DDSimulateDeviceLoss();
    EXPECT_TRUE(AllZero(BytesOf(Surfaces[12])));
    EXPECT_TRUE(AllZero(BytesOf(Surfaces[22])));
    EXPECT_TRUE(DDRestore());
    for (int32_t n : {1, 7, 8, 12, 14, 18, 22}) EXPECT_FALSE(DDIsSurfaceLost(Surfaces[n])) << n;
    EXPECT_FALSE(DDIsSurfaceLost(PrimarySD));
    EXPECT_FALSE(DDIsSurfaceLost(BackBuffer));
    EXPECT_EQ(BytesOf(Surfaces[12]), chips);
    EXPECT_EQ(Surfaces[12].bLost, 0);
    EXPECT_TRUE(AllZero(BytesOf(Surfaces[22])));
    EXPECT_EQ(Surfaces[22].bLost, 1);
    // System memory (7, 8, 14, 18) is neither lost nor copied again: 14
    // keeps its recolouring.
    EXPECT_EQ(BytesOf(Surfaces[7]), characters);
    EXPECT_EQ(BytesOf(Surfaces[14]), sprites);
    EXPECT_EQ(BytesOf(Surfaces[18]), work);
    // Here the flag stays 0 for surface 18, while the Direct3D restore sets it to 1 for the same
    // blank surface in system memory. Code that reads bLost cannot expect the same answer from
    // both.
    EXPECT_EQ(Surfaces[18].bLost, 0);
    EXPECT_TRUE(SamePicture(DrawSheets(), before, "dd-restored-" + ModeName(GetParam())));
    // A message 0x464 has nothing to do here and recolours nothing.
    EXPECT_EQ(HandleDeviceRestoreMessage(), 1);
    EXPECT_EQ(BytesOf(Surfaces[14]), sprites);
}

// Losing surface 12 alone leaves it lost, although DDRestore returns true. Once the primary is
// lost too, the same call restores every lost surface, including the one lost earlier.
TEST_P(DirectDrawRestore, OnlyALostPrimaryStartsTheRestore) {
    Prepare(GetParam());
    const std::vector<uint8_t> chips = BytesOf(Surfaces[12]);
    DDSimulateSurfaceLoss(Surfaces[12]);
    EXPECT_TRUE(DDRestore());
    EXPECT_TRUE(DDIsSurfaceLost(Surfaces[12]));
    EXPECT_TRUE(AllZero(BytesOf(Surfaces[12])));
    DDSimulateSurfaceLoss(PrimarySD);
    DDSimulateSurfaceLoss(Surfaces[22]);
    EXPECT_TRUE(DDRestore());
    EXPECT_FALSE(DDIsSurfaceLost(Surfaces[12]));
    EXPECT_EQ(BytesOf(Surfaces[12]), chips);
    EXPECT_EQ(Surfaces[22].bLost, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DirectDrawRestore,
                         ::testing::Values(Mode::DD32Window, Mode::DD32Full, Mode::DD16Full,
                                           Mode::DD8Full),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

TEST_F(RestoreTest, AMirroredVideoSurfaceIsCopiedAgainMirrored) {
    // This must come before Prepare, whose load uses the definition. The type 0 puts surface 8 in
    // video memory, so that its pixels are lost and have to be copied and mirrored again; in
    // system memory they would simply stay.
    SurfaceDefs[8].nMemType = 0;
    Prepare(Mode::DD32Full);
    const std::vector<uint8_t> mirrored = BytesOf(Surfaces[8]);
    DDSimulateDeviceLoss();
    EXPECT_TRUE(AllZero(BytesOf(Surfaces[8])));
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ(BytesOf(Surfaces[8]), mirrored);
}

TEST_F(RestoreTest, AnEightBitPaletteEffectGoesOnAfterTheRestore) {
    Prepare(Mode::DD8Full);
    for (int32_t call = 0; call < 3; ++call)
        DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, 10, PaletteTable, false);
    const auto faded = DisplayPalette;
    // Makes sure the fade has changed some colours; if it had not, the comparison after the
    // restore could not tell the faded palette from the original.
    ASSERT_NE(faded, PaletteTable);
    DDSimulateDeviceLoss();
    // The device's palette is overwritten with a marker colour, so the match below can only come
    // from the restore writing DisplayPalette back.
    lpDDPalette->entries.fill(PALETTEENTRY{1, 2, 3, 0});
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ(lpDDPalette->entries, faded);
    // The fade continues from its current colours (angle 60).
    DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, 10, PaletteTable, false);
    // 256 x sin 60 is 221.7, cut to 221, so a red of 255 would become 255 x 221 >> 8 = 220. A fade
    // restarted from the beginning would give another weight.
    const uint32_t w = uint32_t(256.0 * std::sin(60.0 * M_PI / 180.0));
    EXPECT_EQ(lpDDPalette->entries[100].peRed, (PaletteTable[100].peRed * w) >> 8);
}

class FontRestore : public TextDrawTest, public ::testing::WithParamInterface<Mode> {
protected:
    Picture DrawText() {
        DDClear(BackBuffer, 16);
        // The three fonts go through both the plain and the framed drawing call, so each font's
        // own surfaces are used before and after the loss.
        Fonts[0].DrawString(BackBuffer, 10, 10, sjis::SJ("Restore あいう abc"));
        Fonts[1].DrawStringInFrame(BackBuffer, 40, 60, 0, 0, sjis::SJ("窓の文字"), 4);
        Fonts[2].DrawString(BackBuffer, 10, 200, sjis::SJ("大きな字 XYZ"));
        return PictureOf(Present());
    }
};

TEST_P(FontRestore, TheFontsDrawAsBeforeAfterARestore) {
    ASSERT_TRUE(StartText(GetParam()));
    const Picture before = DrawText();
    const bool d3d = InfoOf(GetParam()).d3d;
    DDSimulateDeviceLoss();
    if (d3d) {
        EXPECT_EQ(HandleDeviceRestoreMessage(), 1);
        EXPECT_TRUE(Contains(TraceText(), "Font i = 2"));
    } else {
        // The caches lost their glyphs with the video memory.
        ASSERT_TRUE(Fonts[0].m_lpFastFont_Half);
        EXPECT_TRUE(AllZero(BytesOf(Fonts[0].m_lpFastFont_Half->m_Cache)));
        EXPECT_TRUE(DDRestore());
        for (const Font& font : Fonts) {
            EXPECT_FALSE(DDIsSurfaceLost(font.Work));
            if (font.m_lpFastFont_Half) {
                EXPECT_FALSE(DDIsSurfaceLost(font.m_lpFastFont_Half->m_Cache));
            }
        }
    }
    // After the restore the glyph caches have to be filled again. If a font still counted its old
    // glyphs as present, it would copy blank cells and the picture would differ.
    EXPECT_TRUE(SamePicture(DrawText(), before, "font-restored-" + ModeName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Modes, FontRestore,
                         ::testing::Values(Mode::D3D32Window, Mode::D3D16Full, Mode::DD32Window,
                                           Mode::DD16Full, Mode::DD8Full),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes and needs each one to be unique, so ModeName must keep to
                             // that.
                             return ModeName(info.param);
                         });

}  // namespace
