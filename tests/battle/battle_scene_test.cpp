// The battle on the sample game, driven by key scripts keyed to its states:
// fights that are won, lost, fought with a skill or a medicine, run out of
// time or are started by the enemy, on both back ends, and the menus' rules.

#include <gtest/gtest.h>

#include "engine/input/globals.h"
#include "platform/sjis.h"
#include "tests/battle/battle_scene_fixture.h"

namespace battle_scene_test {
namespace {

// The parameter is the back end alone, so a test of this suite runs once on Direct3D and once on
// DirectDraw and has to give the same result on both.
class BattleRuns : public BattleSceneTest, public ::testing::WithParamInterface<Backend> {};

// The party member never misses and the enemy falls at the first blow.
void CertainKill(FriendUnit& ally, EnemyUnit& enemy) {
    // StartBattle applies these figures after m_enemy.Generate(), so they stand in place of the
    // generated ones. The current values change and the bases stay, which is enough for a blow of
    // 300 against 1 HP.
    ally.m_Stat[STAT_SKILL].m_nValue = 200;
    ally.m_Stat[STAT_ATTACK].m_nValue = 300;
    enemy.m_Stat[STAT_HP].m_nValue = 1;
}

TEST_P(BattleRuns, AnAttackThatWinsReturnsToTheStageWithTheFlags) {
    FightSetup setup;
    setup.backend = GetParam();
    ASSERT_TRUE(StartBattle(setup, CertainKill));
    EXPECT_TRUE(TraceHas("bgm play 1 3"));
    // Level and experience in one number, at 100 points to a level, so that a level-up still
    // counts as growth: level 2 with 90 gives 290 and level 3 with 10 gives 310, although m_nExp
    // alone has fallen.
    const int32_t growth = Ally().m_nLevel * 100 + Ally().m_nExp;
    ScriptAttack();
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_RESULT));
    EXPECT_EQ(Rules().m_Enemy.m_nDead, DEATH_SHOWN);
    // An ASSERT, because the next line indexes the list. The fall is announced first and at least
    // one more line follows it.
    ASSERT_GE(Battle()->ResultMessages().size(), 2u);
    EXPECT_EQ(Battle()->ResultMessages()[0], sjis::SJ("ゴブリンをたおした！"));
    // Rules() and Battle() have to be read before this call: once the stage runs again m_lpBattle
    // is null, so the checks below turn to m_enemy, Ally() and the stage.
    ASSERT_TRUE(ConfirmResults());
    // The write-back: the enemy's fall, the party member's EX, the flags of
    // the scene manager that the stage's entry reads.
    EXPECT_EQ(m_enemy.m_bFallen, DEATH_SHOWN);
    EXPECT_EQ(m_enemy.m_Stat[STAT_HP].m_nValue, 0);
    // The addresses are compared: the stage must be told of the very unit it handed over in the
    // pair, not of the battle's own m_Enemy.
    EXPECT_EQ(m_stage->removed, (std::vector<Unit*>{&m_enemy}));
    EXPECT_GT(Ally().m_nLevel * 100 + Ally().m_nExp, growth);
    EXPECT_EQ(Ally().m_bFallen, 0);
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_BATTLE);
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 0);
    EXPECT_EQ(SceneMgr.m_lpBattle, nullptr);
    EXPECT_EQ(m_stage->m_nState, 0);
    // Decide on the menu and the target, the weapon's sound, then one
    // decide per result message.
    const std::vector<std::string> se = TraceLines("se ");
    // The space in the filter keeps the "sefile" lines out of this list; the weapon's sound is
    // looked for separately below.
    ASSERT_GE(se.size(), 3u);
    EXPECT_EQ(se[0], "se 1");
    EXPECT_EQ(se[1], "se 1");
    EXPECT_TRUE(TraceHas(std::string("sefile ") + vecItem[sample::kItemBronzeSword].m_strSound));
}

