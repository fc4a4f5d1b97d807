// Equipment, EX and the camp's prices of a unit. Equipment moves between the
// unit's two slots and the progress's item bag, so an item is never in both.
#include "data/globals.h"
#include "data/unit.h"
#include "engine/util/game_math.h"

namespace {

constexpr int32_t kBareHandedHitRate = 90;

// The bag is full of the item: it cannot take one more back.
bool BagIsFullOf(int32_t item) { return Play.GetItemCount(item) >= vecItem[item].m_nStackMax; }

}  // namespace

ItemSlot* Unit::EquipmentSlot(int32_t nSlot) {
    if (nSlot == 0) return &m_Weapon;
    if (nSlot == 1) return &m_Armour;
    return nullptr;
}

int32_t Unit::Equip(int32_t nSlot, const ItemSlot& from) {
    ItemSlot* slot = EquipmentSlot(nSlot);
    if (!slot) return 0;
    int32_t worn = slot->m_nItem;
    int32_t item = from.m_nItem;
    if (worn != 0 && BagIsFullOf(worn)) return 0;
    // Only an item the bag holds, of the slot's kind, can be put on: anything
    // else would duplicate an item or be dropped by the next validation.
    if (item != 0) {
        if (!vecItem.InRange(item) || Play.GetItemCount(item) < 1) return 0;
        if (vecItem[item].m_nKind != (nSlot == 0 ? ITEM_WEAPON : ITEM_ARMOUR)) return 0;
    }
    Play.AddItem(worn, 1);
    if (item == 0) {
        *slot = ItemSlot{};
    } else {
        slot->m_nItem = item;
        slot->m_nCount = 1;
        Play.AddItem(item, -1);
    }
    Recompute();
    return 1;
}

int32_t Unit::Unequip(int32_t nSlot) {
    ItemSlot* slot = EquipmentSlot(nSlot);
    if (!slot) return 0;
    if (BagIsFullOf(slot->m_nItem)) return 0;
    Play.AddItem(slot->m_nItem, 1);
    *slot = ItemSlot{};
    Recompute();
    return 1;
}

void Unit::UnequipAll() {
    Unequip(0);
    Unequip(1);
}

int32_t Unit::GetWeaponHitRate() const {
    if (m_Weapon.m_nItem == 0) return kBareHandedHitRate;
    return vecItem[m_Weapon.m_nItem].m_nHit;
}

int32_t Unit::CalcExpGain(int32_t nOpponentLevel, int32_t bDefeated) const {
    double levels = static_cast<double>(wrap::Sub(nOpponentLevel, m_nLevel));
    int32_t x = TruncToInt(levels * SysData.m_dExpPerLevel + static_cast<double>(SysData.m_nExpBase));
    if (bDefeated) x = TruncToInt(static_cast<double>(x) * SysData.m_dExpDefeatRate);
    int32_t gain = wrap::Div(wrap::Mul(x, vecClass[m_nClass].m_nExpRate), 100);
    return gain < 0 ? 0 : gain;
}

int32_t Unit::GetHireCost() const {
    if (m_nClass == 0) return 0;
    return wrap::Add(SysData.m_nHireBase, wrap::Mul(m_nLevel, SysData.m_nHirePerLevel));
}

int32_t Unit::GetReviveCost() const {
    if (m_nClass == 0) return 0;
    return wrap::Add(SysData.m_nReviveBase, wrap::Mul(m_nLevel, SysData.m_nRevivePerLevel));
}
