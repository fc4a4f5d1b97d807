// The camp's rules as tables: the commands the menu offers, the difficulty
// keys, hiring and reviving for money, dismissal with its equipment, taking
// equipment off and putting it on against the bag's limits, the swaps, the
// stored save row.
#include "play/camp/camp_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/input/pad_state.h"
#include "play/party_grid.h"
#include "tests/support/game_tables.h"

namespace {

// The tests run rows of cases through the camp's rule functions and compare the result and the
// state left behind. That state is global: the party, the money, the bag and the hire and fallen
// lists, all set up by the CampRules fixture. Loops that change it call SetUp again for each case,
// so no row sees what an earlier one left. The rules answer Done, Refused when a limit or a price
// stands in the way, or Failed when there is nothing to act on, and a refusal must leave the
// checked state as it was.
TEST(CampCommands, TheEnabledAmongTheFirstTwelve) {
    struct Case {
        const char* name;
        std::vector<int32_t> enabled;  // the flags, in list order
        std::vector<int32_t> commands;
    };
    // The result holds the positions of the enabled flags, so flags set at 1, 3, 8, 9 and 11 give
    // just those numbers. Position 12 and beyond are ignored, and when nothing is left the answer
    // is command 0 rather than an empty menu.
    const Case cases[] = {
        {"all twelve",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"some", {0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1}, {1, 3, 8, 9, 11}},
        {"none: the status alone", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0}},
        {"a thirteenth entry is not a command", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0}},
        {"thirteen, all enabled",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"a short list", {0, 0, 1}, {2}},
    };
    for (const Case& c : cases) {
        // The list is exactly as long as the case's flags, so the short list also checks that no
        // twelve entries are taken for granted.
        CheckedVector<MenuFlag> flags(c.enabled.size());
        for (size_t i = 0; i < c.enabled.size(); ++i) flags[i].m_bEnabled = c.enabled[i];
        EXPECT_EQ(CampCommands(flags), c.commands) << c.name;
    }
    // The last valid number has a name, and the first one past it gives an empty text.
    EXPECT_FALSE(CampCommandName(CAMP_COMMAND_COUNT - 1).empty());
    EXPECT_TRUE(CampCommandName(CAMP_COMMAND_COUNT).empty());
}

TEST(CampDifficulty, KeysGoRoundAtTheEnds) {
    struct Case {
        int32_t value, highest;
        uint16_t direction;
        int32_t expected;
    };
    // Up and down move by 1, left and right by 10, within 0 to highest. A step that would pass an
    // end stops there, and only a value already at that end goes round: with highest 5, right
    // takes 3 to 5, and right again takes 5 to 0. The cases with highest 30 show the full step of
    // 10.
    const Case cases[] = {
        {5, 5, PAD_UP, 0},
        {0, 5, PAD_DOWN, 5},
        {3, 5, PAD_LEFT, 0},
        {3, 5, PAD_RIGHT, 5},
        {0, 5, PAD_LEFT, 5},
        {5, 5, PAD_RIGHT, 0},
        {2, 5, PAD_UP, 3},
        {4, 5, PAD_DOWN, 3},
        {20, 30, PAD_LEFT, 10},
        {15, 30, PAD_RIGHT, 25},
        {2, 5, 0, 2},
        // One change a frame, in the order up, down, left, right.
        {2, 5, PAD_UP | PAD_DOWN, 3},
        {2, 5, PAD_DOWN | PAD_LEFT, 1},
        {2, 5, PAD_LEFT | PAD_RIGHT, 0},
        {2, 5, PAD_RIGHT | PAD_UP, 3},
        // Without a second difficulty every key stays on 0.
        {0, 0, PAD_UP, 0},
        {0, 0, PAD_LEFT, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepDifficulty(c.value, c.highest, c.direction), c.expected)
            << c.value << " of " << c.highest << " by " << c.direction;
}

// Items: 1 a sword (weapon, up to 3), 2 a mail (armour, up to 3), 3 a herb.
// Release pays 50 + 20 a level, hiring 100 + 50 a level, reviving 200 + 100.
class CampRules : public ::testing::Test {
protected:
    // Also called by the table loops before each case, so whatever a case changes has to be put
    // back here.
    void SetUp() override {
        game_tables::SetListSizes(1, 1, 1);
        game_tables::SetClasses({1, 99, 99});
        game_tables::SetSkillCount(4);
        // The numbers are positions in this list. Item 0 marks an empty slot elsewhere in these
        // tests, so the usable items start at 1.
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_MEDICINE});
        // The cases about a full bag rest on this limit: 3 of an item fill its place and 2 leave
        // room for one more.
        for (int32_t i = 1; i <= 3; ++i) vecItem[i].m_nStackMax = 3;
        SysData.m_nReleaseBase = 50;
        SysData.m_nReleasePerLevel = 20;
        SysData.m_nHireBase = 100;
        SysData.m_nHirePerLevel = 50;
        SysData.m_nReviveBase = 200;
        SysData.m_nRevivePerLevel = 100;
        Play.Reset();
        // Sized from the item table, so it has to come after SetItems.
        Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
        Play.m_vecHire.clear();
        Play.m_vecFallen.clear();
        vecParty.assign(PARTY_SLOTS, FriendUnit{});
        // Class 0 marks a free slot. CountUnitsInUse is expected to pass over such units.
        for (FriendUnit& u : vecParty) u.m_nClass = 0;
    }

    static FriendUnit Member(int32_t level) {
        FriendUnit u;
        u.m_nClass = 1;
        u.m_nLevel = level;
        u.m_bStayListed = 0;
        return u;
    }
    // An equipment slot holding item once, or empty for item 0.
    static ItemSlot Worn(int32_t item) {
        // Item and count go together: a worn item counts 1, an empty slot has 0 for both.
        ItemSlot slot;
        slot.m_nItem = item;
        slot.m_nCount = item ? 1 : 0;
        return slot;
    }
    // Fills from slot 0 without gaps, so the first free slot has the number of members as its
    // index. The hiring test relies on this to find the newcomer.
    static void FillParty(int32_t members) {
        for (int32_t i = 0; i < members; ++i) vecParty[i] = Member(1);
    }

};

