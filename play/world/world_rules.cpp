/*
 * Works out what a map cell means to the avatar from the map data and the progress, changing
 * neither. LocationAt turns a cell into a place and its active link, LinkOf turns that into a link
 * or null, and the questions about clearing, prompts and walls are answered from the link.
 * StepAvatar minds only the map's edge, so its result has to be checked with IsCellBlocked.
 */
#include "play/world/world_rules.h"

#include <algorithm>

#include "data/play_data.h"
#include "data/variables.h"
#include "data/world_map.h"
#include "engine/input/pad_state.h"

int32_t WorldCellIndex(const WorldMapData& map, int32_t x, int32_t y) {
    // The inner max keeps the upper bound at 0 for a map of no width; std::clamp is undefined when
    // the upper bound is below the lower.
    x = std::clamp(x, 0, std::max(map.m_nWidth - 1, 0));
    y = std::min(y, map.m_nHeight - 1);
    if (y < 0) return x;
    // Rows lie 1 << m_nShift cells apart, whatever the width: with a shift of 5, cell (3, 2) is 3
    // + 64 = 67.
    return x + (y << map.m_nShift);
}

bool IsTerrainBlocked(const WorldMapData& map, int32_t x, int32_t y) {
    return map.m_vecTerrain[map.m_vecCell[WorldCellIndex(map, x, y)]].m_bBlocked != 0;
}

int32_t FindActiveLocation(const WorldMapData& map, const PlayData& play, int32_t place) {
    if (!map.m_vecPlace.InRange(place)) return -1;
    return map.m_vecPlace[place].ActiveLinkIndex(
        [&](int32_t flag) { return play.m_vecFlag[flag] != 0; },
        [&](int32_t index) { return play.m_vecVar[index]; });
}

Location LocationAt(const WorldMapData& map, const PlayData& play, int32_t x, int32_t y) {
    Location location;
    location.m_nPlace = map.FindPlaceAt(x, y);
    location.m_nLink = FindActiveLocation(map, play, location.m_nPlace);
    return location;
}

const WorldLink* LinkOf(const WorldMapData& map, const Location& location) {
    if (!location.HasLink() || !map.m_vecPlace.InRange(location.m_nPlace)) return nullptr;
    const WorldPlace& place = map.m_vecPlace[location.m_nPlace];
    return place.m_vecLink.InRange(location.m_nLink) ? &place.m_vecLink[location.m_nLink] : nullptr;
}

bool IsLocationCleared(const PlayData& play, const WorldLink* link) {
    return link && play.m_vecFlag[link->m_nClearFlag] != 0;
}

bool IsPromptSuppressed(const PlayData& play, const WorldLink* link) {
    return link && (link->m_bNoPrompt != 0 || IsLocationCleared(play, link));
}

bool MayEnterByDecide(const PlayData& play, const WorldLink& link) {
    return link.m_bReenter != 0 || !IsLocationCleared(play, &link);
}

AvatarStep StepAvatar(const WorldMapData& map, int32_t x, int32_t y, int32_t facing,
                      uint16_t direction) {
    AvatarStep step{x, y, facing};
    // One direction counts per step: left and up together move left only. At column 0, left turns
    // the avatar and keeps the cell.
    if (direction & PAD_LEFT) {
        step.m_nFacing = FACING_LEFT;
        if (x - 1 >= 0) step.m_nX = x - 1;
    } else if (direction & PAD_RIGHT) {
        step.m_nFacing = FACING_RIGHT;
        if (x + 1 <= map.m_nWidth - 1) step.m_nX = x + 1;
    } else if (direction & PAD_UP) {
        step.m_nFacing = FACING_UP;
        if (y - 1 >= 0) step.m_nY = y - 1;
    } else if (direction & PAD_DOWN) {
        step.m_nFacing = FACING_DOWN;
        if (y + 1 <= map.m_nHeight - 1) step.m_nY = y + 1;
    }
    return step;
}

bool IsCellBlocked(const WorldMapData& map, const PlayData& play, int32_t x, int32_t y) {
    const WorldLink* link = LinkOf(map, LocationAt(map, play, x, y));
    // An active link overrides the terrain, so a stage on blocking terrain can still be stepped
    // on.
    if (!link) return IsTerrainBlocked(map, x, y);
    return link->m_nKind == LINK_WALL;
}
