#pragma once
// Starting and releasing the drawing layer.
//
// DDInit chooses the back end once: "Direct3D" (the software quad device) or
// "DirectDraw" (the emulated display with 8-, 16- or 32-bit surfaces and a
// palette). Start-up calls it with the game window's display; when the
// "Direct3D" set-up fails it calls DDReleaseAll and DDInit again for
// "DirectDraw". Set-up failures are written to the report log.
//
// The release frees only the layer's own images; it never touches the
// display (which belongs to the window thread), so it may run on the game
// thread.

#include <cstdint>

#include "engine/draw/draw_context.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/surface.h"
#include "platform/display.h"

bool DDInit(int32_t useD3D, platform::Display& window, int32_t width, int32_t height,
            int32_t depth, int32_t vsync, int32_t windowed, int32_t backBufferFlag,
            int32_t refreshRate, int32_t useRefreshRate, CheckedVector<SurfaceData>& surfaces,
            CheckedVector<SurfaceDef>& defs, int32_t count, int32_t reserved);
int DDInitD3D(platform::Display& window, int32_t width, int32_t height, int32_t depth,
              int32_t backBufferFlag);
// Init codes: 0 success, otherwise the failing step (see DDCheckInitError).
int DDInitFullScreen(platform::Display& window, int32_t width, int32_t height, int32_t depth,
                     int32_t backBufferFlag);
int DDInitWindow(platform::Display& window);
bool DDCheckInitError(int code);
void DDSetRenderStates();
void DDAnalysePixelFormat(ChannelTable& table);
void DDReleaseAll();
void DDUnInit();

// Returns the whole layer to its state at program start (tests).
void ResetDrawingLayerForTest();

void DDResetBltColor();
void DDResetColorOp();
void DDSetAlphaOp(TextureOp op);
void DDResetAlphaOp();
