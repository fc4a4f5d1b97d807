// The shop: its quantity and price rules as tables, and whole visits driven
// key by key through its steps, checking money, bag, sounds and the cursor
// stack it shares with its owner.
#include "play/shop.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "engine/input/globals.h"
#include "engine/sound/sound_effects.h"
#include "engine/util/cursor.h"
#include "engine/util/thread.h"
#include "play/scene_manager.h"
#include "play/shop_rules.h"
#include "play/value_keys.h"
#include "tests/support/game_tables.h"

namespace {

// Checks the shop from its arithmetic up to complete visits. Tables cover the key steps, the
// quantity limits and the saturating total; the visits then feed one pad state per frame into the
// shop and look at its step and quantity, and at the shared Play and MenuCursor. Sounds are
// collected in a list that empties when read, so each check covers the keys since the last one.
// Steps carry over from key to key, which makes the order of calls part of every visit.
constexpr uint16_t DECIDE = 1, CANCEL = 2;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(ValueKeys, OneChangePerFrameInTheOrderUpDownLeftRight) {
    struct Case {
        uint16_t direction;
        uint16_t key;
        int32_t delta;
    };
    // When directions are held together only the first in the order counts, and the steps do not
    // add up: right with up gives 1, not 11.
    const Case cases[] = {
        {0, 0, 0},
        {PAD_UP, PAD_UP, 1},
        {PAD_DOWN, PAD_DOWN, -1},
        {PAD_LEFT, PAD_LEFT, -10},
        {PAD_RIGHT, PAD_RIGHT, 10},
        {PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT, PAD_UP, 1},
        {PAD_DOWN | PAD_LEFT, PAD_DOWN, -1},
        {PAD_LEFT | PAD_RIGHT, PAD_LEFT, -10},
        {PAD_RIGHT | PAD_UP, PAD_UP, 1},
        {0x10, 0, 0},  // a bit that is no direction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstValueKey(c.direction), c.key) << c.direction;
        EXPECT_EQ(ValueKeyDelta(c.direction), c.delta) << c.direction;
    }
}

TEST(ShopRules, BuyQuantityHeldByRoomAndMoney) {
    struct Case {
        const char* name;
        int32_t quantity, room, price, money;
        int32_t expected;
    };
    // The result is the smallest of the quantity asked, the room and what the money pays for, and
    // at least 0. With 250 money at price 30, 8 cost 240 and a ninth would need 270. Price 0
    // leaves only the room as a limit, and 2 * 2000000000 does not fit int32, so that total must
    // not wrap into something affordable.
    const Case cases[] = {
        {"plenty of both", 5, 99, 10, 1000, 5},
        {"250 money at price 30, asking 10", 10, 99, 30, 250, 8},
        {"too little money for one", 1, 99, 30, 29, 0},
        {"exactly the money for one", 1, 99, 30, 30, 1},
        {"the stack limit reached", 1, 0, 10, 1000, 0},
        {"more held than the limit", 3, -4, 10, 1000, 0},
        {"room limits before money", 20, 7, 1, 1000, 7},
        {"not below 0", -9, 99, 10, 1000, 0},
        {"a free item follows the room", 50, 12, 0, 0, 12},
        {"a price whose total overflows int32", 2, 99, 2000000000, 999999, 0},
        {"a price that pays once of many", 3, 99, 600000, 999999, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitBuyQuantity(c.quantity, c.room, c.price, c.money), c.expected) << c.name;
}

TEST(ShopRules, SellQuantityAndTotals) {
    struct Case {
        int32_t quantity, held, expected;
    };
    // Selling has a lower bound of 1 as long as anything is held, where buying may drop to 0. With
    // nothing held, or a negative count, the result is 0.
    const Case cases[] = {
        {1, 25, 1}, {11, 25, 11}, {-9, 25, 1}, {0, 25, 1}, {30, 25, 25}, {1, 0, 0}, {5, -2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitSellQuantity(c.quantity, c.held), c.expected) << c.quantity << "/" << c.held;

    EXPECT_EQ(TotalPrice(30, 8), 240);
    // A total outside int32 stops at the nearest end of the range, in both directions, instead of
    // wrapping.
    EXPECT_EQ(TotalPrice(2000000000, 2), kMax);
    EXPECT_EQ(TotalPrice(-2000000000, 2), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TotalPrice(7, 0), 0);
}

// Items: 1 a sword (1200, up to 9), 2 an armour (300, up to 9), 3 a herb (30,
// up to 99), 4 a relic without price, 5 a gem priced near the int32 limit;
// the shop pays half.
void FillShopDatabase() {
    game_tables::SetItems(
        {ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_MEDICINE, ITEM_TREASURE, ITEM_TREASURE});
    // Both tables are indexed by item number and need one entry for each type passed to SetItems.
    // Entry 0 stands for no item.
    const int32_t prices[] = {0, 1200, 300, 30, 0, 2000000000};
    const int32_t stacks[] = {0, 9, 9, 99, 99, 99};
    for (int32_t i = 0; i < vecItem.Size(); ++i) {
        vecItem[i].m_nPrice = prices[i];
        vecItem[i].m_nStackMax = stacks[i];
    }
    // At 50 percent the herb sells for 15 and the gem for 1000000000, the figures the selling
    // tests count with.
    SysData.m_nSellRate = 50;
    // The bag takes its size from vecItem, so the items have to be set up first.
    Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
}

ItemSlotList Goods(std::initializer_list<int32_t> items) {
    ItemSlotList goods;
    for (int32_t item : items) {
        ItemSlot slot;
        slot.m_nItem = item;
        // Item 0 makes a blank row in the goods list, which the refusal test uses.
        slot.m_nCount = item ? 99 : 0;
        goods.push_back(slot);
    }
    return goods;
}

class ShopVisit : public ::testing::Test {
protected:
    void SetUp() override {
        FillShopDatabase();
        // The owner's entry, as the camp and the shop command push one.
        MenuCursor.Push(false);
        // The callbacks are swapped before the site is handed to the shop: sounds go into the
        // list, and the backdrop does nothing because no picture is compared here.
        ShopSite site = CampShopSite();
        site.playSound = [this](int32_t n) { m_sounds.push_back(n); };
        site.drawBackdrop = [] {};
        m_shop.SetSite(site);
    }
    // One frame with these keys.
    int32_t Key(uint16_t direction, uint16_t buttons = 0) {
        PadList.At(0).m_wDirection = direction;
        PadList.At(0).m_wButtons = buttons;
        return m_shop.Run();
    }
    // Used to let a newly opened step run for a frame before its state is read.
    int32_t Idle() { return Key(0); }
    // The sounds since the last call.
    std::vector<int32_t> Sounds() { return std::exchange(m_sounds, {}); }

    Shop m_shop;
    std::vector<int32_t> m_sounds;
};

TEST_F(ShopVisit, BuyingTakesMoneyOnlyForWhatTheBagReceived) {
    Play.m_nMoney = 250;
    m_shop.SetGoods(Goods({1, 3}));
    Idle();
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_MENU);
    Key(0, DECIDE);  // かう
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_GOODS);
    Key(PAD_DOWN);
    Key(0, DECIDE);  // the herb
    ASSERT_EQ(m_shop.GetStep(), Shop::STEP_BUY);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_DECIDE, SE_CURSOR, SE_DECIDE}));
    Key(PAD_RIGHT);  // 11 asked, 8 paid for
    // The quantity opens at 1 and right adds 10; 250 money pays for 8 at 30 each, so 11 is cut to
    // 8.
    EXPECT_EQ(m_shop.GetQuantity(), 8);
    Key(PAD_UP);
    EXPECT_EQ(m_shop.GetQuantity(), 8);
    Key(PAD_DOWN);
    EXPECT_EQ(m_shop.GetQuantity(), 7);
    Key(0, DECIDE);
    // Every key that changes the quantity ticks, also at its limit.
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_CURSOR, SE_CURSOR, SE_CURSOR, SE_TRADE}));
    EXPECT_EQ(Play.GetItemCount(3), 7);
    EXPECT_EQ(Play.m_nMoney, 250 - 7 * 30);
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_GOODS);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);  // back on the herb

    // Two asked with the money for one; then too little money for one more:
    // the quantity drops to 0 and decide buzzes.
    Key(0, DECIDE);
    Idle();
    EXPECT_EQ(m_shop.GetQuantity(), 1);
    Key(PAD_UP);
    EXPECT_EQ(m_shop.GetQuantity(), 1);
    // 40 was left after the first purchase, enough for one herb, and this one leaves 10. A
    // purchase returns to the goods list, so the decide after it opens the quantity again.
    Key(0, DECIDE);
    EXPECT_EQ(Play.m_nMoney, 10);
    Key(0, DECIDE);
    Idle();
    EXPECT_EQ(m_shop.GetQuantity(), 0);
    Sounds();
    Key(0, DECIDE);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_REFUSE}));
    EXPECT_EQ(Play.GetItemCount(3), 8);
    EXPECT_EQ(Play.m_nMoney, 10);
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_BUY);
    Key(0, CANCEL);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_CANCEL}));
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_GOODS);
}

