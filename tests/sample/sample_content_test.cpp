// What the sample's records hold, read back through the player's loaders:
// they name pictures and files the sample writes, the world map opens its
// places in order, and each stage can be deployed on, fought through, won
// and lost.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "data/database_tables.h"
#include "data/globals.h"
#include "data/stage_data.h"
#include "data/stage_enemies.h"
#include "data/world_map.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/sample/sample_game_data.h"
#include "tools/gamedata/sample/looks.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/records_stages.h"
#include "tools/gamedata/sample/records_units.h"
#include "tools/gamedata/sample/sample_names.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace {

// The sample's game data loaded as the player loads it at start-up.
class SampleContent : public testing::Test {
protected:
    // Fills the globals the tests read, such as vecLand, WorldMap, Stage and StartEvent. A failed
    // ASSERT here is fatal, so gtest skips the test's body, and the bodies can index the tables
    // without asking again whether they loaded. Stage is reset before the start event is loaded.
    void SetUp() override {
        ASSERT_TRUE(LoadSystemData());
        ASSERT_TRUE(LoadDatabaseTables());
        ASSERT_TRUE(LoadWorldMapData());
        Stage.Reset();
        ASSERT_TRUE(LoadStartEvent());
    }

    // The stages the world map's links lead to, as the world map loads them.
    std::vector<StageData> PlayedStages() {
        std::vector<StageData> stages;
        for (const char* link : {sample::kForestStageLink, sample::kFortStageLink}) {
            EXPECT_TRUE(LoadStageFile(link)) << link;
            // LoadStageFile fills the one global Stage, so each stage is copied out before the
            // next load overwrites it. The order of the links fixes the result: the forest is
            // element 0 and the fort element 1, which TheWayToTheEnemysLeaderOpens relies on.
            stages.push_back(Stage);
        }
        return stages;
    }

    // A member rather than a local of SetUp: it is constructed before SetUp runs the loaders and
    // lives until the test's body has ended.
    sample_test::InSampleGame game;
};

// The pointers lead into the stage passed in, so it must outlive the result and its events and
// pages must not be added to or removed meanwhile. Looping over PlayedStages() directly is fine,
// because the temporary vector lives as long as the loop.
std::vector<const EventPage*> PagesOf(const StageData& stage) {
    std::vector<const EventPage*> pages;
    for (const MapEvent& ev : stage.m_vecMapEvent)
        for (const EventPage& page : ev.m_vecPage) pages.push_back(&page);
    return pages;
}

bool PageHas(const EventPage& page, int32_t cmd) {
    for (const EventAct& act : page.m_vecAct)
        if (act.m_nCmd == cmd) return true;
    return false;
}

// --- references to the sample's pictures and files -------------------------------

TEST_F(SampleContent, DatabaseRecordsNameSheetCellsAndFilesThatExist) {
    for (const LandData& land : vecLand) {
        SCOPED_TRACE(sjis::ToUtf8(land.m_strName));
        EXPECT_LT(land.m_nChip, sample::kMapChipCount);
        // Names in Shift-JIS, found among the UTF-8 names on disk.
        EXPECT_TRUE(platform::GameFileExists(land.m_strBackground)) << land.m_strBackground;
    }
    for (const SkillData& skill : vecSkill) {
        // The skill with index 0 is left out, so it alone may name a sound that is not on disk.
        if (skill.m_nIndex == 0) continue;
        SCOPED_TRACE(sjis::ToUtf8(skill.m_strName));
        EXPECT_LT(skill.m_nEffectCell, sample::kEffectCellCount);
        EXPECT_TRUE(platform::GameFileExists(skill.m_strSound));
    }
    for (const ItemData& item : vecItem) {
        // Armour, treasure and the item with index 0 are exempt; the remaining kinds must name
        // both an effect cell and a sound file.
        if (item.m_nKind == ITEM_ARMOUR || item.m_nKind == ITEM_TREASURE || item.m_nIndex == 0)
            continue;
        SCOPED_TRACE(sjis::ToUtf8(item.m_strName));
        EXPECT_LT(item.m_nEffectCell, sample::kEffectCellCount);
        EXPECT_TRUE(platform::GameFileExists(item.m_strSound));
    }
    for (const auto* list : {&SysData.m_vecSkillCategory, &SysData.m_vecItemCategory})
        for (const CategoryEntry& c : *list) EXPECT_LT(c.m_nIcon, sample::kSymbolCount);
    for (const AttributeEntry& a : SysData.m_vecAttribute)
        EXPECT_LT(a.m_nIcon, sample::kSymbolCount);
    for (const ClassData& cls : vecClass) EXPECT_LT(cls.m_nGraphic, sample::kPictureCount);
}

