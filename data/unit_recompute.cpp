// The stats in effect of a unit: its bases plus the bonuses of its weapon and
// armour. Every read and write of a unit, every equip and every level-up
// ends here.
#include "data/globals.h"
#include "data/unit.h"
#include "engine/util/game_math.h"

void Unit::Recompute() {
    for (auto& stat : m_Stat) stat.m_nValue = stat.m_nBase;
    for (const ItemSlot* slot : {&m_Weapon, &m_Armour}) {
        // An empty slot reads its bonuses from item record 0.
        const ItemData& item = vecItem[slot->m_nItem];
        for (int i = 0; i < 9; ++i) {
            StatBlock& stat = m_Stat[i];
            if (i == STAT_HP || i == STAT_SP) {
                stat.m_nBase = Clamp(stat.m_nBase, 0, 999);
                stat.m_nValue = Clamp(stat.m_nValue, 0, 999);
                continue;
            }
            int32_t bonus = item.m_nValue[i];
            if (item.m_bPercent) bonus = RoundHalfAway(static_cast<double>(wrap::Mul(stat.m_nBase, bonus)) * 0.01);
            stat.m_nValue = Clamp(wrap::Add(stat.m_nValue, bonus), 0, 999);
        }
    }
}
