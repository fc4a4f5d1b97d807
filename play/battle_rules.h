#pragma once
// The rules the battle shares with the stage: the damage and heal bases that
// the enemies' map AI and the healing on the map use as well, and which
// entries of the item bag a menu may use.

#include <cstdint>

struct ItemSlot;

// max(trunc(attack x attack rate + power - defence x defence rate), 0)
// - hpValue, in double precision with the system data's rates; the result
// may be negative (a skill that heals as it hits).
int32_t CalcDamageBase(int32_t attack, int32_t defence, int32_t power, int32_t hpValue);
// max(trunc(magic x attack rate + power), 0) + hpValue.
int32_t CalcHealBase(int32_t magic, int32_t power, int32_t hpValue);

// A bag entry holding a medicine (an item of kind 0 other than item 0).
bool CanUseItem(const ItemSlot& slot);
