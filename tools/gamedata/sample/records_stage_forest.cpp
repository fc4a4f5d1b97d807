// The forest (data\stg\Stage01): the party comes in from the south-west,
// crosses the river by the bridge or the eastern ford and drives the bandits
// out of their camp in the north. The second version adds wolves that come
// out of the eastern bushes in turn 3.

#include "platform/sjis.h"
#include "tools/gamedata/sample/records_events.h"
#include "tools/gamedata/sample/records_stage_parts.h"

namespace sample {
namespace {

// Fifteen rows of twenty characters, read as kForestMap[y][x] from 0 at the top left. The cells
// written as x, y further down follow this grid: the bridge is the H in column 11 of rows 7 to 10,
// and kBridgeHead's middle cell 11, 6 lies just north of it. Moving terrain means checking the
// groups, placements and events that stand on it.
constexpr std::string_view kForestMap[] = {
    "MMMnnTTTYYYYYTTTTnMM",  //
    "Mnn..TTYYY*...*TTTnM",  //
    "n...TTT*......,.TTTn",  //
    "...TT*.....=...,.TTT",  //
    "..TT*...TT.=.......T",  //
    ".TT...TTYT.=..TT....",  //
    "...*...TT..=.TTYT...",  //
    "~~:.......:H:....*..",  //
    "~~~~::::::~H~~~~::..",  //
    "~~~~~~~~~~~H~~~~~~::",  //
    "%%:::.....:H:.....:~",  //
    "%%%..,,....=...TT..:",  //
    ".%.........=..TTT...",  //
    "..,...======..TT..,.",  //
    "......=.............",  //
};
// Rows that do not fit stop the build here, before StageOfMap can be given them.
static_assert(MapRowsFit(kForestMap));

// Each value is the place of its group in the list ForestGroups returns, from kDeploy at 0 to
// kVillage at 4. Reordering or inserting on one side only would send rules, events and conditions
// to the wrong cells.
enum ForestGroup { kDeploy, kCamp, kEastBushes, kBridgeHead, kVillage };
// Enemy groups are numbered apart from ForestGroup: the 1 here has nothing to do with kCamp, which
// is also 1. Both are plain integers to the builders, so the compiler will not catch a mix-up.
constexpr int32_t kWolfGroup = 1;    // enemy group, off until turn 3
// Counted from 0 in the list of ForestEnemies: three goblins take 0 to 2, the bandit is 3 and the
// mage 4. A placement added ahead of the bandit must raise this number, or the condition in
// ForestStage points at another enemy.
constexpr int32_t kBanditChief = 3;  // placement

// The villager's group lists the four cells beside 7, 11 but not that cell itself, where the
// villager's event is. Talk is offered from these cells, so the group and the event have to move
// together.
CheckedVector<PosGroup> ForestGroups() {
    return {
        MakeGroup("出撃地点", {4, 12},
                  {{3, 12}, {4, 12}, {5, 12}, {3, 13}, {4, 13}, {5, 13}, {4, 14}, {5, 14}}),
        MakeGroup(
            "野営地", {12, 2},
            {{10, 2}, {11, 2}, {12, 2}, {13, 2}, {11, 1}, {12, 1}, {13, 1}, {12, 3}, {13, 3}}),
        MakeGroup("東の茂み", {18, 12}, {{17, 12}, {18, 12}, {19, 12}, {18, 11}}),
        MakeGroup("橋のたもと", {11, 6}, {{10, 6}, {11, 6}, {12, 6}}),
        MakeGroup("村人のそば", {7, 11}, {{6, 11}, {8, 11}, {7, 10}, {7, 12}}),
    };
}

// The five enemies common to both versions have group 0, and each lists its fight or heal rules
// ahead of the map-wide move. In the mage's heal rule the 0 only fills the position group's place,
// so that kSkillHeal lands in the parameter after it.
CheckedVector<EnemyPlacement> ForestEnemies(bool withWolves) {
    CheckedVector<EnemyPlacement> enemies = {
        // One holds the bridge, one hunts the weakest, one guards the camp.
        Place(kEnemyGoblin, 11, 5, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kBridgeHead)}),
        Place(kEnemyGoblin, 9, 4, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_WEAKEST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ALLY, AI_MODE_MOVE)}),
        Place(kEnemyGoblin, 14, 3, 0,
              {Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_SELF, AI_MODE_MOVE)}),
        Place(kEnemyBandit, 12, 2, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_WEAPON_BEST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kCamp)}),
        Place(kEnemyDarkMage, 13, 1, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_MOST_HURT_ENEMY, AI_MODE_HEAL, 0, kSkillHeal),
               Rule(AI_RANGE_REACH, AI_TARGET_MAGIC_BEST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kCamp)}),
    };
    // The wolves go at the end, as placements 5 and 6, so kBanditChief stays right in both
    // versions. Their cells 18, 12 and 17, 12 belong to kEastBushes, where WolfHowl sends the
    // cursor before it switches their group on.
    if (withWolves) {
        enemies.push_back(Place(kEnemyWolf, 18, 12, kWolfGroup,
                                {Rule(AI_RANGE_MAP, AI_TARGET_LEADER, AI_MODE_FIGHT)}));
        enemies.push_back(Place(kEnemyWolf, 17, 12, kWolfGroup,
                                {Rule(AI_RANGE_REACH, AI_TARGET_WEAKEST_ALLY, AI_MODE_FIGHT),
                                 Rule(AI_RANGE_MAP, AI_TARGET_LEADER, AI_MODE_MOVE)}));
    }
    return enemies;
}

