// Creating, loading, locking and releasing surfaces.
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "engine/util/log.h"
#include "platform/env.h"
#include "platform/sjis.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// These tests follow a surface from its number or file name to the texture or DirectDraw image
// behind it, and then to its lock or release. They check the backing, the list of live surfaces
// and the log lines. Device limits are set before Start, while faults are planted after it, so
// that the start itself succeeds and only the surface under test is hit. A creation from a file
// returns 0 on success, and the failures tried here return other values.
class Surfaces_ : public DrawLayerTest {};

TEST_F(Surfaces_, TextureSizesFollowThePowerOfTwoAndSquareRules) {
    struct Case {
        bool pow2, square;
        int32_t w, h, fw, fh;
    };
    // The power-of-two rule rounds each side up, so 640x480 becomes 1024x512; the square rule then
    // takes the longer side for both, giving 1024x1024. Sides that are already powers of two stay,
    // and 0 stays 0.
    const Case cases[] = {
        {true, false, 640, 480, 1024, 512}, {true, true, 640, 480, 1024, 1024},
        {true, false, 256, 64, 256, 64},    {false, true, 256, 64, 256, 256},
        {true, false, 0, 1, 0, 1},          {false, false, 640, 480, 640, 480},
        {true, false, 16384, 3, 16384, 4},
    };
    ASSERT_TRUE(Start(Mode::D3D32Window));
    for (const Case& c : cases) {
        // The rules are changed in the running context, so one device serves all cases.
        lpDTCon->bPow2 = c.pow2;
        lpDTCon->bSquareOnly = c.square;
        // Copies, because DDFitTextureSize changes its arguments in place and the messages below
        // need the original size.
        int32_t w = c.w, h = c.h;
        DDFitTextureSize(w, h);
        EXPECT_EQ(w, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fh) << c.w << "x" << c.h;
    }
}

TEST_F(Surfaces_, AnOversizedTextureIsReportedAndStillMade) {
    // Both limits are below the size of the character sheet, which is 144 wide, so the width and
    // the height each produce a line.
    DeviceCaps().nMaxTextureWidth = 100;
    DeviceCaps().nMaxTextureHeight = 50;
    ASSERT_TRUE(Start(Mode::D3D32Window));
    // The result is 0 because the limits only lead to warnings; the texture exists afterwards.
    EXPECT_EQ(DDCreateSurfaceFromFile(Surfaces[7], "bmp\\Character.bmp", 1, 32, 0), 0);
    EXPECT_TRUE(Surfaces[7].Pixels());
    const std::string report = ReportText();
    EXPECT_TRUE(Contains(report, sjis::SJ("このビデオカードでは横幅100を超える画像はサポートされていません！")));
    EXPECT_TRUE(Contains(report, sjis::SJ("このビデオカードでは縦幅50を超える画像はサポートされていません！")));
    EXPECT_TRUE(Contains(report, sjis::SJ("上記の理由でテクスチャの描画が失敗する可能性があります。(bmp\\Character.bmp)")));
}

TEST_F(Surfaces_, BlankSurfacesByMemoryType) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18, 22}));
    // Surface 18: a system-memory texture, never a render target, not cleared.
    const DeviceTexture& work = *Surfaces[18].lpDT;
    EXPECT_EQ(work.nDTMemType, DTMEMORYTYPE_SYSTEM);
    EXPECT_FALSE(work.bRenderTarget);
    EXPECT_TRUE(work.bColorKey);
    EXPECT_EQ(Surfaces[18].Pixels()->Get(5, 5), 0u);
    EXPECT_EQ(Surfaces[18].szSurfaceType, "OffScreen");
    EXPECT_EQ(Surfaces[18].szFileName, "E");
    // Surface 22: a render target cleared to the transparent colour.
    EXPECT_TRUE(Surfaces[22].lpDT->bRenderTarget);
    // Opaque magenta. Reading the last pixel of the 640x480 surface shows that the clearing
    // reached the far corner.
    EXPECT_EQ(Surfaces[22].Pixels()->Get(639, 479), 0xFFFF00FFu);
    EXPECT_EQ(SurfaceList.size(), 4u);  // VirBackBuffer, WorkSD, 18, 22
}

