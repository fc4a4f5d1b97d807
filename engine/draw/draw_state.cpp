// The drawing layer's global objects; engine/util/global_order.h gives the
// order of their construction among the program's others.
#include "engine/draw/draw_state.h"
#include "engine/util/global_order.h"

#include "engine/draw/batch.h"
#include "engine/draw/draw_faults.h"
#include "engine/draw/draw_setup.h"
#include "engine/draw/font.h"
#include "engine/util/global_reset.h"

namespace {
// Raised by NewDirectDrawImage and lowered by DdImageDeleter. It is a plain integer with a
// constant start value, so it is valid before any constructor runs and needs no place in the
// construction order.
int32_t g_nLiveDirectDrawImages = 0;
DrawFaults g_faults GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
DrawCaps g_caps GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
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
// Both tables belong to DDInit's caller; these pointers do not own them and are null until the
// first DDInit.
CheckedVector<SurfaceData>* g_lpSurfaces = nullptr;
CheckedVector<SurfaceDef>* g_lpSurfaceDefs = nullptr;
int32_t g_nSurfaceCount = 0;
int32_t g_bDDInitialized = 0;
int32_t g_bDDSetUpOnce = 0;
uint32_t g_dwDDColorKey = 0;

std::unique_ptr<Direct3DObject> lpD3D GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
std::unique_ptr<SoftDevice> lpDevice GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
std::unique_ptr<DirectDrawObject> lpDD GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
std::unique_ptr<DirectDrawPalette> lpDDPalette GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
std::unique_ptr<DirectDrawClipper> lpDDClipper GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
Rect g_rcClient GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
int32_t g_nDesktopBpp = 0;

SurfaceData PrimarySD GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
SurfaceData BackBuffer GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
SurfaceData FadeSD GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
SurfaceData VirBackBuffer GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
SurfaceData WorkSD GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

ChannelTable TextureChannels GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
ChannelTable BackBufferChannels GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

std::unique_ptr<DTContext> lpDTCon GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
std::unique_ptr<DDContext> lpDDCon GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

// Holds addresses of records and owns none of them, so a listed record must stay where it is.
std::vector<SurfaceData*> SurfaceList GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

SpriteBatch g_SpriteBatch GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);
FillBatch g_FillBatch GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

std::array<PALETTEENTRY, 256> PaletteTable GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER){};
std::array<PALETTEENTRY, 256> DisplayPalette GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER){};

// Built at full size at once, so no later growth can move a record.
CheckedVector<SurfaceData> Surfaces GAME_GLOBAL_ORDER(ORDER_SURFACES)(kSurfaceCount);
CheckedVector<SurfaceDef> SurfaceDefs GAME_GLOBAL_ORDER(ORDER_SURFACE_DEFS)(kSurfaceCount);

FadeAngles g_FadeAngles GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

namespace {
// The built-in bitmap table is filled with the definitions' construction.
struct FillWhenBuilt {
    // Runs the given function during static construction and keeps nothing; the object exists for
    // that call.
    explicit FillWhenBuilt(void (*fill)()) { fill(); }
};
// Shares its order value with SurfaceDefs and is defined after it, so the table already exists
// when InitSurfaceDefs writes to it.
const FillWhenBuilt g_surfaceDefsFilled GAME_GLOBAL_ORDER(ORDER_SURFACE_DEFS)(InitSurfaceDefs);
}  // namespace

// The fonts come after the surfaces they draw from and into, so they are
// destroyed (and release their surfaces) first.
std::array<Font, kFontCount> Fonts GAME_GLOBAL_ORDER(ORDER_FONTS);
std::array<FontDesc, kFontCount> FontDescs GAME_GLOBAL_ORDER(ORDER_FONT_DESCS);
std::vector<Font*> FontList GAME_GLOBAL_ORDER(ORDER_DRAWING_LAYER);

namespace {
// Works as for the surface definitions: same order value as FontDescs and a later definition, so
// the array is built before it is filled.
const FillWhenBuilt g_fontDescsFilled GAME_GLOBAL_ORDER(ORDER_FONT_DESCS)(InitFontDescs);

// The fonts let go of their surfaces before the surfaces go.
void ResetDrawState() {
    ResetFontsForTest();
    ResetDrawingLayerForTest();
}
// The variable exists for its initialiser, which registers ResetDrawState at program start.
const bool g_resetRegistered = RegisterGlobalReset(ORDER_DRAWING_LAYER, ResetDrawState);
}  // namespace

void DdImageDeleter::operator()(Image* image) const {
    // Returning before the decrement keeps the count in step with the images really deleted.
    if (!image) return;
    --g_nLiveDirectDrawImages;
    delete image;
}

// The returned pointer carries the deleter that takes the image off the count again. Images made
// in other ways, such as the Direct3D back buffer's, are not counted.
DdImagePtr NewDirectDrawImage(int32_t width, int32_t height, PixelFormat format) {
    ++g_nLiveDirectDrawImages;
    return DdImagePtr(new Image(width, height, format));
}

// DDReleaseAll expects 0 here once it has released its surfaces, and reports a leak otherwise.
int32_t LiveDirectDrawImages() { return g_nLiveDirectDrawImages; }

DrawFaults& DrawFaultsForTest() { return g_faults; }
// Assigns into the same object, so references obtained from DrawFaultsForTest stay valid and see
// the defaults.
void ResetDrawFaultsForTest() { g_faults = DrawFaults{}; }
// Returns the live object for reading and changing; DDInitD3D takes its own copy of it.
DrawCaps& DeviceCaps() { return g_caps; }
