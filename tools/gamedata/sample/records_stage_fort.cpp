// The fort (data\stg\Stage02): walls around a courtyard and the keep where
// the dark knight holds the crown. The gate stays shut until an ally touches
// the crystal in the west; a prisoner waits in the keep's east room, and in
// turn 5 skeletons climb out of the courtyard's graves. Clearing it ends the
// game.

#include "platform/sjis.h"
#include "tools/gamedata/sample/records_events.h"
#include "tools/gamedata/sample/records_stage_parts.h"

namespace sample {
namespace {

// Rows run from north to south, so cell (x, y) is character x of string y, both counted from 0, on
// a map 26 wide and 18 high. The coordinates further down are read off this drawing: the two G of
// row 11 are at x 12 and 13, and the opening at (18, 3) leads from the throne hall into the prison
// room. After redrawing a wall, check the groups, placements and event cells by hand, as the
// assert below looks at widths and symbols alone.
constexpr std::string_view kFortMap[] = {
    "nnMM..TTTTT..TTTTT....MMnn",  //
    "n..####################..n",  //
    "n..#WWWWWWWWWWWWWW#WWW#...",  //
    "...#WWPWWWWWWWWPWWWWWW#...",  //
    "...#WWWWWWWWWWWWWW#WWW#...",  //
    ".T.#########SS#########.T.",  //
    "...#SSSSSSSSSSSSSSSSSS#...",  //
    "...#SSPSSSSSSSSSSSSPSS#...",  //
    ".T.#SSSSSSSSSSSSSSSSSS#.T.",  //
    "...#SSSSSSSSSSSSSSSSSS#...",  //
    "...#SSSSSSSSSSSSSSSSSS#...",  //
    "...#########GG#########...",  //
    "..T.........==.........T..",  //
    ".TT.........==..........T.",  //
    "............==.....nn.....",  //
    "....,.......==......,.....",  //
    "............==............",  //
    "TT..........==..........TT",  //
};
// StageOfMap takes the width from the first row, so a shorter row would be read past its end, and
// an unknown symbol would be stored as land -1. Either one stops the build here.
static_assert(MapRowsFit(kFortMap));

// Indices into the vector FortGroups returns, so both lists must keep the same order: kGate is 2
// because the gate is the third group there. AI rules, events and m_nDeployGroup refer to groups
// by these numbers.
enum FortGroup { kDeploy, kThrone, kGate, kGraves, kCrystal };
// Belongs to the group argument of Place, not to the position groups, so sharing the value 2 with
// kGate has no meaning.
constexpr int32_t kSkeletonGroup = 2;  // enemy group, off until turn 5
// Index into FortEnemies counted from 0, where the knight is the sixth entry. Adding or removing a
// placement before him shifts it, and the win condition would then point at another enemy.
constexpr int32_t kDarkKnight = 5;     // placement

// The deployment points leave the road cells (12, 15) and (13, 15) free, although the first of
// them is the group's representative. The gate group has to hold both G cells, because Crystal
// changes the land by group and a cell left out would stay a gate.
CheckedVector<PosGroup> FortGroups() {
    return {
        MakeGroup("出撃地点", {12, 15},
                  {{10, 15},
                   {11, 15},
                   {14, 15},
                   {15, 15},
                   {10, 16},
                   {11, 16},
                   {12, 16},
                   {13, 16},
                   {14, 16},
                   {15, 16}}),
        MakeGroup("玉座", {12, 2}, {{11, 2}, {12, 2}, {13, 2}, {14, 2}}),
        MakeGroup("城門", {12, 11}, {{12, 11}, {13, 11}}),
        MakeGroup("古い墓", {4, 6}, {{4, 6}, {21, 6}}),
        MakeGroup("西の水晶", {4, 15}, {{4, 15}}),
    };
}

// Where an enemy has several rules, those for a short range stand before the one for the whole
// map. The 0 in the mage's healing rule only fills the position group's place so that the skill
// can follow it. New placements are best added at the end, which keeps kDarkKnight valid.
CheckedVector<EnemyPlacement> FortEnemies() {
    // For enemies tied to no place: fight the weakest ally within reach, and otherwise close in on
    // the nearest one wherever it is on the map.
    auto hunter = [](Enemy enemy, int32_t x, int32_t y, int32_t group) {
        return Place(enemy, x, y, group,
                     {Rule(AI_RANGE_REACH, AI_TARGET_WEAKEST_ALLY, AI_MODE_FIGHT),
                      Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ALLY, AI_MODE_MOVE)});
    };
    return {
        // The gate's guards wait behind it.
        Place(kEnemySoldier, 11, 9, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kGate)}),
        Place(kEnemySoldier, 14, 9, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_WEAPON_BEST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kGate)}),
        hunter(kEnemySkeleton, 7, 8, 0),
        hunter(kEnemySkeleton, 19, 9, 0),
        Place(kEnemyDarkMage, 10, 3, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_MOST_HURT_ENEMY, AI_MODE_HEAL, 0, kSkillHeal),
               Rule(AI_RANGE_REACH, AI_TARGET_MAGIC_BEST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kThrone)}),
        // The knight leaves his throne for nobody but those beside it.
        Place(kEnemyDarkKnight, 12, 2, 0,
              {Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_LEADER, AI_MODE_FIGHT),
               Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_SELF, AI_MODE_MOVE)}),
        Place(kEnemySkeleton, 4, 6, kSkeletonGroup,
              {Rule(AI_RANGE_MAP, AI_TARGET_LEADER, AI_MODE_FIGHT)}),
        hunter(kEnemySkeleton, 21, 6, kSkeletonGroup),
        hunter(kEnemySlime, 19, 12, 0),
        hunter(kEnemySlime, 22, 13, 0),
        Place(kEnemyWolf, 1, 10, 0,
              {Rule(AI_RANGE_REACH, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT),
               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, kCrystal)}),
    };
}

