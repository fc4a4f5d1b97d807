#pragma once
// The rules of the world map that need no screen: which cell the avatar
// reaches by a direction, which places are open and what they are by the
// progress's flags and variables, and what stops the avatar.
//
// Places and links are named by their indices in the world map's lists; the
// world map is loaded once and never resized afterwards.

#include <cstdint>

class PlayData;
class WorldMapData;
struct WorldLink;

// The avatar's facing, as the progress stores it.
enum Facing : int32_t {
    FACING_DOWN = 0,
    FACING_UP = 1,
    FACING_LEFT = 2,
    FACING_RIGHT = 3,
};

// A place and its active link; -1 for none.
struct Location {
    int32_t m_nPlace = -1;
    int32_t m_nLink = -1;

    bool HasLink() const { return m_nLink >= 0; }
};

// The cell list index of (x, y): x held within the map; a row above the map
// is row 0's start, a row below it the last row.
int32_t WorldCellIndex(const WorldMapData& map, int32_t x, int32_t y);
// Whether the cell's terrain stops the avatar.
bool IsTerrainBlocked(const WorldMapData& map, int32_t x, int32_t y);

// The first link of place whose need flag and variable condition hold under
// play; -1 for none or for no place (-1).
int32_t FindActiveLocation(const WorldMapData& map, const PlayData& play, int32_t place);
// The place at (x, y) with its active link.
Location LocationAt(const WorldMapData& map, const PlayData& play, int32_t x, int32_t y);
// The link of a location that has one; null otherwise.
const WorldLink* LinkOf(const WorldMapData& map, const Location& location);

// The progress flag of the link's clear flag is set (flag 0 always is); false
// for no link.
bool IsLocationCleared(const PlayData& play, const WorldLink* link);
// A stage link that does not open its prompt by stepping on it: it asks not
// to, or it has been cleared. False for no link.
bool IsPromptSuppressed(const PlayData& play, const WorldLink* link);
// A stage link whose prompt decide opens: it is not both cleared and closed
// to a second visit.
bool MayEnterByDecide(const PlayData& play, const WorldLink& link);

// One step by the direction bits, the first of left, right, up, down: the
// facing turns that way, and the cell moves unless the map's edge is there.
struct AvatarStep {
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nFacing = FACING_DOWN;
};
AvatarStep StepAvatar(const WorldMapData& map, int32_t x, int32_t y, int32_t facing,
                      uint16_t direction);
// The avatar cannot stand on the cell: a wall link is there, or no active
// link and a blocking terrain.
bool IsCellBlocked(const WorldMapData& map, const PlayData& play, int32_t x, int32_t y);