TEST_F(Surfaces_, DirectDrawBlankSurfacesHoldPaletteZeroAndTheKey) {
    ASSERT_TRUE(Start(Mode::DD32Full));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18}));
    EXPECT_EQ(Surfaces[18].Pixels()->Get(3, 3), FixtureRgb(0));
    // The key is magenta without an alpha byte. It is held apart from the pixels, which have
    // palette colour 0 and not the key colour.
    EXPECT_EQ(Surfaces[18].lpDDS->srcColorKey, std::optional<uint32_t>(0x00FF00FFu));
    EXPECT_EQ(Surfaces[18].nMemType, 1);
}

TEST_F(Surfaces_, LoadingStopsAtAMissingSurfaceUnlessItIsOptional) {
    TempFolder logs;
    platform::SetEnv("GAME_BOX_LOG", (logs.Path() / "boxes.txt").string());
    ASSERT_TRUE(Start(Mode::D3D32Window));
    EXPECT_TRUE(DDLoadSurfaces(Surfaces, {11, 12}));  // 11 is optional and missing
    EXPECT_FALSE(Surfaces[11].Pixels());
    m_game.Write("bmp/MapChip.bmp", std::string());  // now unreadable
    // Loading runs in list order: 7 succeeds, 12 fails on the emptied file, and 13 is not tried.
    // Nothing already loaded is undone.
    EXPECT_FALSE(DDLoadSurfaces(Surfaces, {7, 12, 13}));
    platform::UnsetEnv("GAME_BOX_LOG");
    EXPECT_TRUE(Surfaces[7].Pixels());   // loaded before the failure, kept
    EXPECT_FALSE(Surfaces[13].Pixels()); // never reached
    // The box log is in UTF-8 while the game's texts are Shift-JIS, so the expected words are
    // converted. The report is compared in Shift-JIS as it stands.
    EXPECT_EQ(logs.Read("boxes.txt"), sjis::ToUtf8(sjis::SJ("エラー")) + ": bmp\\MapChip.bmp " +
                                          sjis::ToUtf8(sjis::SJ("の読み込みに失敗！")) + "\n");
    EXPECT_TRUE(Contains(ReportText(), "LoadImage Err bmp\\MapChip.bmp\n"));
    EXPECT_TRUE(Contains(TraceText(), "LOADIMAGE_ERR\n"));
}

TEST_F(Surfaces_, AFailedTextureCreationIsAFailure) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    DrawFaultsForTest().failTextureCreation = true;
    const int32_t result = DDCreateSurfaceFromFile(Surfaces[12], "bmp\\MapChip.bmp", 0, 32, 0);
    // A failed texture gives a negative result, unlike the refused paths further down, which give
    // 8. DDCheckSurfaceError turns it into false.
    EXPECT_LT(result, 0);
    EXPECT_FALSE(DDCheckSurfaceError(result));
    EXPECT_FALSE(DDLoadSurfaces(Surfaces, {12}));
    EXPECT_TRUE(Contains(ReportText(), sjis::SJ("テクスチャの作成に失敗。(bmp\\MapChip.bmp)")));
    // Drawing from the record without a texture draws nothing.
    DDClear(BackBuffer, 16);
    EXPECT_EQ(DDBlt(BackBuffer, 0, 0, 16, 16, Surfaces[12], 0, 0, 0), 0);
    // The mask drops the top byte, which is not part of the colour, before the comparison with the
    // clear colour.
    EXPECT_EQ(BackBuffer.Pixels()->Get(0, 0) & 0xFFFFFF, FixtureRgb(16));
}

TEST_F(Surfaces_, RunningOutOfVideoMemoryFallsBackToSystemMemory) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    DrawFaultsForTest().outOfVideoMemory = true;
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12, 22}));
    EXPECT_EQ(Surfaces[12].lpDT->nDTMemType, DTMEMORYTYPE_SYSTEM);
    EXPECT_EQ(Surfaces[22].lpDT->nDTMemType, DTMEMORYTYPE_SYSTEM);
    // Direct3D 9 does not allow render targets in system memory, so the fallback costs surface 22
    // that role.
    EXPECT_FALSE(Surfaces[22].lpDT->bRenderTarget);
    EXPECT_TRUE(Contains(ReportText(), sjis::SJ("VRAM不足のためシステムメモリにテクスチャを作成します。(bmp\\MapChip.bmp)")));
    // A blank surface has no file, so the line has the word for "empty" where the file name would
    // be.
    EXPECT_TRUE(Contains(ReportText(), sjis::SJ("VRAM不足のためシステムメモリにテクスチャを作成します。(空)")));
}

