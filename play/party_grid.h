#pragma once
// What the camp, the stage's preparation and the world map show of the
// party alike: the 8 x 8 grid of the party pool with each member's map
// sprite, the member under the grid's cursor, the leader, and the window of
// the money and scout points. Free functions without state.

#include <cstdint>

#include "engine/util/cursor.h"

class FriendUnit;
struct SurfaceData;

constexpr int32_t PARTY_GRID_COLUMNS = 8;

// The party slot of a grid cell: column + row x 8.
int32_t PartyGridIndex(const CursorEntry& cursor);
// The member in the cursor's slot, or null when the slot is free.
FriendUnit* GetPartyUnitAtCursor(const CursorEntry& cursor);
// The first party slot in use whose member leads; -1 when none.
int32_t FindLeaderIndex();

// A 256 x 256 window with every member's sprite (DrawOnMap with flag) in its
// cell of 32 x 32.
void DrawPartyGrid(SurfaceData& dst, int32_t x, int32_t y, int32_t flag);
// "おかね %dS", and with scout points in use "  スカウト %dP", in a window
// 16 pixels a character wide.
void DrawMoney(SurfaceData& dst, int32_t x, int32_t y);
