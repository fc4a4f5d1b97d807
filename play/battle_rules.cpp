#include "play/battle_rules.h"

#include <algorithm>

#include "data/globals.h"
#include "engine/util/game_math.h"

int32_t CalcDamageBase(int32_t attack, int32_t defence, int32_t power, int32_t hpValue) {
    const double base = attack * SysData.m_dAttackRate + power - defence * SysData.m_dDefenceRate;
    return wrap::Sub(std::max(TruncToInt(base), 0), hpValue);
}

int32_t CalcHealBase(int32_t magic, int32_t power, int32_t hpValue) {
    const double base = magic * SysData.m_dAttackRate + power;
    return wrap::Add(std::max(TruncToInt(base), 0), hpValue);
}

bool CanUseItem(const ItemSlot& slot) {
    return slot.m_nItem != 0 && vecItem[slot.m_nItem].m_nKind == ITEM_MEDICINE;
}
