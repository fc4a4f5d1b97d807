// Which event page runs: conditions, target tests, holder rules, the page
// search of a firing, the special command offer and the holder links.
#include "play/stage/event_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/enemy_unit.h"
#include "data/variables.h"
#include "platform/close_request.h"
#include "platform/sjis.h"

namespace {

// Four party slots and three enemies on a 10 x 8 map:
//   a0 (1,1) on the map          e0 (5,5) group 0 (always on)
//   a1 (2,2) on the map          e1 (6,6) group 1, switched off
//   a2 (3,3) fallen              e2 (7,7) group 2, switched on
//   a3 (4,4) not on the map
// Position groups: 0 {(0,0)}, 1 {(1,1), (5,5), (6,6)}, 2 {(2,2), (7,7)}.
class EventPagesTest : public testing::Test {
protected:
    // groupOn has the indexes 0 to 100 and variables 0 to 255, all zero at first, so a group is
    // off until it is switched on below.
    EventPagesTest() : party(4), enemyUnits(3), groupOn(101, 0), variables(256, 0) {
        stage.SetMapSize(10, 8);
        stage.m_vecPosGroup.assign(3, PosGroup{});
        // No unit stands on (0,0), so group 0 is the case of a group that exists but finds nobody.
        stage.m_vecPosGroup[0].m_vecPoint = {{0, 0}};
        stage.m_vecPosGroup[1].m_vecPoint = {{1, 1}, {5, 5}, {6, 6}};
        stage.m_vecPosGroup[2].m_vecPoint = {{2, 2}, {7, 7}};
        stage.m_vecMapEvent.clear();
        for (int32_t i = 0; i < 4; ++i) {
            Place(party[i], i + 1, i + 1);
            // allies points into party, as enemies does into enemyUnits, so neither vector may be
            // resized once the lists are built.
            allies.push_back(&party[i]);
        }
        party[2].m_bFallen = 1;
        party[3].m_bOnMap = 0;
        // a3 leaves the list but stays in party, so a test can still pass it directly. The fallen
        // a2 stays in the list, which means the code under test has to filter it out.
        allies.pop_back();  // a3 never reached the map
        for (int32_t i = 0; i < 3; ++i) {
            Place(enemyUnits[i], i + 5, i + 5);
            // The group number equals the index, so e1 is the enemy whose group stays off.
            enemyUnits[i].m_nGroup = i;
            enemies.push_back(&enemyUnits[i]);
        }
        groupOn[0] = 1;
        groupOn[2] = 1;
    }

    // Sets the position and the state that the tests vary, so a placed unit is present, apart from
    // an enemy's group, and holds no event.
    static void Place(Unit& u, int32_t x, int32_t y) {
        u.m_nX = x;
        u.m_nY = y;
        u.m_bOnMap = 1;
        u.m_bFallen = 0;
        u.m_nHeldEvent = NO_HELD_EVENT;
    }

    // Builds a new context from the fixture's present state. The stage, variables and groups are
    // reached through pointers, but leader, turn and replay are taken at the call, so a test must
    // set them before it calls Ctx.
    EventContext Ctx() {
        EventContext ctx;
        ctx.stage = &stage;
        ctx.variables = &variables;
        ctx.allies = allies;
        ctx.enemies = enemies;
        ctx.party = party;
        ctx.groupOn = &groupOn;
        ctx.leader = leader;
        ctx.turn = turn;
        ctx.replay = replay;
        return ctx;
    }

    // Units are told apart by address, not by their data. The result "?" marks a pointer into
    // neither vector, and "null" marks no unit.
    std::string Name(const Unit* u) const {
        for (size_t i = 0; i < party.size(); ++i)
            if (u == &party[i]) return "a" + std::to_string(i);
        for (size_t i = 0; i < enemyUnits.size(); ++i)
            if (u == &enemyUnits[i]) return "e" + std::to_string(i);
        return u ? "?" : "null";
    }

    // Names are joined by one space in list order, as in "a0 a1 e0", so a comparison checks the
    // order too. An empty list gives an empty string.
    std::string Names(const TargetList& list) const {
        std::string s;
        for (const Unit* u : list) s += (s.empty() ? "" : " ") + Name(u);
        return s;
    }

    // "a2" gives party[2] and an empty name gives null. The digit is used unchecked, so tables may
    // name only a0 to a3 and e0 to e2.
    Unit* UnitByName(const std::string& name) {
        if (name.empty()) return nullptr;
        const size_t i = static_cast<size_t>(name[1] - '0');
        return name[0] == 'a' ? static_cast<Unit*>(&party[i]) : &enemyUnits[i];
    }

