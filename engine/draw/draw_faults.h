#pragma once
// Fault injection for tests. The soft device and the emulated display never
// fail on their own, yet the layer keeps every fallback and failure message of
// its set-up and surface creation; these switches make them run.

#include <cstdint>

struct DrawFaults {
    bool failDirect3DCreate = false;
    bool refuseHardwareVertexProcessing = false;
    bool failCreateDevice = false;           // both vertex-processing kinds
    bool outOfVideoMemory = false;           // every video-memory texture runs out
    bool failTextureCreation = false;        // texture creation fails (invalid call)
    bool failSystemTextureCreation = false;  // system-memory texture creation fails
    int32_t failDirectDrawInitCode = 0;      // the DirectDraw set-up step to fail (its init code)
    bool failVideoSurface = false;           // DirectDraw video-memory surfaces cannot be made
    bool failSystemSurface = false;          // DirectDraw system-memory surfaces cannot be made
    bool failSetColorKey = false;
};

DrawFaults& DrawFaultsForTest();
void ResetDrawFaultsForTest();
