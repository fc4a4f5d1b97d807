/*
 * Combines stats, skill power and the system data's rates into whole-number damage and heal bases,
 * and tests whether a bag slot holds a usable medicine.
 */
#include "play/battle_rules.h"

#include <algorithm>

#include "data/globals.h"
#include "engine/util/game_math.h"

namespace {

int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t CalcDamageBase(int32_t attack, int32_t defence, int32_t power, int32_t hpValue) {
    const double raw = static_cast<double>(attack) * SysData.m_dAttackRate +
                       static_cast<double>(power) -
                       static_cast<double>(defence) * SysData.m_dDefenceRate;
    // The floor of 0 comes before hpValue is taken off: a raw result of -5 with hpValue 3 gives
    // -3, not -8.
    const int32_t base = std::max(TruncToInt(raw), 0);
    return ClampToInt(static_cast<int64_t>(base) - hpValue);
}

int32_t CalcHealBase(int32_t magic, int32_t power, int32_t hpValue) {
    const double raw =
        static_cast<double>(magic) * SysData.m_dAttackRate + static_cast<double>(power);
    const int32_t base = std::max(TruncToInt(raw), 0);
    return ClampToInt(static_cast<int64_t>(base) + hpValue);
}

bool CanUseItem(const ItemSlot& slot) {
    // Item 0 marks an empty slot and is ruled out before the item table is read.
    return slot.m_nItem != 0 && vecItem[slot.m_nItem].m_nKind == ITEM_MEDICINE;
}
