#include <gtest/gtest.h>

#include "data/globals.h"
#include "platform/random.h"
#include "tests/support/game_tables.h"

namespace {

ItemSlot Slot(int32_t item, int32_t count) {
    ItemSlot s;
    s.m_nItem = item;
    s.m_nCount = count;
    return s;
}

// Class 1 grows every stat from 10 at level 1 by 2 a level to 28 at level
// 10; class 2 likewise from 5 to 14 over 10 levels. Items: 1 a weapon, 2 an
// armour, 3 a medicine with a stack limit of 50.
class PartyPool : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_MEDICINE, ITEM_TREASURE});
        vecItem[3].m_nStackMax = 50;
        game_tables::SetClasses({10, 10, 10});
        for (int i = 0; i < 9; ++i) {
            vecClass[1].m_nBaseStat[i] = 10;
            vecClass[1].m_nMaxStat[i] = 28;
            vecClass[2].m_nBaseStat[i] = 5;
            vecClass[2].m_nMaxStat[i] = 14;
        }
        game_tables::SetSkillCount(3);
        FriendUnit free;
        free.m_nClass = 0;
        vecParty.assign(PARTY_SLOTS, free);
        Play = PlayData();
        Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
        platform::GameRandom().Seed(1);
    }

    // A unit with none of the random parts: generating it draws nothing.
    static FriendUnit Fixed(int32_t cls, int32_t level, const char* name) {
        FriendUnit u;
        u.m_nClass = cls;
        u.m_nLevel = level;
        u.m_strName = name;
        u.m_bRandomName = 0;
        u.m_bRandomGrowth = 0;
        u.m_bRandomSkills = 0;
        u.Validate();
        return u;
    }

    static void FillParty(int32_t slots) {
        for (int32_t i = 0; i < slots; ++i) vecParty[i] = Fixed(1, 1, "in use");
    }
};

TEST_F(PartyPool, JoinTakesTheFirstFreeSlotAndRegenerates) {
    FillParty(63);
    FriendUnit m = Fixed(1, 4, "joiner");
    m.m_Stat[STAT_ATTACK].m_nBase = 500;  // rebuilt from the class
    ASSERT_EQ(Play.JoinParty(m), 1);
    const FriendUnit& joined = vecParty[63];
    EXPECT_EQ(joined.m_strName, "joiner");
    EXPECT_EQ(joined.m_nLevel, 4);
    EXPECT_EQ(joined.m_Stat[STAT_ATTACK].m_nBase, 16);
    EXPECT_EQ(joined.m_vecSkill.size(), 3u);
    EXPECT_EQ(m.m_Stat[STAT_ATTACK].m_nBase, 500);  // the source is left alone

    // A full pool: nothing changes and nothing is drawn.
    FriendUnit random = Fixed(1, 4, "random");
    random.m_bRandomGrowth = 1;
    platform::GameRandom().Seed(5);
    EXPECT_EQ(Play.JoinParty(random), 0);
    EXPECT_EQ(platform::GameRandom().Draws(), 0u);

    // A slot freed in the middle is the next one taken.
    vecParty[17].m_nClass = 0;
    vecParty[63].m_nClass = 0;
    ASSERT_EQ(Play.JoinParty(random), 1);
    EXPECT_EQ(vecParty[17].m_strName, "random");
    EXPECT_GT(platform::GameRandom().Draws(), 0u);  // its random growth was rolled
    EXPECT_EQ(vecParty[63].m_nClass, 0);
}

TEST_F(PartyPool, HireCandidates) {
    EXPECT_EQ(Play.AddHireCandidate(Fixed(0, 1, "empty")), 0);
    EXPECT_TRUE(Play.m_vecHire.empty());
    FriendUnit m = Fixed(2, 3, "candidate");
    m.m_Stat[STAT_HP].m_nBase = 1;
    ASSERT_EQ(Play.AddHireCandidate(m), 1);
    ASSERT_EQ(Play.m_vecHire.size(), 1u);
    EXPECT_EQ(Play.m_vecHire[0].m_Stat[STAT_HP].m_nBase, 7);  // regenerated at level 3

    // At a new game: the flagged Friend.dat records in table order; record 0
    // is empty.
    vecFriend = {Fixed(0, 1, "zero"), Fixed(1, 1, "a"), Fixed(2, 2, "b"), Fixed(1, 5, "c")};
    for (int i = 0; i < 4; ++i) vecFriend[i].m_nIndex = i;
    vecFriend[2].m_bStartInHireList = 0;
    Play.m_vecHire.clear();
    Play.AddInitialHireCandidates();
    ASSERT_EQ(Play.m_vecHire.size(), 2u);
    EXPECT_EQ(Play.m_vecHire[0].m_strName, "a");
    EXPECT_EQ(Play.m_vecHire[1].m_strName, "c");
    EXPECT_EQ(Play.m_vecHire[1].m_Stat[STAT_SPEED].m_nBase, 18);
}

