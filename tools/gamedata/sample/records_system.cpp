#include "tools/gamedata/sample/records_system.h"

#include "platform/sjis.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/sample_names.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

template <class Entry>
Entry Named(const char* utf8Name, int32_t icon) {
    Entry e;
    e.m_strName = sjis::SJ(utf8Name);
    e.m_nIcon = icon;
    return e;
}

void SetGrowthAndCosts(SystemData& s) {
    // A unit built with random growth gets 2 to 6 bonus points (more with
    // scout points), weighted towards HP; random skills add up to 3
    // category points.
    s.m_nBonusMin = 2;
    s.m_nBonusMax = 6;
    s.m_dBonusPerScout = 0.5;
    s.m_nSkillPointMin = 0;
    s.m_nSkillPointMax = 3;
    s.m_dSkillPointPerScout = 0.25;
    const double weights[9] = {2.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int i = 0; i < 9; ++i) {
        s.m_adBonusWeight[i] = weights[i];
        s.m_anEnemyRate[i] = 100;
    }
    // Beating an enemy of one's own level is worth 60 EX.
    s.m_nExpBase = 30;
    s.m_dExpPerLevel = 5.0;
    s.m_dExpDefeatRate = 2.0;
    s.m_bAutoTurnEnd = 1;
    s.m_nHireBase = 100;
    s.m_nHirePerLevel = 50;
    s.m_nReviveBase = 200;
    s.m_nRevivePerLevel = 100;
    s.m_nReleaseBase = 50;
    s.m_nReleasePerLevel = 20;
    s.m_nSellRate = 50;
    s.m_nMaxDifficulty = 2;
}

// In the order of record_numbers.h.
void SetLists(SystemData& s) {
    s.m_vecAttribute = {
        Named<AttributeEntry>("無", kSymStar), Named<AttributeEntry>("炎", kSymFire),
        Named<AttributeEntry>("氷", kSymIce),  Named<AttributeEntry>("雷", kSymThunder),
        Named<AttributeEntry>("聖", kSymHeal), Named<AttributeEntry>("闇", kSymDarkness),
    };
    s.m_vecSkillCategory = {
        Named<CategoryEntry>("武技", kSymSword),
        Named<CategoryEntry>("魔法", kSymBook),
        Named<CategoryEntry>("神聖", kSymHeal),
    };
    s.m_vecItemCategory = {
        Named<CategoryEntry>("薬", kSymPotion), Named<CategoryEntry>("剣", kSymSword),
        Named<CategoryEntry>("槍", kSymSpear),  Named<CategoryEntry>("弓", kSymBow),
        Named<CategoryEntry>("斧", kSymAxe),    Named<CategoryEntry>("杖", kSymStaff),
        Named<CategoryEntry>("鎧", kSymArmour), Named<CategoryEntry>("盾", kSymShield),
        Named<CategoryEntry>("宝物", kSymGem),
    };
}

}  // namespace

SystemData SampleSystemData() {
    // The defaults give the battle constants, every menu command enabled and
    // the eight System.ini keys with their built-in defaults.
    SystemData s;
    SetGrowthAndCosts(s);
    SetLists(s);
    s.m_strBgm[0] = kMusicStage;
    s.m_strBgm[1] = kMusicBattle;
    s.m_strBgm[2] = kMusicWorldMap;
    s.m_strBgm[3] = kMusicTitle;
    s.m_strTitle = kTitleWords;
    return s;
}

}  // namespace sample
