// Every event page of the sample game's stages, run by the player in the
// test's process: the real start-up on the sample game, the stage entered
// as the world map enters it, its start pages run by the stage itself, and
// each other page fired at its own timing with the units placed where its
// conditions want them. Messages and shops are answered by what the page
// runs, one poll at a time on the event thread.
#include <gtest/gtest.h>

#include <atomic>

#include "app/harness/harness.h"
#include "data/globals.h"
#include "engine/input/globals.h"
#include "platform/input_state.h"
#include "platform/sjis.h"
#include "play/play_input.h"
#include "play/scene_manager.h"
#include "play/stage/stage_scene.h"
#include "play/title/title_scene.h"
#include "tests/support/play/play_fixture.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/records_stages.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace {

using namespace sample;

const int32_t kDown = harness::KeyCode("Down");
const int32_t kUp = harness::KeyCode("Up");

// Answers an event page by the command it runs: a message is confirmed on
// the frame after it first shows; a shop gets its list of taps. While no
// page runs, the script (when one is given) plays the keys, keyed to the
// scene, state and step as the harness plays them.
class PageDriver {
public:
    void Install() {
        SetPollHook([this] { OnPoll(); });
    }
    // The keys outside pages.
    void Play(const std::string& text) {
        std::string error;
        auto lines = harness::ParseScript(text, error);
        ASSERT_TRUE(lines) << error;
        m_script = std::make_unique<harness::ScriptPlayer>(std::move(*lines));
    }
    bool ScriptDone() const { return !m_script || m_script->Finished(); }
    std::string failure;
    // Before a firing: the command the stage ran last belongs to no page yet.
    void Reset(const StageScene& stage) {
        m_page = stage.m_lpPage;
        m_stale = stage.m_lpAct;
        m_shop = nullptr;
        m_down = false;
    }
    std::vector<int32_t> shopTaps;
    std::atomic<int> messages{0};

private:
    void OnPoll() {
        platform::InputState& input = platform::Input();
        input.ReleaseAllKeys();
        auto* stage = static_cast<StageScene*>(SceneMgr.m_lpStage.get());
        if (!stage || !SceneMgr.m_bEventPageRunning) {
            if (!m_script) return;
            const harness::ScriptPlayer::Poll poll = m_script->Next(harness::CurrentView());
            for (int32_t key : poll.keysDown) input.SetKeyDown(key, true);
            if (!poll.failure.empty()) failure = poll.failure;
            return;
        }
        if (stage->m_lpPage != m_page) {
            m_page = stage->m_lpPage;
            m_stale = stage->m_lpAct;
        }
        const EventAct* act = stage->m_lpAct;
        int32_t key = 0;
        if (act && act != m_stale && act->m_nCmd == CMD_MESSAGE && !m_down) {
            key = 'Z';
            ++messages;
        } else if (act && act != m_stale && act->m_nCmd == CMD_SHOP) {
            if (m_shop != act) {
                m_shop = act;
                m_shopPoll = 0;
            }
            const size_t n = m_shopPoll++;
            if (n % 2 == 0 && n / 2 < shopTaps.size()) key = shopTaps[n / 2];
        }
        m_down = key != 0;
        if (key) input.SetKeyDown(key, true);
    }

    std::unique_ptr<harness::ScriptPlayer> m_script;
    const EventPage* m_page = nullptr;
    const EventAct* m_stale = nullptr;
    const EventAct* m_shop = nullptr;
    size_t m_shopPoll = 0;
    bool m_down = false;
};

class SampleEvents : public PlayTest {
protected:
    // A new game, then the stage of link file entered from the world map
    // with the clear flag of its place, up to its preparation menu.
    void EnterStage(const char* linkFile, int32_t clearFlag) {
        EnterStageOnly(linkFile, clearFlag);
        if (HasFatalFailure()) return;
        // The battle phase as its start makes it: the party on the
        // deployment squares, the holders linked.
        StageScene& s = Stage3();
        const PosGroup& deploy = Stage.m_vecPosGroup[Stage.m_nDeployGroup];
        for (int32_t slot = 0; slot < 2; ++slot)
            ASSERT_TRUE(s.DeployUnit(&vecParty[slot], deploy.m_vecPoint[slot]));
        for (FriendUnit& u : vecParty)
            if (u.m_nClass != 0 && u.m_bOnMap) s.m_vecAllies.push_back(&u);
        s.LinkEventHolders();
        ClearTrace();
    }

