/*
 * Holds a game's default rules, lists which of them a file of a given version stores, and adapts
 * data from older files. After a read, AfterRead passes the file's version to UpgradeOldFile,
 * which fills in what that version lacked, and Repair has ComputeTimeFactors derive the action
 * estimates from the battle timing members. A new stored member therefore needs a version gate
 * here and, where old games must behave differently, a line in UpgradeOldFile.
 */
#include "data/system_data.h"

#include "engine/util/game_math.h"

namespace {

// Brings a list to n entries: appended entries are the element's default,
// surplus entries are dropped.
template <class T>
void BringTo(CheckedVector<T>& list, size_t n) {
    // Entries already present keep their values, so UpgradeOldFile can lengthen a menu just read
    // without losing its flags.
    list.resize(n);
}

}  // namespace

SystemData::SystemData() { SetDefaults(); }

// A version gate that fails leaves its members out of the layout. The counts given for arrays must
// match the array sizes in the header.
void SystemData::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    if (v >= 325) L.AddInts("m_bPathNoStepLimit", &m_bPathNoStepLimit);
    L.AddInts("m_nBonusMin", &m_nBonusMin);
    L.AddInts("m_nBonusMax", &m_nBonusMax);
    L.AddDoubles("m_dBonusPerScout", &m_dBonusPerScout);
    L.AddInts("m_bBonusCap", &m_bBonusCap);
    L.AddInts("m_nSkillPointMin", &m_nSkillPointMin);
    L.AddInts("m_nSkillPointMax", &m_nSkillPointMax);
    L.AddDoubles("m_dSkillPointPerScout", &m_dSkillPointPerScout);
    L.AddInts("m_bSkillPointCap", &m_bSkillPointCap);
    L.AddInts("m_bScout", &m_bScout);
    if (v >= 91) {
        L.AddDoubles("m_adBonusWeight", m_adBonusWeight, 9);
        L.AddInts("m_anEnemyRate", m_anEnemyRate, 9);
    }
    L.AddInts("m_nExpBase", &m_nExpBase);
    L.AddDoubles("m_dExpPerLevel", &m_dExpPerLevel);
    L.AddDoubles("m_dExpDefeatRate", &m_dExpDefeatRate);
    if (v >= 321) L.AddInts("m_bActAgainOnWin", &m_bActAgainOnWin);
    if (v >= 322) L.AddInts("m_bAutoTurnEnd", &m_bAutoTurnEnd);
    L.AddInts("m_nHireBase", &m_nHireBase);
    L.AddInts("m_nHirePerLevel", &m_nHirePerLevel);
    L.AddInts("m_bAutoRevive", &m_bAutoRevive);
    L.AddInts("m_nReviveBase", &m_nReviveBase);
    L.AddInts("m_nRevivePerLevel", &m_nRevivePerLevel);
    if (v >= 77) {
        L.AddInts("m_nReleaseBase", &m_nReleaseBase);
        L.AddInts("m_nReleasePerLevel", &m_nReleasePerLevel);
    }
    if (v >= 84) L.AddInts("m_nSellRate", &m_nSellRate);
    if (v >= 74) {
        L.AddInts("m_nBattleLength", &m_nBattleLength);
        L.AddInts("m_anStartGauge", m_anStartGauge, 2);
        L.AddInts("m_anSpeedRate", m_anSpeedRate, 2);
        // Two members added later inside the block of the battle timing.
        if (v >= 104) {
            L.AddInts("m_bWaitForFirst", &m_bWaitForFirst);
            L.AddInts("m_nSpeedBase", &m_nSpeedBase);
        }
        // Registered although Repair recomputes it: the values keep their place in the stored
        // layout, but what a file says here does not last.
        L.AddDoubles("m_adActionEstimate", m_adActionEstimate, 2);
    }
    if (v >= 88) {
        L.AddDoubles("m_dHitRate", &m_dHitRate);
        L.AddDoubles("m_dCriticalRate", &m_dCriticalRate);
        L.AddDoubles("m_dAttackRate", &m_dAttackRate);
        L.AddDoubles("m_dDefenceRate", &m_dDefenceRate);
    }
    if (v >= 80) {
        L.AddInts("m_nSpreadMin", &m_nSpreadMin);
        L.AddInts("m_nSpreadMax", &m_nSpreadMax);
    }
    if (v >= 76) L.AddInts("m_nHealRate", &m_nHealRate);
    if (v >= 101) L.AddInts("m_bNoCostOnMiss", &m_bNoCostOnMiss);
    if (v >= 77) {
        L.AddInts("m_nStartDifficulty", &m_nStartDifficulty);
        L.AddInts("m_nMaxDifficulty", &m_nMaxDifficulty);
        L.AddInts("m_bDifficultyPercent", &m_bDifficultyPercent);
        L.AddInts("m_anDifficultyStep", m_anDifficultyStep, 9);
        L.AddStrings("m_strBgm", m_strBgm, 4);
    }
    L.AddStrings("m_strTitle", &m_strTitle);
    L.AddRecordList("m_vecAttribute", m_vecAttribute);
    L.AddRecordList("m_vecSkillCategory", m_vecSkillCategory);
    L.AddRecordList("m_vecItemCategory", m_vecItemCategory);
    L.AddRecordList("m_vecCampMenu", m_vecCampMenu);
    L.AddRecordList("m_vecPrepMenu", m_vecPrepMenu);
    L.AddRecordList("m_vecUnitMenu", m_vecUnitMenu);
    L.AddRecordList("m_vecMapMenu", m_vecMapMenu);
    L.AddRecordList("m_vecBattleMenu", m_vecBattleMenu);
    if (v >= 326) L.AddRecordList("m_vecIniKey", m_vecIniKey);
}