TEST_F(CampRules, HireAndReviveForMoney) {
    struct Case {
        const char* name;
        bool revive;
        int32_t money, level, members;
        CampResult result;
        int32_t moneyAfter, membersAfter;
    };
    // Hiring at level 2 costs 100 + 50 * 2 = 200, so 200 is enough and 199 is not. Reviving at
    // level 3 costs 200 + 100 * 3 = 500, which leaves 500 of 1000. The full-party rows have money
    // in plenty, so only the missing slot can refuse them.
    const Case cases[] = {
        {"hire with money to spare", false, 1000, 2, 3, CampResult::Done, 800, 4},
        {"hire with exactly the price", false, 200, 2, 3, CampResult::Done, 0, 4},
        {"hire one short of the price", false, 199, 2, 3, CampResult::Refused, 199, 3},
        {"hire into a full party", false, 999999, 1, 64, CampResult::Refused, 999999, 64},
        {"hire into the last free slot", false, 150, 1, 63, CampResult::Done, 0, 64},
        {"revive", true, 1000, 3, 0, CampResult::Done, 500, 1},
        {"revive with exactly the price", true, 300, 1, 10, CampResult::Done, 0, 11},
        {"revive one short", true, 299, 1, 10, CampResult::Refused, 299, 10},
        {"revive into a full party", true, 999999, 1, 64, CampResult::Refused, 999999, 64},
    };
    for (const Case& c : cases) {
        SetUp();
        FillParty(c.members);
        Play.m_nMoney = c.money;
        CheckedVector<FriendUnit>& list = c.revive ? Play.m_vecFallen : Play.m_vecHire;
        // The one picked stands between two others of different level, so taking the wrong entry
        // would show in the price: the level 7 neighbour costs 450 to hire.
        list = {Member(7), Member(c.level), Member(9)};
        list[1].m_bFallen = c.revive ? 1 : 0;
        list[1].m_strName = "picked";
        const CampResult result = c.revive ? ReviveFallen(1) : HireCandidate(1);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Play.m_nMoney, c.moneyAfter) << c.name;
        EXPECT_EQ(CountUnitsInUse(vecParty), c.membersAfter) << c.name;
        const bool done = c.result == CampResult::Done;
        // The entry leaves the list only when the deal is done; a refusal keeps all three.
        EXPECT_EQ(list.Size(), done ? 2 : 3) << c.name;
        if (done) {
            EXPECT_EQ(vecParty[c.members].m_strName, "picked") << c.name;
            // Someone revived must not arrive in the party still marked as fallen.
            EXPECT_EQ(vecParty[c.members].m_bFallen, 0) << c.name;
        }
    }
    // An index outside the list is Failed, not Refused: there is nobody to take and no price to
    // weigh.
    EXPECT_EQ(HireCandidate(5), CampResult::Failed);
    EXPECT_EQ(ReviveFallen(-1), CampResult::Failed);
}

