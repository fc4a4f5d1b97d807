// The eighteen event commands on a small running stage: what each changes,
// what it draws and what it asks the game thread for, in which order.
#include <gtest/gtest.h>

#include "data/variables.h"
#include "platform/close_request.h"
#include "platform/sjis.h"
#include "play/command_effects.h"
#include "play/stage/event_message.h"
#include "tests/play/stage_event_fixture.h"

namespace {

// Button bits as Press takes them; a direction goes in its separate second argument.
constexpr uint16_t DECIDE = 1, CANCEL = 2;

// The part of a ThreadRequest these tests compare, with a defaulted equality so whole lists can be
// checked at once, including their order and length.
struct Request {
    int32_t type, a;
    std::string name;
    bool operator==(const Request&) const = default;
};

std::vector<Request> Simple(const std::vector<ThreadRequest>& list) {
    std::vector<Request> out;
    for (const ThreadRequest& r : list) out.push_back({r.type, r.a, r.name});
    return out;
}

std::string Cell(const Unit& u) { return std::to_string(u.m_nX) + "," + std::to_string(u.m_nY); }

class EventCommands : public StageEventTest {
protected:
    // The base fixture must be set up before the game can start. A failed start is a fatal failure
    // here, so the test body does not run on a stage that is missing.
    void SetUp() override {
        StageEventTest::SetUp();
        ASSERT_TRUE(StartGame(Mode::D3D32Window));
    }
};

// beforeCall runs ahead of each call of the command with a number counted from 1, and RunCommand
// returns how many calls it took. Decide arrives on call 4, so the message ends there, and its
// sound is posted once although the command ran four times.
TEST_F(EventCommands, MessageWaitsForDecideAndPostsItsSoundOnce) {
    int presses = 0;
    beforeCall = [&](int call) {
        Press(call == 4 ? DECIDE : 0);
        presses += call == 4;
    };
    const int calls = RunCommand(MakeAct(CMD_MESSAGE, {}, "hello"));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Simple(TakeRequests()), (std::vector<Request>{{kRequestSound, SE_MESSAGE, ""}}));
    // Cancel does not answer a message.
    beforeCall = [](int call) { Press(call < 3 ? CANCEL : DECIDE); };
    EXPECT_EQ(RunCommand(MakeAct(CMD_MESSAGE, {}, "hello")), 3);
}