void SystemData::SetDefaults() {
    Clear();
    m_bBonusCap = 1;
    m_bSkillPointCap = 1;
    m_bScout = 1;
    m_nBattleLength = 27;
    m_anStartGauge[0] = 500;
    m_anStartGauge[1] = 0;
    m_anSpeedRate[0] = 100;
    m_anSpeedRate[1] = 100;
    m_dHitRate = 5.0;
    m_dCriticalRate = 1.0;
    m_dAttackRate = 1.0;
    m_dDefenceRate = 1.0;
    m_nSpreadMin = 90;
    m_nSpreadMax = 110;
    m_nHealRate = 50;
    m_bNoCostOnMiss = 1;
    m_bDifficultyPercent = 1;
    for (int32_t& step : m_anDifficultyStep) step = 10;
    ComputeTimeFactors();

    BringTo(m_vecCampMenu, 12);
    BringTo(m_vecPrepMenu, 7);
    BringTo(m_vecUnitMenu, 5);
    BringTo(m_vecMapMenu, 4);
    BringTo(m_vecBattleMenu, 4);
    // These three checks only top a list up; BringTo would also cut a longer one.
    if (m_vecAttribute.size() < 2) m_vecAttribute.resize(2);
    if (m_vecSkillCategory.empty()) m_vecSkillCategory.resize(1);
    if (m_vecItemCategory.empty()) m_vecItemCategory.resize(1);
    BringTo(m_vecIniKey, 8);
    // Writes eight entries by index, so the list must have its 8 entries first.
    for (int i = 0; i < 8; ++i) m_vecIniKey[i].Set(kIniKeyDefaults[i].key, kIniKeyDefaults[i].value);
}

void SystemData::ComputeTimeFactors() {
    const int32_t battleLength = m_nBattleLength;
    const int32_t startGauge0 = m_anStartGauge[0];
    const int32_t startGauge1 = m_anStartGauge[1];
    const double rate0 = wrap::Mul(m_anSpeedRate[0], 10);
    const double rate1 = wrap::Mul(m_anSpeedRate[1], 10);
    const double sum = rate0 + rate1;

    // The order of operations is the stored data's: (23, 17) gives 114, not 115.
    int32_t gain0 = 0;
    int32_t gain1 = 0;
    if (sum != 0) {  // both rates 0: neither side ever gains
        // The sides share a gain of 200 per tick in the ratio of their rates, each part truncated:
        // 300 and 100 give 150 and 50.
        gain0 = TruncToInt(rate0 / sum * 200);
        gain1 = TruncToInt(rate1 / sum * 200);
    }

    int32_t ticks = battleLength;
    if (m_bWaitForFirst) {
        if (gain0 <= 0) {
            // The initiating side never acts, so the other side never starts.
            ticks = 0;
        } else {
            // Ticks until the first side's gauge reaches 1000, rounded up by adding just under 1:
            // with gain 100 it is 5 from a gauge of 500 and 6 from 450. One more tick comes off
            // below, so a length of 27 leaves the other side 21 or 20.
            int32_t wait = TruncToInt(static_cast<double>(wrap::Sub(1000, startGauge0)) / gain0 + 0.99999999999);
            ticks = wrap::Sub(wrap::Sub(battleLength, wait), 1);
        }
    }

    // A gauge of 1000 counts as one action. At the default timing without waiting, 100 x 27 + 500
    // gives 3.2 for the first side and 2.7 for the second; with waiting the second has 21 ticks
    // and gets 2.1.
    m_adActionEstimate[0] = wrap::Add(wrap::Mul(gain0, battleLength), startGauge0) * 0.001;
    m_adActionEstimate[1] = wrap::Add(wrap::Mul(gain1, ticks), startGauge1) * 0.001;
}

void SystemData::UpgradeOldFile(int v) {
    if (v < 71) BringTo(m_vecUnitMenu, 5);
    if (v < 77) BringTo(m_vecCampMenu, 12);
    if (v < 103) {
        // The camp menu gained a command at position 3: the later commands
        // move up one place, so each keeps its own flag.
        BringTo(m_vecCampMenu, 12);
        // Runs downwards so that each flag is read before its place is overwritten; upwards, the
        // flag at 3 would spread to the end. Position 3 is not written, so the new command starts
        // with the same flag as the one now at 4.
        for (int i = 10; i >= 3; --i) m_vecCampMenu[i + 1] = m_vecCampMenu[i];
    }
    if (v < 321) m_bActAgainOnWin = 0;
    if (v < 322) m_bAutoTurnEnd = 0;
    if (v < 323) {
        BringTo(m_vecPrepMenu, 7);
        // An appended entry is enabled by default, so the seventh command must be switched off
        // explicitly.
        m_vecPrepMenu[6].m_bEnabled = 0;
    }
    if (v < 325) m_bPathNoStepLimit = 1;  // older games keep the unlimited enemy path search
    if (v < 91) {
        // No enemy percentages stored: enemies keep their class stats.
        for (int32_t& rate : m_anEnemyRate) rate = 100;
    }
}
