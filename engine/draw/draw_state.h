#pragma once
// The drawing layer's shared state, under the names the rest of the program
// reads. All of it is defined in draw_state.cpp, in the order of its
// declarations here.
//
// After a successful DDInit exactly one of lpDTCon ("Direct3D") and lpDDCon
// ("DirectDraw") is set until the release, and every DD function takes the
// path of the context that exists.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw/draw_context.h"
#include "engine/draw/draw_types.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/surface.h"
#include "engine/util/checked_vector.h"
#include "engine/util/rect.h"
#include "platform/display.h"

extern int32_t g_bUseD3D;
extern platform::Display* g_hDDWnd;  // the game window's display
extern int32_t g_nScreenWidth;
extern int32_t g_nScreenHeight;
extern int32_t g_nBpp;
extern int32_t g_bDDWindowed;
extern int32_t g_bVSync;
extern int32_t g_nRefreshRate;
extern int32_t g_bUseRefreshRate;
extern CheckedVector<SurfaceData>* g_lpSurfaces;
extern CheckedVector<SurfaceDef>* g_lpSurfaceDefs;
extern int32_t g_nSurfaceCount;
extern int32_t g_bDDInitialized;
extern int32_t g_bDDSetUpOnce;
extern uint32_t g_dwDDColorKey;

// Stand-ins for the platform objects.
extern std::unique_ptr<Direct3DObject> lpD3D;
extern std::unique_ptr<SoftDevice> lpDevice;
extern std::unique_ptr<DirectDrawObject> lpDD;
extern std::unique_ptr<DirectDrawPalette> lpDDPalette;
extern std::unique_ptr<DirectDrawClipper> lpDDClipper;
extern Rect g_rcClient;
extern int32_t g_nDesktopBpp;

// The layer's own screen records.
extern SurfaceData PrimarySD;
extern SurfaceData BackBuffer;
extern SurfaceData FadeSD;
extern SurfaceData VirBackBuffer;
extern SurfaceData WorkSD;

extern ChannelTable TextureChannels;
extern ChannelTable BackBufferChannels;

extern std::unique_ptr<DTContext> lpDTCon;
extern std::unique_ptr<DDContext> lpDDCon;

// Every record that received a "Direct3D" texture outside a restore, in
// order of creation (the device restore walks it).
extern std::vector<SurfaceData*> SurfaceList;

// The game's palette as loaded from the palette bitmap, and the copy that
// palette effects change and 8-bit "DirectDraw" shows.
extern std::array<PALETTEENTRY, 256> PaletteTable;
extern std::array<PALETTEENTRY, 256> DisplayPalette;

// The game's numbered surfaces and their definitions (kSurfaceCount each;
// never resized: records are referred to by address).
extern CheckedVector<SurfaceData> Surfaces;
extern CheckedVector<SurfaceDef> SurfaceDefs;

// The fades' progress in degrees, one fade-out and one fade-in angle per back
// end, kept between calls and across scenes (effects_fade.h).
struct FadeAngles {
    double dD3DOut = 90.0;
    double dD3DIn = 0.0;
    double dDDOut = 90.0;
    double dDDIn = 0.0;
};
extern FadeAngles g_FadeAngles;