// Only the briefing is kept off replays; the second page still lets a unit that ends its action on
// the sign read it. The briefing shows the camp, waits 30 frames, speaks, and then brings the
// cursor back to the sign.
MapEvent Signpost() {
    return MakeEvent(
        "立て札", 6, 12,
        {NotOnReplay(Page(TRIGGER_STAGE_START, kEventSign,
                          {Message("ルーメの森に山賊と魔物が住みついた。\n"
                                   "森の奥のかしらをたおし、森を取りもどそう。"),
                           CursorToGroup(kCamp), Wait(30), Message("かしらは北の野営地にいる。"),
                           CursorToEvent(), NoOp()})),
         WithUnits(
             Page(TRIGGER_ALLY_ACTION_END, kEventSign, {Message("立て札「この先　ルーメの森」")}),
             AREA_EVENT_CELL, TARGET_ACTING)});
}

// Both pages share trigger and target, so the event value alone decides between them. At 0 the
// unit gets the sword and the value becomes 1; from then on the empty-chest page applies. Without
// that last command the sword could be taken again. The second page shows the open chest too,
// matching what ChangeGraphic did.
MapEvent Chest() {
    return MakeEvent(
        "宝箱", 2, 2,
        {IfEventValue(WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventChest,
                                     {ChangeGraphic(kEventOpenChest),
                                      Message("宝箱をあけた。\nはがねのつるぎを手に入れた！"),
                                      GiveItem(kItemSteelSword, 1), ChangeEventValue(OP_SET, 1)}),
                                AREA_EVENT_CELL, TARGET_ACTING),
                      CMP_EQUAL, 0),
         IfEventValue(WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventOpenChest,
                                     {Message("宝箱はからっぽだ。")}),
                                AREA_EVENT_CELL, TARGET_ACTING),
                      CMP_EQUAL, 1)});
}

// Talking is the special command of a unit beside the villager: the first
// time a reward, a new candidate for hire and a shop that also stocks the
// camp's; afterwards the shop alone.
MapEvent Villager() {
    // PRESENCE_THERE is spelled out only because the group follows it in the parameter list. Both
    // pages get the same command name and the same cells from here.
    auto talk = [](std::initializer_list<EventAct> acts) {
        return Named(WithUnits(Page(TRIGGER_ALLY_SPECIAL, kEventVillager, acts), AREA_POS_GROUP,
                               TARGET_ACTING, PRESENCE_THERE, kVillage),
                     "はなす");
    };
    // The second page has no variable condition, so while the variable is 0 both pages fit and
    // their order matters: the thank-you page must stay first. It sets the variable to 1, which
    // rules it out from then on.
    return MakeEvent(
        "村人", 7, 11,
        {IfVariable(
             talk({Message("村人「森の魔物を退治しに来てくださったのですか。\n"
                           "ささやかですが、お礼です。」"),
                   GiveMoney(300), ChangeVariable(kVarVillagerThanked, OP_SET, 1),
                   Message("村人「村の若者ソラも力になりたいそうです。\n"
                           "やとってやってください。」"),
                   ChangeHireList(kFriendSora, 1), Message("村人「薬もお分けしますよ。」"),
                   OpenShop(true, {kItemHerb, kItemSpringWater, kItemEther, kItemLeatherArmour})}),
             kVarVillagerThanked, CMP_EQUAL, 0),
         talk(
             {Message("村人「どうかお気をつけて。」"), OpenShop(false, {kItemHerb, kItemEther})})});
}