TEST_F(SampleContent, TheDefaultBackgroundIsNamedInShiftJis) {
    const std::string& name = sjis::SJ(sample::kBackDefault);
    // If the conversion left the name unchanged, the lookup below would pass without showing
    // anything about Shift-JIS names, so the test stops here.
    ASSERT_NE(name, sample::kBackDefault) << "the name has characters beyond ASCII";
    int named = 0;
    for (const LandData& land : vecLand) named += land.m_strBackground == name;
    EXPECT_GT(named, 0);
    EXPECT_TRUE(platform::GameFileExists(name));
}

TEST_F(SampleContent, WorldMapAndStagesNameSheetCellsAndFilesThatExist) {
    for (const WorldTerrain& t : WorldMap.m_vecTerrain)
        EXPECT_LT(t.m_nChip, sample::kWorldChipCount);
    // Each map cell is an index into the terrain table; ReachablePlaces looks terrain up by it
    // without a check of its own.
    for (int32_t cell : WorldMap.m_vecCell) EXPECT_LT(cell, WorldMap.m_vecTerrain.Size());
    for (const WorldPlace& place : WorldMap.m_vecPlace)
        for (const WorldLink& link : place.m_vecLink)
            EXPECT_LT(link.m_nIcon, sample::kPlaceIconCount);
    EXPECT_TRUE(platform::GameFileExists(WorldMap.m_strBackImage));
    for (const StageData& stage : PlayedStages()) {
        SCOPED_TRACE(sjis::ToUtf8(stage.m_strName));
        for (const EventPage* page : PagesOf(stage))
            EXPECT_LT(page->m_nGraphic, sample::kEventGraphicCount);
        // A stage may have no music of its own, so an empty name is not looked up.
        if (!stage.m_strBgm.empty()) {
            EXPECT_TRUE(platform::GameFileExists(stage.m_strBgm));
        }
        for (const EventPage* page : PagesOf(stage))
            for (const EventAct& act : page->m_vecAct)
                if (act.m_nCmd == CMD_BGM) {
                    // The music command carries its file name in its first string parameter, so
                    // the command must have at least one.
                    EXPECT_TRUE(platform::GameFileExists(act.m_vecStrParam[0].m_str));
                }
    }
}

// --- the database ------------------------------------------------------------------

TEST_F(SampleContent, LandsAreOrdinaryDifficultOrImpassable) {
    EXPECT_EQ(vecLand[0].m_nMoveCost, 1) << "land 0 is ordinary land";
    EXPECT_EQ(vecLand[0].m_bImpassable, 0);
    bool difficult = false, impassable = false;
    for (const LandData& land : vecLand) {
        // Only land that can be entered counts as difficult: an impassable land with a move cost
        // of 3 sets the second flag but not this one.
        difficult |= !land.m_bImpassable && land.m_nMoveCost > 1;
        impassable |= land.m_bImpassable != 0;
    }
    EXPECT_TRUE(difficult && impassable);
}