TEST_F(Surfaces_, ARestoreThatRunsOutOfVideoMemoryStillGetsATexture) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {12, 22}));
    const size_t listed = SurfaceList.size();
    // The device restore dropped the video-memory textures.
    Surfaces[12].lpDT->lpTexture.reset();
    Surfaces[22].lpDT->lpTexture.reset();
    DrawFaultsForTest().outOfVideoMemory = true;
    // The final 1 marks a restore, here and in the next call. Without it the surface would count
    // as newly made, and the list length is checked below.
    EXPECT_EQ(DDCreateSurfaceFromFile(Surfaces[12], "bmp\\MapChip.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_TRUE(DDCreateSurface(Surfaces[22], 640, 480, 0, 0, 0, 0, 1));
    EXPECT_TRUE(Surfaces[12].Pixels());
    EXPECT_TRUE(Surfaces[22].Pixels());
    EXPECT_EQ(SurfaceList.size(), listed);  // a restore keeps the list as it was
}

TEST_F(Surfaces_, AnAliasDrawsFromItsTargetAndReleasesOnlyItself) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7, 8}));
    EXPECT_EQ(Surfaces[8].lpAlias, &Surfaces[7]);  // creation keeps the link
    // The alias has a size but no pixels of its own. Drawing and locking have to go through
    // DDResolveSD to reach surface 7.
    EXPECT_FALSE(Surfaces[8].Pixels());
    EXPECT_EQ(Surfaces[8].nWidth, 144);
    EXPECT_EQ(&DDResolveSD(Surfaces[8]), &Surfaces[7]);
    DDReleaseSurface(Surfaces[8]);
    EXPECT_TRUE(Surfaces[7].Pixels());
    // The alias has left the list, so its target is the last entry again.
    EXPECT_EQ(SurfaceList.back(), &Surfaces[7]);
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {8}));  // a battle loads it again
    EXPECT_EQ(Surfaces[8].lpAlias, &Surfaces[7]);
    DDReleaseSurface(Surfaces[7]);
    EXPECT_TRUE(std::find(SurfaceList.begin(), SurfaceList.end(), &Surfaces[7]) == SurfaceList.end());
}

TEST_F(Surfaces_, GamePathsAreResolvedInsideTheGameFolder) {
    ASSERT_TRUE(Start(Mode::D3D32Window));
    // The file was written as bmp/MapChip.bmp, so this path works only if upper and lower case are
    // treated alike.
    EXPECT_EQ(DDCreateSurfaceFromFile(Surfaces[12], "BMP\\MAPCHIP.BMP", 0, 32, 0), 0);
    TempFolder outside;
    // A valid bitmap really exists at the absolute path tried below, so a refusal there is due to
    // the place and not to the contents.
    outside.Write("x.bmp", SheetFile(MapChipSheet()));
    for (const std::string& name : {std::string("..\\x.bmp"), (outside.Path() / "x.bmp").string(),
                                   std::string("bmp\\..\\..\\x.bmp")}) {
        SurfaceDefs[21].szFile = name;
        EXPECT_EQ(DDCreateSurfaceFromFile(Surfaces[21], name, 0, 32, 0), 8) << name;
    }
}

TEST_F(Surfaces_, LocksGiveThePixelsWithThePitchInPixels) {
    // The 144-pixel sheet gets a 256-pixel texture under this rule. The pitch below is therefore
    // 256, neither the picture's width nor the 256 * 4 = 1024 bytes of a row.
    DeviceCaps().bPow2 = true;
    ASSERT_TRUE(Start(Mode::D3D32Window));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7}));
    SurfaceLock lock;
    ASSERT_TRUE(lock.Lock(Surfaces[8]));  // the alias locks the picture it borrows
    EXPECT_EQ(lock.m_lpSD, &Surfaces[7]);
    ASSERT_TRUE(lock.Lock(Surfaces[7]));
    EXPECT_EQ(lock.m_nPitch, 256);
    EXPECT_EQ(lock.m_nBpp, 32);
    EXPECT_EQ(lock.m_nBytes, 4);
    // A non-null marker that is never read through. It shows that a refused lock sets the pointer
    // to null and does not just leave it alone.
    Image* bits = reinterpret_cast<Image*>(1);
    EXPECT_FALSE(DDLock(Surfaces[7], bits, 32));  // not offered under this back end
    EXPECT_EQ(bits, nullptr);
}

}  // namespace
