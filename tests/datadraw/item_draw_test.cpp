// Item lines, item windows and descriptions compared pixel for pixel with
// pictures built from the sheets, the frame picture and the glyph masks.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "platform/sjis.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

using sjis::SJ;

ItemSlot Slot(int32_t item, int32_t count) {
    ItemSlot s;
    s.m_nItem = item;
    s.m_nCount = count;
    return s;
}

// A sword twice, a free slot, twelve herbs, and a slot holding item 0 three
// times, which drawing takes as free.
ItemSlotList Bag() { return {Slot(1, 2), Slot(0, 0), Slot(3, 12), Slot(0, 3)}; }

class ItemDrawing : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(ItemDrawing, WindowsWithPricesCountsAndEmptyRows) {
    ASSERT_TRUE(StartGame(GetParam()));
    const ItemSlotList bag = Bag();
    EXPECT_TRUE(Matches(
        "item-windows",
        [&] {
            // Six rows over four slots: the window is seven rows high, the
            // last two rows stay empty.
            DrawItemWindow(BackBuffer, 16, 16, bag, 0, 6, true, ITEM_PRICE_BUY, nullptr,
                           SJ("なし").c_str());
            // Scrolled one row before the list's start, selling prices, no
            // counts, no text for free slots.
            DrawItemWindow(BackBuffer, 16, 160, bag, -1, 3, false, ITEM_PRICE_SELL,
                           SJ("    うる").c_str(), nullptr);
            // Counts without prices.
            DrawItemWindow(BackBuffer, 400, 160, bag, 2, 2, true, ITEM_PRICE_NONE,
                           SJ("ＢＡＧ").c_str(), "-");
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 336, 112);
            ref.Fill(16, 31, 336, 1, 189);
            ref.Text(16, 16, 0, U"    もちもの");
            ref.Icon(32, 32, 7);
            ref.Text(48, 32, 0, U"ロングソード");
            ref.Text(192, 32, 0, U"  1200S");
            ref.Text(320, 32, 0, U" 2");
            ref.Text(16, 48, 0, U" なし");
            ref.Icon(32, 64, 3);
            ref.Text(48, 64, 0, U"やくそう");
            ref.Text(192, 64, 0, U"    15S");
            ref.Text(320, 64, 0, U"12");
            ref.Text(16, 80, 0, U" なし");

            ref.Frame(16, 160, 288, 64);
            ref.Fill(16, 175, 288, 1, 189);
            ref.Text(16, 160, 0, U"    うる");
            ref.Icon(32, 192, 7);
            ref.Text(48, 192, 0, U"ロングソード");
            ref.Text(192, 192, 0, U"   600S");

            ref.Frame(400, 160, 208, 48);
            ref.Fill(400, 175, 208, 1, 189);
            ref.Text(400, 160, 0, U"ＢＡＧ");
            ref.Icon(416, 176, 3);
            ref.Text(432, 176, 0, U"やくそう");
            ref.Text(576, 176, 0, U"12");
            ref.Text(400, 192, 0, U" -");
        }));
}

TEST_P(ItemDrawing, LinesInWindowsAndDescriptions) {
    ASSERT_TRUE(StartGame(GetParam()));
    // A name that holds printf directives is shown as it stands.
    vecItem[2].m_strName = "%s%d%n";
    EXPECT_TRUE(Matches(
        "item-lines",
        [] {
            vecItem[1].DrawInWindow(BackBuffer, 16, 16);
            vecItem[3].DrawDescription(BackBuffer, 16, 56);
            Slot(2, 1).DrawDescription(BackBuffer, 16, 96);
            vecItem[3].Draw(BackBuffer, 16, 136, ITEM_PRICE_SELL);
            vecItem[2].Draw(BackBuffer, 16, 160, ITEM_PRICE_BUY);
            Slot(3, 7).Draw(BackBuffer, 16, 184, true, ITEM_PRICE_NONE);
            Slot(1, 1).Draw(BackBuffer, 16, 208, false, ITEM_PRICE_NONE);
            // Record 0 and slots not in use draw nothing.
            vecItem[0].Draw(BackBuffer, 16, 260, ITEM_PRICE_BUY);
            vecItem[0].DrawInWindow(BackBuffer, 16, 300);
            vecItem[0].DrawDescription(BackBuffer, 16, 340);
            Slot(0, 0).DrawDescription(BackBuffer, 16, 380);
            Slot(0, 3).Draw(BackBuffer, 16, 420, true, ITEM_PRICE_BUY);
            Slot(3, 0).Draw(BackBuffer, 16, 440, true, ITEM_PRICE_BUY);
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 112, 16);
            ref.Icon(16, 16, 7);
            ref.Text(32, 16, 0, U"ロングソード");
            ref.Frame(16, 56, 608, 16);
            ref.Text(16, 56, 0, U"ＨＰを３０かいふく");
            ref.Frame(16, 96, 608, 16);
            ref.Text(16, 96, 0, U"かわのよろい");
            ref.Icon(16, 136, 3);
            ref.Text(32, 136, 0, U"やくそう");
            ref.Text(176, 136, 0, U"     8S");  // 15 at 50 percent: 7.5 rounds up
            ref.Icon(16, 160, 12);
            ref.Text(32, 160, 0, U"%s%d%n");
            ref.Text(176, 160, 0, U"   300S");
            ref.Icon(16, 184, 3);
            ref.Text(32, 184, 0, U"やくそう");
            ref.Text(176, 184, 0, U" 7");
            ref.Icon(16, 208, 7);
            ref.Text(32, 208, 0, U"ロングソード");
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, ItemDrawing, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