TEST_F(SampleContent, ItemsOfEveryKindAndClassesThatGrow) {
    std::set<int32_t> kinds;
    // Record 0 is passed over so that its kind does not enter the set. The comparison then works
    // both ways: each of the four kinds must occur, and a fifth value would fail too.
    for (int32_t i = 1; i < vecItem.Size(); ++i) kinds.insert(vecItem[i].m_nKind);
    EXPECT_EQ(kinds, (std::set<int32_t>{ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_TREASURE}));
    EXPECT_EQ(vecClass[0].m_nMaxLevel, 30);
    int growing = 0;
    for (int32_t c = 1; c < vecClass.Size(); ++c) {
        bool grows = false;
        // One of the nine stats with a maximum above its base is enough, and a class counts once
        // however many of its stats can rise.
        for (int s = 0; s < 9; ++s) grows |= vecClass[c].m_nMaxStat[s] > vecClass[c].m_nBaseStat[s];
        growing += grows;
    }
    EXPECT_GE(growing, 4);
}

TEST_F(SampleContent, FriendsHaveOneLeaderAndCandidatesForHire) {
    EXPECT_EQ(vecFriend[0].m_nClass, 0);
    ASSERT_EQ(vecFriend[sample::kFriendAllen].m_bLeader, 1);
    int leaders = 0, members = 0, startInHireList = 0, stayListed = 0;
    for (const FriendUnit& f : vecFriend) {
        // The flags are summed as numbers, so they have to be 0 or 1 for the totals to be counts.
        // As Allen's flag was asserted to be 1, a total of 1 leaves no second leader.
        leaders += f.m_bLeader;
        members += f.m_nClass != 0;
        startInHireList += f.m_bStartInHireList;
        stayListed += f.m_bStayListed;
    }
    EXPECT_EQ(leaders, 1);
    EXPECT_GE(members, 4);
    EXPECT_GE(startInHireList, 2);
    EXPECT_EQ(stayListed, 1);
}

// The authoring choices of every unit reach the file: no class, item or skill
// was out of reach of the tables.
TEST_F(SampleContent, UnitsKeepTheirClassesEquipmentSkillsAndBattleAi) {
    // Builds the units afresh in memory and compares them, record by record, with what the loader
    // read. The sizes are asserted first because one index runs through both tables.
    auto friends = sample::SampleFriends();
    ASSERT_EQ(friends.Size(), vecFriend.Size());
    for (int32_t i = 1; i < friends.Size(); ++i) {
        SCOPED_TRACE(i);
        const FriendUnit& built = friends[i];
        const FriendUnit& read = vecFriend[i];
        EXPECT_EQ(read.m_strName, built.m_strName);
        EXPECT_EQ(read.m_nClass, built.m_nClass);
        EXPECT_EQ(read.m_nLevel, built.m_nLevel);
        EXPECT_EQ(read.m_Weapon.m_nItem, built.m_Weapon.m_nItem);
        EXPECT_EQ(read.m_Armour.m_nItem, built.m_Armour.m_nItem);
        // An ASSERT here, not an EXPECT: the loop below uses the built list's length to index the
        // list that was read, which would run past the end if that one were shorter.
        ASSERT_EQ(read.m_vecLearnable.size(), built.m_vecLearnable.size());
        for (size_t k = 0; k < built.m_vecLearnable.size(); ++k)
            EXPECT_EQ(read.m_vecLearnable[k].m_nSkill, built.m_vecLearnable[k].m_nSkill);
    }
    // Enemies are read into a local table of their own here, unlike the friends, which SetUp has
    // already left in vecFriend.
    CheckedVector<EnemyUnit> enemies;
    ASSERT_TRUE(LoadEnemyTable(enemies));
    auto builtEnemies = sample::SampleEnemies();
    ASSERT_EQ(enemies.size(), builtEnemies.size());
    for (int32_t i = 1; i < enemies.Size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemies[i].m_nClass, builtEnemies[i].m_nClass);
        EXPECT_EQ(enemies[i].m_Weapon.m_nItem, builtEnemies[i].m_Weapon.m_nItem);
        EXPECT_EQ(enemies[i].m_Armour.m_nItem, builtEnemies[i].m_Armour.m_nItem);
        ASSERT_EQ(enemies[i].m_vecAction.size(), builtEnemies[i].m_vecAction.size());
        for (size_t a = 0; a < enemies[i].m_vecAction.size(); ++a)
            EXPECT_EQ(enemies[i].m_vecAction[a].m_nSkill, builtEnemies[i].m_vecAction[a].m_nSkill);
    }
}