// No value or variable is checked, so the page itself sets no limit on use. A unit with 40 maximum
// HP regains 20.
MapEvent Spring() {
    return MakeEvent("いずみ", 5, 10,
                     {WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventWell,
                                     {RestoreTargets(STAT_HP, 50), RestoreTargets(STAT_SP, 30),
                                      Message("いずみの水で傷がいえた。")}),
                                AREA_EVENT_CELL, TARGET_ACTING)});
}

// Seen only in turn 3, when its page is the one that applies.
MapEvent WolfHowl() {
    return MakeEvent(
        "狼の遠吠え", 18, 12,
        {OnTurn(Page(TRIGGER_ENEMY_TURN_START, kEventAlert,
                     {CursorToGroup(kEastBushes), Message("東の茂みから狼の群れがあらわれた！"),
                      SwitchEnemyGroup(kWolfGroup, true), ChangeMusic(0, "bgm\\Battle.ogg")}),
                3)});
}

// The camp's flag ends the stage: cleared once a battle leaves no enemy on
// the map, lost when the leader falls.
MapEvent CampFlag() {
    // The two pages wait for different triggers. PRESENCE_NONE turns the enemy test round, so that
    // the first page needs the whole map empty of enemies; with the default presence it would ask
    // for one to be there.
    return MakeEvent(
        "野営地の旗", 11, 1,
        {WithUnits(Page(TRIGGER_BATTLE_WON, kEventFlag,
                        {Message("森から山賊と魔物を追いはらった！"), ClearStage()}),
                   AREA_WHOLE_MAP, TARGET_ENEMY, PRESENCE_NONE),
         Page(TRIGGER_LEADER_LOST, kEventFlag, {Message("アレンは倒れた……"), EndInGameOver()})});
}

}  // namespace

// The second version differs in four things that belong together or to its reward: 300 instead of
// 200 for the first clear, the wolves, the event that brings them in and the hint about them. The
// repeat reward is 50 in both.
StageData ForestStage(bool secondVersion) {
    StageData stage = StageOfMap(kForestMap);
    stage.m_strName = sjis::SJ("ルーメの森");
    stage.m_strBgm.clear();  // the system data's stage music
    stage.m_nReward = secondVersion ? 300 : 200;
    stage.m_nRewardRepeat = 50;
    stage.m_nExRate = 100;
    stage.m_nExRateRepeat = 50;
    stage.m_vecPosGroup = ForestGroups();
    stage.m_nDeployGroup = kDeploy;
    stage.m_vecPlacement = ForestEnemies(secondVersion);
    stage.m_vecMapEvent = {Signpost(), Chest(), Villager(), Spring(), CampFlag()};
    // Without this event nothing in the stage would switch the wolves' group on.
    if (secondVersion) stage.m_vecMapEvent.push_back(WolfHowl());
    // These texts should keep in step with the pages of CampFlag, whose commands end the stage.
    stage.m_vecWinCond = {ConditionOnGroup(kCamp, "敵をすべてたおす")};
    stage.m_vecLoseCond = {Condition(COND_TARGET_LEADER, "アレンが倒れる")};
    // The cells repeat those of Chest and Villager, and have to be changed with them.
    stage.m_vecOtherCond = {ConditionOnEnemy(kBanditChief, "山賊のかしらは野営地にいる"),
                            ConditionOnCell(2, 2, "森のどこかに宝箱がある"),
                            ConditionOnCell(7, 11, "村人と話せる")};
    if (secondVersion)
        stage.m_vecOtherCond.push_back(
            ConditionShowingGroup(kEastBushes, "３ターン目に狼があらわれる"));
    return stage;
}

}  // namespace sample
