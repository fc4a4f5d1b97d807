/*
 * Carries out the camp's commands on the party, the waiting lists, the bag and the money, without
 * reading keys or drawing. The screens pass list or slot indices and choose their sound from the
 * CampResult that comes back. Operations that move money check their conditions before they change
 * anything, so a refusal costs the player nothing. The data is global, in Play and vecParty, so a
 * change shows in the next lookup by the screens. Not every function checks its index; some leave
 * that to the caller.
 */
#include "play/camp/camp_rules.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "data/globals.h"
#include "data/save_file.h"
#include "platform/sjis.h"
#include "play/money.h"
#include "play/value_keys.h"

// The names have to stand in the order of CampCommand, as the number is the index. A number
// outside 0 to 11 gives an empty name.
const std::string& CampCommandName(int32_t command) {
    static const std::array<std::string, CAMP_COMMAND_COUNT> names = {
        sjis::SJ("ステータス"), sjis::SJ("そうび"),   sjis::SJ("リーダー"),
        sjis::SJ("おみせ"),     sjis::SJ("やとう"),   sjis::SJ("ふっかつ"),
        sjis::SJ("ほうしゅつ"), sjis::SJ("もちもの"), sjis::SJ("セーブ"),
        sjis::SJ("しゅつげき"), sjis::SJ("なんいど"), sjis::SJ("しゅうりょう"),
    };
    static const std::string none;
    return command >= 0 && command < CAMP_COMMAND_COUNT ? names[static_cast<size_t>(command)]
                                                        : none;
}

std::vector<int32_t> CampCommands(const CheckedVector<MenuFlag>& flags) {
    std::vector<int32_t> commands;
    // A longer list from hand-made data has no commands past the twelfth.
    for (int32_t i = 0; i < CAMP_COMMAND_COUNT && i < flags.Size(); ++i)
        if (flags[i].m_bEnabled) commands.push_back(i);
    // The main menu indexes this list by its cursor row without a check, so it must never be
    // empty.
    if (commands.empty()) commands.push_back(CAMP_STATUS);
    return commands;
}

// With highest 25, right goes from 20 to 25, not 30, and only the next press goes on to 0. Left
// goes from 5 to 0, then to 25. A value already above highest returns to 0 with up or right.
int32_t StepDifficulty(int32_t value, int32_t highest, uint16_t direction) {
    switch (ValueKeyDelta(direction)) {
        case 1:
            return value >= highest ? 0 : value + 1;
        case -1:
            return value <= 0 ? highest : value - 1;
        case -10:
            return value <= 0 ? highest : std::max(value - 10, 0);
        case 10:
            return value >= highest ? 0 : std::min(value + 10, highest);
        default:
            return value;
    }
}

namespace {

bool PartyIsFull() { return CountUnitsInUse(vecParty) >= PARTY_SLOTS; }

}  // namespace

// The money is taken only after HireUnit has succeeded, so a failure costs nothing.
CampResult HireCandidate(int32_t index) {
    if (!Play.m_vecHire.InRange(index)) return CampResult::Failed;
    // The entry leaves the list when hired: its price is taken first.
    const int32_t price = Play.m_vecHire[index].GetHireCost();
    if (Play.m_nMoney < price || PartyIsFull()) return CampResult::Refused;
    if (!Play.HireUnit(index)) return CampResult::Failed;
    // Negated in 64 bits, where no 32-bit price can overflow.
    AddMoney(-int64_t{price});
    return CampResult::Done;
}

CampResult ReviveFallen(int32_t index) {
    if (!Play.m_vecFallen.InRange(index)) return CampResult::Failed;
    // Read before ReviveUnit, after which the index may no longer name this unit.
    const int32_t price = Play.m_vecFallen[index].GetReviveCost();
    if (Play.m_nMoney < price || PartyIsFull()) return CampResult::Refused;
    if (!Play.ReviveUnit(index)) return CampResult::Failed;
    AddMoney(-int64_t{price});
    return CampResult::Done;
}

bool EquipmentFitsInBag(const FriendUnit& unit) {
    const int32_t worn[] = {unit.m_Weapon.m_nItem, unit.m_Armour.m_nItem};
    for (int32_t item : worn) {
        if (item == 0) continue;
        // The same item in both slots comes back twice. With a stack limit of 99 and 98 counted
        // already, one returning copy fits but two would make 100, and the answer is false.
        const int64_t returning = std::count(std::begin(worn), std::end(worn), item);
        if (Play.GetItemCount(item) + returning > vecItem[item].m_nStackMax) return false;
    }
    return true;
}

CampResult DismissMember(int32_t slot) {
    FriendUnit& unit = vecParty[slot];
    if (unit.m_nClass == 0) return CampResult::Failed;
    if (unit.m_bNoRelease || !EquipmentFitsInBag(unit)) return CampResult::Refused;
    // The order matters: the value is read while the unit is intact, and the equipment has to be
    // off before Reset wipes its slots.
    AddMoney(unit.GetReleaseValue());
    unit.UnequipAll();
    unit.Reset();
    // Class 0 is what marks a slot as free, here and in the screens.
    unit.m_nClass = 0;
    return CampResult::Done;
}

CampResult UnequipSlot(FriendUnit& unit, int32_t slot) {
    const ItemSlot& worn = slot == 0 ? unit.m_Weapon : unit.m_Armour;
    if (worn.m_nItem == 0) return CampResult::Failed;
    return unit.Unequip(slot) ? CampResult::Done : CampResult::Refused;
}

void SetLeader(int32_t slot) {
    // Cleared for the whole party first, free slots included, so exactly one flag is set
    // afterwards.
    for (FriendUnit& unit : vecParty) unit.m_bLeader = 0;
    vecParty[slot].m_bLeader = 1;
}

void SwapPartyUnits(int32_t a, int32_t b) {
    if (a != b) std::swap(vecParty[a], vecParty[b]);
}

void SwapStockItems(int32_t a, int32_t b) {
    if (a != b) std::swap(Play.m_vecItemBag[a], Play.m_vecItemBag[b]);
}

void SwapSkills(FriendUnit& unit, int32_t a, int32_t b) {
    if (a != b && unit.m_vecSkill.InRange(a) && unit.m_vecSkill.InRange(b))
        std::swap(unit.m_vecSkill[a], unit.m_vecSkill[b]);
}

// With 20 slots a stored row 50 becomes 19. With no slots the upper bound would be -1; the outer
// max lifts it to 0, as std::clamp needs a low bound no higher than the high one.
int32_t ClampSaveCursor(int32_t row, int32_t slots) {
    return std::clamp(row, 0, std::max(std::min(slots, SAVE_SLOTS) - 1, 0));
}
