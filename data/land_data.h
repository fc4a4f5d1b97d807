#pragma once
// One kind of terrain (Land.dat).

#include <string>

#include "data/record.h"

struct SurfaceData;

enum LandEffect {
    LAND_EFFECT_NONE = 0,
    LAND_EFFECT_BATTLE_LENGTH = 1,  // battle length in percent
};

class LandData : public Record<LandData> {
public:
    LandData();

    void RegisterMembers(Layout& L, int nVersion) override;

    void Reset();
    // A move cost of 0 or less becomes 1.
    void EnsureMoveCost();

    // The land's window (land_draw.cpp): with bWithMove a first line of the
    // name and the move cost (or that no unit may enter), then the
    // information text, framed to fit. Nothing when both are empty.
    void DrawInfo(SurfaceData& dst, int32_t x, int32_t y, bool bWithMove) const;

    int32_t m_nIndex = 0;
    int32_t m_nMoveCost = 0;
    int32_t m_bImpassable = 0;
    int32_t m_nChip = 0;  // the 32 x 32 cell (n mod 8, n div 8) of the map-chip sheet
    int32_t m_bPercent = 0;
    // Per stat: HP and SP regained after a battle on this land, the seven
    // others the change of a combatant's stat while fighting on it.
    int32_t m_nModifier[9] = {};
    int32_t m_nEffect = 0;
    int32_t m_nEffectValue = 0;
    std::string m_strName;
    std::string m_strInfo;
    std::string m_strBackground;  // battle background bitmap; empty: the default one

protected:
    void Repair(const RecordContext*) override { EnsureMoveCost(); }
};
