#pragma once
// The rules the battle shares with the stage: the base amounts of damage and
// healing (the enemy map AI ranks targets by them, map heals use them) and
// which item of the bag may be used.

#include <cstdint>

struct ItemSlot;

// max(trunc(attack x attack rate + power - defence x defence rate), 0) - hpValue,
// in double precision with the system data's rates; may be negative.
int32_t CalcDamageBase(int32_t attack, int32_t defence, int32_t power, int32_t hpValue);
// max(trunc(magic x attack rate + power), 0) + hpValue.
int32_t CalcHealBase(int32_t magic, int32_t power, int32_t hpValue);
// The slot holds an item (not item 0) of kind medicine.
bool CanUseItem(const ItemSlot& slot);
