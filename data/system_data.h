#pragma once
// The game-wide rules, texts and lists of one game (System.dat): growth, EXP,
// costs, battle timing and formula constants, difficulty, the menus' enabled
// commands, attributes and categories, default music, the title and the
// System.ini key table.

#include <string>

#include "data/record.h"
#include "data/system_entries.h"

class SystemData : public Record<SystemData> {
public:
    SystemData();

    void RegisterMembers(Layout& L, int nVersion) override;

    void SetDefaults();
    // Derives m_adActionEstimate from the battle timing members.
    void ComputeTimeFactors();

    int32_t m_bPathNoStepLimit = 0;
    int32_t m_nBonusMin = 0;
    int32_t m_nBonusMax = 0;
    double m_dBonusPerScout = 0;
    int32_t m_bBonusCap = 0;
    int32_t m_nSkillPointMin = 0;
    int32_t m_nSkillPointMax = 0;
    double m_dSkillPointPerScout = 0;
    int32_t m_bSkillPointCap = 0;
    int32_t m_bScout = 0;
    double m_adBonusWeight[9] = {};
    int32_t m_anEnemyRate[9] = {};
    int32_t m_nExpBase = 0;
    double m_dExpPerLevel = 0;
    double m_dExpDefeatRate = 0;
    int32_t m_bActAgainOnWin = 0;
    int32_t m_bAutoTurnEnd = 0;
    int32_t m_nHireBase = 0;
    int32_t m_nHirePerLevel = 0;
    int32_t m_bAutoRevive = 0;
    int32_t m_nReviveBase = 0;
    int32_t m_nRevivePerLevel = 0;
    int32_t m_nReleaseBase = 0;
    int32_t m_nReleasePerLevel = 0;
    int32_t m_nSellRate = 0;
    int32_t m_nBattleLength = 0;
    int32_t m_anStartGauge[2] = {};
    int32_t m_anSpeedRate[2] = {};
    int32_t m_bWaitForFirst = 0;
    int32_t m_nSpeedBase = 0;
    double m_adActionEstimate[2] = {};  // stored, but always derived
    double m_dHitRate = 0;
    double m_dCriticalRate = 0;
    double m_dAttackRate = 0;
    double m_dDefenceRate = 0;
    int32_t m_nSpreadMin = 0;
    int32_t m_nSpreadMax = 0;
    int32_t m_nHealRate = 0;
    int32_t m_bNoCostOnMiss = 0;
    int32_t m_nStartDifficulty = 0;
    int32_t m_nMaxDifficulty = 0;
    int32_t m_bDifficultyPercent = 0;
    int32_t m_anDifficultyStep[9] = {};

    // Music: [0] stage, [1] battle, [2] world map and camp, [3] title.
    std::string m_strBgm[4];
    std::string m_strTitle;

    CheckedVector<AttributeEntry> m_vecAttribute;
    CheckedVector<CategoryEntry> m_vecSkillCategory;
    CheckedVector<CategoryEntry> m_vecItemCategory;
    CheckedVector<MenuFlag> m_vecCampMenu;    // 12 commands
    CheckedVector<MenuFlag> m_vecPrepMenu;    // 7
    CheckedVector<MenuFlag> m_vecUnitMenu;    // 5
    CheckedVector<MenuFlag> m_vecMapMenu;     // 4
    CheckedVector<MenuFlag> m_vecBattleMenu;  // 4
    CheckedVector<IniKey> m_vecIniKey;        // from version 326

protected:
    void AfterRead(RecordReader& r, const RecordContext*) override { UpgradeOldFile(r.Version()); }
    void Repair(const RecordContext*) override { ComputeTimeFactors(); }

private:
    void UpgradeOldFile(int nVersion);
};

// The System.ini keys in the order of their settings, with the built-in
// defaults.
struct IniKeyDefault {
    const char* key;
    int32_t value;
};
inline constexpr IniKeyDefault kIniKeyDefaults[8] = {
    {"Direct3D", 0}, {"Bgm", 1},       {"SeVolume", 0}, {"WindowMode", 1},
    {"Bpp", 0},      {"FrameRate", 60}, {"VSync", 2},    {"TestMode", 1},
};