TEST_F(PartyPool, HiringKeepsOrRebuildsTheEntry) {
    vecFriend = {Fixed(0, 1, "zero"), Fixed(1, 1, "friend one"), Fixed(2, 6, "friend two")};
    for (int i = 0; i < 3; ++i) vecFriend[i].m_nIndex = i;
    FriendUnit stays = Fixed(1, 2, "shown");
    stays.m_nIndex = 2;
    stays.m_bStayListed = 1;
    stays.m_Stat[STAT_ATTACK].m_nBase = 321;  // as rolled for the list
    FriendUnit leaves = Fixed(1, 3, "once");
    leaves.m_bStayListed = 0;
    Play.m_vecHire = {stays, leaves};
    FillParty(2);

    ASSERT_EQ(Play.HireUnit(0), 1);
    // The hired unit is the one shown, not regenerated.
    EXPECT_EQ(vecParty[2].m_strName, "shown");
    EXPECT_EQ(vecParty[2].m_Stat[STAT_ATTACK].m_nBase, 321);
    // The entry is its Friend.dat record again, regenerated at that record's level.
    ASSERT_EQ(Play.m_vecHire.size(), 2u);
    EXPECT_EQ(Play.m_vecHire[0].m_strName, "friend two");
    EXPECT_EQ(Play.m_vecHire[0].m_nClass, 2);
    EXPECT_EQ(Play.m_vecHire[0].m_Stat[STAT_ATTACK].m_nBase, 10);

    ASSERT_EQ(Play.HireUnit(1), 1);
    EXPECT_EQ(vecParty[3].m_strName, "once");
    ASSERT_EQ(Play.m_vecHire.size(), 1u);

    EXPECT_EQ(Play.HireUnit(1), 0);
    EXPECT_EQ(Play.HireUnit(-1), 0);

    // No Friend.dat record of that number: the entry is only regenerated.
    Play.m_vecHire[0].m_nIndex = 9;
    Play.m_vecHire[0].m_strName = "orphan";
    Play.m_vecHire[0].m_Stat[STAT_ATTACK].m_nBase = 1;
    ASSERT_EQ(Play.HireUnit(0), 1);
    EXPECT_EQ(Play.m_vecHire[0].m_strName, "orphan");
    EXPECT_EQ(Play.m_vecHire[0].m_Stat[STAT_ATTACK].m_nBase, 10);

    // A full pool: nothing changes.
    FillParty(PARTY_SLOTS);
    EXPECT_EQ(Play.HireUnit(0), 0);
    EXPECT_EQ(Play.m_vecHire.size(), 1u);
    EXPECT_EQ(vecParty[4].m_strName, "in use");
}