    // A page that differs from a reset one in its timing alone. The tests rely on such a page
    // having no condition that could fail.
    static EventPage PageOn(int32_t trigger) {
        EventPage page;
        page.Reset();
        page.m_nTrigger = trigger;
        return page;
    }

    // assign replaces the page a new MapEvent already has, so page numbers in the tests match the
    // positions in the given list.
    static MapEvent EventAt(int32_t x, int32_t y, std::vector<EventPage> pages) {
        MapEvent ev;
        ev.m_nX = x;
        ev.m_nY = y;
        ev.m_vecPage.assign(pages.begin(), pages.end());
        return ev;
    }

    StageData stage;
    CheckedVector<FriendUnit> party;
    CheckedVector<EnemyUnit> enemyUnits;
    std::vector<Unit*> allies;
    std::vector<Unit*> enemies;
    CheckedVector<int32_t> groupOn;
    CheckedVector<int32_t> variables;
    Unit* leader = nullptr;
    int32_t turn = 1;
    bool replay = false;
};

TEST_F(EventPagesTest, PresenceNeedsTheMapNoFallAndAnEnemysGroup) {
    const EventContext ctx = Ctx();
    EXPECT_TRUE(IsUnitPresent(ctx, &party[0]));
    EXPECT_FALSE(IsUnitPresent(ctx, &party[2]));  // fallen
    EXPECT_FALSE(IsUnitPresent(ctx, &party[3]));  // not on the map
    EXPECT_TRUE(IsUnitPresent(ctx, &enemyUnits[0]));
    EXPECT_FALSE(IsUnitPresent(ctx, &enemyUnits[1]));  // group off
    EXPECT_TRUE(IsUnitPresent(ctx, &enemyUnits[2]));
    EXPECT_FALSE(IsUnitPresent(ctx, nullptr));
    // A party member's group number means nothing.
    party[0].m_nGroup = 1;
    // Group 1 is off and hides e1, yet a0 with the same number stays present, so the switch is
    // asked for enemies alone.
    EXPECT_TRUE(IsUnitPresent(ctx, &party[0]));
}

TEST_F(EventPagesTest, PageConditions) {
    // The columns follow the conditions of a page: turn, event value, variable and replay. In each
    // group the page's settings stand beside the state they are tested against.
    struct Case {
        const char* what;
        int32_t pageTurn, stageTurn;
        int32_t valueCheck, eventValue, valueOperand, valueCompare;
        int32_t varIndex, varValue, varOperand, varCompare;
        int32_t notOnReplay, replay;
        bool expected;
    };
    // A page turn of 0 holds on any turn, here 7. With value 5 and operand 5, "at least" holds and
    // "below" fails, but the same "below" is ignored once the check is off. Indexes 256 and -1
    // fail although they ask for a value equal to 0, so a variable that does not exist is not read
    // as zero.
    const Case cases[] = {
        {"no condition", 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, true},
        {"turn matches", 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
        {"turn differs", 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"event value at least", 0, 1, 1, 5, 5, CMP_AT_LEAST, 0, 0, 0, 0, 0, 0, true},
        {"event value below fails", 0, 1, 1, 5, 5, CMP_BELOW, 0, 0, 0, 0, 0, 0, false},
        {"event value off ignores it", 0, 1, 0, 5, 5, CMP_BELOW, 0, 0, 0, 0, 0, 0, true},
        {"variable equal", 0, 1, 0, 0, 0, 0, 12, 40, 40, CMP_EQUAL, 0, 0, true},
        {"variable not above", 0, 1, 0, 0, 0, 0, 12, 40, 40, CMP_ABOVE, 0, 0, false},
        {"variable 255 exists", 0, 1, 0, 0, 0, 0, 255, -3, 0, CMP_BELOW, 0, 0, true},
        {"variable 256 does not", 0, 1, 0, 0, 0, 0, 256, 0, 0, CMP_EQUAL, 0, 0, false},
        {"negative variable", 0, 1, 0, 0, 0, 0, -1, 0, 0, CMP_EQUAL, 0, 0, false},
        {"unknown comparison", 0, 1, 0, 0, 0, 0, 12, 0, 0, 9, 0, 0, false},
        {"not on replay, first play", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, true},
        {"not on replay, replayed", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, false},
        {"all hold", 2, 2, 1, 1, 0, CMP_ABOVE, 3, 9, 9, CMP_AT_MOST, 1, 0, true},
    };
    // The counter covers the whole process, so only the difference across the table says something
    // about this test.
    const uint64_t closesBefore = platform::CloseRequestsPosted();
    for (const Case& c : cases) {
        EventPage page;
        page.m_nTurn = c.pageTurn;
        page.m_bValueCheck = c.valueCheck;
        page.m_nValueOperand = c.valueOperand;
        page.m_nValueCompare = c.valueCompare;
        page.m_nVarIndex = c.varIndex;
        page.m_nVarOperand = c.varOperand;
        page.m_nVarCompare = c.varCompare;
        page.m_bNotOnReplay = c.notOnReplay;
        MapEvent ev;
        ev.m_nValue = c.eventValue;
        // Every row starts from zeros, so a variable set by an earlier row cannot decide a later
        // one.
        variables.assign(256, 0);
        // The rows with 256 and -1 ask for variables that do not exist. The test must not index
        // with them itself, as that could add to the close requests counted here.
        if (c.varIndex >= 0 && c.varIndex < 256) variables[c.varIndex] = c.varValue;
        turn = c.stageTurn;
        replay = c.replay != 0;
        // turn and replay were set just above, because Ctx takes them over at this call.
        EXPECT_EQ(CheckPageConditions(Ctx(), page, ev), c.expected) << c.what;
    }
    // A variable that does not exist is no index error: the program goes on.
    EXPECT_EQ(platform::CloseRequestsPosted(), closesBefore);
}

TEST_F(EventPagesTest, ActivePageIsTheFirstWhoseConditionsHold) {
    EventPage late = PageOn(0), early = PageOn(0), any = PageOn(0);
    late.m_nTurn = 5;
    early.m_nTurn = 2;
    // The page without a condition stands last. In front, it would hold on every turn and hide the
    // other two.
    MapEvent ev = EventAt(0, 0, {late, early, any});
    turn = 2;
    // On turn 2 page 0 asks for turn 5 and fails, and page 1 holds. Page 2 would hold as well, but
    // comes later.
    EXPECT_EQ(GetActivePage(Ctx(), ev), 1);
    turn = 5;
    EXPECT_EQ(GetActivePage(Ctx(), ev), 0);
    turn = 9;
    // Neither turn 5 nor turn 2 matches 9, so the search falls through to the page without a
    // condition.
    EXPECT_EQ(GetActivePage(Ctx(), ev), 2);
    ev.m_vecPage.pop_back();
    // With that last page gone nothing holds on turn 9, and -1 says that no page is active.
    EXPECT_EQ(GetActivePage(Ctx(), ev), -1);
}

TEST_F(EventPagesTest, PageTargets) {
    // The targets column is the list expected afterwards: "keep" means it was left untouched, and
    // an empty string means it was emptied.
    struct Case {
        const char* what;
        int32_t area, side, presence, group;
        int32_t eventX, eventY;
        const char* unit;    // the unit passed ("" none)
        const char* leader;  // "" none
        const char* holder;  // "" none
        bool expected;
        const char* targets;
    };
    // Group 1 covers a0, e0 and e1, but e1 is switched off, which leaves "a0 e0". The stage has
    // groups 0 to 2, so group 3 matches nobody and is no error. With PRESENCE_NONE the answer is
    // reversed: the empty cell (9,0) lets the page run, while a whole map with allies on it does
    // not.
    const Case cases[] = {
        {"no area: nobody needed", AREA_NONE, TARGET_ALLY, 0, 0, 0, 0, "", "", "", true, "keep"},
        {"whole map, allies", AREA_WHOLE_MAP, TARGET_ALLY, 0, 0, 0, 0, "", "", "", true, "a0 a1"},
        {"whole map, enemies", AREA_WHOLE_MAP, TARGET_ENEMY, 0, 0, 0, 0, "", "", "", true, "e0 e2"},
        {"whole map, anyone: allies first", AREA_WHOLE_MAP, TARGET_ANY, 0, 0, 0, 0, "", "", "",
         true, "a0 a1 e0 e2"},
        {"group 1: the switched-off enemy is not there", AREA_POS_GROUP, TARGET_ANY, 0, 1, 0, 0, "",
         "", "", true, "a0 e0"},
        {"group 2, enemies", AREA_POS_GROUP, TARGET_ENEMY, 0, 2, 0, 0, "", "", "", true, "e2"},
        {"group 0 is empty", AREA_POS_GROUP, TARGET_ANY, 0, 0, 0, 0, "", "", "", false, ""},
        {"a group the stage lacks", AREA_POS_GROUP, TARGET_ANY, 0, 3, 0, 0, "", "", "", false, ""},
        {"event cell, ally there", AREA_EVENT_CELL, TARGET_ALLY, 0, 0, 2, 2, "", "", "", true,
         "a1"},
        {"event cell, the fallen ally", AREA_EVENT_CELL, TARGET_ALLY, 0, 0, 3, 3, "", "", "", false,
         ""},
        {"event cell, enemy asked, ally there", AREA_EVENT_CELL, TARGET_ENEMY, 0, 0, 2, 2, "", "",
         "", false, ""},
        {"acting unit on the cell", AREA_EVENT_CELL, TARGET_ACTING, 0, 0, 7, 7, "e2", "", "", true,
         "e2"},
        {"acting unit elsewhere", AREA_EVENT_CELL, TARGET_ACTING, 0, 0, 7, 7, "a0", "", "", false,
         ""},
        {"no acting unit", AREA_WHOLE_MAP, TARGET_ACTING, 0, 0, 0, 0, "", "", "", false, ""},
        {"acting unit off the map", AREA_WHOLE_MAP, TARGET_ACTING, 0, 0, 0, 0, "a3", "", "", false,
         ""},
        {"leader in group 2", AREA_POS_GROUP, TARGET_LEADER, 0, 2, 0, 0, "", "a1", "", true, "a1"},
        {"no leader", AREA_WHOLE_MAP, TARGET_LEADER, 0, 0, 0, 0, "", "", "", false, ""},
        {"holder anywhere", AREA_WHOLE_MAP, TARGET_HOLDER, 0, 0, 0, 0, "", "", "e0", true, "e0"},
        {"holder whose group is off", AREA_WHOLE_MAP, TARGET_HOLDER, 0, 0, 0, 0, "", "", "e1",
         false, ""},
        {"no holder", AREA_WHOLE_MAP, TARGET_HOLDER, 0, 0, 0, 0, "", "", "", false, ""},
        {"unknown side", AREA_WHOLE_MAP, 6, 0, 0, 0, 0, "a0", "a0", "a0", false, ""},
        {"unknown area", 4, TARGET_ANY, 0, 0, 0, 0, "", "", "", false, ""},
        {"none there: runs, lists nobody", AREA_EVENT_CELL, TARGET_ANY, PRESENCE_NONE, 0, 9, 0, "",
         "", "", true, ""},
        {"someone there: does not run", AREA_WHOLE_MAP, TARGET_ALLY, PRESENCE_NONE, 0, 0, 0, "", "",
         "", false, ""},
        {"nobody asked, absent: holds", AREA_NONE, TARGET_ALLY, PRESENCE_NONE, 0, 0, 0, "", "", "",
         true, "keep"},
    };
    for (const Case& c : cases) {
        EventPage page = PageOn(0);
        page.m_nTargetArea = c.area;
        page.m_nTargetKind = c.side;
        page.m_nTargetPresence = c.presence;
        page.m_nTargetGroup = c.group;
        MapEvent ev = EventAt(c.eventX, c.eventY, {page});
        // Both ends of the link are set: the event names the unit by side and index, and the unit
        // names event 0. For "e1" that is ENEMY with index 1.
        if (Unit* h = UnitByName(c.holder)) {
            const bool isEnemy = c.holder[0] == 'e';
            ev.m_Holder =
                HolderLink{isEnemy ? HolderLink::ENEMY : HolderLink::PARTY, c.holder[1] - '0'};
            h->m_nHeldEvent = 0;
        }
        leader = UnitByName(c.leader);
        // a3 is off the map and so can never be found as a target. If it is in the list
        // afterwards, the list was not touched.
        TargetList list = {&party[3]};  // what a former test left
        const bool got = TestPageTargets(Ctx(), UnitByName(c.unit), ev, page, &list);
        EXPECT_EQ(got, c.expected) << c.what;
        // Apart from the "keep" rows, the old entry must be gone even when the test fails, so a
        // caller does not find targets of an earlier page.
        const std::string expectedList = std::string(c.targets) == "keep" ? "a3" : c.targets;
        EXPECT_EQ(Names(list), expectedList) << c.what;
        // Without a list the answer is the same.
        EXPECT_EQ(TestPageTargets(Ctx(), UnitByName(c.unit), ev, page, nullptr), c.expected)
            << c.what;
    }
}

TEST_F(EventPagesTest, HolderTimingsNeedAHeldEvent) {
    // Two questions are kept apart: canFire is whether the timing can fire at all for these units,
    // and ruleHolds is whether the event with this index may run in it.
    struct Case {
        int32_t timing;
        const char* unit;
        const char* ally;
        const char* enemy;
        int32_t eventIndex;
        bool canFire;
        bool ruleHolds;
    };
    party[0].m_nHeldEvent = 1;       // a0 holds event 1
    enemyUnits[2].m_nHeldEvent = 0;  // e2 holds event 0
    // With a0 and e0 in a won battle, a0 holds event 1, so the timing can fire, but event 0 is
    // held by neither and its rule fails. With a0 and no enemy the rule holds for event 1, yet the
    // timing cannot fire, so neither answer replaces the other. Timings without a holder pass
    // both.
    const Case cases[] = {
        {TRIGGER_ALLY_ACTION_END, "", "", "", 4, true, true},
        {TRIGGER_STAGE_START, "", "", "", 0, true, true},
        {TRIGGER_HOLDER_ACTION_END, "a0", "", "", 1, true, true},
        {TRIGGER_HOLDER_ACTION_END, "a0", "", "", 0, true, false},
        {TRIGGER_HOLDER_ACTION_END, "a1", "", "", 1, false, false},
        {TRIGGER_HOLDER_ACTION_END, "", "", "", 1, false, false},
        {TRIGGER_HOLDER_SPECIAL, "e2", "", "", 0, true, true},
        {TRIGGER_HOLDER_BATTLE_START, "", "a1", "e2", 0, true, true},
        {TRIGGER_HOLDER_BATTLE_END, "", "a0", "e0", 1, true, true},
        {TRIGGER_HOLDER_BATTLE_WON, "", "a0", "e0", 0, true, false},
        {TRIGGER_HOLDER_BATTLE_LOST, "", "a1", "e0", 0, false, false},
        {TRIGGER_HOLDER_BATTLE_LOST, "", "a0", "", 1, false, true},  // half a pair
        {TRIGGER_BATTLE_START, "", "", "", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timing " << c.timing << " event " << c.eventIndex);
        EXPECT_EQ(
            TimingCanFire(c.timing, UnitByName(c.unit), UnitByName(c.ally), UnitByName(c.enemy)),
            c.canFire);
        EXPECT_EQ(HolderRuleHolds(c.timing, c.eventIndex, UnitByName(c.unit), UnitByName(c.ally),
                                  UnitByName(c.enemy)),
                  c.ruleHolds);
    }
}

// A firing over a table of stages: which pages run, in which order.
TEST_F(EventPagesTest, FiringRunsAtMostOnePagePerEventInEventOrder) {
    EventPage turnTwo = PageOn(TRIGGER_ALLY_TURN_START);
    // The fixture's turn is 1, so this page fails and the search has to go on to the event's next
    // page.
    turnTwo.m_nTurn = 2;
    EventPage start = PageOn(TRIGGER_ALLY_TURN_START);
    EventPage other = PageOn(TRIGGER_ENEMY_TURN_START);
    EventPage nobodyHere = PageOn(TRIGGER_ALLY_TURN_START);
    // Area and presence together make a page that runs only while no target stands on the event's
    // own cell.
    nobodyHere.m_nTargetArea = AREA_EVENT_CELL;
    nobodyHere.m_nTargetPresence = PRESENCE_NONE;
    EventPage allyHere = PageOn(TRIGGER_ALLY_TURN_START);
    allyHere.m_nTargetArea = AREA_EVENT_CELL;
    allyHere.m_nTargetKind = TARGET_ALLY;
    // In event 0 pages 1 and 2 both hold, but only page 1 may run, since one page per event is the
    // limit. In event 3 a0 stands on (1,1), so nobodyHere fails and allyHere is taken.
    stage.m_vecMapEvent = {
        EventAt(0, 0, {turnTwo, start, start}),  // turn 1: page 1 (page 0 fails)
        EventAt(0, 0, {other}),                  // another timing
        EventAt(9, 7, {nobodyHere}),             // nobody on (9,7)
        EventAt(1, 1, {nobodyHere, allyHere}),   // a0 stands there: page 1
        EventAt(2, 2, {other, start}),
    };
    std::vector<std::string> ran;
    std::vector<std::string> targets;
    TargetList list;
    // Stands in for running the page's commands. It notes the choice as "event.page" and returns
    // 0, which lets the firing go on.
    auto record = [&](const PageChoice& c) {
        ran.push_back(std::to_string(c.event) + "." + std::to_string(c.page));
        // Read during the call, because the list is shared by the whole firing and a later page
        // may replace its content.
        targets.push_back(Names(list));
        return 0;
    };
    EXPECT_EQ(FireTiming(Ctx(), nullptr, TRIGGER_ALLY_TURN_START, nullptr, nullptr, list, record,
                         nullptr),
              0);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.1", "2.0", "3.1", "4.1"}));
    // A page without a unit condition leaves the list as the page before left it.
    EXPECT_EQ(targets, (std::vector<std::string>{"", "", "a0", "a0"}));
    // The events that ran are marked done. Event 1 has no page for this timing and keeps 0.
    for (int32_t e : {0, 2, 3, 4}) EXPECT_EQ(stage.m_vecMapEvent[e].m_bDone, 1) << e;
    EXPECT_EQ(stage.m_vecMapEvent[1].m_bDone, 0);

    // A page that changes what the search sees: the event variable of event 0
    // grows, and page 0 of event 4 (now asking for it) runs in the same
    // firing because event 4 was not done.
    EventPage afterValue = PageOn(TRIGGER_ALLY_TURN_START);
    // Event 4 now asks for a value of 1, while its value is 0 when the firing begins.
    afterValue.m_bValueCheck = 1;
    afterValue.m_nValueOperand = 1;
    afterValue.m_nValueCompare = CMP_EQUAL;
    stage.m_vecMapEvent[4].m_vecPage = {afterValue};
    stage.m_vecMapEvent[4].m_nValue = 0;
    ran.clear();
    auto bump = [&](const PageChoice& c) {
        ran.push_back(std::to_string(c.event) + "." + std::to_string(c.page));
        // Changes event 4 while event 0 runs. Had all pages been chosen at the start of the
        // firing, event 4 would be left out.
        if (c.event == 0) stage.m_vecMapEvent[4].m_nValue = 1;
        return 0;
    };
    // The first firing left four events marked done, and they run again here, so a firing must
    // clear the flags before it searches.
    FireTiming(Ctx(), nullptr, TRIGGER_ALLY_TURN_START, nullptr, nullptr, list, bump, nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.1", "2.0", "3.1", "4.0"}));
}

TEST_F(EventPagesTest, FiringStopsAtAStageResultAQuitOrThePageLimit) {
    EventPage start = PageOn(TRIGGER_ANY_TURN_END);
    stage.m_vecMapEvent = {EventAt(0, 0, {start}), EventAt(0, 0, {start}), EventAt(0, 0, {start})};
    TargetList list;
    int pages = 0;
    // Returns 0 for the first page and 1 for the second. FireTiming must hand that 1 back and
    // leave the third event alone.
    auto clearAtSecond = [&](const PageChoice&) { return ++pages == 2 ? 1 : 0; };
    EXPECT_EQ(FireTiming(Ctx(), nullptr, TRIGGER_ANY_TURN_END, nullptr, nullptr, list,
                         clearAtSecond, nullptr),
              1);
    EXPECT_EQ(pages, 2);
    // The page that ended the stage is not marked done.
    EXPECT_EQ(stage.m_vecMapEvent[1].m_bDone, 0);

    pages = 0;
    // The comma operator counts the page and then yields 2, a second nonzero result that has to
    // come back unchanged.
    auto gameOver = [&](const PageChoice&) { return ++pages, 2; };
    EXPECT_EQ(
        FireTiming(Ctx(), nullptr, TRIGGER_ANY_TURN_END, nullptr, nullptr, list, gameOver, nullptr),
        2);
    EXPECT_EQ(pages, 1);

    // A close during the first page: the second never starts.
    bool closing = false;
    pages = 0;
    // The page sets closing but returns 0, so only the check passed as the last argument can stop
    // the firing. The result stays 0 because no page ended the stage.
    auto closeInPage = [&](const PageChoice&) { return ++pages, closing = true, 0; };
    EXPECT_EQ(FireTiming(Ctx(), nullptr, TRIGGER_ANY_TURN_END, nullptr, nullptr, list, closeInPage,
                         [&] { return closing; }),
              0);
    EXPECT_EQ(pages, 1);

    // An event whose done flag keeps being cleared (here by the check that
    // runs before every page) is found again and again: the limit ends it.
    stage.m_vecMapEvent.resize(1);
    int32_t runs = 0;
    auto count = [&](const PageChoice&) { return ++runs, 0; };
    // Passed as the quit check. It answers false, so the firing is not stopped by it, but it
    // clears the done flag each time and makes event 0 available again.
    auto clearDone = [&] {
        stage.m_vecMapEvent[0].m_bDone = 0;
        return false;
    };
    EXPECT_EQ(
        FireTiming(Ctx(), nullptr, TRIGGER_ANY_TURN_END, nullptr, nullptr, list, count, clearDone),
        0);
    // The limit stops the search after exactly this many pages, and the firing still returns 0,
    // like one that ran out of events.
    EXPECT_EQ(runs, kMaxPagesPerFiring);
}

TEST_F(EventPagesTest, HolderTimingWithoutAHeldEventLeavesTheDoneFlags) {
    stage.m_vecMapEvent = {EventAt(0, 0, {PageOn(TRIGGER_HOLDER_ACTION_END)})};
    stage.m_vecMapEvent[0].m_bDone = 1;
    TargetList list;
    int pages = 0;
    auto count = [&](const PageChoice&) { return ++pages, 0; };
    // a1 holds no event, so the firing must stop before it clears the flags; the 1 set above is
    // still there afterwards.
    FireTiming(Ctx(), &party[1], TRIGGER_HOLDER_ACTION_END, nullptr, nullptr, list, count, nullptr);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(stage.m_vecMapEvent[0].m_bDone, 1);
    party[1].m_nHeldEvent = 0;
    // Now a1 holds event 0. The page runs although its event was marked done, because this firing
    // does reach the step that clears the flags.
    FireTiming(Ctx(), &party[1], TRIGGER_HOLDER_ACTION_END, nullptr, nullptr, list, count, nullptr);
    EXPECT_EQ(pages, 1);
}

TEST_F(EventPagesTest, HolderTimingsRunOnlyTheHeldEventsPages) {
    stage.m_vecMapEvent = {EventAt(0, 0, {PageOn(TRIGGER_HOLDER_BATTLE_START)}),
                           EventAt(0, 0, {PageOn(TRIGGER_HOLDER_BATTLE_START)}),
                           EventAt(0, 0, {PageOn(TRIGGER_HOLDER_BATTLE_START)})};
    // In a battle timing the events of both sides count: a1 brings event 0 and e0 brings event 2.
    // Event 1 has the same page but is held by neither, so it must be passed over.
    enemyUnits[0].m_nHeldEvent = 2;
    party[1].m_nHeldEvent = 0;
    TargetList list;
    std::vector<int32_t> ran;
    auto record = [&](const PageChoice& c) { return ran.push_back(c.event), 0; };
    FireTiming(Ctx(), nullptr, TRIGGER_HOLDER_BATTLE_START, &party[1], &enemyUnits[0], list, record,
               nullptr);
    EXPECT_EQ(ran, (std::vector<int32_t>{0, 2}));
}

TEST_F(EventPagesTest, SpecialCommandIgnoresDoneFlagsAndHolders) {
    EventPage special = PageOn(TRIGGER_HOLDER_SPECIAL);
    special.m_strName = "talk";
    special.m_nTargetArea = AREA_EVENT_CELL;
    special.m_nTargetKind = TARGET_ACTING;
    // It stands before the special page and has another timing, so the search must look past it
    // and must not return its name.
    EventPage notThis = PageOn(TRIGGER_ALLY_ACTION_END);
    notThis.m_strName = "wrong";
    stage.m_vecMapEvent = {EventAt(2, 2, {notThis, special})};
    // In a firing this flag would hold the event back, but the offer of a command must ignore it.
    stage.m_vecMapEvent[0].m_bDone = 1;
    party[0].m_nHeldEvent = 0;  // held by another unit: the offer stands
    // a1 stands on the event's cell (2,2) and holds nothing, which is enough for the offer
    // although the page's timing is one for holders.
    EXPECT_EQ(FindSpecialCommand(Ctx(), &party[1]), std::optional<std::string>("talk"));
    EXPECT_EQ(FindSpecialCommand(Ctx(), &party[0]), std::nullopt);  // not on the cell
    stage.m_vecMapEvent[0].m_vecPage[1].m_strName.clear();
    // An empty name is still an offer. Callers must test whether there is a value, not whether the
    // text is empty, because nullopt is the answer for no command.
    EXPECT_EQ(FindSpecialCommand(Ctx(), &party[1]), std::optional<std::string>(""));
}

TEST_F(EventPagesTest, SpecialCommandNameIsCutAtACharacterBoundary) {
    struct Case {
        std::string name;
        std::string expected;
    };
    // The length limit counts Shift-JIS bytes, not characters, so a cut can fall inside this one.
    const std::string kana = sjis::SJ("あ");  // two bytes
    std::string thirtyOne(31, 'x');
    std::string thirtyTwo(32, 'x');
    // At most 31 bytes are kept. After 29 single bytes the double-byte character ends at 31 and
    // stays, and only the "y" is dropped. After 30 it would need 32, so it goes as a whole and 30
    // bytes remain. In the last row fifteen such characters make 30 bytes, and a sixteenth would
    // again need 32.
    const Case cases[] = {
        {"short", "short"},
        {thirtyOne, thirtyOne},
        {thirtyTwo, thirtyOne},
        // 30 single bytes and a double-byte character fit in 32 bytes.
        {std::string(29, 'x') + kana + "y", std::string(29, 'x') + kana},
        // The double-byte character at bytes 30 and 31 would be split.
        {std::string(30, 'x') + kana, std::string(30, 'x')},
        {kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana +
             kana + kana + kana + kana,
         kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana +
             kana + kana},
    };
    for (const Case& c : cases) {
        // This page has no target condition, so the offer stands for a0 wherever it is and only
        // the name varies between the rows.
        EventPage special = PageOn(TRIGGER_ALLY_SPECIAL);
        special.m_strName = c.name;
        stage.m_vecMapEvent = {EventAt(0, 0, {special})};
        EXPECT_EQ(FindSpecialCommand(Ctx(), &party[0]), std::optional<std::string>(c.expected))
            << c.name.size();
    }
}

TEST_F(EventPagesTest, LinkingHolders) {
    stage.m_vecMapEvent = {EventAt(1, 1, {PageOn(0)}),   // under a0: held
                           EventAt(2, 2, {PageOn(0)}),   // under a1: not held
                           EventAt(6, 6, {PageOn(0)}),   // under e1 (group off): held
                           EventAt(9, 7, {PageOn(0)}),   // nobody: held
                           EventAt(7, 7, {PageOn(0)})};  // a1 moved under e2: held
    // Only events with this flag ask for a holder. Event 1 stays without it, to show that a unit
    // on its cell is not enough.
    for (int32_t e : {0, 2, 3, 4}) stage.m_vecMapEvent[e].m_bHeld = 1;
    // The old link is set at both ends, here and in e0 below, so linking has to clear the event's
    // side and the unit's side.
    stage.m_vecMapEvent[1].m_Holder = HolderLink{HolderLink::ENEMY, 0};  // stale links go
    enemyUnits[0].m_nHeldEvent = 1;
    // Moves a1 onto the cell of e2, so that event 4 finds one unit of each side there.
    party[1].m_nX = 7;
    party[1].m_nY = 7;
    LinkEventHolders(Ctx());
    auto holder = [&](int32_t e) { return Name(EventHolder(Ctx(), stage.m_vecMapEvent[e])); };
    // a0 stands on (1,1), the cell of event 0, which asks for a holder.
    EXPECT_EQ(holder(0), "a0");
    // The link to e0 is gone and no new one was made, since event 1 is not marked as held.
    EXPECT_EQ(holder(1), "null");
    EXPECT_EQ(holder(2), "e1");  // positions only
    // An event marked as held may find nobody on its cell and then simply has no holder.
    EXPECT_EQ(holder(3), "null");
    EXPECT_EQ(holder(4), "e2");  // the enemy replaces the ally
    // From here the units' side is checked: each linked unit must name the event that names it,
    // and the others must hold NO_HELD_EVENT.
    EXPECT_EQ(party[0].m_nHeldEvent, 0);
    EXPECT_EQ(party[1].m_nHeldEvent, NO_HELD_EVENT);  // and the ally holds nothing
    EXPECT_EQ(enemyUnits[0].m_nHeldEvent, NO_HELD_EVENT);
    // e1 keeps its event although its group is off, so the link is ready if the group is switched
    // on later.
    EXPECT_EQ(enemyUnits[1].m_nHeldEvent, 2);
    EXPECT_EQ(enemyUnits[2].m_nHeldEvent, 4);
}

}  // namespace