TEST_F(SampleContent, TheStartEventBringsTheLeaderMoneyAndItems) {
    const auto& acts = StartEvent.m_vecPage[0].m_vecAct;
    ASSERT_FALSE(acts.empty());
    ASSERT_EQ(acts[0].m_nCmd, CMD_PARTY) << "the party's first member";
    // The party command's first parameter is an index into vecFriend, so this ties the first
    // command of a new game to the record flagged as leader.
    EXPECT_EQ(vecFriend[acts[0].m_nValParam[0]].m_bLeader, 1);
    EXPECT_GT(acts[0].m_nValParam[1], 0);
    bool money = false, items = false;
    for (const EventAct& act : acts) {
        // Only the commands that have an effect in a new game.
        EXPECT_TRUE((std::set<int32_t>{CMD_VARIABLE, CMD_BGM, CMD_MONEY, CMD_ITEM, CMD_HIRE_LIST,
                                       CMD_PARTY})
                        .contains(act.m_nCmd))
            << act.m_nCmd;
        // The amount is parameter 0 for money but parameter 1 for an item, and zero or a negative
        // amount does not count as bringing something.
        money |= act.m_nCmd == CMD_MONEY && act.m_nValParam[0] > 0;
        items |= act.m_nCmd == CMD_ITEM && act.m_nValParam[1] > 0;
    }
    EXPECT_TRUE(money && items);
}

// --- the world map -----------------------------------------------------------------

// The places the avatar can walk to from the start, by the world map's
// blocking rule, with the given progress flags set.
std::set<int32_t> ReachablePlaces(const std::set<int32_t>& flags) {
    const WorldMapData& w = WorldMap;
    // Flag number 0 stands for no condition and is always met; other numbers must be in the set
    // the caller passes.
    auto flagIsSet = [&](int32_t f) { return f == 0 || flags.contains(f); };
    // Variables all read as 0 during the search, so only the flags can make two calls differ.
    auto noVariables = [](int32_t) { return 0; };
    // Gives null both for a cell without a place and for a place none of whose links is active
    // now; in either case the terrain alone decides whether the cell can be entered.
    auto activeLink = [&](int32_t x, int32_t y) -> const WorldLink* {
        int32_t place = w.FindPlaceAt(x, y);
        if (place < 0) return nullptr;
        int32_t link = w.m_vecPlace[place].ActiveLinkIndex(flagIsSet, noVariables);
        return link < 0 ? nullptr : &w.m_vecPlace[place].m_vecLink[link];
    };
    // An active link overrides the terrain beneath it, in both directions: a wall link closes a
    // cell of open terrain, and a link of another kind opens a cell whose terrain blocks.
    auto blocked = [&](int32_t x, int32_t y) {
        const WorldLink* link = activeLink(x, y);
        if (link) return link->m_nKind == LINK_WALL;
        // Cells are stored in rows of 1 << m_nShift, which need not equal the map's width. With a
        // shift of 5, cell (3, 2) is at 3 + 64 = 67. The seen table below uses rows of m_nWidth
        // instead, so the two indexes must not be exchanged.
        return w.m_vecTerrain[w.m_vecCell[x + (y << w.m_nShift)]].m_bBlocked != 0;
    };
    std::set<int32_t> places;
    std::vector<bool> seen(static_cast<size_t>(w.m_nWidth * w.m_nHeight));
    std::deque<std::pair<int32_t, int32_t>> open = {{w.m_nStartX, w.m_nStartY}};
    // The start cell is taken as it is, without the blocking test. Cells are marked when queued,
    // not when taken out, so none is queued twice.
    seen[static_cast<size_t>(w.m_nStartY * w.m_nWidth + w.m_nStartX)] = true;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        // A place counts as reached when its cell is, whether or not it has an active link.
        if (int32_t p = w.FindPlaceAt(x, y); p >= 0) places.insert(p);
        // A stage entrance stops the walk: the prompt opens there.
        const WorldLink* link = activeLink(x, y);
        // The stage's own place has been recorded by now, but its neighbours are not queued. While
        // that link is active, whatever lies behind the entrance is reached only by another way
        // round.
        if (link && link->m_nKind == LINK_STAGE) continue;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w.m_nWidth || ny >= w.m_nHeight) continue;
            size_t at = static_cast<size_t>(ny * w.m_nWidth + nx);
            if (seen[at] || blocked(nx, ny)) continue;
            seen[at] = true;
            open.push_back({nx, ny});
        }
    }
    return places;
}

