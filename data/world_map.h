#pragma once
// The world map (WorldMap.dat): a grid of terrain cells with places on it;
// each place carries links, and the first link whose conditions hold makes
// the place a stage entrance, a road or a wall. Loaded once at start-up into
// the global WorldMap and only read afterwards, so indices into its lists
// stay valid for the whole run.
//
// The stored geometry is checked as a stage's is (map_geometry.h). The stride
// rule differs from the stage's: the smallest power of two not below the
// width (16 gives 16, where a stage's 16 gives 32).

#include <cstdint>
#include <functional>
#include <string>

#include "data/record.h"

class Cursor;

struct WorldTerrain : Record<WorldTerrain> {
    int32_t m_nReserved = 0;  // carried unchanged
    int32_t m_bBlocked = 0;   // the avatar cannot step on it (an active link decides)
    int32_t m_nChip = 0;      // picture: column chip % 5, row chip / 5 of the chip sheet
    std::string m_strName;
    std::string m_strText;

    void RegisterMembers(Layout& L, int nVersion) override;
};

enum WorldLinkKind {
    LINK_STAGE = 0,
    LINK_ROAD = 1,  // may be stepped on; nothing is offered
    LINK_WALL = 2,
};

enum StageEnding {
    ENDING_NONE = 0,        // back to the world map
    ENDING_NEXT_CYCLE = 1,  // the next cycle begins
    ENDING_GAME_END = 2,
};

struct WorldLink : Record<WorldLink> {
    int32_t m_nKind = LINK_STAGE;  // from version 96
    int32_t m_nIcon = 0;           // row in the event sheet
    int32_t m_nClearFlag = 0;      // progress flag set at stage clear
    int32_t m_bNoPrompt = 0;
    int32_t m_bReenter = 0;
    int32_t m_nEnding = ENDING_NONE;
    int32_t m_nNeedFlag = 0;  // 1 or more: active only while that flag is set
    int32_t m_nVarIndex = 0;  // 0: no variable condition
    int32_t m_nVarValue = 0;
    int32_t m_nVarCompare = 0;
    std::string m_strStageFile;

    void RegisterMembers(Layout& L, int nVersion) override;
};

struct WorldPlace : Record<WorldPlace> {
    // One new link.
    WorldPlace();

    int32_t m_nX = 0;
    int32_t m_nY = 0;
    std::string m_strName;
    CheckedVector<WorldLink> m_vecLink;

    void RegisterMembers(Layout& L, int nVersion) override;

    void Reset();

    // The index of the first link whose flag and variable conditions hold, or
    // -1. The caller gives the game progress's flags and variables.
    int32_t ActiveLinkIndex(const std::function<bool(int32_t flag)>& flagIsSet,
                            const std::function<int32_t(int32_t index)>& variable) const;
};

class WorldMapData : public Record<WorldMapData> {
public:
    WorldMapData();

    void RegisterMembers(Layout& L, int nVersion) override;

    void Reset();
    // Pulls the start into the map and drops places outside it.
    void Validate();
    void SetMapSize(int32_t w, int32_t h);

    // The first place on that cell, in list order, or -1.
    int32_t FindPlaceAt(int32_t x, int32_t y) const;
    int32_t FindPlaceAtCursor(const Cursor& cursor) const;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nStride = 0;
    int32_t m_nShift = 0;
    CheckedVector<WorldTerrain> m_vecTerrain;
    CheckedVector<int32_t> m_vecCell;  // terrain of every cell
    CheckedVector<WorldPlace> m_vecPlace;
    CheckedVector<WorldPlace> m_vecSparePlace;  // stored, never played
    int32_t m_nStartX = 0;
    int32_t m_nStartY = 0;
    int32_t m_nBackColor = 0;  // palette number
    int32_t m_bBackImage = 0;
    std::string m_strName;
    std::string m_strBackImage;

protected:
    void Repair(const RecordContext*) override { Validate(); }
};

// Loads data\database\WorldMap.dat into WorldMap (carriage returns stripped).
bool LoadWorldMapData();