// The enemy phase gives the enemy the first turn, and with 1 HP left the party member falls to
// that blow, so the fight needs no keys before the results.
TEST_P(BattleRuns, AnAttackThatLosesSendsThePartyMemberToTheFallenList) {
    FightSetup setup;
    setup.backend = GetParam();
    setup.playerPhase = false;
    ASSERT_TRUE(StartBattle(setup, [](FriendUnit& ally, EnemyUnit& enemy) {
        ally.m_Stat[STAT_HP].m_nValue = 1;
        enemy.m_Stat[STAT_SKILL].m_nValue = 200;
        enemy.m_Stat[STAT_ATTACK].m_nValue = 300;
    }));
    EXPECT_EQ(Rules().m_lpFirst, &Rules().m_Enemy);
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_RESULT));
    EXPECT_EQ(Battle()->ResultMessages().size(), 1u);
    EXPECT_EQ(Battle()->ResultMessages()[0], Ally().m_strName + sjis::SJ("はしんだ…"));
    // The enemy attacked bare-handed: the attack sound.
    EXPECT_TRUE(TraceHas("se 8"));
    // Copied now, because the write-back empties the party slot (its class becomes 0) and the name
    // is then found in the record of the fallen.
    const std::string name = Ally().m_strName;
    const int32_t fallenBefore = Play.m_vecFallen.Size();
    ASSERT_TRUE(ConfirmResults());
    EXPECT_EQ(Ally().m_nClass, 0);
    ASSERT_EQ(Play.m_vecFallen.Size(), fallenBefore + 1);
    EXPECT_EQ(Play.m_vecFallen.back().m_strName, name);
    EXPECT_EQ(Play.m_vecFallen.back().m_Weapon.m_nItem, 0);
    // The slot itself stays in vecParty, so its address still identifies the unit after the member
    // has moved to the fallen list.
    EXPECT_EQ(m_stage->removed, (std::vector<Unit*>{&Ally()}));
}

