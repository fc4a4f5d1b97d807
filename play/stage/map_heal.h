#pragma once
// Healing on the map with a skill or an item of the bag: who may be healed,
// what it costs and what the heal does. The player's skill and item states
// and the enemy map AI's recover rules use them.
//
// A heal whose hit roll fails changes nothing on the target, but the SP paid
// or the item used stay spent. A heal never kills: HP stays at least 1.

#include <cstdint>

#include "engine/util/checked_vector.h"

struct Unit;

// The slot holds a skill (not skill 0) of effect kind recovery whose SP cost
// the user's current SP pays.
bool CanUseHealSkill(const Unit& user, int32_t slot);
// The target is present and on the side the skill acts on for the user; for
// a recovery skill it also has HP to gain (a positive heal and HP below its
// maximum) or SP to gain (the skill's SP value positive and SP below its
// maximum).
bool IsHealSkillTarget(const Unit* target, const Unit& user, int32_t slot,
                       const CheckedVector<int32_t>& groupOn);
// Both tests must pass (else 0). The user pays the SP, then ApplyHeal with
// the skill's amounts and rates (hit rate 0: the user's weapon's); 1.
int UseHealSkill(Unit* target, Unit& user, int32_t slot, const CheckedVector<int32_t>& groupOn);

// The target is present, on the user's side, and has HP or SP that the item
// of the bag entry gives back.
bool IsHealItemTarget(const Unit* target, const Unit& user, int32_t bagEntry,
                      const CheckedVector<int32_t>& groupOn);
// The entry must hold a usable item and the target pass the test (else 0).
// One of the item leaves the bag, then ApplyHeal with its amounts (with the
// percent flag: of the target's maxima, to the nearest unit); 1.
int UseHealItem(Unit* target, Unit& user, int32_t bagEntry, const CheckedVector<int32_t>& groupOn);

// The hit roll (0 when it fails), the attribute's percentage of the
// target's class on both amounts, the roll that doubles the HP amount, then
// HP within [1, maximum] and SP within [0, maximum]; 1.
int ApplyHeal(Unit& target, int32_t hp, int32_t sp, int32_t hitRate, int32_t doubleRate,
              int32_t attribute);
