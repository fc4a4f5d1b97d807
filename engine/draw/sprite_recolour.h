#pragma once
// The recoloured variant of the map-character sheet: surface 14 is the
// second copy of the sheet, whose palette indices 7..181 (but 43) move up by
// three after every real load of its pixels (start-up, and a device restore
// that loaded it again, device_restore.h). Shifting twice without a load in
// between would show the wrong colours (+6).
//
// The index of a pixel comes from the surface's palette-index map (at 8-bit
// "DirectDraw" it is the pixel itself); the pixel gets the colour of entry
// i + 3 in the back end's form and the map the new index. Pixels without a
// map entry (a surface without map) are left alone. When the surface cannot
// be locked the game ends (OutOfMemoryExit) and nothing changes.

struct SurfaceData;

void ShiftSpritePaletteIndices(SurfaceData& sd);