TEST_P(BattleRuns, ASkillFromTheListHitsAndCostsItsSp) {
    FightSetup setup;
    setup.backend = GetParam();
    ASSERT_TRUE(StartBattle(setup, [](FriendUnit& ally, EnemyUnit& enemy) {
        ally.m_vecSkill[0].m_nSkill = sample::kSkillFire;
        ally.m_Stat[STAT_SP].m_nBase = ally.m_Stat[STAT_SP].m_nValue = 30;
        ally.m_Stat[STAT_MAGIC].m_nValue = 50;
        ally.m_Stat[STAT_SKILL].m_nValue = 200;  // never misses
        enemy.m_Stat[STAT_HP].m_nBase = enemy.m_Stat[STAT_HP].m_nValue = 999;
    }));
    // Down goes from the first row to the skills, which are state 4. One Z opens the list, one
    // picks the skill and one confirms the preview: one cursor sound and three decide sounds, the
    // four lines compared at the end.
    Script(
        "wait scene 4 state 2\ntap Down\ntap Z\nwait scene 4 state 4 step 1\ntap Z\nwait scene 4 "
        "state 4 step 2\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_POPUPS));
    EXPECT_EQ(Rules().m_nActionKind, BATTLE_SKILL);
    EXPECT_EQ(Rules().m_nSkill, sample::kSkillFire);
    EXPECT_EQ(Rules().m_Ally.Current(STAT_SP), 30 - vecSkill[sample::kSkillFire].m_nCost);
    EXPECT_TRUE(Rules().m_bRolledHit);
    EXPECT_LT(Rules().m_Enemy.Current(STAT_HP), 999);
    EXPECT_TRUE(TraceHas(std::string("sefile ") + vecSkill[sample::kSkillFire].m_strSound));
    std::vector<std::string> se = TraceLines("se ");
    // Later sounds of the fight are cut off. Had fewer than four been played, resize would fill up
    // with empty strings and the comparison would fail.
    se.resize(4);
    EXPECT_EQ(se, (std::vector<std::string>{"se 0", "se 1", "se 1", "se 1"}));
}

TEST_P(BattleRuns, AMedicineFromTheBagHealsAndIsUsedUp) {
    FightSetup setup;
    setup.backend = GetParam();
    ASSERT_TRUE(StartBattle(setup, [](FriendUnit& ally, EnemyUnit&) {
        Play.AddItem(sample::kItemHerb, 2);
        vecItem[sample::kItemHerb].m_nHit = 100;
        ally.m_Stat[STAT_HP].m_nValue = 1;
    }));
    // Counted after the two herbs are added and before any key is pressed, so the check does not
    // depend on what a new game puts in the bag.
    const int32_t herbs = Play.GetItemCount(sample::kItemHerb);
    // The list opens on the first medicine of the bag.
    Script(
        "wait scene 4 state 2\ntap Up\ntap Z\nwait scene 4 state 6 step 1\ntap Z\nwait scene 4 "
        "state 6 step 2\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_POPUPS));
    EXPECT_EQ(Rules().m_nActionKind, BATTLE_ITEM);
    EXPECT_EQ(Rules().m_nItem, sample::kItemHerb);
    EXPECT_GT(Rules().m_Ally.Current(STAT_HP), 1);
    EXPECT_EQ(Rules().m_Ally.m_Popup.m_nKind, POPUP_HEAL);
    EXPECT_EQ(Play.GetItemCount(sample::kItemHerb), herbs - 1);
}

TEST_P(BattleRuns, WhenTheTimeRunsOutBothSidesLiveAndTheResultFollows) {
    FightSetup setup;
    setup.backend = GetParam();
    // The party member never gets a turn; the enemy's blows do nothing.
    ASSERT_TRUE(StartBattle(setup, [](FriendUnit& ally, EnemyUnit& enemy) {
        // With no turn for the party member the command menu never opens; if it did, the fight
        // would stand there waiting for a key that no script presses.
        ally.m_Stat[STAT_SPEED].m_nValue = 0;
        ally.m_Stat[STAT_DEFENCE].m_nValue = 999;
        enemy.m_Stat[STAT_SPEED].m_nValue = 5;
    }));
    const int32_t hp = Ally().m_Stat[STAT_HP].m_nValue;
    // The -1 asks for no particular step, and the large limit leaves room for the whole battle
    // clock to run down.
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_RESULT, -1, 60000));
    EXPECT_EQ(Rules().m_nClock, Rules().m_nLength);
    EXPECT_FALSE(Rules().m_Ally.IsDead());
    EXPECT_FALSE(Rules().m_Enemy.IsDead());
    EXPECT_EQ(Battle()->ResultMessages().size(), 1u);  // only the EX line
    ASSERT_TRUE(ConfirmResults());
    EXPECT_EQ(Ally().m_Stat[STAT_HP].m_nValue, hp);
    EXPECT_TRUE(m_stage->removed.empty());
}

TEST_P(BattleRuns, AnEnemyStartedBattleBeginsWithTheEnemysTurn) {
    FightSetup setup;
    setup.backend = GetParam();
    setup.playerPhase = false;
    ASSERT_TRUE(StartBattle(setup));
    EXPECT_EQ(Rules().m_lpFirst, &Rules().m_Enemy);
    // Waiting for whichever state comes first and then checking which it was makes a wrong order
    // show up as a wrong state instead of a timeout.
    ASSERT_TRUE(
        RunUntil([&] { return State() == S::STATE_AI_ACTION || State() == S::STATE_COMMAND; }));
    EXPECT_EQ(State(), S::STATE_AI_ACTION);
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_COMMAND));
    // The enemy has acted once before the first menu opens. The party member's count is already 1
    // as well, since a turn is counted when it begins and not when its action is done.
    EXPECT_EQ(Rules().m_Enemy.m_nActionsTaken, 1);
    EXPECT_EQ(Rules().m_Ally.m_nActionsTaken, 1);
}

// Without the name function the two instances would be listed by index; the names must be plain
// letters and digits for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(Backends, BattleRuns,
                         ::testing::Values(Backend::Direct3D, Backend::DirectDraw),
                         [](const auto& info) {
                             return info.param == Backend::Direct3D ? "Direct3D" : "DirectDraw";
                         });