TEST_F(ShopVisit, AFullStackCannotBeBought) {
    Play.m_nMoney = 999999;
    // Nine is the sword's stack limit, so the room is 0 and no amount of money can raise the
    // quantity.
    Play.AddItem(1, 9);
    m_shop.SetGoods(Goods({1}));
    Key(0, DECIDE);
    Key(0, DECIDE);
    ASSERT_EQ(m_shop.GetStep(), Shop::STEP_BUY);
    Key(PAD_UP);
    EXPECT_EQ(m_shop.GetQuantity(), 0);
    Sounds();
    Key(0, DECIDE);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_REFUSE}));
    EXPECT_EQ(Play.m_nMoney, 999999);
    EXPECT_EQ(Play.GetItemCount(1), 9);
}

TEST_F(ShopVisit, AGoodsEntryWithoutAnItemIsRefused) {
    Play.m_nMoney = 500;
    m_shop.SetGoods(Goods({0, 3}));
    Key(0, DECIDE);
    Sounds();
    // The cursor starts on the first row, which is the blank one here.
    Key(0, DECIDE);  // the blank row
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_REFUSE}));
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_GOODS);
    EXPECT_EQ(Play.m_nMoney, 500);
}

TEST_F(ShopVisit, AnEmptyGoodsListCannotBeBoughtFrom) {
    m_shop.SetGoods({});
    Key(0, DECIDE);
    // A single refusal and no decide sound: the menu turns the choice down before it enters the
    // list.
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_REFUSE}));
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_MENU);
}