    // A new game, then the stage entered from the world map: up to the
    // preparation menu, the stage's start pages answered on the way.
    void EnterStageOnly(const char* linkFile, int32_t clearFlag) {
        ASSERT_TRUE(StartGame());
        NewGame();
        Play.m_nClearFlag = clearFlag;
        ASSERT_TRUE(LoadStageFile(linkFile));
        m_driver.Install();
        SceneMgr.m_nPrevScene = SCENE_WORLDMAP;
        SceneMgr.m_nScene = SCENE_STAGE;
        ASSERT_TRUE(RunUntilState(SCENE_STAGE, 1));
    }

    StageScene& Stage3() { return static_cast<StageScene&>(*SceneMgr.m_lpStage); }
    Unit& Allen() { return vecParty[0]; }
    Unit& Lina() { return vecParty[1]; }

    // Moves u to (x, y) and fires timing for it, as the game thread does.
    int32_t FireAt(Unit& u, int32_t x, int32_t y, int32_t timing) {
        StageScene& s = Stage3();
        if (!s.MoveUnit(u, x, y, nullptr)) ADD_FAILURE() << "cell " << x << "," << y << " taken";
        return Fire(&u, timing);
    }
    int32_t Fire(Unit* u, int32_t timing) {
        m_driver.Reset(Stage3());
        return Stage3().RunEvents(u, timing);
    }

    const MapEvent& Event(const char* utf8Name) {
        for (const MapEvent& ev : Stage.m_vecMapEvent)
            if (ev.m_strName == sjis::SJ(utf8Name)) return ev;
        ADD_FAILURE() << "no event " << utf8Name;
        return Stage.m_vecMapEvent[0];
    }

    int32_t Held(int32_t item) {
        const int32_t slot = FindItemSlot(Play.m_vecItemBag, item);
        return slot < 0 ? 0 : Play.m_vecItemBag[slot].m_nCount;
    }

    std::vector<std::string> Sounds() { return TraceLines("se "); }

    PageDriver m_driver;
};

std::vector<std::string> Se(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back("se " + std::to_string(n));
    return out;
}

// The forest's first turn played by keys: the introduction, deployment,
// Lina's talk with the villager from the unit menu (its shop visited), then
// Allen's wait at the spring, after which the turn ends by itself.
TEST_F(SampleEvents, ForestFirstTurnPlayedByKeys) {
    EnterStageOnly(kForestStageLink, kFlagForestCleared);
    EXPECT_EQ(m_driver.messages, 2);
    Allen().m_Stat[STAT_HP].m_nValue = 1;
    const int32_t money = Play.m_nMoney;
    m_driver.shopTaps = {'Z', 'Z', 'Z', 'X', kDown, kDown, 'Z'};
    m_driver.Play(
        // Deploy Allen on (4, 12), two left of the signpost where the
        // introduction left the view, and Lina right of him.
        "tap Z\nwait scene 3 state 2 step 1\ntap Z\nwait scene 3 state 2 step 2\n"
        "tap Left\ntap Left\ntap Z\ntap X\n"
        "wait scene 3 state 2 step 1\ntap Right\ntap Z\nwait scene 3 state 2 step 2\n"
        "tap Right\ntap Z\ntap X\nwait scene 3 state 2 step 1\ntap X\nwait scene 3 state 1\n"
        // こうりゃくかいし, confirmed.
        "tap Down\ntap Down\ntap Down\ntap Down\ntap Down\ntap Z\nwait scene 3 state 7 step 2\n"
        "tap Up\ntap Z\nwait scene 3 state 9 step 1\n"
        // Lina (under the cursor) beside the villager: はなす.
        "tap Z\nwait scene 3 state 10 step 1\ntap Right\ntap Up\ntap Z\n"
        "wait scene 3 state 10 step 2\ntap Z\nwait scene 3 state 9 step 1\n"
        // Allen from (4, 12) to the spring at (5, 10): たいき.
        "tap Left\ntap Left\ntap Down\ntap Z\nwait scene 3 state 10 step 1\n"
        "tap Right\ntap Up\ntap Up\ntap Z\nwait scene 3 state 10 step 2\ntap Z\n"
        "wait scene 3 state 22\n");
    ASSERT_TRUE(RunUntil([&] { return m_driver.ScriptDone(); }))
        << m_driver.failure << " in state " << State() << " step " << Step();
    EXPECT_EQ(m_driver.failure, "");
    EXPECT_EQ(Lina().m_nX, 6);
    EXPECT_EQ(Lina().m_nY, 11);
    EXPECT_EQ(Allen().m_nX, 5);
    EXPECT_EQ(Allen().m_nY, 10);
    // The talk: its reward, the new candidate for hire, one herb bought.
    EXPECT_EQ(Play.m_vecVar[kVarVillagerThanked], 1);
    EXPECT_EQ(Play.m_vecHire.back().m_nIndex, kFriendSora);
    EXPECT_EQ(Held(kItemHerb), 6);
    EXPECT_EQ(Play.m_nMoney, money + 300 - vecItem[kItemHerb].m_nPrice);
    // The spring healed Allen.
    EXPECT_GT(Allen().m_Stat[STAT_HP].m_nValue, 1);
    // Two messages of the introduction, three of the talk, one of the spring.
    EXPECT_EQ(m_driver.messages, 6);
}