TEST_F(BattleSceneTest, QuickIsRefusedASecondTimeInATurnWithBothSounds) {
    ASSERT_TRUE(StartBattle(FightSetup{}, [](FriendUnit& ally, EnemyUnit& enemy) {
        ally.m_vecSkill[0].m_nSkill = sample::kSkillGuard;  // a quick skill
        ally.m_Stat[STAT_SP].m_nBase = ally.m_Stat[STAT_SP].m_nValue = 30;
        enemy.m_Stat[STAT_ATTACK].m_nValue = 0;
    }));
    Script(
        "wait scene 4 state 2\ntap Down\ntap Down\ntap Z\nwait scene 4 state 5 step 1\ntap Z\n"
        "wait scene 4 state 5 step 2\ntap Z\n");
    // The script has to be finished first. The battle is still before its first menu here, so
    // waiting for STATE_COMMAND at once would stop at that menu, with the quick skill not yet
    // used.
    ASSERT_TRUE(RunScript());
    // The same party member goes on with its turn.
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_COMMAND));
    EXPECT_EQ(Rules().m_Ally.m_bQuickUsed, 1);
    // Still 1: the quick skill has neither ended the turn nor begun another.
    EXPECT_EQ(Rules().m_Ally.m_nActionsTaken, 1);
    // Drops the sounds of the first use, so the list below holds the second attempt alone: two
    // cursor moves, the decide sound, then the refusal.
    ClearTrace();
    Script("tap Down\ntap Down\ntap Z\n");
    ASSERT_TRUE(RunScript());
    RunFrames(2);
    EXPECT_EQ(State(), S::STATE_COMMAND);
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 0", "se 0", "se 1", "se 3"}));
}

TEST_F(BattleSceneTest, CancelGoesBackFromThePreviewToTheListAndFromTheListToTheMenu) {
    ASSERT_TRUE(StartBattle(FightSetup{},
                            [](FriendUnit&, EnemyUnit&) { Play.AddItem(sample::kItemHerb, 1); }));
    Script(
        "wait scene 4 state 2\ntap Up\ntap Z\nwait scene 4 state 6 step 1\ntap Z\nwait scene 4 "
        "state 6 step 2\ntap X\n");
    ASSERT_TRUE(RunScript());
    RunFrames(2);
    EXPECT_EQ(State(), S::STATE_ITEM);
    EXPECT_EQ(Step(), 1);
    // The rows of the list are positions in the bag, so going back must put the cursor on the
    // first medicine again and not on row 0.
    EXPECT_EQ(MenuCursor.Current().m_nRow, Play.FindItemOfKind(ITEM_MEDICINE));
    Script("tap X\n");
    ASSERT_TRUE(RunScript());
    RunFrames(2);
    EXPECT_EQ(State(), S::STATE_COMMAND);
    // The menu reopens on the row the list was entered from. That is the last one, reached at the
    // start by a single Up that wraps round from the first row.
    EXPECT_EQ(MenuCursor.Current().m_nRow, Battle()->CommandCount() - 1);
    EXPECT_EQ(TraceLines("se ").back(), "se 2");
}

TEST_F(BattleSceneTest, AnEmptySkillListRefusesWithTheBuzzer) {
    // The skill row can still be chosen with no skills; the list opens empty, and it is the Z
    // pressed inside it that is refused, leaving the state unchanged.
    ASSERT_TRUE(
        StartBattle(FightSetup{}, [](FriendUnit& ally, EnemyUnit&) { ally.m_vecSkill.clear(); }));
    Script("wait scene 4 state 2\ntap Down\ntap Z\nwait scene 4 state 4 step 1\ntap Z\n");
    ASSERT_TRUE(RunScript());
    RunFrames(2);
    EXPECT_EQ(State(), S::STATE_SKILL);
    EXPECT_EQ(TraceLines("se ").back(), "se 3");
}

