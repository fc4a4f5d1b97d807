/*
 * Checks how events, their pages and their actions are stored, from one action up to
 * StartEvent.dat. ReadWith and WriteWith take EventBounds, because parameters are brought into the
 * limits of the map and the tables on the way. Streams of older versions are built with the
 * helpers ending in As; reading them moves old ids to their present numbers and fills in what was
 * not stored. The last tests load a whole file against the global stage and tables, and require a
 * failed load to leave StartEvent unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/globals.h"
#include "data/map_event.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/old_stage.h"
#include "tests/support/temp_folder.h"

namespace {

// W, H, G, L, I, F
constexpr EventBounds kBounds{20, 15, 4, 6, 30, 8};

// Does not call Setup, so a test can store too many, too few or out-of-range parameters.
EventAct Act(int32_t cmd, std::vector<int32_t> values, std::vector<std::string> strings = {}) {
    EventAct act;
    act.m_nCmd = cmd;
    act.m_nValParam.assign(values.begin(), values.end());
    for (auto& s : strings) {
        StringParam p;
        p.m_str = s;
        act.m_vecStrParam.push_back(p);
    }
    return act;
}

// An event using every member, with commands of every shape.
MapEvent RichEvent() {
    MapEvent ev;
    ev.m_nX = 3;
    ev.m_nY = 7;
    ev.m_bHeld = 1;
    ev.m_nValue = -12;
    ev.m_bDone = 1;
    ev.m_strName = "ev\r\nname";
    EventPage page;
    page.m_nGraphic = 5;
    page.m_nTurn = 2;
    page.m_bValueCheck = 1;
    page.m_nValueOperand = 9;
    page.m_nValueCompare = 3;
    page.m_nVarIndex = 17;
    page.m_nVarOperand = -4;
    page.m_nVarCompare = 5;
    page.m_bNotOnReplay = 1;
    page.m_nTargetArea = AREA_POS_GROUP;
    page.m_nTargetKind = TARGET_HOLDER;
    page.m_nTargetPresence = PRESENCE_NONE;
    page.m_nTargetGroup = 3;
    page.m_nTrigger = TRIGGER_STAGE_START;
    page.m_strName = "special";
    page.m_vecAct.push_back(Act(CMD_MESSAGE, {}, {"line\r\none"}));
    // These values sit on or inside the limits of kBounds, so a round trip leaves them alone: cell
    // 19, 14 is the last of the map, and item 29 below is the last of 30.
    page.m_vecAct.push_back(Act(CMD_CURSOR_MOVE, {3, 2, 19, 14}));
    page.m_vecAct.push_back(Act(CMD_BGM, {1}, {"bgm\\x.mid"}));
    page.m_vecAct.push_back(Act(CMD_STATUS, {0, 3, 1, 1, 0, -50, 1}));
    EventAct shop = Act(CMD_SHOP, {1});
    for (int32_t item : {4, 0, 29}) {
        ShopItem s;
        s.m_nItem = item;
        shop.m_vecShopItem.push_back(s);
    }
    page.m_vecAct.push_back(shop);
    page.m_vecAct.push_back(Act(CMD_STAGE_CLEAR, {}));
    // A new event already has one page; assign replaces it, so the event ends up with exactly two.
    ev.m_vecPage.assign(1, page);
    EventPage second;
    second.Reset();
    second.m_vecAct.push_back(Act(CMD_PARTY, {7, -1}));
    ev.m_vecPage.push_back(second);
    return ev;
}

std::vector<uint8_t> WriteEvent(MapEvent& ev, const EventBounds& b = kBounds) {
    RecordWriter w;
    ev.WriteWith(w, b);
    return w.Take();
}

TEST(EventRecords, CommandStreamLayout) {
    EventAct act = Act(CMD_BGM, {2}, {"a.mid"});
    RecordWriter w;
    act.WriteWith(w, kBounds);
    // In order: one block, the command id, no strings of its own; one number, the 2; one string
    // parameter, itself a record of no blocks and one string of length 6. The length counts the
    // five characters and the closing zero byte that is pushed below.
    std::vector<uint8_t> expected = Le32({1, CMD_BGM, 0, 1, 2, 1, 0, 1, 6});
    for (char c : std::string("a.mid")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    Append(expected, Le32({0}));  // no shop items
    EXPECT_EQ(w.Data(), expected);
}

TEST(EventRecords, MapEventRoundTripIsByteExact) {
    MapEvent ev = RichEvent();
    std::vector<uint8_t> bytes = WriteEvent(ev);
    MapEvent back;
    // Removes the page a new event starts with, so the two pages must come from the stream.
    back.m_vecPage.clear();
    RecordReader r(bytes, DATA_VERSION);
    back.ReadWith(r, kBounds);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(WriteEvent(back), bytes);
    EXPECT_EQ(back.m_strName, "ev\r\nname");
    EXPECT_EQ(back.m_bDone, 1);  // written and read as it is
    ASSERT_EQ(back.m_vecPage.size(), 2u);
    const EventPage& page = back.m_vecPage[0];
    EXPECT_EQ(page.m_nTargetPresence, PRESENCE_NONE);
    EXPECT_EQ(page.m_strName, "special");
    ASSERT_EQ(page.m_vecAct.size(), 6u);
    EXPECT_EQ(page.m_vecAct[0].m_vecStrParam[0].m_str, "line\r\none");
    EXPECT_EQ(page.m_vecAct[4].m_vecShopItem.size(), 3u);
    EXPECT_EQ(back.m_vecPage[1].m_vecAct[0].m_nValParam, (CheckedVector<int32_t>{7, -1}));
}

TEST(EventRecords, HolderSlotIsReadAndDroppedAndWrittenAsZero) {
    MapEvent ev = RichEvent();
    ev.m_HolderSlot.m_nStored = 0x1234;
    // The holder is a link in memory and is not stored: the slot is written as 0 although both
    // members are set. The test then puts 0x5678 into the slot; reading must accept it, clear the
    // link that back had before, and write 0 again.
    ev.m_Holder = HolderLink{HolderLink::ENEMY, 3};
    std::vector<uint8_t> bytes = WriteEvent(ev);
    EXPECT_EQ(ReadLe32(bytes, 16), 0);  // block count, x, y, held, then the slot
    std::vector<uint8_t> stored = bytes;
    std::vector<uint8_t> slot = Le32({0x5678});
    std::copy(slot.begin(), slot.end(), stored.begin() + 16);
    MapEvent back;
    back.m_Holder = HolderLink{HolderLink::PARTY, 1};
    RecordReader r(stored, DATA_VERSION);
    back.ReadWith(r, kBounds);
    ASSERT_FALSE(r.Failed());
    EXPECT_FALSE(back.m_Holder.IsSet());
    EXPECT_EQ(WriteEvent(back), bytes);
}

// The id and numbers as an old file stores them, and what they must be after reading with that
// version.
struct ActMigration {
    int version;
    int32_t storedCmd;
    std::vector<int32_t> storedValues;
    int32_t cmd;
    std::vector<int32_t> values;
};

class EventActMigration : public testing::TestWithParam<ActMigration> {};

TEST_P(EventActMigration, OldIdsMoveAndAreSizedToTheirNewCommand) {
    const ActMigration& m = GetParam();
    EventAct old = Act(m.storedCmd, m.storedValues);
    std::vector<uint8_t> bytes = EventActAs(old, m.version);
    EventAct act;
    RecordReader r(bytes, m.version);
    act.ReadWith(r, kBounds);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(act.m_nCmd, m.cmd) << "version " << m.version << " id " << m.storedCmd;
    EXPECT_EQ(std::vector<int32_t>(act.m_nValParam.begin(), act.m_nValParam.end()), m.values)
        << "version " << m.version << " id " << m.storedCmd;
}

// Two inserted commands moved the ids. Up to version 83, ids from 2 on go up by one, to make room
// for wait; up to version 88, ids from 8 on go up by one, for the event graphic. Older files take
// both steps in turn, so 7 in version 80 becomes 8 and then 9. Sizing and normalising follow with
// the new id. A shop from before version 103 gets 1 as its number, whatever was stored.
INSTANTIATE_TEST_SUITE_P(
    Table, EventActMigration,
    testing::Values(
        ActMigration{83, 1, {}, CMD_MESSAGE, {}},
        ActMigration{83, 2, {40}, CMD_CURSOR_MOVE, {40, 1, 0, 0}},  // p1 normalised into 1..3
        ActMigration{83, 12, {0, 5}, CMD_HIRE_LIST, {1, 5}},  // 12 -> 13 -> 14, then p0 into 1..7
        ActMigration{80, 7, {0, 1, 2, 0}, CMD_BGM, {0}},      // 7 -> 8 -> 9
        ActMigration{88, 7, {1, -1, 2, 2}, CMD_MAP_CHIP, {1, -1, 2, 2}},
        ActMigration{88, 8, {6}, CMD_BGM, {6}}, ActMigration{89, 8, {6}, CMD_EVENT_GRAPHIC, {6}},
        ActMigration{100, 13, {}, CMD_SHOP, {1}}, ActMigration{100, 13, {0, 4}, CMD_SHOP, {1}},
        ActMigration{103, 13, {0}, CMD_SHOP, {0}},
        ActMigration{450, 2, {30, 8, 9}, CMD_WAIT, {30}}));

TEST(EventRecords, ShopItemsAreStoredFromVersion84) {
    EventAct shop = Act(12, {0});  // the shop's id before the insert of 89
    shop.m_vecShopItem.resize(2);
    EventAct v84;
    v84.Reset();
    std::vector<uint8_t> bytes84 = EventActAs(shop, 84);
    RecordReader r84(bytes84, 84);
    v84.ReadWith(r84, kBounds);
    ASSERT_FALSE(r84.Failed());
    EXPECT_EQ(v84.m_nCmd, CMD_SHOP);
    EXPECT_EQ(v84.m_vecShopItem.size(), 2u);
    EXPECT_EQ(v84.m_nValParam[0], 1);  // before 103 a shop always joins the camp shop

    shop.m_nCmd = 11;  // and before the insert of 84 too
    EventAct v83;
    v83.Reset();
    std::vector<uint8_t> bytes83 = EventActAs(shop, 83);
    // The list costs four bytes for its count and twelve for each of the two items, so version 83
    // is 28 bytes shorter.
    EXPECT_EQ(bytes83.size() + 4 + 2 * 12, bytes84.size());  // no shop list at all
    RecordReader r83(bytes83, 83);
    v83.ReadWith(r83, kBounds);
    ASSERT_FALSE(r83.Failed());
    EXPECT_EQ(v83.m_nCmd, CMD_SHOP);
    EXPECT_TRUE(v83.m_vecShopItem.empty());
    EXPECT_EQ(v83.m_nValParam, (CheckedVector<int32_t>{1}));
}

TEST(EventRecords, UnknownCommandIdsSurviveARoundTrip) {
    EventAct act = Act(40, {1, 2});
    std::vector<uint8_t> bytes = EventActAs(act, DATA_VERSION);
    EventAct back;
    RecordReader r(bytes, DATA_VERSION);
    back.ReadWith(r, kBounds);
    ASSERT_FALSE(r.Failed());
    EXPECT_EQ(back.m_nCmd, 40);
    EXPECT_TRUE(back.m_nValParam.empty());
    RecordWriter w;
    back.WriteWith(w, kBounds);
    // One block with the id, then four zeros: no strings, numbers, string parameters or shop
    // items. The two stored numbers are gone.
    EXPECT_EQ(w.Data(), Le32({1, 40, 0, 0, 0, 0}));
}

TEST(EventRecords, PageMigrationsAndVersionGates) {
    struct Case {
        int version;
        int32_t stored, trigger;
    } cases[] = {{85, 7, 10}, {85, 18, 21}, {85, 6, 6}, {89, 9, 12}, {90, 7, 7}, {450, 18, 18}};
    // Before version 90 triggers from 7 on are three lower than now, so 7 becomes 10 and 9 becomes
    // 12, while 6 stays. The target presence is stored from version 90 on; older pages read as
    // PRESENCE_THERE, whatever the page held.
    for (const Case& c : cases) {
        EventPage page;
        page.m_nTrigger = c.stored;
        page.m_nTargetPresence = PRESENCE_NONE;
        page.m_strName = "name";
        std::vector<uint8_t> bytes = EventPageAs(page, c.version);
        EventPage back;
        back.Reset();
        RecordReader r(bytes, c.version);
        back.ReadWith(r, kBounds);
        ASSERT_FALSE(r.Failed()) << c.version;
        EXPECT_EQ(back.m_nTrigger, c.trigger) << c.version << " " << c.stored;
        EXPECT_EQ(back.m_nTargetPresence, c.version >= 90 ? PRESENCE_NONE : PRESENCE_THERE)
            << c.version;
    }
    EventPage named;
    named.m_strName = "name";
    // Page names are stored from version 71 on; 70 is the last version without them.
    for (int version : {70, 71}) {
        std::vector<uint8_t> bytes = EventPageAs(named, version);
        EventPage back;
        back.Reset();
        RecordReader r(bytes, version);
        back.ReadWith(r, kBounds);
        ASSERT_FALSE(r.Failed());
        EXPECT_EQ(back.m_strName, version >= 71 ? "name" : "") << version;
    }
}

TEST(EventRecords, PageTargetGroupIsCheckedAgainstTheGroups) {
    // A group outside 0..groups - 1 becomes 0 and is not clamped: 4 of 4 gives 0, not 3. With a
    // single group, 0 is the one valid value.
    struct Case {
        int32_t group, groups, out;
    } cases[] = {{3, 4, 3}, {4, 4, 0}, {-1, 4, 0}, {0, 0, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        EventPage page;
        page.m_nTargetGroup = c.group;
        EventBounds b = kBounds;
        b.nPosGroups = c.groups;
        page.Validate(b);
        EXPECT_EQ(page.m_nTargetGroup, c.out) << c.group << " of " << c.groups;
    }
}

TEST(EventRecords, MapEventFromVersion71HasNoHolder) {
    MapEvent ev = RichEvent();
    std::vector<uint8_t> bytes = MapEventAs(ev, 71);
    MapEvent back;
    RecordReader r(bytes, 71);
    back.ReadWith(r, kBounds);
    ASSERT_FALSE(r.Failed()) << r.Error();
    // The event was held when it was written, so 0 shows that version 71 does not carry this.
    EXPECT_EQ(back.m_bHeld, 0);
    EXPECT_FALSE(back.m_Holder.IsSet());
    EXPECT_EQ(back.m_nValue, -12);
    EXPECT_EQ(back.m_vecPage.size(), 2u);
}

TEST(EventRecords, ResetLeavesOneResetPage) {
    MapEvent ev = RichEvent();
    ev.m_vecPage.push_back(ev.m_vecPage[0]);
    ASSERT_EQ(ev.m_vecPage.size(), 3u);
    ev.Reset();
    ASSERT_EQ(ev.m_vecPage.size(), 1u);
    const EventPage& page = ev.m_vecPage[0];
    EXPECT_EQ(page.m_nGraphic, 0);
    EXPECT_EQ(page.m_nTrigger, 0);
    EXPECT_EQ(page.m_nTargetArea, AREA_NONE);
    EXPECT_TRUE(page.m_vecAct.empty());
    EXPECT_EQ(ev.m_nX, 0);
    EXPECT_EQ(ev.m_bHeld, 0);
    EXPECT_EQ(ev.m_strName, "");
    // A newly constructed event also starts with one page.
    EXPECT_EQ(MapEvent().m_vecPage.size(), 1u);
}

TEST(EventRecords, AnEventMayStoreNoPages) {
    MapEvent ev;
    // Both events start with one page, so an empty list in back shows that reading replaced its
    // pages and did not add to them.
    ev.m_vecPage.clear();
    std::vector<uint8_t> bytes = WriteEvent(ev);
    MapEvent back;
    RecordReader r(bytes, DATA_VERSION);
    back.ReadWith(r, kBounds);
    ASSERT_FALSE(r.Failed());
    EXPECT_TRUE(back.m_vecPage.empty());
}

// StartEvent.dat in a game folder, read as start-up reads it.
class StartEventFile : public testing::Test {
protected:
    void SetUp() override {
        // These sizes become the limits for loading: three lands, five items and four characters,
        // all smaller than in kBounds, so values of RichEvent fall outside.
        vecLand.assign(3, LandData{});
        game_tables::SetItems({0, 1, 2, 3, 0});
        vecFriend.assign(4, FriendUnit{});
        Stage.Reset();  // 20 x 15, two groups: the state at start-up
    }

    TempGameFolder game;
};

TEST_F(StartEventFile, LoadsAgainstTheResetStageAndTheTables) {
    MapEvent ev = RichEvent();
    // The event has six actions already, so these two become 6 and 7. Item 50 ends at 4, the last
    // of five; group 7 ends at 1, the last of two.
    ev.m_vecPage[0].m_vecAct.push_back(Act(CMD_ITEM, {50, 1}));
    ev.m_vecPage[0].m_vecAct.push_back(Act(CMD_CURSOR_MOVE, {2, 7, 30, 30}));
    game.Write("data/database/StartEvent.dat",
               SingleRecordFile(DATA_VERSION, MapEventAs(ev, DATA_VERSION)));
    ASSERT_TRUE(LoadStartEvent());
    EXPECT_EQ(StartEvent.m_strName, "ev\nname");  // only the event's own strings lose their CR
    const auto& acts = StartEvent.m_vecPage[0].m_vecAct;
    EXPECT_EQ(acts[0].m_vecStrParam[0].m_str, "line\r\none");
    EXPECT_EQ(acts[4].m_vecShopItem.size(), 2u);  // item 29 is not below 5 items
    EXPECT_EQ(acts[6].m_nValParam[0], 4);         // item 50 of 5
    EXPECT_EQ(acts[1].m_nValParam, (CheckedVector<int32_t>{3, 1, 19, 14}));  // group 2 of 2
    EXPECT_EQ(acts[7].m_nValParam, (CheckedVector<int32_t>{2, 1, 19, 14}));  // 20 x 15
    EXPECT_EQ(StartEvent.m_vecPage[0].m_nTargetGroup, 0);                    // group 3 of 2
    EXPECT_EQ(StartEvent.m_vecPage[1].m_vecAct[0].m_nValParam[0], 3);        // character 7 of 4
}

TEST_F(StartEventFile, EveryTruncationFailsAndLeavesTheStartEvent) {
    MapEvent ev = RichEvent();
    std::vector<uint8_t> file = SingleRecordFile(DATA_VERSION, MapEventAs(ev, DATA_VERSION));
    StartEvent = RichEvent();
    // The file holds -12, so 99 tells the old event from a loaded one. The saved bytes would also
    // show a change in other stored members.
    StartEvent.m_nValue = 99;
    std::vector<uint8_t> before = StartEvent.SaveToBytes();
    for (size_t n = 0; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
        std::string error;
        ASSERT_FALSE(StartEvent.LoadFromBytes(cut, true, &error)) << n;
        EXPECT_FALSE(error.empty());
        ASSERT_EQ(StartEvent.SaveToBytes(), before) << n;
    }
    game.Write("data/database/StartEvent.dat", std::vector<uint8_t>(file.begin(), file.end() - 1));
    EXPECT_FALSE(LoadStartEvent());
    EXPECT_EQ(StartEvent.m_nValue, 99);
    EXPECT_TRUE(StartEvent.LoadFromBytes(file, true));
    EXPECT_EQ(StartEvent.m_nValue, -12);
}

}  // namespace