// The opening page is a tour by cursor, from throne to gate to crystal and back to the sign, and
// is left out on a replay. The second page has no such limit and shows the short text when the
// acting unit ends its action on the sign's cell.
MapEvent Signpost() {
    return MakeEvent(
        "立て札", 16, 14,
        {NotOnReplay(
             Page(TRIGGER_STAGE_START, kEventSign,
                  {Message("北の砦。黒騎士が残り火の王冠をうばい、\n"
                           "ここに立てこもっている。"),
                   CursorToGroup(kThrone), Wait(40),
                   Message("黒騎士「王冠がほしくば、ここまで来るがいい。」"), CursorToGroup(kGate),
                   Message("門はかたく閉ざされている。\n西の水晶にふれれば開くはずだ。"),
                   CursorToGroup(kCrystal), Wait(20), CursorToEvent()})),
         WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventSign,
                        {Message("立て札「北の砦　門は西の水晶で開く」")}),
                   AREA_EVENT_CELL, TARGET_ACTING)});
}

// Turns the gate's land into stone floor, once.
MapEvent Crystal() {
    // The event's own value picks the page: at 0 the crystal opens the gate and sets the value to
    // 1, which leaves only the second page's remark. kVarGateOpened is set too but plays no part
    // in that choice. The cell (4, 15) also appears in the kCrystal group and in the stage's
    // conditions, and all of them must move together.
    return MakeEvent(
        "水晶", 4, 15,
        {IfEventValue(WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventCrystal,
                                     {Message("水晶にふれると、遠くで門の開く音がした。"),
                                      ChangeGroupLand(kGate, kLandGate, kLandStoneFloor),
                                      CursorToGroup(kGate), Wait(30),
                                      ChangeVariable(kVarGateOpened, OP_SET, 1),
                                      ChangeEventValue(OP_SET, 1)}),
                                AREA_EVENT_CELL, TARGET_ALLY),
                      CMP_EQUAL, 0),
         IfEventValue(WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventSparkle,
                                     {Message("水晶はしずかに光っている。")}),
                                AREA_EVENT_CELL, TARGET_ACTING),
                      CMP_EQUAL, 1)});
}

// Works in two states like the crystal: value 0 frees Elsa, value 1 finds the cell empty. Setting
// the value in the same page keeps her from being added a second time.
MapEvent Prison() {
    return MakeEvent(
        "牢屋", 20, 3,
        {IfEventValue(WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventDoor,
                                     {Message("牢屋に弓使いが捕らわれていた。"),
                                      Message("エルザ「助かったわ！　わたしも一緒に戦う。」"),
                                      ChangeParty(kFriendElsa, 1), ChangeEventValue(OP_SET, 1)}),
                                AREA_EVENT_CELL, TARGET_ALLY),
                      CMP_EQUAL, 0),
         IfEventValue(
             WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventDoor, {Message("牢屋はからっぽだ。")}),
                       AREA_EVENT_CELL, TARGET_ACTING),
             CMP_EQUAL, 1)});
}