TEST_F(BattleSceneTest, TheDebugKeyRestoresThePartyMembersHpAndSp) {
    ASSERT_TRUE(StartBattle(FightSetup{}, [](FriendUnit& ally, EnemyUnit&) {
        ally.m_Stat[STAT_HP].m_nValue = 1;
        ally.m_Stat[STAT_SP].m_nValue = 0;
    }));
    ASSERT_NE(SceneMgr.RunningBattle(), nullptr);
    // Works on the running battle's own figures, so the result is read from Rules() straight away,
    // without running a frame.
    SceneMgr.RunningBattle()->RestoreAllyHpSp();
    EXPECT_EQ(Rules().m_Ally.Current(STAT_HP), Rules().m_Ally.Base(STAT_HP));
    EXPECT_EQ(Rules().m_Ally.Current(STAT_SP), Rules().m_Ally.Base(STAT_SP));
}

TEST_F(BattleSceneTest, ACommandListWithoutEnabledEntriesLeavesTheAttack) {
    ASSERT_TRUE(StartGame());
    SysData.m_vecBattleMenu.resize(6);  // entries past the four rows are not read
    for (MenuFlag& f : SysData.m_vecBattleMenu) f.m_bEnabled = 0;
    SysData.m_vecBattleMenu[5].m_bEnabled = 1;
    BattleScene scene;
    NewGame();
    EnemyUnit enemy;
    BattlePair pair;
    pair.m_lpBattleAlly = &vecParty[0];
    pair.m_lpBattleEnemy = &enemy;
    // The scene is built by hand here instead of through StartBattle, so the stage that supplies
    // the pair must be in place before Init().
    SceneMgr.m_lpStage = std::make_unique<StandInStage>(pair);
    scene.Init();
    EXPECT_EQ(scene.CommandCount(), 1);
    EXPECT_EQ(scene.Command(0), BATTLE_ATTACK);
    SysData.m_vecBattleMenu[1].m_bEnabled = 0;
    SysData.m_vecBattleMenu[2].m_bEnabled = 1;
    SysData.m_vecBattleMenu[0].m_bEnabled = 1;
    // A fresh scene, as the first has already been through Init() with the old flags. Rows 0 and 2
    // are now enabled and close up to indexes 0 and 1, so Command(1) is the quick row. Entry 5 is
    // still on and still not counted.
    BattleScene second;
    second.Init();
    EXPECT_EQ(second.CommandCount(), 2);
    EXPECT_EQ(second.Command(1), BATTLE_QUICK);
}