// Searches all links of each place and returns the first place with a match, or -1 when no link
// names the file; the caller has to rule out -1 before indexing.
int32_t PlaceOfStage(const char* stageFile) {
    for (int32_t p = 0; p < WorldMap.m_vecPlace.Size(); ++p)
        for (const WorldLink& link : WorldMap.m_vecPlace[p].m_vecLink)
            if (link.m_strStageFile == stageFile) return p;
    return -1;
}

TEST_F(SampleContent, TheFortOpensOnceTheForestIsCleared) {
    const int32_t forest = PlaceOfStage(sample::kForestStageLink);
    const int32_t fort = PlaceOfStage(sample::kFortStageLink);
    ASSERT_GE(forest, 0);
    ASSERT_GE(fort, 0);
    // PlaceOfStage matches any link of a place, while this takes the first one. The link to the
    // stage must therefore stay first in both places, or the flags compared below belong to
    // something else.
    const WorldLink& forestLink = WorldMap.m_vecPlace[forest].m_vecLink[0];
    const WorldLink& fortLink = WorldMap.m_vecPlace[fort].m_vecLink[0];
    EXPECT_EQ(fortLink.m_nNeedFlag, forestLink.m_nClearFlag);
    EXPECT_EQ(fortLink.m_nEnding, ENDING_GAME_END);

    std::set<int32_t> newGame = ReachablePlaces({});
    EXPECT_TRUE(newGame.contains(forest));
    EXPECT_FALSE(newGame.contains(fort));
    // The same search with the forest's clear flag as the only difference, so a fort reached now
    // and not before was opened by that flag.
    std::set<int32_t> afterForest = ReachablePlaces({forestLink.m_nClearFlag});
    EXPECT_TRUE(afterForest.contains(fort));
    EXPECT_GE(WorldMap.m_vecPlace.size(), 3u);
}

// --- the stages ----------------------------------------------------------------------

TEST_F(SampleContent, TheStagesTogetherUseAllEighteenCommands) {
    // Commands of both stages are pooled, so neither needs all of them. The sets must be equal: a
    // command no page uses fails the test, and so does a number outside 0 to EVENT_CMD_COUNT - 1.
    std::set<int32_t> used;
    for (const StageData& stage : PlayedStages())
        for (const EventPage* page : PagesOf(stage))
            for (const EventAct& act : page->m_vecAct) used.insert(act.m_nCmd);
    std::set<int32_t> all;
    for (int32_t id = 0; id < EVENT_CMD_COUNT; ++id) all.insert(id);
    EXPECT_EQ(used, all);
}