TEST_F(PartyPool, FallingReturnsTheEquipmentAndRevivingBringsTheUnitBack) {
    FriendUnit m = Fixed(1, 1, "hero");
    m.m_Weapon = Slot(1, 1);
    m.m_Armour = Slot(2, 1);
    m.m_Stat[STAT_HP].m_nBase = 30;
    m.m_Stat[STAT_SP].m_nBase = 12;
    m.Recompute();
    m.m_Stat[STAT_HP].m_nValue = 0;
    m.m_Stat[STAT_SP].m_nValue = 3;
    m.m_bFallen = 1;
    Play.m_vecItemBag[0] = Slot(2, 4);
    ASSERT_EQ(Play.AddFallenUnit(m), 1);
    EXPECT_EQ(Play.GetItemCount(1), 1);
    EXPECT_EQ(Play.GetItemCount(2), 5);
    ASSERT_EQ(Play.m_vecFallen.size(), 1u);
    const FriendUnit& fallen = Play.m_vecFallen[0];
    EXPECT_EQ(fallen.m_Weapon.m_nItem, 0);
    EXPECT_EQ(fallen.m_Armour.m_nItem, 0);
    EXPECT_EQ(fallen.m_Stat[STAT_HP].m_nValue, 30);
    EXPECT_EQ(fallen.m_Stat[STAT_SP].m_nValue, 12);
    EXPECT_EQ(m.m_nClass, 1);  // the caller frees the party slot

    EXPECT_EQ(Play.AddFallenUnit(vecParty[0]), 0);  // class 0
    EXPECT_EQ(Play.m_vecFallen.size(), 1u);

    // With the weapon held at its limit in the bag it cannot go back, and the
    // fallen copy keeps it.
    FriendUnit armed = Fixed(1, 1, "armed");
    armed.m_Weapon = Slot(1, 1);
    Play.m_vecItemBag[1] = Slot(1, 99);
    ASSERT_EQ(Play.AddFallenUnit(armed), 1);
    EXPECT_EQ(Play.m_vecFallen[1].m_Weapon.m_nItem, 1);
    EXPECT_EQ(Play.GetItemCount(1), 99);

    FillParty(PARTY_SLOTS);
    vecParty[40].m_nClass = 0;
    ASSERT_EQ(Play.ReviveUnit(0), 1);
    EXPECT_EQ(vecParty[40].m_strName, "hero");
    EXPECT_EQ(vecParty[40].m_bFallen, 0);
    ASSERT_EQ(Play.m_vecFallen.size(), 1u);
    EXPECT_EQ(Play.m_vecFallen[0].m_strName, "armed");
    EXPECT_EQ(Play.ReviveUnit(0), 0);  // full again
    EXPECT_EQ(Play.m_vecFallen.size(), 1u);
    vecParty[5].m_nClass = 0;
    EXPECT_EQ(Play.ReviveUnit(1), 0);
    EXPECT_EQ(Play.ReviveUnit(-1), 0);
    EXPECT_EQ(vecParty[5].m_nClass, 0);
}

TEST_F(PartyPool, BagOperations) {
    EXPECT_EQ(Play.AddItem(1, 2), 1);
    EXPECT_EQ(Play.AddItem(3, 60), 1);
    EXPECT_EQ(Play.GetItemCount(3), 50);  // its stack limit
    EXPECT_EQ(Play.AddItem(2, 1), 1);
    EXPECT_EQ(Play.GetItemCount(1), 2);
    EXPECT_EQ(Play.GetItemCount(4), 0);
    EXPECT_EQ(Play.FindItemOfKind(ITEM_ARMOUR), 2);
    EXPECT_EQ(Play.FindItemOfKind(ITEM_TREASURE), 0);
    EXPECT_EQ(Play.FindItemOfKind(ITEM_MEDICINE), 1);
    ItemSlotList weapons;
    Play.GetItemsOfKind(weapons, ITEM_WEAPON, true);
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0].m_nItem, 1);
    EXPECT_EQ(weapons[1].m_nItem, 0);
    EXPECT_EQ(Play.AddItem(1, -2), 1);
    EXPECT_EQ(Play.m_vecItemBag[0].m_nItem, 0);
    EXPECT_EQ(Play.AddItem(1, -1), 0);
}

TEST_F(PartyPool, ShopGoods) {
    ASSERT_EQ(Play.AddShopItem(4), 1);
    ASSERT_EQ(Play.AddShopItem(3), 1);
    ASSERT_EQ(Play.AddShopItem(1), 1);
    ASSERT_EQ(Play.m_vecShopGoods.size(), 3u);
    EXPECT_EQ(Play.m_vecShopGoods[0].m_nCount, 99);
    EXPECT_EQ(Play.m_vecShopGoods[1].m_nCount, 50);  // the stack limit is lower
    Play.m_vecShopGoods[0].m_nCount = 1;
    EXPECT_EQ(Play.AddShopItem(4), 0);
    EXPECT_EQ(Play.m_vecShopGoods.size(), 3u);
    EXPECT_EQ(Play.m_vecShopGoods[0].m_nCount, 1);
    Play.SortShopItems();
    std::vector<int32_t> order;
    for (const auto& s : Play.m_vecShopGoods) order.push_back(s.m_nItem);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 4}));
}

}  // namespace