TEST_F(ShopVisit, AHugePriceNeitherWrapsNorGivesMoney) {
    Play.m_nMoney = 999999;
    Play.AddItem(5, 3);
    m_shop.SetGoods(Goods({5}));
    Key(0, DECIDE);
    Key(0, DECIDE);
    Key(PAD_UP);
    EXPECT_EQ(m_shop.GetQuantity(), 0);
    Key(0, DECIDE);
    EXPECT_EQ(Play.m_nMoney, 999999);

    // Selling two of them pays 2 x 1000000000, which saturates the money.
    Play.m_nMoney = 0;
    // The first cancel goes from the quantity to the goods, the second to the menu, whose cursor
    // still stands on buying.
    Key(0, CANCEL);
    Key(0, CANCEL);
    Key(PAD_DOWN);
    Key(0, DECIDE);  // うる
    ASSERT_EQ(m_shop.GetStep(), Shop::STEP_STOCK);
    Key(0, DECIDE);  // the gems, in the bag's first slot
    ASSERT_EQ(m_shop.GetStep(), Shop::STEP_SELL);
    // Two of the three gems are sold. Their 2000000000 still fits int32, so it is the money's own
    // ceiling of 999999 that cuts the sum.
    Key(PAD_UP);
    Key(0, DECIDE);
    EXPECT_EQ(Play.m_nMoney, 999999);
    EXPECT_EQ(Play.GetItemCount(5), 1);
}

