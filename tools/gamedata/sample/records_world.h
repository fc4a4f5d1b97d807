#pragma once
// WorldMap.dat of the sample game: an island split by a mountain ridge. The
// forest south of it is open from the start; the cave through the ridge and
// the fort beyond it open once the forest is cleared, and clearing the fort
// ends the game.

#include "data/world_map.h"

namespace sample {

// Needs nothing of the global context.
WorldMapData SampleWorldMap();

}  // namespace sample
