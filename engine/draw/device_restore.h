#pragma once
// Device loss and restore.
//
// Both back ends are written for video memory that can be lost while the
// program runs: "Direct3D" reports it at the present (DDFlip returns 0 and
// the frame asks the window thread to restore the device with message
// 0x464), "DirectDraw" per surface (the frame calls DDRestore before it
// draws). Our surfaces are never lost on their own; the test hooks at the
// end mark the device or surfaces lost, so that both restores run for real.
//
// DDRestoreSurface ("Direct3D"; on the window thread while the drawing
// thread waits in its send, so nothing else touches the surfaces):
//  1. releases every texture of SurfaceList outside system memory (the
//     fonts' Work textures among them) and the back buffer;
//  2. when the device cannot be reset yet (the user is still switched away)
//     returns 0: the device stays lost, and the next present asks again;
//  3. resets the device, takes the back buffer again, and makes every record
//     of SurfaceList again in list order, keeping its texture number and its
//     place: a bitmap surface is loaded again from its file (its index map
//     rebuilt from the file's pixels), a blank one comes back cleared to the
//     transparent colour with bLost set. A system-memory texture keeps its
//     pixels (and is not loaded again);
//  4. restores every font of FontList (Font::Restore), shows the window
//     again in full screen and returns 1. Without "Direct3D" it returns 1 at
//     once.
// DDRestore ("DirectDraw", always true): when the primary is lost, restores
// it, the back buffer and every lost surface of the game's table; a lost
// video-memory surface made from a bitmap is copied again, a blank one gets
// bLost; system-memory surfaces keep their pixels. At 8 bits the device
// palette is set to DisplayPalette, so a palette effect in progress goes on.
// Then every font of FontList is restored. Under "Direct3D" it only traces.
// bLost stays set until the surface's owner has drawn it again and clears it.

#include <vector>

struct SurfaceData;

// reloaded, when given, receives the records that were loaded again from
// their files.
int DDRestoreSurface(std::vector<const SurfaceData*>* reloaded = nullptr);
bool DDRestore();

// The window thread's handling of message 0x464: DDRestoreSurface, then the
// recolouring of surface 14 when the restore loaded it again from its file,
// so that its colours are shifted exactly once per load (a restore that kept
// its pixels must not shift them a second time). The restore's result.
int HandleDeviceRestoreMessage();

// IsLost and Restore of a "DirectDraw" surface, for the owners of surfaces
// outside the game's table (the fonts). A restored surface's old pixels are
// gone.
bool DDIsSurfaceLost(const SurfaceData& sd);
void DDRestoreLostSurface(SurfaceData& sd);

// Test hooks.
// "Direct3D": the device is lost (presents fail until a restore succeeds);
// the pixels of the back buffer and of every texture outside system memory
// are gone (zero). With userAway the device cannot be reset until
// DDSimulateUserReturn.
// "DirectDraw": the primary, the back buffer, every surface of the game's
// table and the fonts' surfaces report lost; video-memory surfaces lose
// their pixels (zero), system-memory ones keep them.
void DDSimulateDeviceLoss(bool userAway = false);
void DDSimulateUserReturn();
// "DirectDraw": this surface alone reports lost (video memory: its pixels
// are gone).
void DDSimulateSurfaceLoss(SurfaceData& sd);
