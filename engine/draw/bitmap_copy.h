#pragma once
// Bitmap copying into "DirectDraw" surfaces, mirrored cells and
// palette-index maps.
//
// Mirroring: a picture is cut into cells of nMirrorW x nMirrorH from its
// top-left corner (0: the whole side is one cell, not mirrored); pixel index
// i maps to m(i) = (i / c + 1) x c - (i mod c) - 1. Only whole cells are
// mirrored. Character sheets are drawn facing both ways this way: under
// "DirectDraw" surface 8 is a real mirrored copy (CopyBitmap); under
// "Direct3D" it is an alias of surface 7 whose source rectangles
// DDMirrorOffset turns into mirrored ones. Both give the same pixels.
//
// Index maps hold, per pixel, the first PaletteTable entry of the pixel's
// colour (0 when none matches), so sprites can be recoloured by palette
// index. At 8 bits there is no map: the pixel is the index.

#include <cstdint>
#include <string>
#include <vector>

struct SurfaceData;

// "DirectDraw": copies the bitmap file into sd's surface (which already has
// the bitmap's size). Under "Direct3D", or for an empty name, true at once.
bool CopyBitmap(SurfaceData& sd, const std::string& file, int32_t depth, int32_t indexMap,
                int32_t mirrorW, int32_t mirrorH);
bool DDRestoreBitmap(SurfaceData& sd, int32_t depth);
// "Direct3D": fills dst with src whose cells of the mirror width are
// mirrored left to right (mirroring along the height is not offered).
bool CreateMirror(SurfaceData& dst, SurfaceData& src, int32_t mirrorW, int32_t mirrorH);
// "Direct3D": a source rectangle on a mirror alias becomes the mirrored
// rectangle on the surface it borrows from. A width equal to the cell mirrors
// the whole cell; a smaller one the same part of the mirrored cell (the
// rectangle must lie within one cell); a larger one is left alone.
void DDMirrorOffset(SurfaceData& sd, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
int DDMakeIndexMap(std::vector<uint8_t>& map, SurfaceData& sd);