TEST_F(SampleContent, EveryStageCanBeWonAndLost) {
    for (const StageData& stage : PlayedStages()) {
        SCOPED_TRACE(sjis::ToUtf8(stage.m_strName));
        bool clear = false, gameOver = false;
        for (const EventPage* page : PagesOf(stage)) {
            if (PageHas(*page, CMD_STAGE_CLEAR)) {
                clear = true;
                // When no enemy is left on the map.
                EXPECT_EQ(page->m_nTargetArea, AREA_WHOLE_MAP);
                EXPECT_EQ(page->m_nTargetKind, TARGET_ENEMY);
                EXPECT_EQ(page->m_nTargetPresence, PRESENCE_NONE);
            }
            // The command and the trigger must sit on the same page; a game over under another
            // trigger does not count as the way to lose.
            gameOver |= PageHas(*page, CMD_GAME_OVER) && page->m_nTrigger == TRIGGER_LEADER_LOST;
        }
        EXPECT_TRUE(clear && gameOver);
        EXPECT_FALSE(stage.m_vecWinCond.empty());
        EXPECT_FALSE(stage.m_vecLoseCond.empty());
        for (const auto* list : {&stage.m_vecWinCond, &stage.m_vecLoseCond, &stage.m_vecOtherCond})
            EXPECT_LE(list->size(), 4u) << "the conditions window shows four of each";
    }
}

// The cells a unit can walk to from a cell, over lands that are not
// impassable.
std::set<std::pair<int32_t, int32_t>> Walkable(const StageData& stage, GridPoint from) {
    // A breadth-first search in four directions. The starting cell is included without a look at
    // its land, and enemies do not block, so the result tells what the ground allows, not what a
    // unit could do in one turn.
    std::set<std::pair<int32_t, int32_t>> seen = {{from.x, from.y}};
    std::deque<std::pair<int32_t, int32_t>> open = {{from.x, from.y}};
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= stage.m_nWidth || ny >= stage.m_nHeight) continue;
            // The bounds were tested just above, so CellLand is asked only about cells on the map.
            if (vecLand[stage.CellLand(nx, ny)].m_bImpassable || seen.contains({nx, ny})) continue;
            seen.insert({nx, ny});
            open.push_back({nx, ny});
        }
    }
    return seen;
}

// A cell off the map counts as impassable. The order of the terms matters: && stops at the first
// false one, so CellLand is not reached with coordinates outside.
bool Passable(const StageData& stage, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < stage.m_nWidth && y < stage.m_nHeight &&
           !vecLand[stage.CellLand(x, y)].m_bImpassable;
}

TEST_F(SampleContent, UnitsStartOnGroundTheyCanStandOn) {
    for (const StageData& stage : PlayedStages()) {
        SCOPED_TRACE(sjis::ToUtf8(stage.m_strName));
        const PosGroup& deploy = stage.m_vecPosGroup[stage.m_nDeployGroup];
        EXPECT_GE(deploy.m_vecPoint.size(), 4u);
        std::set<std::pair<int32_t, int32_t>> enemyCells;
        // Gathered from all pages before the placements are looked at, since the page that calls a
        // group may stand anywhere in the stage. Commands whose parameter 1 is 0 do not switch a
        // group on and are passed over.
        std::set<int32_t> switchedOn;
        for (const EventPage* page : PagesOf(stage))
            for (const EventAct& act : page->m_vecAct)
                if (act.m_nCmd == CMD_ENEMY_GROUP && act.m_nValParam[1] != 0)
                    switchedOn.insert(act.m_nValParam[0]);
        for (const EnemyPlacement& p : stage.m_vecPlacement) {
            EXPECT_TRUE(Passable(stage, p.m_nX, p.m_nY)) << p.m_nX << "," << p.m_nY;
            // insert reports false in second when the cell is already in the set, so two enemies
            // at (5, 3) fail on the later one.
            EXPECT_TRUE(enemyCells.insert({p.m_nX, p.m_nY}).second) << "one enemy a cell";
            EXPECT_FALSE(p.m_vecAIRule.empty());
            // An enemy outside group 0 waits for an event to call it.
            if (p.m_nGroup != 0) {
                EXPECT_TRUE(switchedOn.contains(p.m_nGroup)) << p.m_nGroup;
            }
        }
        for (const GridPoint& point : deploy.m_vecPoint) {
            EXPECT_TRUE(Passable(stage, point.x, point.y));
            // enemyCells holds the placements of all groups, so a deployment cell must also be
            // clear of enemies that are called only later.
            EXPECT_FALSE(enemyCells.contains({point.x, point.y}));
        }
        // A held event stands where its holder starts.
        for (const MapEvent& ev : stage.m_vecMapEvent)
            if (ev.m_bHeld) {
                EXPECT_TRUE(enemyCells.contains({ev.m_nX, ev.m_nY}));
            }
        // Every group a page or command names has cells.
        auto hasPoints = [&](int32_t group) {
            return !stage.m_vecPosGroup[group].m_vecPoint.empty();
        };
        for (const EventPage* page : PagesOf(stage)) {
            if (page->m_nTargetArea == AREA_POS_GROUP) {
                EXPECT_TRUE(hasPoints(page->m_nTargetGroup));
            }
            for (const EventAct& act : page->m_vecAct) {
                // Parameter 1 is a group number only when parameter 0 selects a position group;
                // for other targets it is not used as an index here.
                if (act.m_nCmd == CMD_CURSOR_MOVE && act.m_nValParam[0] == CURSOR_POS_GROUP) {
                    EXPECT_TRUE(hasPoints(act.m_nValParam[1]));
                }
                if (act.m_nCmd == CMD_MAP_CHIP) {
                    // Each map chip command must name a group with cells in parameter 3, whatever
                    // its parameter 0 holds.
                    EXPECT_TRUE(hasPoints(act.m_nValParam[3]));
                }
            }
        }
    }
}

