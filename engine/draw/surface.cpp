/*
 * Gives surface records their back-end record, finds their pixels whichever back end is in use,
 * and fills the table that describes the numbered surfaces. A new back-end record starts without
 * an image, so Pixels() stays null until one is attached.
 */
#include "engine/draw/surface.h"

#include "engine/draw/draw_state.h"

// A record that already exists is kept, so repeated calls lose no pixels.
void SurfaceData::AllocBacking() {
    if (g_bUseD3D) {
        if (!lpDT) lpDT = std::make_unique<DeviceTexture>();
    } else {
        if (!lpDDS) lpDDS = std::make_unique<DDSurface>();
    }
}

// Goes by the records present, not by g_bUseD3D; the texture record wins if both exist.
Image* SurfaceData::Pixels() {
    if (lpDT) return lpDT->lpTexture.get();
    if (lpDDS) return lpDDS->lpSurface.get();
    return nullptr;
}

const Image* SurfaceData::Pixels() const { return const_cast<SurfaceData*>(this)->Pixels(); }

// The ten numbers share one type, so a swapped pair still compiles; their order must match the
// table columns in InitSurfaceDefs.
void SurfaceDef::Set(const char* file, int32_t colorKey, int32_t memType, int32_t dtMemType,
                     int32_t alias, int32_t indexMap, int32_t optional, int32_t mirrorW,
                     int32_t mirrorH, int32_t width, int32_t height) {
    szFile = file;
    bColorKey = colorKey;
    nMemType = memType;
    nDTMemType = dtMemType;
    bAlias = alias;
    bIndexMap = indexMap;
    bOptional = optional;
    nMirrorW = mirrorW;
    nMirrorH = mirrorH;
    nWidth = width;
    nHeight = height;
}

// A row's position is its surface number. Rows 7 and 8 load the same bitmap, but row 8 sets the
// alias flag and a mirror width of 48. Rows 18 and 22 are blank surfaces and so carry their own
// sizes.
void InitSurfaceDefs() {
    struct Row {
        const char* file;
        int32_t v[10];
    };
    // Columns: colour key, DirectDraw memory, Direct3D memory, alias, index
    // map, optional, mirror width, mirror height, width, height.
    static const Row kTable[kSurfaceCount] = {
        {"bmp\\Palette.bmp", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Debug.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Window.bmp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Title.bmp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\TitleWord.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Symbol.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Accessory.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Character.bmp", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Character.bmp", {1, 1, 0, 1, 0, 0, 48, 0, 0, 0}},
        {"bmp\\WorldMapChip.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\WorldEvent.bmp", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\WorldBack.bmp", {0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"bmp\\MapChip.bmp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\MapChara.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\MapChara.bmp", {1, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"bmp\\Event.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Time.bmp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Effect.bmp", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"E", {1, 1, 1, 0, 0, 0, 0, 0, 128, 96}},
        {"bmp\\Number.bmp", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\Word.bmp", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bmp\\back\\Back_Grass.bmp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"E", {0, 0, 0, 0, 0, 0, 0, 0, 640, 480}},
    };
    // A missing row would be zero-filled, and its null file pointer must not reach std::string;
    // change kSurfaceCount and the rows together.
    for (int32_t n = 0; n < kSurfaceCount; ++n) {
        const Row& r = kTable[n];
        SurfaceDefs[n].Set(r.file, r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5], r.v[6], r.v[7],
                           r.v[8], r.v[9]);
    }
}

// The pair is fixed by number and row 8's alias flag is not consulted, so renumbering the rows
// affects this line too.
void LinkCharacterSurfaces() { Surfaces[8].lpAlias = &Surfaces[7]; }
