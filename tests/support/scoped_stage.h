#pragma once
// Saves the global Stage, WorldMap and StartEvent, and puts them back at the
// end of the test.

#include "data/globals.h"

class ScopedStageData {
public:
    ScopedStageData() : m_stage(Stage), m_world(WorldMap), m_start(StartEvent) {}
    ~ScopedStageData() {
        Stage = m_stage;
        WorldMap = m_world;
        StartEvent = m_start;
    }
    ScopedStageData(const ScopedStageData&) = delete;
    ScopedStageData& operator=(const ScopedStageData&) = delete;

private:
    StageData m_stage;
    WorldMapData m_world;
    MapEvent m_start;
};
