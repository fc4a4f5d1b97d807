// Events of older data versions reach the stage's handlers as the current
// version means them: command ids and trigger timings moved, parameters
// kept inside the tables of the running stage.
#include <gtest/gtest.h>

#include "data/variables.h"
#include "tests/play/stage_event_fixture.h"
#include "tests/support/old_stage.h"

namespace {

class EventOldData : public StageEventTest {
protected:
    // events written as version stores them, read back against the stage.
    static CheckedVector<MapEvent> ReadAs(CheckedVector<MapEvent> events, int version) {
        const std::vector<uint8_t> bytes = MapEventsAs(events, version);
        CheckedVector<MapEvent> back;
        RecordReader r(bytes, version);
        EXPECT_TRUE(ReadMapEvents(r, back, EventBoundsOf(Stage)));
        EXPECT_FALSE(r.Failed()) << r.Error();
        return back;
    }
};

// A version-83 page: its ids and its timing as that version numbered them,
// its parameters beyond this stage's tables.
TEST_F(EventOldData, AVersion83PageRunsWithItsCommandsAndTimingMoved) {
    MapEvent ev;
    ev.m_nX = 7;
    ev.m_nY = 8;
    EventPage& page = ev.m_vecPage[0];
    page.m_nTrigger = 7;  // the battle start before version 90
    page.m_vecAct = {
        MakeAct(2, {CURSOR_POS_GROUP, 40, 0, 0}),  // cursor; group 40 of 3
        MakeAct(6, {AREA_WHOLE_MAP, -5, 9, 0}),    // map chips; lands -5 and 9 of 4
        MakeAct(10, {0, 2}),                       // items; item 0
        MakeAct(13, {99, 1}),                      // party; character 99 of 6
        MakeAct(4, {OP_ADD, 4}),                   // the event's variable
    };
    Stage.m_vecMapEvent = ReadAs({ev}, 83);
    const EventPage& read = Stage.m_vecMapEvent[0].m_vecPage[0];
    ASSERT_EQ(read.m_nTrigger, TRIGGER_BATTLE_START);
    ASSERT_EQ(read.m_vecAct.size(), 5u);

    EXPECT_EQ(Scene().RunEvents(nullptr, TRIGGER_BATTLE_START), 0);
    // The cursor: the last group's point.
    EXPECT_EQ(MenuCursor.Current().m_nCol, 1);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);
    // Any land becomes the last land.
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(Stage.CellLand(x, y), 3) << x << "," << y;
    // Item 1, twice.
    const int32_t slot = FindItemSlot(Play.m_vecItemBag, 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Play.m_vecItemBag[slot].m_nCount, 2);
    // The last character joins the first free slot.
    EXPECT_EQ(vecParty[2].m_nClass, vecFriend[5].m_nClass);
    EXPECT_EQ(vecParty[2].m_nIndex, 5);
    EXPECT_EQ(Stage.m_vecMapEvent[0].m_nValue, 4);
}

TEST_F(EventOldData, AVersion100ShopStocksTheCampShopWithTheGoodsThatExist) {
    MapEvent ev;
    EventAct shop = MakeAct(CMD_SHOP, {});
    for (int32_t item : {3, 250, -1, 0, 2}) {
        ShopItem s;
        s.m_nItem = item;
        shop.m_vecShopItem.push_back(s);
    }
    ev.m_vecPage[0].m_vecAct = {shop};
    CheckedVector<MapEvent> read = ReadAs({ev}, 100);
    const EventAct& act = read[0].m_vecPage[0].m_vecAct[0];
    ASSERT_EQ(act.m_nCmd, CMD_SHOP);
    ASSERT_EQ(act.m_nValParam.size(), 1u);
    beforeCall = [](int call) { Press(call == 2 ? 1 : 0, call == 1 ? PAD_UP : 0); };  // でる
    RunCommand(act, 2);
    std::vector<int32_t> goods, camp;
    for (const ItemSlot& g : Scene().m_Shop.Goods()) goods.push_back(g.m_nItem);
    for (const ItemSlot& g : Play.m_vecShopGoods) camp.push_back(g.m_nItem);
    EXPECT_EQ(goods, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(camp, (std::vector<int32_t>{2, 3}));
}

}  // namespace
