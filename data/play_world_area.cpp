// Where the progress meets the world map: its size and start cell.
#include "data/globals.h"
#include "data/play_data.h"

WorldArea CurrentWorldArea() {
    return WorldArea{WorldMap.m_nWidth, WorldMap.m_nHeight, WorldMap.m_nStartX, WorldMap.m_nStartY};
}