TEST_F(SampleEvents, ForestStartShowsTheIntroductionAndTheSpringAndSignpostRun) {
    EnterStage(kForestStageLink, kFlagForestCleared);
    // The introduction ran before the preparation menu: two messages, the
    // cursor to the camp and back to the signpost.
    EXPECT_EQ(m_driver.messages, 2);
    StageScene& s = Stage3();
    EXPECT_EQ(s.m_nViewX, 6 - 9);  // the view stayed on the signpost
    EXPECT_EQ(s.m_nViewY, 12 - 7);

    // The spring: HP by half and SP by 30 percent of their maxima.
    Allen().m_Stat[STAT_HP].m_nValue = 1;
    Allen().m_Stat[STAT_SP].m_nValue = 0;
    const int32_t maxHp = Allen().m_Stat[STAT_HP].m_nBase, maxSp = Allen().m_Stat[STAT_SP].m_nBase;
    EXPECT_EQ(FireAt(Allen(), 5, 10, TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_EQ(Allen().m_Stat[STAT_HP].m_nValue, std::min(maxHp, 1 + (maxHp * 50 + 50) / 100));
    EXPECT_EQ(Allen().m_Stat[STAT_SP].m_nValue, std::min(maxSp, (maxSp * 30 + 50) / 100));
    // The signpost's remark for whoever ends an action on it.
    EXPECT_EQ(FireAt(Lina(), 6, 12, TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_EQ(Sounds(), Se({5, 5}));
}

TEST_F(SampleEvents, ForestChestOpensOnceAndGivesTheSword) {
    EnterStage(kForestStageLink, kFlagForestCleared);
    const MapEvent& chest = Event("宝箱");
    EXPECT_EQ(FireAt(Allen(), 2, 2, TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_EQ(Held(kItemSteelSword), 1);
    EXPECT_EQ(chest.m_nValue, 1);
    EXPECT_EQ(chest.m_vecPage[0].m_nGraphic, kEventOpenChest);
    // Now the empty chest's page applies, and shows the open chest.
    EXPECT_EQ(Stage3().GetActivePage(chest), &chest.m_vecPage[1]);
    EXPECT_EQ(Fire(&Allen(), TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_EQ(Held(kItemSteelSword), 1);
    EXPECT_EQ(Sounds(), Se({5, 5}));
}

TEST_F(SampleEvents, ForestVillagerTalksRewardsHiresAndOpensHisShop) {
    EnterStage(kForestStageLink, kFlagForestCleared);
    StageScene& s = Stage3();
    s.MoveUnit(Lina(), 6, 11, nullptr);
    std::string name;
    ASSERT_EQ(s.FindSpecialCommand(&Lina(), name), 1);
    EXPECT_EQ(name, sjis::SJ("はなす"));
    EXPECT_EQ(s.FindSpecialCommand(&Allen(), name), 0);

    const int32_t money = Play.m_nMoney;
    const int32_t herbs = Held(kItemHerb);
    const size_t hires = Play.m_vecHire.size();
    // In the shop: buy one herb, back to the menu, leave by でる.
    m_driver.shopTaps = {'Z', 'Z', 'Z', 'X', kDown, kDown, 'Z'};
    EXPECT_EQ(Fire(&Lina(), TRIGGER_ALLY_SPECIAL), 0);
    EXPECT_EQ(Play.m_vecVar[kVarVillagerThanked], 1);
    ASSERT_EQ(Play.m_vecHire.size(), hires + 1);
    EXPECT_EQ(Play.m_vecHire.back().m_nIndex, kFriendSora);
    EXPECT_EQ(Held(kItemHerb), herbs + 1);
    EXPECT_EQ(Play.m_nMoney, money + 300 - vecItem[kItemHerb].m_nPrice);
    std::vector<int32_t> camp;
    for (const ItemSlot& g : Play.m_vecShopGoods) camp.push_back(g.m_nItem);
    EXPECT_EQ(camp,
              (std::vector<int32_t>{kItemHerb, kItemSpringWater, kItemEther, kItemLeatherArmour}));
    // Three messages, then the shop's sounds, all played by the game thread.
    EXPECT_EQ(Sounds(), Se({5, 5, 5, 1, 1, 6, 2, 0, 0, 1}));

    // The second talk: a word and the shop alone.
    ClearTrace();
    m_driver.shopTaps = {kUp, 'Z'};
    EXPECT_EQ(Fire(&Lina(), TRIGGER_HOLDER_SPECIAL), 0);  // not a holder page: nothing
    EXPECT_EQ(Fire(&Lina(), TRIGGER_ALLY_SPECIAL), 0);
    EXPECT_EQ(Play.m_vecHire.size(), hires + 1);
    EXPECT_EQ(Sounds(), Se({5, 0, 1}));
}

TEST_F(SampleEvents, ForestWolvesComeInTurnThreeWithTheBattleMusic) {
    EnterStage(kForestStageLink, kFlagForestCleared);
    StageScene& s = Stage3();
    std::vector<Unit*> wolves;
    for (Unit* e : s.m_vecEnemies)
        if (e->m_nGroup == 1) wolves.push_back(e);
    ASSERT_EQ(wolves.size(), 2u);  // the second version of the forest loads
    EXPECT_FALSE(s.IsUnitPresent(wolves[0]));
    EXPECT_EQ(Fire(nullptr, TRIGGER_ENEMY_TURN_START), 0);  // turn 1: not yet
    EXPECT_FALSE(s.IsUnitPresent(wolves[0]));
    s.m_nTurn = 3;
    EXPECT_EQ(Fire(nullptr, TRIGGER_ENEMY_TURN_START), 0);
    for (Unit* w : wolves) EXPECT_TRUE(s.IsUnitPresent(w));
    EXPECT_EQ(s.GetUnitAt(18, 12), wolves[0]);
    EXPECT_EQ(MenuCursor.Current().m_nCol, 18);
    EXPECT_EQ(Play.m_strBgm[0], "bgm\\Battle.ogg");
    EXPECT_EQ(TraceLines("bgm file"), (std::vector<std::string>{"bgm file 2 bgm\\Battle.ogg"}));
    EXPECT_TRUE(TraceHas("bgm play 0 2"));
}

TEST_F(SampleEvents, ForestFlagClearsTheStageWhenNoEnemyIsLeft) {
    EnterStage(kForestStageLink, kFlagForestCleared);
    StageScene& s = Stage3();
    // Enemies remain: the battle won does nothing yet.
    EXPECT_EQ(Fire(&Allen(), TRIGGER_BATTLE_WON), 0);
    for (Unit* e : s.m_vecEnemies) e->m_bFallen = 1;
    EXPECT_EQ(Fire(&Allen(), TRIGGER_BATTLE_WON), 1);
    EXPECT_EQ(s.m_nState, 27);
    EXPECT_EQ(s.m_nStep, 0);
    EXPECT_EQ(Sounds(), Se({5}));
}

TEST_F(SampleEvents, ForestFlagEndsTheGameWhenTheLeaderFalls) {
    EnterStage(kForestStageLink, kFlagForestCleared);
    EXPECT_EQ(Fire(&Allen(), TRIGGER_LEADER_LOST), 2);
    EXPECT_EQ(Stage3().m_nState, 28);
}

TEST_F(SampleEvents, FortStartOpensTheGateFreesElsaAndRaisesTheDead) {
    EnterStage(kFortStageLink, kFlagFortCleared);
    // The introduction: three messages, waits and four cursor moves.
    EXPECT_EQ(m_driver.messages, 3);
    StageScene& s = Stage3();

    // The crystal opens the gate: its lands become stone floor, once.
    const int32_t gate = Stage.CellLand(12, 11);
    EXPECT_EQ(FireAt(Lina(), 4, 15, TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_NE(Stage.CellLand(12, 11), gate);
    EXPECT_EQ(Stage.CellLand(12, 11), kLandStoneFloor);
    EXPECT_EQ(Stage.CellLand(13, 11), kLandStoneFloor);
    EXPECT_EQ(Play.m_vecVar[kVarGateOpened], 1);
    EXPECT_EQ(Fire(&Lina(), TRIGGER_ALLY_ACTION_END), 0);  // the sparkle's remark

    // The prison frees Elsa into the party.
    EXPECT_EQ(FireAt(Allen(), 20, 3, TRIGGER_ALLY_ACTION_END), 0);
    int32_t elsa = 0;
    for (const FriendUnit& u : vecParty) elsa += u.m_nClass != 0 && u.m_nIndex == kFriendElsa;
    EXPECT_EQ(elsa, 1);
    EXPECT_EQ(Fire(&Allen(), TRIGGER_ALLY_ACTION_END), 0);  // empty now

    // The graves' remarks, for whoever ends an action on one.
    EXPECT_EQ(FireAt(Lina(), 21, 6, TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_EQ(FireAt(Allen(), 4, 6, TRIGGER_ALLY_ACTION_END), 0);
    EXPECT_EQ(FireAt(Allen(), 4, 7, TRIGGER_ALLY_ACTION_END), 0);  // beside one: nothing
    // Turn 5: the skeletons of both graves, on the nearest free cell where
    // a unit stands on a grave.
    EXPECT_EQ(Fire(nullptr, TRIGGER_ALLY_TURN_START), 0);  // not yet
    s.m_nTurn = 5;
    EXPECT_EQ(Fire(nullptr, TRIGGER_ALLY_TURN_START), 0);
    int32_t risen = 0;
    for (Unit* e : s.m_vecEnemies) risen += e->m_nGroup == 2 && s.IsUnitPresent(e);
    EXPECT_EQ(risen, 2);
    EXPECT_EQ(MenuCursor.Current().m_nCol, 4);  // the graves' point
    EXPECT_EQ(MenuCursor.Current().m_nRow, 6);
    EXPECT_EQ(Sounds(), Se({5, 5, 5, 5, 5, 5, 5, 5}));
}

TEST_F(SampleEvents, FortCrownIsWonFromItsHolderAndTheFlagEndsTheStage) {
    EnterStage(kFortStageLink, kFlagFortCleared);
    StageScene& s = Stage3();
    const MapEvent& crown = Event("残り火の王冠");
    Unit* knight = EventHolder(s.EventScope(), crown);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->m_nSide, SIDE_ENEMY);
    // A battle won by someone else does not count for the holder's page.
    s.m_lpBattleAlly = &Allen();
    s.m_lpBattleEnemy = s.m_vecEnemies[0];
    EXPECT_EQ(Fire(&Allen(), TRIGGER_HOLDER_BATTLE_WON), 0);
    EXPECT_EQ(Held(kItemEmberCrown), 0);
    s.m_lpBattleEnemy = knight;
    knight->m_bFallen = 1;
    EXPECT_EQ(Fire(&Allen(), TRIGGER_HOLDER_BATTLE_WON), 0);
    EXPECT_EQ(Held(kItemEmberCrown), 1);
    EXPECT_EQ(Play.m_vecVar[kVarCrownFound], 1);
    // Time runs out only in turn 20.
    EXPECT_EQ(Fire(nullptr, TRIGGER_ENEMY_TURN_END), 0);
    // The last enemy falls in the enemy's own action: the stage is cleared.
    for (Unit* e : s.m_vecEnemies) e->m_bFallen = 1;
    EXPECT_EQ(Fire(s.m_vecEnemies[0], TRIGGER_ENEMY_ACTION_END), 1);
    EXPECT_EQ(s.m_nState, 27);
    EXPECT_EQ(Sounds(), Se({5, 5, 5}));
}

TEST_F(SampleEvents, FortEndsInGameOverAfterTurnTwentyOrWithTheLeader) {
    EnterStage(kFortStageLink, kFlagFortCleared);
    StageScene& s = Stage3();
    s.m_nTurn = 20;
    EXPECT_EQ(Fire(nullptr, TRIGGER_ENEMY_TURN_END), 2);
    EXPECT_EQ(s.m_nState, 28);
    EXPECT_EQ(Sounds(), Se({5}));
}

TEST_F(SampleEvents, FortFlagOnAnAlliesActionAndTheLeadersFall) {
    EnterStage(kFortStageLink, kFlagFortCleared);
    StageScene& s = Stage3();
    for (Unit* e : s.m_vecEnemies) e->m_bFallen = 1;
    EXPECT_EQ(Fire(&Lina(), TRIGGER_ALLY_ACTION_END), 1);
    EXPECT_EQ(s.m_nState, 27);
    // The result stays: a later firing reports the clear again, its page
    // stopping after its first command.
    EXPECT_EQ(Fire(&Allen(), TRIGGER_LEADER_LOST), 1);
    EXPECT_EQ(s.m_nState, 27);
}

}  // namespace
