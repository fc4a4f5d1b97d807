#pragma once
// One skill (Skill.dat).

#include <string>

#include "data/record.h"

class Font;
struct SurfaceData;

enum SkillEffectKind {
    SKILL_WEAPON_ATTACK = 0,
    SKILL_MAGIC_ATTACK = 1,
    SKILL_HEAL = 2,
    SKILL_GUARD = 3,  // damage reduction
    SKILL_TIME = 4,
    SKILL_SUPPORT = 5,
    SKILL_LAND = 6,
};

enum SkillTargetKind {
    SKILL_TARGET_OWN_SIDE = 0,
    SKILL_TARGET_OTHER_SIDE = 1,
    SKILL_TARGET_TIME_LINE = 2,
    SKILL_TARGET_LAND = 3,
};

class SkillData : public Record<SkillData> {
public:
    void RegisterMembers(Layout& L, int nVersion) override;

    void SetDefaults();
    // Category and attribute numbers outside the system data's lists become 0.
    void Validate();
    // The side the skill acts on for a user of side (0 party, 1 enemy); 2 is
    // the time line, 3 the land.
    int32_t GetTargetSide(int32_t side) const;

    // --- drawing (skill_draw.cpp); record 0 draws nothing ---

    // The category icon and the name in font, with the SP cost 144 pixels
    // after the name's start when bShowCost is set.
    void Draw(SurfaceData& dst, int32_t x, int32_t y, Font& font, bool bShowCost) const;
    // The line in the first font, in a window one character wider than the
    // name.
    void DrawInWindow(SurfaceData& dst, int32_t x, int32_t y) const;
    // The description in a window 608 pixels wide.
    void DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const;

    int32_t m_nReserved1 = 0;  // carried unchanged; not used by the player
    int32_t m_nIndex = 0;
    int32_t m_nCost = 0;  // SP
    int32_t m_nCategory = 0;
    int32_t m_nEffectKind = 0;
    int32_t m_nTargetKind = 0;
    int32_t m_nAttribute = 0;  // 0 with a weapon attack: the weapon's
    int32_t m_nHit = 0;        // 0 with kinds 0 and 1: the weapon's
    int32_t m_nPower = 0;
    int32_t m_nCritical = 0;
    int32_t m_nValue[9] = {};
    int32_t m_nReserved12 = 0;
    int32_t m_nReserved13 = 0;
    int32_t m_bQuick = 0;
    int32_t m_nEffectCell = 0;
    int32_t m_nEffectColour = 0;
    int32_t m_nLearnRate = 0;
    int32_t m_nLearnRatePerPoint = 0;
    int32_t m_nLearnLevelMin = 0;
    int32_t m_nLearnLevelMax = 0;
    double m_dLearnLevelCut = 0;  // stored last, from version 96
    int32_t m_nLearnLevelCutOld = 0;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strSound;  // wave file played when the skill acts in a battle
    std::string m_strReserved;

protected:
    // The level cut was an int before version 96.
    void AfterRead(RecordReader& r, const RecordContext*) override {
        if (r.Version() < 96) m_dLearnLevelCut = static_cast<double>(m_nLearnLevelCutOld);
    }
    void Repair(const RecordContext*) override { Validate(); }
};
