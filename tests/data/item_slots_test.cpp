/*
 * Checks how lists of item slots are filled, emptied, searched and filtered, and how a sell price
 * is worked out. The fixture builds the global item table before each test, because the slot
 * functions look up stack limits and kinds there by item number. Most cases build a list with
 * Slot, call one function and compare the outcome as plain pairs. Item number 0 runs through the
 * cases as the mark of a free slot, although record 0 is also a real table entry with a kind of
 * its own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/item_slots.h"
#include "tests/support/game_tables.h"

namespace {

ItemSlot Slot(int32_t item, int32_t count) {
    ItemSlot s;
    s.m_nItem = item;
    s.m_nCount = count;
    return s;
}

// Keeps order and free slots, so one expectation covers the whole list, including slots that
// should not have moved.
std::vector<std::pair<int32_t, int32_t>> Pairs(const ItemSlotList& list) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& s : list) out.emplace_back(s.m_nItem, s.m_nCount);
    return out;
}

using P = std::pair<int32_t, int32_t>;

// Items 0..6: 0 medicine, 1 and 2 weapons, 3 armour, 4 treasure, 5 limit 99,
// 6 a damaged limit of 0.
class ItemSlots : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_WEAPON, ITEM_ARMOUR, ITEM_TREASURE,
                               ITEM_MEDICINE, ITEM_MEDICINE});
        vecItem[2].m_nStackMax = 5;
        vecItem[6].m_nStackMax = 0;
    }
};

struct AddCase {
    const char* what;
    std::vector<P> before;
    int32_t item;
    int32_t delta;
    int32_t result;
    std::vector<P> after;
};

// A result of 1 does not mean that the whole delta went in: 97 + 5 is cut to 99 and still gives 1.
// A result of 0 goes with an unchanged list. A removal that reaches 0 or less clears the item
// number too, while an addition that ends at 0 keeps it: -10 + 3 is -7, raised to 0, and the slot
// stays with item 5. The INT_MAX and INT_MIN rows need a sum that does not wrap in 32 bits.
TEST_F(ItemSlots, AddAndRemoveByTheStackRules) {
    const AddCase cases[] = {
        {"to a held item, up to the limit", {{5, 98}}, 5, 3, 1, {{5, 99}}},
        {"surplus beyond the limit is dropped", {{5, 97}}, 5, 5, 1, {{5, 99}}},
        {"a lower limit", {{0, 0}, {2, 4}}, 2, 3, 1, {{0, 0}, {2, 5}}},
        {"a new item takes the first empty slot", {{1, 1}, {0, 0}, {0, 0}}, 3, 2, 1, {{1, 1}, {3, 2}, {0, 0}}},
        {"the held slot wins over an earlier empty one", {{0, 0}, {3, 1}}, 3, 1, 1, {{0, 0}, {3, 2}}},
        {"no empty slot", {{1, 1}, {3, 1}}, 4, 1, 0, {{1, 1}, {3, 1}}},
        {"item 0 with a count is not empty for an addition", {{0, 3}}, 4, 1, 0, {{0, 3}}},
        {"item 0 is never added", {{0, 0}}, 0, 1, 0, {{0, 0}}},
        {"a huge addition gives the limit", {{5, 50}}, 5, INT_MAX, 1, {{5, 99}}},
        {"removing part", {{5, 10}}, 5, -4, 1, {{5, 6}}},
        {"removing more than held frees the slot", {{4, 1}}, 4, -2, 1, {{0, 0}}},
        {"removing all frees the slot", {{4, 2}}, 4, -2, 1, {{0, 0}}},
        {"removing an item not held", {{4, 2}}, 3, -1, 0, {{4, 2}}},
        {"a huge removal", {{4, 2}}, 4, INT_MIN, 1, {{0, 0}}},
        {"a damaged negative count climbs from 0", {{5, -10}}, 5, 3, 1, {{5, 0}}},
        {"delta 0 changes nothing", {{5, 200}}, 5, 0, 1, {{5, 200}}},
        {"delta 0 of an item not held", {{1, 1}}, 4, 0, 1, {{1, 1}}},
        {"a limit of 0 leaves the item with no count", {{0, 0}}, 6, 5, 1, {{6, 0}}},
        {"a count above the limit is cut by a removal", {{5, 300}}, 5, -1, 1, {{5, 99}}},
    };
    for (const auto& c : cases) {
        ItemSlotList list;
        for (auto [item, count] : c.before) list.push_back(Slot(item, count));
        EXPECT_EQ(AddItemToSlots(list, c.item, c.delta), c.result) << c.what;
        // Compared for refused calls as well, to show that they leave the list alone.
        EXPECT_EQ(Pairs(list), c.after) << c.what;
    }
}

TEST_F(ItemSlots, FindAndCount) {
    ItemSlotList list = {Slot(1, 2), Slot(0, 0), Slot(3, 4), Slot(0, 5), Slot(3, 9)};
    EXPECT_EQ(FindItemSlot(list, 3), 2);
    EXPECT_EQ(FindItemSlot(list, 0), 1);  // the first free slot, whatever its count
    EXPECT_EQ(FindItemSlot(list, 4), -1);
    EXPECT_EQ(CountItemInSlots(list, 3), 4);  // the first slot of the item
    EXPECT_EQ(CountItemInSlots(list, 4), 0);
    EXPECT_EQ(CountItemInSlots(list, 0), 0);
    // Item 0 is counted like any other number, from its first slot: here that slot holds 7, while
    // in the list above it held 0.
    EXPECT_EQ(CountItemInSlots(ItemSlotList{Slot(2, 0), Slot(0, 7)}, 0), 7);

    EXPECT_EQ(FindItemSlotByKind(list, ITEM_ARMOUR), 2);
    EXPECT_EQ(FindItemSlotByKind(list, ITEM_WEAPON), 0);    // a match at slot 0
    EXPECT_EQ(FindItemSlotByKind(list, ITEM_TREASURE), 0);  // none: the same answer
    // A free slot reads record 0, a medicine, so it is found before the real one.
    list.push_back(Slot(5, 1));
    EXPECT_EQ(FindItemSlotByKind(list, ITEM_MEDICINE), 1);
}

TEST_F(ItemSlots, FilterByKind) {
    ItemSlotList bag = {Slot(0, 0), Slot(1, 1), Slot(3, 2), Slot(0, 0), Slot(2, 3), Slot(0, 0)};
    ItemSlotList out = {Slot(4, 4)};
    // The old content of the output list is replaced, and matches keep their order in the bag. The
    // last argument asks for one free slot at the end; the bag's own free slots are left out here
    // because record 0 is a medicine, not a weapon.
    FilterItemSlots(bag, out, ITEM_WEAPON, true);
    EXPECT_EQ(Pairs(out), (std::vector<P>{{1, 1}, {2, 3}, {0, 0}}));
    FilterItemSlots(bag, out, ITEM_WEAPON, false);
    EXPECT_EQ(Pairs(out), (std::vector<P>{{1, 1}, {2, 3}}));
    // The free slots are of record 0's kind.
    FilterItemSlots(bag, out, ITEM_MEDICINE, false);
    EXPECT_EQ(Pairs(out), (std::vector<P>{{0, 0}, {0, 0}, {0, 0}}));
    // Nothing matches, so the one slot left is the free slot that was asked for.
    FilterItemSlots(bag, out, ITEM_TREASURE, true);
    EXPECT_EQ(Pairs(out), (std::vector<P>{{0, 0}}));
}

// A slot is in use only with a nonzero item number and a count above 0; either alone is not
// enough.
TEST_F(ItemSlots, UsedSlots) {
    EXPECT_TRUE(Slot(3, 1).IsUsed());
    EXPECT_FALSE(Slot(3, 0).IsUsed());
    EXPECT_FALSE(Slot(0, 3).IsUsed());
    EXPECT_FALSE(Slot(3, -1).IsUsed());
}

// The price is a percentage of the item's price: 15 at 50 is 7.5 and gives 8, -15 gives -8, and 1
// at 30 is 0.3 and gives 0. At 300, 2000000000 would be 6000000000, which is held at the largest
// 32-bit value.
TEST_F(ItemSlots, SellPriceRoundsHalvesAwayFromZero) {
    struct {
        int32_t rate, price, sell;
    } const cases[] = {
        {50, 15, 8}, {50, 13, 7}, {50, 14, 7}, {0, 100, 0}, {100, 999999, 999999}, {30, 1, 0}, {50, -15, -8},
        {300, 2000000000, 2147483647},  // the product does not wrap
    };
    for (const auto& c : cases) {
        SysData.m_nSellRate = c.rate;
        ItemData item;
        item.m_nPrice = c.price;
        EXPECT_EQ(item.GetSellPrice(), c.sell) << c.rate << " " << c.price;
    }
}

}  // namespace