// At 45 frames per second every count is three quarters: the message state
// reaches its 52.5 frames and moves on.
TEST_F(BattleSceneTest, CountsAtFortyFiveFramesASecondStillEnd) {
    GameOptions options;
    options.frameRate = 45;
    ASSERT_TRUE(StartBattle(
        FightSetup{},
        [](FriendUnit& ally, EnemyUnit& enemy) {
            // A change of speed gives the skill an effect to report, which is the one message the
            // timing below relies on.
            vecSkill[sample::kSkillFire].m_nValue[STAT_SPEED] = -1;
            ally.m_vecSkill[0].m_nSkill = sample::kSkillFire;
            ally.m_Stat[STAT_SP].m_nBase = ally.m_Stat[STAT_SP].m_nValue = 30;
            ally.m_Stat[STAT_SKILL].m_nValue = 200;
            enemy.m_Stat[STAT_HP].m_nBase = enemy.m_Stat[STAT_HP].m_nValue = 999;
        },
        options));
    EXPECT_DOUBLE_EQ(SceneMgr.m_dFpsScale, 0.75);
    Script(
        "wait scene 4 state 2\ntap Down\ntap Z\nwait scene 4 state 4 step 1\ntap Z\nwait scene 4 "
        "state 4 step 2\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_MESSAGES));
    ASSERT_EQ(Rules().m_vecMessage.size(), 1u);
    int frames = 0;
    // The counter goes up once for every check that still finds the message state. Past 1000 the
    // wait ends as well, and the state check below then fails instead of the loop running on.
    ASSERT_TRUE(RunUntil([&] { return State() != S::STATE_MESSAGES || ++frames > 1000; }));
    EXPECT_EQ(State(), S::STATE_DEATH);
    // The first whole frame at or past 52.5.
    EXPECT_EQ(frames, 53);
    // The animation scale is shared by the whole program, so it is put back for tests that do not
    // set it through StartBattle.
    ScaleBattleAnimations(1.0);
}

// Background names come from data: one that leaves the game folder, one
// longer than its record holds and one that names no file all show the
// default background.
TEST_F(BattleSceneTest, ABackgroundThatCannotBeUsedGivesWayToTheDefault) {
    const std::string fallback = sjis::SJ("bmp\\back\\デフォルト.bmp");
    for (const std::string& name : {std::string("..\\..\\..\\etc\\passwd.bmp"),
                                    std::string(300, 'a'), std::string("bmp\\back\\none.bmp")}) {
        // FightSetup's default land is 0, which is why the name goes into vecLand[0].
        ASSERT_TRUE(StartBattle(FightSetup{}, [&](FriendUnit&, EnemyUnit&) {
            vecLand[0].m_strBackground = name;
        })) << name;
        EXPECT_EQ(Surfaces.At(SURF_BACKGROUND).szFileName, fallback) << name;
        EXPECT_EQ(SurfaceDefs.At(SURF_BACKGROUND).szFile, fallback) << name;
        EXPECT_NE(Surfaces.At(SURF_BACKGROUND).Pixels(), nullptr) << name;
        // A bad name must not be treated as a fatal error that asks the program to close.
        EXPECT_EQ(CloseRequests(), 0u) << name;
        // Each name gets a newly started game. The last SetUp() is matched by the TearDown() that
        // GoogleTest runs itself.
        TearDown();
        SetUp();
    }
}

// Effect palettes in 8-bit colour, where the device palette shows the
// working colours: 1 turns the palette's own colours, a number outside
// 0..7 counts as 0 and turns nothing.
TEST_F(BattleSceneTest, EffectPaletteNumbersOutsideTheEightDoNotCycle) {
    GameOptions options;
    options.backend = Backend::DirectDraw;
    options.bpp = 8;
    options.windowed = false;
    for (int32_t palette : {1, 9, -3}) {
        FightSetup setup;
        // Needed although the options name DirectDraw already: StartBattle overwrites
        // options.backend with the one in the setup, whose default is Direct3D.
        setup.backend = Backend::DirectDraw;
        ASSERT_TRUE(StartBattle(
            setup,
            [palette](FriendUnit& ally, EnemyUnit& enemy) {
                vecSkill[sample::kSkillFire].m_nEffectColour = palette;
                ally.m_vecSkill[0].m_nSkill = sample::kSkillFire;
                ally.m_Stat[STAT_SP].m_nBase = ally.m_Stat[STAT_SP].m_nValue = 30;
                enemy.m_Stat[STAT_HP].m_nBase = enemy.m_Stat[STAT_HP].m_nValue = 999;
            },
            options));
        Script(
            "wait scene 4 state 2\ntap Down\ntap Z\nwait scene 4 state 4 step 1\ntap Z\nwait scene "
            "4 state 4 step 2\ntap Z\n");
        ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_EFFECT));
        RunFrames(30);
        ASSERT_EQ(State(), S::STATE_EFFECT);
        bool turned = false;
        // One entry whose red, green or blue differs from the palette's own is enough to count as
        // turned.
        for (int32_t i = 192; i < 240; ++i) {
            const PALETTEENTRY& shown = lpDDPalette->entries[static_cast<size_t>(i)];
            const PALETTEENTRY& own = PaletteTable[static_cast<size_t>(i)];
            turned = turned || shown.peRed != own.peRed || shown.peGreen != own.peGreen ||
                     shown.peBlue != own.peBlue;
        }
        // Palette 1 is the counter-check: it proves that a turn would be seen, so the unchanged
        // colours for 9 and -3 mean something.
        EXPECT_EQ(turned, palette == 1) << palette;
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace battle_scene_test
