// The drawing layer's global objects, constructed in this order before the
// entry point runs and destroyed in the reverse order after it returns.
#include "engine/draw/draw_state.h"

#include "engine/draw/batch.h"
#include "engine/draw/draw_faults.h"
#include "engine/draw/font.h"

namespace {
int32_t g_nLiveDirectDrawImages = 0;
DrawFaults g_faults;
DrawCaps g_caps;
}  // namespace

int32_t g_bUseD3D = 0;
platform::Display* g_hDDWnd = nullptr;
int32_t g_nScreenWidth = 0;
int32_t g_nScreenHeight = 0;
int32_t g_nBpp = 0;
int32_t g_bDDWindowed = 0;
int32_t g_bVSync = 0;
int32_t g_nRefreshRate = 0;
int32_t g_bUseRefreshRate = 0;
CheckedVector<SurfaceData>* g_lpSurfaces = nullptr;
CheckedVector<SurfaceDef>* g_lpSurfaceDefs = nullptr;
int32_t g_nSurfaceCount = 0;
int32_t g_bDDInitialized = 0;
int32_t g_bDDSetUpOnce = 0;
uint32_t g_dwDDColorKey = 0;

std::unique_ptr<Direct3DObject> lpD3D;
std::unique_ptr<SoftDevice> lpDevice;
std::unique_ptr<DirectDrawObject> lpDD;
std::unique_ptr<DirectDrawPalette> lpDDPalette;
std::unique_ptr<DirectDrawClipper> lpDDClipper;
Rect g_rcClient;
int32_t g_nDesktopBpp = 0;

SurfaceData PrimarySD;
SurfaceData BackBuffer;
SurfaceData FadeSD;
SurfaceData VirBackBuffer;
SurfaceData WorkSD;

ChannelTable TextureChannels;
ChannelTable BackBufferChannels;

std::unique_ptr<DTContext> lpDTCon;
std::unique_ptr<DDContext> lpDDCon;

std::vector<SurfaceData*> SurfaceList;

SpriteBatch g_SpriteBatch;
FillBatch g_FillBatch;

std::array<PALETTEENTRY, 256> PaletteTable{};
std::array<PALETTEENTRY, 256> DisplayPalette{};

CheckedVector<SurfaceData> Surfaces(kSurfaceCount);
CheckedVector<SurfaceDef> SurfaceDefs(kSurfaceCount);

FadeAngles g_FadeAngles;

namespace {
// The built-in bitmap table is filled with the definitions' construction.
const bool g_surfaceDefsFilled = (InitSurfaceDefs(), true);
}  // namespace

// The fonts come after the surfaces they draw from and into, so they are
// destroyed (and release their surfaces) first.
std::array<Font, kFontCount> Fonts;
std::array<FontDesc, kFontCount> FontDescs;
std::vector<Font*> FontList;

namespace {
const bool g_fontDescsFilled = (InitFontDescs(), true);
}  // namespace

void DdImageDeleter::operator()(Image* image) const {
    if (!image) return;
    --g_nLiveDirectDrawImages;
    delete image;
}

DdImagePtr NewDirectDrawImage(int32_t width, int32_t height, PixelFormat format) {
    ++g_nLiveDirectDrawImages;
    return DdImagePtr(new Image(width, height, format));
}

int32_t LiveDirectDrawImages() { return g_nLiveDirectDrawImages; }

DrawFaults& DrawFaultsForTest() { return g_faults; }
void ResetDrawFaultsForTest() { g_faults = DrawFaults{}; }
DrawCaps& DeviceCaps() { return g_caps; }