// The count is one more than the frames drawn, because the last call only finds that the wait is
// over. A length of zero or less is therefore done in its first call.
TEST_F(EventCommands, WaitDrawsItsFramesAtTheFrameRate) {
    EXPECT_EQ(RunCommand(MakeAct(CMD_WAIT, {3})), 4);  // three drawn frames, then done
    EXPECT_EQ(RunCommand(MakeAct(CMD_WAIT, {0})), 1);
    EXPECT_EQ(RunCommand(MakeAct(CMD_WAIT, {-8})), 1);
    SceneMgr.SetFrameRate(30);
    // At 30 frames a second the length is halved: 30 becomes 15 drawn frames, plus the finishing
    // call.
    EXPECT_EQ(RunCommand(MakeAct(CMD_WAIT, {30})), 16);
    // Each wait starts its own count.
    EXPECT_EQ(RunCommand(MakeAct(CMD_WAIT, {30})), 16);
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(EventCommands, MoveCursorToEachTarget) {
    struct Case {
        std::initializer_list<int32_t> params;
        bool leaderOnMap;
        int32_t col, row;  // the cursor entry afterwards (from 5,5)
    };
    const Case cases[] = {
        {{CURSOR_THIS_EVENT, 1, 0, 0}, true, 7, 8}, {{CURSOR_LEADER, 1, 0, 0}, true, 2, 2},
        {{CURSOR_LEADER, 1, 0, 0}, false, 5, 5},    {{CURSOR_POS_GROUP, 2, 0, 0}, true, 1, 1},
        {{CURSOR_POS_GROUP, 3, 0, 0}, true, 5, 5},  // no such group
        {{CURSOR_COORDS, 1, 15, 11}, true, 15, 11}, {{9, 1, 15, 11}, true, 5, 5},
    };
    for (const Case& c : cases) {
        // Each case starts from the same cell, so a target that cannot be resolved shows up as a
        // cursor still at 5,5.
        Scene().SetCursor(5, 5);
        // The leader target needs the leader on the map; with this flag off the command leaves the
        // cursor alone but still finishes.
        Member(0).m_bOnMap = c.leaderOnMap;
        EXPECT_EQ(RunCommand(MakeAct(CMD_CURSOR_MOVE, c.params)), 1);
        const CursorEntry& e = MenuCursor.Current();
        EXPECT_EQ(e.m_nCol, c.col) << *c.params.begin();
        EXPECT_EQ(e.m_nRow, c.row) << *c.params.begin();
        // The view follows the cursor.
        EXPECT_EQ(Scene().m_nViewX, c.col - 9);
        // The view origin is the cursor minus (9,7) and is not held at the map's edge: the cursor
        // at (1,1) gives (-8,-6).
        EXPECT_EQ(Scene().m_nViewY, c.row - 7);
    }
}

// The parameters are the group and its new switch value. Placing or removing an enemy has to keep
// three things in step: the unit's on-map flag, the occupancy that GetUnitAt reads, and the
// presence that IsUnitPresent reports.
TEST_F(EventCommands, EnemyGroupOnPlacesOffRemovesAndTheSameValueDoesNothing) {
    StageScene& s = Scene();
    // The group must start switched off, or the first command below would count as the same value
    // and place nobody.
    ASSERT_EQ(Enemy(2).m_bOnMap, 0);
    // On: its cell is party slot 1's, so it takes the nearest free cell.
    RunCommand(MakeAct(CMD_ENEMY_GROUP, {2, 1}));
    EXPECT_EQ(s.m_vecGroupOn[2], 1);
    EXPECT_EQ(Enemy(2).m_bOnMap, 1);
    EXPECT_EQ(Cell(Enemy(2)), "3,1");
    EXPECT_EQ(s.GetUnitAt(3, 1), &Enemy(2));
    EXPECT_EQ(s.GetUnitAt(3, 2), &Member(1));
    EXPECT_TRUE(s.IsUnitPresent(&Enemy(2)));

    // The same value again does nothing, not even for an enemy that is off.
    Enemy(2).m_bOnMap = 0;
    // The new value is compared with the group's switch, not with the state of its units, so an
    // enemy taken off by hand is not put back.
    RunCommand(MakeAct(CMD_ENEMY_GROUP, {2, 1}));
    EXPECT_EQ(Enemy(2).m_bOnMap, 0);
    // Restores the flag cleared above, so that enemy 2 matches its occupied cell again.
    Enemy(2).m_bOnMap = 1;

    // Off: off the map and out of the occupancy.
    RunCommand(MakeAct(CMD_ENEMY_GROUP, {1, 0}));
    EXPECT_EQ(s.m_vecGroupOn[1], 0);
    EXPECT_EQ(Enemy(1).m_bOnMap, 0);
    EXPECT_EQ(s.GetUnitAt(12, 6), nullptr);

    // A fallen enemy stays down when its group comes back.
    Enemy(1).m_bFallen = 1;
    RunCommand(MakeAct(CMD_ENEMY_GROUP, {1, 1}));
    EXPECT_EQ(Enemy(1).m_bOnMap, 0);
    EXPECT_EQ(s.GetUnitAt(12, 6), nullptr);
}

// Group 0 cannot be switched off: its switch stays 1 and its enemy keeps its cell. A group number
// outside the switches is reported in the trace and otherwise skipped, without asking the game to
// close.
TEST_F(EventCommands, EnemyGroupZeroAndGroupsOutsideTheSwitchesChangeNothing) {
    StageScene& s = Scene();
    RunCommand(MakeAct(CMD_ENEMY_GROUP, {0, 0}));
    EXPECT_EQ(s.m_vecGroupOn[0], 1);
    EXPECT_TRUE(s.IsUnitPresent(&Enemy(0)));
    EXPECT_EQ(s.GetUnitAt(10, 5), &Enemy(0));
    // The number of close requests is compared before and after, so requests posted earlier do not
    // matter.
    const uint64_t closes = platform::CloseRequestsPosted();
    for (int32_t group : {101, -1, 1000000}) RunCommand(MakeAct(CMD_ENEMY_GROUP, {group, 1}));
    EXPECT_EQ(platform::CloseRequestsPosted(), closes);
    EXPECT_NE(TraceText().find("enemy group 101 does not exist"), std::string::npos);
    EXPECT_NE(TraceText().find("enemy group -1 does not exist"), std::string::npos);
}

TEST_F(EventCommands, EnemyGroupOnAFullMapLeavesTheEnemyOff) {
    StageScene& s = Scene();
    // Fills the free cells of the 20 x 15 map in the occupancy alone. Member 5 merely serves as a
    // non-null entry; its own position is not changed.
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            if (!s.GetUnitAt(x, y))
                s.m_vecOccupancy[static_cast<size_t>(CellIndex(x, y))] = &Member(5);
    RunCommand(MakeAct(CMD_ENEMY_GROUP, {2, 1}));
    // The switch still goes on when no cell is free; only the placing of the enemy fails.
    EXPECT_EQ(s.m_vecGroupOn[2], 1);
    EXPECT_EQ(Enemy(2).m_bOnMap, 0);
    EXPECT_FALSE(s.IsUnitPresent(&Enemy(2)));
}

// An event value command works on the event that runs it, here event 0. Results are capped at the
// top: 15 times 100000 is 1500000, which ends as VARIABLE_MAX. Negative values are allowed for
// both kinds of variable.
TEST_F(EventCommands, EventAndGameVariables) {
    MapEvent& ev = Stage.m_vecMapEvent[0];
    ev.m_nValue = 10;
    RunCommand(MakeAct(CMD_EVENT_VALUE, {OP_ADD, 5}));
    EXPECT_EQ(ev.m_nValue, 15);
    RunCommand(MakeAct(CMD_EVENT_VALUE, {OP_MUL, 100000}));
    EXPECT_EQ(ev.m_nValue, VARIABLE_MAX);
    RunCommand(MakeAct(CMD_EVENT_VALUE, {OP_SET, -3}));
    EXPECT_EQ(ev.m_nValue, -3);
    // The parameters are the variable's index, the operation and the operand: 12 minus 20 leaves
    // -8.
    RunCommand(MakeAct(CMD_VARIABLE, {7, OP_SET, 12}));
    RunCommand(MakeAct(CMD_VARIABLE, {7, OP_SUB, 20}));
    EXPECT_EQ(Play.m_vecVar[7], -8);
}

TEST_F(EventCommands, MapChipAndEventGraphic) {
    // Group 2 has (0,0) and (19,14) among its points but not (1,0), which keeps land 1 for the
    // next step.
    RunCommand(MakeAct(CMD_MAP_CHIP, {AREA_POS_GROUP, -1, 3, 2}));
    EXPECT_EQ(Stage.CellLand(0, 0), 3);
    EXPECT_EQ(Stage.CellLand(19, 14), 3);
    EXPECT_EQ(Stage.CellLand(1, 0), 1);
    // Replaces land 1 only, so (0,0), which was set to 3 above, is left alone.
    RunCommand(MakeAct(CMD_MAP_CHIP, {AREA_WHOLE_MAP, 1, 2, 1}));
    EXPECT_EQ(Stage.CellLand(0, 0), 3);
    EXPECT_EQ(Stage.CellLand(1, 0), 2);
    EXPECT_EQ(Stage.CellLand(19, 13), 2);
    RunCommand(MakeAct(CMD_MAP_CHIP, {AREA_EVENT_CELL, -1, 0, 1}));
    EXPECT_EQ(Stage.CellLand(7, 8), 0);

    // The graphic is written into the event's page itself, so the active page the scene looks up
    // shows it as well.
    RunCommand(MakeAct(CMD_EVENT_GRAPHIC, {23}));
    EXPECT_EQ(Stage.m_vecMapEvent[0].m_vecPage[0].m_nGraphic, 23);
    EXPECT_EQ(Scene().GetActivePage(Stage.m_vecMapEvent[0])->m_nGraphic, 23);
}

// Only slot 0 is the stage music and posts a request. Slot 1 just stores its name for later, and
// slot 7 posts nothing.
TEST_F(EventCommands, MusicOfTheStageIsRequestedWithACopyOfItsName) {
    RunCommand(MakeAct(CMD_BGM, {0}, "bgm\\stage2.mid"));
    // The name is overwritten while the request is still waiting; the request must hold its own
    // copy to come out with the old name.
    Play.m_strBgm[0] = "changed afterwards";
    RunCommand(MakeAct(CMD_BGM, {1}, "bgm\\battle2.mid"));
    RunCommand(MakeAct(CMD_BGM, {7}, "bgm\\nowhere.mid"));
    EXPECT_EQ(Play.m_strBgm[1], "bgm\\battle2.mid");
    EXPECT_EQ(Simple(TakeRequests()),
              (std::vector<Request>{{kRequestStageMusic, 0, "bgm\\stage2.mid"}}));
}

// The parameters are: use the page targets, area, kind of target, group, stat, value and percent.
// With the first at 1 the units come from m_vecPageTargets; with 0 they are collected afresh from
// the area, kind and group.
TEST_F(EventCommands, StatusOfThePageTargetsOrOfCollectedUnits) {
    StageScene& s = Scene();
    // The list stays filled for the later commands, yet those reach units outside it, such as
    // members 0 and 5, because they collect their own.
    s.m_vecPageTargets = {&Member(1), &Enemy(0)};
    RunCommand(MakeAct(CMD_STATUS, {1, 0, 0, 1, STAT_HP, -100, 0}));
    EXPECT_EQ(Member(1).m_Stat[STAT_HP].m_nValue, 1);  // events never fell a unit
    EXPECT_EQ(Enemy(0).m_Stat[STAT_HP].m_nValue, 1);
    EXPECT_EQ(Member(0).m_Stat[STAT_HP].m_nValue, 20);
    // Collected: the allies on the whole map, SP by 50 percent of 10.
    RunCommand(MakeAct(CMD_STATUS, {0, AREA_WHOLE_MAP, TARGET_ALLY, 1, STAT_SP, 50, 1}));
    for (int32_t slot : {0, 1, 5}) EXPECT_EQ(Member(slot).m_Stat[STAT_SP].m_nValue, 10) << slot;
    // Group 1 holds (2,2) and (10,5): the leader and enemy 0.
    RunCommand(MakeAct(CMD_STATUS, {0, AREA_POS_GROUP, TARGET_ANY, 1, STAT_HP, 15, 0}));
    EXPECT_EQ(Member(0).m_Stat[STAT_HP].m_nValue, 35);
    EXPECT_EQ(Enemy(0).m_Stat[STAT_HP].m_nValue, 16);
    EXPECT_EQ(Member(5).m_Stat[STAT_HP].m_nValue, 20);
    // A stat other than HP and SP changes nothing.
    RunCommand(MakeAct(CMD_STATUS, {0, AREA_WHOLE_MAP, TARGET_ANY, 1, 2, 50, 0}));
    EXPECT_EQ(Member(0).m_Stat[STAT_HP].m_nValue, 35);
    EXPECT_EQ(Member(0).m_Stat[STAT_SP].m_nValue, 10);
}

TEST_F(EventCommands, MoneyItemsHireListAndParty) {
    RunCommand(MakeAct(CMD_MONEY, {999999}));
    EXPECT_EQ(Play.m_nMoney, 999999);
    // Taking more than there is leaves zero, not a debt.
    RunCommand(MakeAct(CMD_MONEY, {-2000000}));
    EXPECT_EQ(Play.m_nMoney, 0);
    RunCommand(MakeAct(CMD_ITEM, {3, 4}));
    const int32_t slot = FindItemSlot(Play.m_vecItemBag, 3);
    // The slot is checked with an assertion first, since a negative result must not be used as an
    // index below.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Play.m_vecItemBag[slot].m_nCount, 4);

    // The parameters are a character number and a signed count; a positive count adds entries and
    // a negative one removes matching entries.
    RunCommand(MakeAct(CMD_HIRE_LIST, {2, 3}));
    RunCommand(MakeAct(CMD_HIRE_LIST, {4, 1}));
    RunCommand(MakeAct(CMD_HIRE_LIST, {2, -5}));  // more than there are
    ASSERT_EQ(Play.m_vecHire.size(), 1u);
    EXPECT_EQ(Play.m_vecHire[0].m_nIndex, 4);

    // Joining takes the first free pool slots.
    RunCommand(MakeAct(CMD_PARTY, {4, 2}));
    EXPECT_EQ(Member(2).m_nIndex, 4);
    EXPECT_EQ(Member(3).m_nIndex, 4);
    EXPECT_EQ(Member(2).m_bLeader, 0);
    // Leaving: the member on the map leaves it at once; the leader never leaves.
    Member(1).m_nIndex = 1;  // the same character as the leader
    RunCommand(MakeAct(CMD_PARTY, {1, -5}));
    EXPECT_EQ(Member(0).m_nClass, 1);
    EXPECT_EQ(Member(1).m_nClass, 0);
    EXPECT_EQ(Member(1).m_bOnMap, 0);
    EXPECT_EQ(Scene().GetUnitAt(3, 2), nullptr);
    EXPECT_FALSE(Scene().IsUnitPresent(&Member(1)));
}

TEST_F(EventCommands, PartyJoiningStopsWhenThePoolIsFullAndTheFirstMemberLeads) {
    // A class of 0 marks a slot as free, so this empties the whole pool, leader included.
    for (FriendUnit& u : vecParty) u.m_nClass = 0;
    RunCommand(MakeAct(CMD_PARTY, {3, 1}));
    EXPECT_EQ(Member(0).m_nIndex, 3);
    EXPECT_EQ(Member(0).m_bLeader, 1);
    // The huge count must end at the full pool; one slot is taken already, so PARTY_SLOTS - 1 more
    // units join.
    RunCommand(MakeAct(CMD_PARTY, {2, 2147483647}));
    EXPECT_EQ(CountUnitsInUse(vecParty), PARTY_SLOTS);
    EXPECT_EQ(Member(1).m_bLeader, 0);
}

TEST_F(EventCommands, HireListGrowsByAtMostItsLimitPerCommand) {
    RunCommand(MakeAct(CMD_HIRE_LIST, {3, 2147483647}));
    EXPECT_EQ(Play.m_vecHire.Size(), kMaxHireAdditions);
    // The smallest int32_t, written as a subtraction because its magnitude does not fit an int. It
    // has no positive counterpart, so it cannot be negated into a number of removals, and the
    // command changes nothing.
    RunCommand(MakeAct(CMD_HIRE_LIST, {3, -2147483647 - 1}));  // no count at all
    EXPECT_EQ(Play.m_vecHire.Size(), kMaxHireAdditions);
    RunCommand(MakeAct(CMD_HIRE_LIST, {3, -3}));
    EXPECT_EQ(Play.m_vecHire.Size(), kMaxHireAdditions - 3);
}

// Removing two of character 2 from 2, 4, 2, 3, 2 takes the first and third entries. The last 2
// survives and the rest keep their order.
TEST_F(EventCommands, HireListRemovalTakesTheFirstMatchesAndKeepsTheOrder) {
    for (int32_t who : {2, 4, 2, 3, 2}) RunCommand(MakeAct(CMD_HIRE_LIST, {who, 1}));
    RunCommand(MakeAct(CMD_HIRE_LIST, {2, -2}));
    std::vector<int32_t> left;
    for (const FriendUnit& u : Play.m_vecHire) left.push_back(u.m_nIndex);
    EXPECT_EQ(left, (std::vector<int32_t>{4, 3, 2}));
}

// Commands without an effect, including unknown and negative ids, finish in one call so the event
// can go on. The two endings only write m_nResult, 2 for game over and 1 for a cleared stage, and
// a later ending replaces an earlier one.
TEST_F(EventCommands, StageEndingsAndUnknownIds) {
    StageScene& s = Scene();
    EXPECT_EQ(RunCommand(MakeAct(CMD_NONE, {})), 1);
    EXPECT_EQ(RunCommand(MakeAct(40, {1, 2})), 1);
    EXPECT_EQ(RunCommand(MakeAct(-1, {})), 1);
    EXPECT_EQ(s.m_nResult, 0);
    RunCommand(MakeAct(CMD_GAME_OVER, {}));
    EXPECT_EQ(s.m_nResult, 2);
    RunCommand(MakeAct(CMD_STAGE_CLEAR, {}));
    EXPECT_EQ(s.m_nResult, 1);
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(EventCommands, ShopIsLeftOnlyByItsLeaveEntryAndStocksTheCampShop) {
    // A first parameter of 1 also puts the valid goods into the camp shop.
    EventAct shop = MakeAct(CMD_SHOP, {1});
    for (int32_t item : {3, 0, 99, -2, 1}) {
        ShopItem s;
        s.m_nItem = item;
        shop.m_vecShopItem.push_back(s);
    }
    // Item 2 is in the camp shop beforehand, which shows that the command adds to the list instead
    // of replacing it.
    Play.AddShopItem(2);
    const int32_t depth = MenuCursor.Depth();
    int32_t depthInShop = 0;
    beforeCall = [&](int call) {
        // Sampled before each call and kept as a maximum, because the shop's menu level is gone
        // again once the command has finished.
        depthInShop = std::max(depthInShop, MenuCursor.Depth());
        switch (call) {
            case 2:
                Press(CANCEL);
                break;  // does not leave the stage shop
            case 3:
                // Two presses of down move from かう past うる to でる, and each posts one cursor sound.
                Press(0, PAD_DOWN);
                break;
            case 4:
                Press(0, PAD_DOWN);
                break;
            case 5:
                Press(DECIDE);
                break;  // でる
            default:
                Press(0);
                break;
        }
    };
    // Five calls: one to open, the ignored cancel, two moves and the decision on でる. The menu
    // depth must then be back where it was.
    EXPECT_EQ(RunCommand(shop), 5);
    EXPECT_EQ(MenuCursor.Depth(), depth);
    EXPECT_EQ(depthInShop, depth + 1);
    // The goods: items 3 and 1; the camp shop holds them too, sorted.
    std::vector<int32_t> camp;
    for (const ItemSlot& g : Play.m_vecShopGoods) camp.push_back(g.m_nItem);
    EXPECT_EQ(camp, (std::vector<int32_t>{1, 2, 3}));
    std::vector<int32_t> goods;
    for (const ItemSlot& g : Scene().m_Shop.Goods()) goods.push_back(g.m_nItem);
    // The stage shop keeps the order of the event's list, 3 before 1, and leaves out 0, 99 and -2;
    // the camp shop sorts its own.
    EXPECT_EQ(goods, (std::vector<int32_t>{3, 1}));
    // Every sound went to the game thread, in order.
    EXPECT_EQ(Simple(TakeRequests()), (std::vector<Request>{{kRequestSound, SE_CURSOR, ""},
                                                            {kRequestSound, SE_CURSOR, ""},
                                                            {kRequestSound, SE_DECIDE, ""}}));
    EXPECT_TRUE(Trace().empty());  // and none was played here
}

TEST_F(EventCommands, ShopWithoutTheCampFlagAndWithNoValidGoods) {
    EventAct shop = MakeAct(CMD_SHOP, {0});
    ShopItem beyond;
    beyond.m_nItem = 250;
    shop.m_vecShopItem.push_back(beyond);
    beforeCall = [&](int call) { Press(call == 2 ? DECIDE : 0); };  // かう on an empty shop
    // Limited to two calls, since a refused かう leaves the shop open and nothing here chooses でる.
    RunCommand(shop, 2);
    EXPECT_TRUE(Scene().m_Shop.Goods().empty());
    EXPECT_TRUE(Play.m_vecShopGoods.empty());
    EXPECT_EQ(Simple(TakeRequests()), (std::vector<Request>{{kRequestSound, SE_REFUSE, ""}}));
}

// The pictures: the message and the shop over the stage's units.
class EventCommandPictures : public StageEventTest, public ::testing::WithParamInterface<Mode> {
protected:
    // The three party members and enemies 0 and 1 on the 32-pixel cells of
    // a view whose origin is (-4, -2) (cursor at 5, 5).
    static void Units(GameReference& ref) {
        // Class 1: party cell (64, 64); class 2: (0, 96); enemies one cell right.
        const struct {
            int32_t x, y, sx, sy;
        } sprites[] = {
            {2, 2, 64, 64}, {3, 2, 0, 96}, {4, 2, 64, 64}, {10, 5, 32, 96}, {12, 6, 32, 96}};
        // Subtracting the origin (-4,-2) gives the +4 and +2: the leader at (2,2) is drawn at
        // pixel (192,128).
        for (const auto& s : sprites)
            ref.Cell((s.x + 4) * 32, (s.y + 2) * 32, UnitMapSheet(), s.sx, s.sy, 32, 32);
        // The leader's mark fills the upper right quarter of the 32-pixel cell, hence the extra 16
        // pixels, and is added after the unit it lies on.
        ref.Cell((2 + 4) * 32 + 16, (2 + 2) * 32, AccessorySheet(), 64, 16, 16, 16);  // the leader
    }
};

TEST_P(EventCommandPictures, MessageOverTheMap) {
    ASSERT_TRUE(StartGame(GetParam()));
    EXPECT_TRUE(Matches(
        "event-message-map",
        [this] {
            // One call is enough to draw the message, and without a press it stays open for the
            // picture. The command takes its text in Shift-JIS, so the literal is converted; the
            // reference below uses UTF-32.
            RunCommand(MakeAct(CMD_MESSAGE, {}, sjis::SJ("てきが　あらわれた！").c_str()), 1);
        },
        [](GameReference& ref) {
            // The reference is built from back to front: units, then the frame, then the text.
            Units(ref);
            ref.Frame(kMessageX, kMessageY, kMessageW, kMessageH);
            ref.Text(kMessageX, kMessageY, 0, U"てきが　あらわれた！");
        }));
}

TEST_P(EventCommandPictures, ShopMenuOverTheMap) {
    ASSERT_TRUE(StartGame(GetParam()));
    EventAct shop = MakeAct(CMD_SHOP, {0});
    // One default entry is enough, because the picture shows only the shop's first menu and none
    // of its goods.
    shop.m_vecShopItem.resize(1);
    EXPECT_TRUE(Matches(
        "event-shop-map", [&] { RunCommand(shop, 1); },
        [](GameReference& ref) {
            Units(ref);
            // The 48-pixel frame holds three rows of 16. The text starts 16 pixels in, which
            // leaves a column for the cursor, drawn beside the first entry かう.
            ref.Frame(296, 272, 48, 48);
            ref.Text(312, 272, 0, U"かう\nうる\nでる");
            ref.Cell(296, 272, AccessorySheet(), 64, 0, 16, 16);
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, EventCommandPictures, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             // Names each instance after its draw mode instead of a bare index.
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits or underscores.
                             return ModeName(info.param);
                         });

}  // namespace
