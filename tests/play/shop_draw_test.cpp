// The shop's screens compared with pictures built independently: the menu,
// the goods list with the buy quantity, the bag with the sell quantity.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "engine/input/globals.h"
#include "engine/util/cursor.h"
#include "play/shop.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

// Plays short shop visits through the pad state and compares what the shop draws with a reference
// picture. Each key press writes the pad and runs the shop for one frame, so the order of keys
// decides which step is on screen. Money and bag live in the shared Play and are set after the
// game starts but before the first key. The reference side places its frames, text and cursors at
// fixed positions.
constexpr uint16_t DECIDE = 1;

class ShopDrawing : public GameDrawTest, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        GameDrawTest::SetUp();
        // A limit of 99 leaves room in the bag, so the quantities asked for below are not cut by a
        // full stack.
        for (ItemData& item : vecItem) item.m_nStackMax = 99;
        Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
        MenuCursor.Push(false);
        ShopSite site = CampShopSite();
        // Only the sound is silenced; the camp site's own backdrop stays, since these tests look
        // at the picture.
        site.playSound = [](int32_t) {};
        m_shop.SetSite(site);
    }
    void Key(uint16_t direction, uint16_t buttons = 0) {
        // Both pad fields are overwritten on each call, so a key lasts one frame and has to be
        // passed again to be pressed again.
        PadList.At(0).m_wDirection = direction;
        PadList.At(0).m_wButtons = buttons;
        m_shop.Run();
    }

    Shop m_shop;
};

ItemSlotList Goods(std::initializer_list<int32_t> items) {
    ItemSlotList goods;
    for (int32_t item : items) {
        ItemSlot slot;
        slot.m_nItem = item;
        slot.m_nCount = 99;
        goods.push_back(slot);
    }
    return goods;
}

void Cursor16(GameReference& ref, int32_t x, int32_t y) {
    ref.Cell(x, y, AccessorySheet(), 64, 0, 16, 16);
}
void Tag16(GameReference& ref, int32_t x, int32_t y) {
    ref.Cell(x, y, AccessorySheet(), 80, 0, 16, 16);
}

// An item line as the lists draw it from x: icon, name, price at x + 160.
void ItemLine(GameReference& ref, int32_t x, int32_t y, int32_t icon, std::u32string_view name,
              std::u32string_view price) {
    ref.Icon(x, y, icon);
    ref.Text(x + 16, y, 0, name);
    ref.Text(x + 160, y, 0, price);
}

// A window sized by its text, as the shop's small windows are.
void TextWindow(GameReference& ref, int32_t x, int32_t y, int32_t chars, int32_t lines,
                std::u32string_view text) {
    // Half-width characters count as a full 16 pixels here too: 12 characters by 2 lines give a
    // window of 192 by 32.
    ref.Frame(x, y, 16 * chars, 16 * lines);
    ref.Text(x, y, 0, text);
}

TEST_P(ShopDrawing, Menu) {
    ASSERT_TRUE(StartGame(GetParam()));
    m_shop.SetGoods(Goods({1, 3}));
    EXPECT_TRUE(Matches(
        "shop-menu",
        [this] {
            // The idle frame opens the menu on its top row, and the next key moves the cursor one
            // row down, from y 272 to 288.
            Key(0);
            Key(PAD_DOWN);
        },
        [](GameReference& ref) {
            // 48 wide with the margin, centred on the 640-pixel frame picture.
            ref.Frame(296, 272, 48, 48);
            ref.Text(312, 272, 0, U"かう\nうる\nでる");
            Cursor16(ref, 296, 288);
        }));
}

TEST_P(ShopDrawing, BuyQuantity) {
    ASSERT_TRUE(StartGame(GetParam()));
    Play.m_nMoney = 1000;
    Play.AddItem(3, 2);
    m_shop.SetGoods(Goods({1, 3}));
    EXPECT_TRUE(Matches(
        "shop-buy",
        [this] {
            // This frame opens the menu and already takes the decide on its top row. The keys
            // after it pick the second item and raise the quantity from 1 to 2, which gives the
            // total 2 * 15 = 30.
            Key(0, DECIDE);
            Key(PAD_DOWN);
            Key(0, DECIDE);
            Key(PAD_UP);
        },
        [](GameReference& ref) {
            ref.Frame(192, 64, 288, 48);
            ref.Fill(192, 79, 288, 1, 189);
            ref.Text(192, 64, 0, U"    しょうひん");
            ItemLine(ref, 208, 80, 7, U"ロングソード", U"  1200S");
            ItemLine(ref, 208, 96, 3, U"やくそう", U"    15S");
            // Two rows: the windows below start at 64 + 32.
            TextWindow(ref, 16, 132, 38, 1, U"ＨＰを３０かいふく");
            TextWindow(ref, 240, 152, 5, 1, U"1000S");
            TextWindow(ref, 240, 172, 8, 1, U"2コもっています");
            TextWindow(ref, 240, 192, 12, 2, U"いくつかう？\n  2コ     30S");
            // The tag stays on the chosen row of the list while the cursor itself has moved to the
            // second line of the quantity window, at 192 + 16.
            Tag16(ref, 192, 96);
            Cursor16(ref, 240, 208);
        }));
}

TEST_P(ShopDrawing, SellQuantity) {
    ASSERT_TRUE(StartGame(GetParam()));
    Play.m_nMoney = 40;
    Play.AddItem(1, 1);
    Play.AddItem(3, 25);
    m_shop.SetGoods(Goods({3}));
    EXPECT_TRUE(Matches(
        "shop-sell",
        [this] {
            // Down and decide choose selling, the next pair the second bag slot, and two ups raise
            // the quantity from 1 to 3.
            Key(PAD_DOWN);
            Key(0, DECIDE);
            Key(PAD_DOWN);
            Key(0, DECIDE);
            Key(PAD_UP);
            Key(PAD_UP);
        },
        [](GameReference& ref) {
            // Four bag slots, with counts and sell prices.
            ref.Frame(192, 64, 336, 80);
            ref.Fill(192, 79, 336, 1, 189);
            ref.Text(192, 64, 0, U"    もちもの");
            ItemLine(ref, 208, 80, 7, U"ロングソード", U"   600S");
            ref.Text(496, 80, 0, U" 1");
            ItemLine(ref, 208, 96, 3, U"やくそう", U"     8S");
            ref.Text(496, 96, 0, U"25");
            // Two rows more than in the buying picture push the small windows down by 32, from 132
            // to 164.
            TextWindow(ref, 16, 164, 38, 1, U"ＨＰを３０かいふく");
            TextWindow(ref, 240, 184, 3, 1, U"40S");
            TextWindow(ref, 240, 204, 9, 1, U"25コもっています");
            // Half of 15 is shown as 8, and the total is that rounded price times the quantity: 3
            // * 8 = 24.
            TextWindow(ref, 240, 224, 12, 2, U"いくつうる？\n  3コ     24S");
            Tag16(ref, 192, 96);
            Cursor16(ref, 240, 240);
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, ShopDrawing, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
