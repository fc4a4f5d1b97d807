#pragma once
// The two back ends' contexts and the objects that stand in for the
// graphics interfaces the two back ends are named after.
//
// "Direct3D": a software device (SoftDevice) with a fixed set of render
// states; DTContext holds the layer's state for that back end.
// "DirectDraw": a DirectDrawObject that knows the emulated display format,
// its 256-entry palette (the device palette of 8-bit frames) and a clipper;
// DDContext holds the layer's state for that back end.

#include <array>
#include <cstdint>
#include <string>

#include "engine/draw/draw_types.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/soft_raster.h"

struct SurfaceData;

// The device's capabilities. Fixed by the soft device; tests may change them
// (before DDInit) so that the power-of-two and square texture rules run.
struct DrawCaps {
    bool bAlphaFullScreenFlipOrDiscard = false;  // so the back buffer keeps its contents
    bool bPow2 = false;
    bool bSquareOnly = false;
    bool bDynamicTextures = true;
    int32_t nMaxTextureWidth = 16384;
    int32_t nMaxTextureHeight = 16384;
    int32_t nMaxTextureBlendStages = 1;
    int32_t nMaxSimultaneousTextures = 1;
};
DrawCaps& DeviceCaps();

struct PresentParameters {
    int32_t bWindowed = 1;
    int32_t nBackBufferWidth = 0;  // 0 x 0: the client area
    int32_t nBackBufferHeight = 0;
    int32_t nRefreshRate = 0;
    PixelFormat fmtBackBuffer = PixelFormat::XRGB8888;
    int32_t bSwapCopy = 1;        // the back buffer keeps its contents
    int32_t bIntervalVSync = 1;   // DEFAULT interval (vsync) or IMMEDIATE
};

// The fixed render states (CULLMODE NONE, ZENABLE FALSE, alpha blending
// SRCALPHA / INVSRCALPHA, colour vertices, POINT / WRAP samplers): the soft
// rasteriser implements exactly these, the flags record that they were set.
struct RenderStates {
    bool bSet = false;
    bool bAlphaBlend = false;
    uint32_t dwTextureFactor = 0;
};

struct Direct3DObject {};

// What the device's cooperative-level test reports: working, lost while it
// cannot be reset yet (the user is switched away), or lost and ready for a
// reset. The soft device is never lost on its own (device_restore.h).
enum class DeviceState : uint8_t { Ok, Lost, NotReset };

struct SoftDevice {
    bool bHardwareVertexProcessing = true;
    DeviceState state = DeviceState::Ok;
    RenderStates states;
    TextureStage stage;
    SurfaceData* lpRenderTarget = nullptr;
};

struct DTContext {
    PixelFormat fmtBack = PixelFormat::XRGB8888;
    PixelFormat fmtTexture = PixelFormat::ARGB8888;
    PresentParameters d3dpp;
    uint32_t nAdapter = 0;
    PixelFormat fmtBackCopy = PixelFormat::XRGB8888;
    DrawCaps d3dCaps;
    int32_t bPow2 = 0;
    int32_t bSquareOnly = 0;
    int32_t bDynamicTextures = 0;
    int32_t bVirBack = 0;
    SurfaceData* lpDefaultRT = nullptr;
    int32_t bCopyVirBack = 0;
    RGBTRIPLE rgbTransmit;
    RGBTRIPLE rgbTransmitFile;
    uint32_t dwTransmitTex = 0;
    uint32_t dwTransmitColor = 0;
    uint16_t wTransmit_16 = 0;
    uint16_t wTransmit_16Back = 0;
    int32_t bInScene = 0;
    uint32_t dwBltColor = 0xFFFFFFFFu;
    TextureOp nBltColorOp = TextureOp::Modulate;
    TextureOp nBltAlphaOp = TextureOp::Modulate;
    int32_t nTextureCounter = 1;
    int32_t nFontCounter = 0;
    std::string strTextureError;
};

struct DDContext {
    RGBTRIPLE rgbKey;         // the transparent colour at 32 bits per pixel
    RGBTRIPLE rgbKeyCompare;  // the transparent colour the 16-bit true-colour copy looks for
    int32_t nFontCounter = 0;
};

struct DirectDrawObject {
    PixelFormat displayFormat = PixelFormat::XRGB8888;
    int32_t nBpp = 32;
    bool bExclusive = false;
    int32_t nRefreshRate = 0;
    bool bPaletteAttached = false;
    bool bClipperAttached = false;
    bool bWaitForVerticalBlank = false;  // the next present onto the primary waits for it
};

struct DirectDrawPalette {
    std::array<PALETTEENTRY, 256> entries{};
};

struct DirectDrawClipper {
    bool bWindowSet = false;
};
