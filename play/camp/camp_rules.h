#pragma once
// The rules of the camp's commands apart from its screens: which commands
// the menu offers, the difficulty keys, and the operations on the party
// pool, the waiting lists, the item bag and the money of Play.

#include <cstdint>
#include <vector>

#include "data/system_entries.h"

class FriendUnit;

enum CampCommand : int32_t {
    CAMP_STATUS = 0,  // party order and skill order
    CAMP_EQUIP = 1,
    CAMP_LEADER = 2,
    CAMP_SHOP = 3,
    CAMP_HIRE = 4,
    CAMP_REVIVE = 5,
    CAMP_DISMISS = 6,
    CAMP_ITEMS = 7,
    CAMP_SAVE = 8,
    CAMP_SORTIE = 9,
    CAMP_DIFFICULTY = 10,
    CAMP_QUIT = 11,
    CAMP_COMMAND_COUNT = 12,
};

// The command's name in the menu (CP932).
const std::string& CampCommandName(int32_t command);
// The enabled commands among the first twelve flags, in order; the status
// command alone when none is.
std::vector<int32_t> CampCommands(const CheckedVector<MenuFlag>& flags);

// The difficulty after one frame of the direction keys (the first of up,
// down, left, right): up +1 and right +10 go round from the highest to 0,
// down -1 and left -10 from 0 to the highest; otherwise right and left stop
// at the ends.
int32_t StepDifficulty(int32_t value, int32_t highest, uint16_t direction);

// The result of an operation that can be refused.
enum class CampResult {
    Done,
    Refused,  // the buzzer: not allowed now
    Failed,   // the list could not do it; nothing happens
};

// Hire-list or fallen-list entry index into the party for its price.
// Refused for too little money or a full party; Failed when the list does
// not give the unit.
CampResult HireCandidate(int32_t index);
CampResult ReviveFallen(int32_t index);
// Whether each equipped item of unit would fit back into the bag.
bool EquipmentFitsInBag(const FriendUnit& unit);
// Releases the member of party slot: its release value is paid, its
// equipment goes back to the bag and the slot becomes free. Refused for a
// member that may not be released, or whose equipment the bag cannot take
// back (it would be lost).
CampResult DismissMember(int32_t slot);
// Takes the item of equipment slot (0 weapon, 1 armour) off into the bag;
// Failed for an empty slot, Refused when the bag is full of the item.
CampResult UnequipSlot(FriendUnit& unit, int32_t slot);
// The member of party slot leads, nobody else.
void SetLeader(int32_t slot);
void SwapPartyUnits(int32_t a, int32_t b);
void SwapStockItems(int32_t a, int32_t b);
void SwapSkills(FriendUnit& unit, int32_t a, int32_t b);
// A stored save-list row held within the slots (0..98 with every slot).
int32_t ClampSaveCursor(int32_t row, int32_t slots);