TEST_F(CampRules, DismissalPaysAndReturnsTheEquipmentOrIsRefused) {
    struct Case {
        const char* name;
        int32_t weapon, armour;  // worn items
        int32_t swordsHeld, mailsHeld;
        int32_t noRelease;
        CampResult result;
        int32_t money, swordsAfter, mailsAfter;
    };
    // Every paid row gives 50 + 20 * 4 = 130. Equipment returns all or nothing: with the bag full
    // of mails the sword would still fit, yet the dismissal is refused and the count of swords
    // stays 0.
    const Case cases[] = {
        {"with both slots worn", 1, 2, 0, 1, 0, CampResult::Done, 50 + 20 * 4, 1, 2},
        {"bare-handed", 0, 0, 2, 2, 0, CampResult::Done, 130, 2, 2},
        {"the bag one short of full", 1, 0, 2, 0, 0, CampResult::Done, 130, 3, 0},
        {"the bag full of the sword", 1, 2, 3, 0, 0, CampResult::Refused, 0, 3, 0},
        {"the bag full of the mail", 1, 2, 0, 3, 0, CampResult::Refused, 0, 0, 3},
        {"may not be released", 0, 0, 0, 0, 1, CampResult::Refused, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        FillParty(3);
        // The reference is used again after the dismissal. That works because the slot is freed in
        // place by setting its class to 0 and the party is not shortened.
        FriendUnit& u = vecParty[2];
        u.m_nLevel = 4;
        u.m_bNoRelease = c.noRelease;
        u.m_Weapon = Worn(c.weapon);
        u.m_Armour = Worn(c.armour);
        Play.AddItem(1, c.swordsHeld);
        Play.AddItem(2, c.mailsHeld);
        EXPECT_EQ(DismissMember(2), c.result) << c.name;
        EXPECT_EQ(Play.m_nMoney, c.money) << c.name;
        EXPECT_EQ(Play.GetItemCount(1), c.swordsAfter) << c.name;
        EXPECT_EQ(Play.GetItemCount(2), c.mailsAfter) << c.name;
        const bool done = c.result == CampResult::Done;
        EXPECT_EQ(u.m_nClass, done ? 0 : 1) << c.name;
        EXPECT_EQ(CountUnitsInUse(vecParty), done ? 2 : 3) << c.name;
        if (!done) {
            // A refusal must not have taken the weapon off on the way to finding the bag full.
            EXPECT_EQ(u.m_Weapon.m_nItem, c.weapon) << c.name;
        }
    }
    EXPECT_EQ(DismissMember(40), CampResult::Failed);  // a free slot
}

TEST_F(CampRules, EquipmentAgainstTheBagLimits) {
    struct Case {
        const char* name;
        int32_t slot;
        int32_t worn;          // item in the slot before
        int32_t held1, held2;  // swords, mails in the bag
        int32_t choice;        // the entry's item; 0 takes the worn one off
        int32_t equipped;      // Equip's result
        int32_t wornAfter, held1After, held2After;
    };
    // The worn item goes back to the bag as the chosen one comes out. A sword for a sword
    // therefore leaves 1 in the bag: one returned, one taken. Taking a sword off with 3 already
    // held has nowhere to put it, so Equip gives 0 and it stays on. An item of the wrong kind is
    // refused even when the bag holds it.
    const Case cases[] = {
        {"a sword from the bag", 0, 0, 2, 0, 1, 1, 1, 1, 0},
        {"a sword for a sword", 0, 1, 1, 0, 1, 1, 1, 1, 0},
        {"the empty entry takes it off", 0, 1, 0, 0, 0, 1, 0, 1, 0},
        {"taking off into a full bag", 0, 1, 3, 0, 0, 0, 1, 3, 0},
        {"a sword not in the bag", 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"a mail into the weapon slot", 0, 0, 0, 2, 2, 0, 0, 0, 2},
        {"a mail into the armour slot", 1, 0, 0, 1, 2, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        FillParty(1);
        FriendUnit& u = vecParty[0];
        // Slot 0 is the weapon, slot 1 the armour.
        ItemSlot& slot = c.slot == 0 ? u.m_Weapon : u.m_Armour;
        slot = Worn(c.worn);
        Play.AddItem(1, c.held1);
        Play.AddItem(2, c.held2);
        ItemSlotList choices;
        Play.GetItemsOfKind(choices, c.slot == 0 ? ITEM_WEAPON : ITEM_ARMOUR, true);
        ItemSlot entry;
        entry.m_nItem = c.choice;
        // The count is read from the bag, so choosing a sword that is not held makes an entry with
        // count 0, which Equip has to refuse.
        entry.m_nCount = c.choice ? Play.GetItemCount(c.choice) : 0;
        EXPECT_EQ(u.Equip(c.slot, entry), c.equipped) << c.name;
        EXPECT_EQ(slot.m_nItem, c.wornAfter) << c.name;
        EXPECT_EQ(Play.GetItemCount(1), c.held1After) << c.name;
        EXPECT_EQ(Play.GetItemCount(2), c.held2After) << c.name;
    }
}

TEST_F(CampRules, TakingEquipmentOffWithTheThirdButton) {
    struct Case {
        const char* name;
        int32_t worn, held;
        CampResult result;
        int32_t wornAfter, heldAfter;
    };
    // The limit of 3 decides: 2 held become 3, while 3 held refuse and the sword stays on. An
    // empty slot is Failed even with the bag full, since there is nothing to take off.
    const Case cases[] = {
        {"into the bag", 1, 0, CampResult::Done, 0, 1},
        {"into a bag one short of full", 1, 2, CampResult::Done, 0, 3},
        {"into a bag full of it", 1, 3, CampResult::Refused, 1, 3},
        {"an empty slot does nothing", 0, 3, CampResult::Failed, 0, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        FillParty(1);
        FriendUnit& u = vecParty[0];
        u.m_Weapon = Worn(c.worn);
        Play.AddItem(1, c.held);
        EXPECT_EQ(UnequipSlot(u, 0), c.result) << c.name;
        EXPECT_EQ(u.m_Weapon.m_nItem, c.wornAfter) << c.name;
        EXPECT_EQ(Play.GetItemCount(1), c.heldAfter) << c.name;
    }
}

TEST_F(CampRules, SwapsLeaderAndSaveRow) {
    FillParty(2);
    vecParty[0].m_strName = "first";
    vecParty[1].m_strName = "second";
    vecParty[1].m_bLeader = 1;
    SwapPartyUnits(0, 9);  // onto a free slot: the member moves
    EXPECT_EQ(vecParty[0].m_nClass, 0);
    EXPECT_EQ(vecParty[9].m_strName, "first");
    // The old leader in slot 1 loses the mark, so there is one leader at a time. The argument is a
    // slot in the party, and the member moved there just before is the one named.
    SetLeader(9);
    EXPECT_EQ(vecParty[9].m_bLeader, 1);
    EXPECT_EQ(vecParty[1].m_bLeader, 0);
    EXPECT_EQ(FindLeaderIndex(), 9);

    // New items take the bag's places in the order they are added: item 1 in place 0 and item 3 in
    // place 1. SwapStockItems works on these places, not on item numbers.
    Play.AddItem(1, 2);
    Play.AddItem(3, 1);
    SwapStockItems(0, 1);
    EXPECT_EQ(Play.m_vecItemBag[0].m_nItem, 3);
    EXPECT_EQ(Play.m_vecItemBag[1].m_nItem, 1);
    // Swapping a place with itself must keep the entry whole; the count of 2 would be lost if one
    // side were cleared first.
    SwapStockItems(1, 1);
    EXPECT_EQ(Play.m_vecItemBag[1].m_nCount, 2);

    FriendUnit& u = vecParty[9];
    // The middle slot stays empty, so the swap below exchanges the two ends of the list.
    u.m_vecSkill.assign(3, SkillSlot{});
    u.m_vecSkill[0].m_nSkill = 2;
    u.m_vecSkill[2].m_nSkill = 3;
    SwapSkills(u, 0, 2);
    EXPECT_EQ(u.m_vecSkill[0].m_nSkill, 3);
    EXPECT_EQ(u.m_vecSkill[2].m_nSkill, 2);
    SwapSkills(u, 0, 7);  // outside the list: nothing
    EXPECT_EQ(u.m_vecSkill[0].m_nSkill, 3);

    struct Row {
        int32_t stored, slots, row;
    };
    // The row is kept within 0 and slots - 1, so 40 of 20 becomes 19 and -5 becomes 0. With no
    // slots at all that upper end would be -1, and the answer is 0.
    const Row rows[] = {{0, 99, 0},      {98, 99, 98}, {99, 99, 98}, {-5, 99, 0},
                        {12345, 99, 98}, {40, 20, 19}, {3, 0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(ClampSaveCursor(r.stored, r.slots), r.row) << r.stored << " of " << r.slots;
}

}  // namespace
