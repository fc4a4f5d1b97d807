#pragma once
// Surfaces: every image of the game is a SurfaceData record with a back-end
// record, a "Direct3D" texture (DeviceTexture) or a "DirectDraw" surface
// (DDSurface), each holding its pixels in an Image.
//
// Links between records (lpAlias, SurfaceList, batch entries, the default
// render target) are non-owning pointers to records that outlive them: the
// fixed-size numbered table, the layer's own screen records, font members,
// and temporaries that release themselves on every path.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/draw_types.h"
#include "engine/draw/image.h"
#include "engine/util/checked_vector.h"

// The "Direct3D" record of a surface.
struct DeviceTexture {
    int32_t nNumber = 0;                 // texture number; identifies the record in SurfaceList
    std::unique_ptr<Image> lpTexture;    // the texture's pixels (BackBuffer: the device's back buffer)
    DTMEMORYTYPE nDTMemType = DTMEMORYTYPE_VIDEO_RT;
    int32_t bColorKey = 0;               // the image has transparent pixels
    int32_t bRenderTarget = 0;           // drawn into by blended quads
    std::vector<uint8_t> lpIndexMap;     // palette index per pixel (pitch = texture width); empty: none
};

// Keeps count of the live "DirectDraw" images, so that the release can tell
// whether anything still holds one (the leak check).
struct DdImageDeleter {
    void operator()(Image* image) const;
};
using DdImagePtr = std::unique_ptr<Image, DdImageDeleter>;
DdImagePtr NewDirectDrawImage(int32_t width, int32_t height, PixelFormat format);
int32_t LiveDirectDrawImages();

// The "DirectDraw" record of a surface.
struct DDSurface {
    DdImagePtr lpSurface;                 // the surface's pixels
    std::optional<uint32_t> srcColorKey;  // the source colour key, once set
    std::vector<uint8_t> lpIndexMap;      // palette index per pixel; empty: none
    bool bSurfaceLost = false;            // reports DDERR_SURFACELOST until restored (device_restore.h)
};

struct SurfaceData {
    std::unique_ptr<DeviceTexture> lpDT;
    std::unique_ptr<DDSurface> lpDDS;
    std::string szSurfaceType;  // "OffScreen", "OffScreenFromFile", "BackBuffer", ...
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nTexWidth = 0;
    int32_t nTexHeight = 0;
    std::string szFileName;  // CP932 game path; "E" or empty for a blank surface
    int32_t nMemType = 0;    // "DirectDraw" memory: 0 video, 1 system
    int32_t nMirrorW = 0;
    int32_t nMirrorH = 0;
    SurfaceData* lpAlias = nullptr;  // the record whose texture this one draws from
    int32_t bLost = 0;

    // Records are referred to by address: they live in fixed tables and are
    // never copied (moving exists only for the tables' element type).
    SurfaceData() = default;
    SurfaceData(const SurfaceData&) = delete;
    SurfaceData& operator=(const SurfaceData&) = delete;
    SurfaceData(SurfaceData&&) = default;
    SurfaceData& operator=(SurfaceData&&) = default;

    // Gives the record its back-end record when it has none (by g_bUseD3D).
    void AllocBacking();
    // The pixels of the back-end record, or null.
    Image* Pixels();
    const Image* Pixels() const;
};

struct SurfaceDef {
    std::string szFile;  // bitmap path, or "E" for a blank surface
    int32_t bColorKey = 0;
    int32_t nMemType = 0;
    int32_t nDTMemType = 0;
    int32_t bAlias = 0;
    int32_t bIndexMap = 0;
    int32_t bOptional = 0;
    int32_t nMirrorW = 0;
    int32_t nMirrorH = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;

    void Set(const char* file, int32_t colorKey, int32_t memType, int32_t dtMemType, int32_t alias,
             int32_t indexMap, int32_t optional, int32_t mirrorW, int32_t mirrorH, int32_t width,
             int32_t height);
};

constexpr int32_t kSurfaceCount = 23;

// Fills SurfaceDefs with the game's built-in table.
void InitSurfaceDefs();
// Under "Direct3D", surface 8 draws surface 7's texture mirrored cell by cell.
void LinkCharacterSurfaces();