TEST_F(ShopVisit, SellingPaysTheSellPriceAndRefusesWhatCannotBeSold) {
    Play.m_nMoney = 100;
    Play.AddItem(3, 25);  // bag slot 0
    Play.AddItem(4, 2);   // slot 1: no price
    m_shop.SetGoods(Goods({3}));
    Key(PAD_DOWN);
    Key(0, DECIDE);
    ASSERT_EQ(m_shop.GetStep(), Shop::STEP_STOCK);
    Sounds();
    Key(PAD_DOWN);
    Key(0, DECIDE);  // the relic
    Key(PAD_DOWN);
    Key(0, DECIDE);  // an empty slot
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_CURSOR, SE_REFUSE, SE_CURSOR, SE_REFUSE}));
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_STOCK);

    // The cursor is on slot 2 after the refusals, so two ups bring it back to slot 0.
    Key(PAD_UP);
    Key(PAD_UP);
    Key(0, DECIDE);  // the herbs
    ASSERT_EQ(m_shop.GetStep(), Shop::STEP_SELL);
    Key(PAD_RIGHT);
    EXPECT_EQ(m_shop.GetQuantity(), 11);
    Key(PAD_LEFT);
    EXPECT_EQ(m_shop.GetQuantity(), 1);
    // From 1, three rights ask for 11, 21 and 31, and the last is cut to the 25 held. Down then
    // leaves 24, so that one herb stays for the sale below.
    Key(PAD_RIGHT);
    Key(PAD_RIGHT);
    Key(PAD_RIGHT);
    EXPECT_EQ(m_shop.GetQuantity(), 25);
    Key(PAD_DOWN);
    Sounds();
    Key(0, DECIDE);  // 24 at 15 each
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_TRADE}));
    EXPECT_EQ(Play.m_nMoney, 100 + 24 * 15);
    EXPECT_EQ(Play.GetItemCount(3), 1);
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_STOCK);

    // The last one: the bag slot becomes free and can no longer be sold.
    Key(0, DECIDE);
    // The first decide opened the quantity at 1, and this one sells it. All 25 herbs are now paid
    // for, 375 on top of the starting 100.
    Key(0, DECIDE);
    EXPECT_EQ(Play.GetItemCount(3), 0);
    EXPECT_EQ(Play.m_nMoney, 100 + 25 * 15);
    Sounds();
    Key(0, DECIDE);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_REFUSE}));
}

TEST_F(ShopVisit, LeavingByCancelOnlyWhereTheSiteAllowsIt) {
    // Taken after the owner's entry was pushed, so equality later shows that the shop removed its
    // own entries and left the owner's alone.
    const int32_t depth = MenuCursor.Depth();
    m_shop.SetGoods(Goods({3}));
    Idle();
    // Run returns 1 on the frame in which the visit ends and 0 before that. The step goes back to
    // the start, which lets the same shop object be opened again below.
    EXPECT_EQ(Key(0, CANCEL), 1);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_CANCEL}));
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_START);
    EXPECT_EQ(MenuCursor.Depth(), depth);

    ShopSite stage = StageShopSite();
    stage.playSound = [this](int32_t n) { m_sounds.push_back(n); };
    stage.drawBackdrop = [] {};
    m_shop.SetSite(stage);
    m_shop.SetGoods(Goods({3}));
    // On the stage site a cancel in the menu does nothing and makes no sound, so the visit can
    // only go on or end through でる.
    EXPECT_EQ(Key(0, CANCEL), 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(m_shop.GetStep(), Shop::STEP_MENU);
    // In and out of the goods list, then でる.
    Key(0, DECIDE);
    // Cancel still works inside the goods list on this site; only leaving from the menu is barred.
    Key(0, CANCEL);
    Key(PAD_UP);  // wraps to でる
    EXPECT_EQ(Key(0, DECIDE), 1);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{SE_DECIDE, SE_CANCEL, SE_CURSOR, SE_DECIDE}));
    EXPECT_EQ(MenuCursor.Depth(), depth);
    // The entry left on top stands on row 2, the row of でる, although the stack is back at its
    // earlier depth.
    EXPECT_EQ(MenuCursor.Current().m_nRow, 2);
}

TEST_F(ShopVisit, TheStageSitePostsItsSoundsToTheEventThread) {
    Thread& events = SceneMgr.Host().EventThread();
    // Taking out everything first keeps requests from earlier tests out of the count of two below.
    events.TakeRequests([](const ThreadRequest&) { return true; });
    ShopSite stage = StageShopSite();
    // Only the backdrop is replaced; the site keeps its own playSound, since that is what is being
    // tested.
    stage.drawBackdrop = [] {};
    m_shop.SetSite(stage);
    m_shop.SetGoods(Goods({3}));
    Key(PAD_DOWN);
    Key(0, DECIDE);
    const std::vector<ThreadRequest> posted =
        events.TakeRequests([](const ThreadRequest&) { return true; });
    // The asserted size guards the indexed checks below, which would read past the end of a
    // shorter list.
    ASSERT_EQ(posted.size(), 2u);
    for (size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].type, kRequestSound);
        EXPECT_EQ(posted[i].b, 0);
    }
    // The requests come out in the order of the keys, the cursor move before the decide, with the
    // sound number in a.
    EXPECT_EQ(posted[0].a, SE_CURSOR);
    EXPECT_EQ(posted[1].a, SE_DECIDE);
}

}  // namespace