// The forest's camp lies open from the deployment cells; the fort's throne
// only once the crystal's command has turned the gate into floor.
TEST_F(SampleContent, TheWayToTheEnemysLeaderOpens) {
    // Kept in a local because the references below point into its elements.
    std::vector<StageData> stages = PlayedStages();
    // Both stages must keep the leader's cell as the position of group 1 itself, not as one of
    // that group's points.
    auto leaderCell = [](const StageData& s) {
        return std::pair{s.m_vecPosGroup[1].m_nX, s.m_vecPosGroup[1].m_nY};
    };
    const StageData& forest = stages[0];
    const PosGroup& forestDeploy = forest.m_vecPosGroup[forest.m_nDeployGroup];
    EXPECT_TRUE(
        Walkable(forest, {forestDeploy.m_nX, forestDeploy.m_nY}).contains(leaderCell(forest)));

    // A copy, because the gate's cells are rewritten below. The pointer taken from PagesOf stays
    // valid, as only m_vecCell changes.
    StageData fort = stages[1];
    const PosGroup& fortDeploy = fort.m_vecPosGroup[fort.m_nDeployGroup];
    const GridPoint start = {fortDeploy.m_nX, fortDeploy.m_nY};
    EXPECT_FALSE(Walkable(fort, start).contains(leaderCell(fort)));
    const EventAct* open = nullptr;
    for (const EventPage* page : PagesOf(fort))
        for (const EventAct& act : page->m_vecAct)
            if (act.m_nCmd == CMD_MAP_CHIP) open = &act;
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->m_nValParam[0], AREA_POS_GROUP);
    for (const GridPoint& p : fort.m_vecPosGroup[open->m_nValParam[3]].m_vecPoint) {
        int32_t& land = fort.m_vecCell[fort.CellIndex(p.x, p.y)];
        // Carries out the command by hand. Parameter 1 is the land to replace, with -1 for any,
        // and parameter 2 the new land: with 4 and 0, a cell of land 4 becomes 0 and a cell of
        // land 2 stays. land is a reference, so the assignment changes the map that Walkable reads
        // next.
        if (open->m_nValParam[1] == -1 || land == open->m_nValParam[1]) land = open->m_nValParam[2];
    }
    EXPECT_TRUE(Walkable(fort, start).contains(leaderCell(fort)));
}

}  // namespace
