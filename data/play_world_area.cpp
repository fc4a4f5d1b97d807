// Where the progress meets the world map: its size and start cell.
#include "data/play_data.h"

// The world map object is not part of this module yet; until it is, the
// area is that of a new world map (20 x 15 cells, start at 9, 7), which is
// what the world map holds before WorldMap.dat is loaded.
WorldArea CurrentWorldArea() { return WorldArea{20, 15, 9, 7}; }