// Carried by the knight, who starts on its cell: won from him in battle.
MapEvent Crown() {
    // The cell must stay equal to the knight's placement at (12, 2), since the event is tied to
    // its holder by that position. Value 0 guards the page and the page sets it to 1, so the crown
    // is given once.
    return MakeEvent(
        "残り火の王冠", 12, 2,
        {IfEventValue(
            Page(TRIGGER_HOLDER_BATTLE_WON, kEventStar,
                 {Message("黒騎士は残り火の王冠を落とした！"), GiveItem(kItemEmberCrown, 1),
                  ChangeVariable(kVarCrownFound, OP_SET, 1), ChangeEventValue(OP_SET, 1)}),
            CMP_EQUAL, 0)},
        true);
}

// Shared by both graves and free of any event value, so the remark can come up again on later
// visits.
EventPage OldGraveRemark() {
    return WithUnits(Page(TRIGGER_ALLY_ACTION_END, kEventGrave, {Message("古い墓だ。")}),
                     AREA_EVENT_CELL, TARGET_ACTING);
}

// The western grave also raises the skeletons of both graves in turn 5.
MapEvent WestGrave() {
    // One event is enough for both skeletons because the switch works on the enemy group, which
    // the placements at (4, 6) and (21, 6) share. A second switch in EastGrave would only repeat
    // the message.
    return MakeEvent(
        "古い墓", 4, 6,
        {OnTurn(Page(TRIGGER_ALLY_TURN_START, kEventGrave,
                     {CursorToGroup(kGraves), Message("墓から骸骨兵がはい出してきた！"),
                      SwitchEnemyGroup(kSkeletonGroup, true)}),
                5),
         OldGraveRemark()});
}

MapEvent EastGrave() { return MakeEvent("古い墓", 21, 6, {OldGraveRemark()}); }

// The fort's flag ends the stage: cleared when an action leaves no enemy on
// the map (after the crown has been won in the battle before), lost with the
// leader or at the end of turn 20.
MapEvent FortFlag() {
    // Builds the same page for either trigger, so that the last enemy's fall is noticed whichever
    // side's action brought it about.
    auto cleared = [](EventTrigger trigger) {
        return WithUnits(
            Page(trigger, kEventFlag,
                 {Message("砦から敵がいなくなった！"),
                  Message("残り火の王冠を取りもどし、\n王国に平和がもどった。"), ClearStage()}),
            AREA_WHOLE_MAP, TARGET_ENEMY, PRESENCE_NONE);
    };
    // None of these pages tests the flag's own cell, which is why it can stand in the wall at (12,
    // 1). The time limit hangs on the end of the enemy turn, so turn 20 is still played in full by
    // both sides.
    return MakeEvent(
        "砦の旗", 12, 1,
        {cleared(TRIGGER_ALLY_ACTION_END), cleared(TRIGGER_ENEMY_ACTION_END),
         Page(TRIGGER_LEADER_LOST, kEventFlag, {Message("アレンは倒れた……"), EndInGameOver()}),
         OnTurn(Page(TRIGGER_ENEMY_TURN_END, kEventFlag,
                     {Message("時間切れだ。\n黒騎士は王冠を持ち去った……"), EndInGameOver()}),
                20)});
}

}  // namespace

StageData FortStage() {
    StageData stage = StageOfMap(kFortMap);
    stage.m_strName = sjis::SJ("北の砦");
    stage.m_strBgm = "bgm\\Stage.mid";  // its own music, through the MIDI player
    stage.m_nReward = 1000;
    stage.m_nRewardRepeat = 50;
    stage.m_nExRate = 120;
    stage.m_nExRateRepeat = 50;
    stage.m_vecPosGroup = FortGroups();
    stage.m_nDeployGroup = kDeploy;
    stage.m_vecPlacement = FortEnemies();
    stage.m_vecMapEvent = {Signpost(),  Crystal(),   Prison(),  Crown(),
                           WestGrave(), EastGrave(), FortFlag()};
    // The conditions describe the goals, while the pages of FortFlag end the stage. Turn limits,
    // grave turn and cells are written out again in these texts and calls, so a change to an event
    // has to be repeated here.
    stage.m_vecWinCond = {ConditionOnEnemy(kDarkKnight, "黒騎士をふくむ敵をすべてたおす")};
    stage.m_vecLoseCond = {Condition(COND_TARGET_LEADER, "アレンが倒れる"),
                           Condition(COND_TARGET_NONE, "２０ターンがすぎる")};
    stage.m_vecOtherCond = {ConditionOnCell(4, 15, "西の水晶で門が開く"),
                            ConditionOnCell(20, 3, "牢屋にだれかいるようだ"),
                            ConditionShowingGroup(kGraves, "５ターン目に墓から敵があらわれる")};
    return stage;
}

}  // namespace sample
