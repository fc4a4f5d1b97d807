// The camp on the sample game, played by script from the title's new game:
// each command's screens and their effect on the progress and the party,
// and the way out to the world map.
//
// A new game of the sample: アレン (slot 0, the leader, may not be released,
// どうのつるぎ and かわのよろい worn) and リーナ (slot 1, まどうしのつえ);
// 500 money, 5 やくそう and 2 エーテル in the bag; ガルド (200), ミラ (150)
// and ようへい (150) for hire; difficulties 0 to 2.
#include "play/camp/camp_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/input/globals.h"
#include "play/party_grid.h"
#include "play/scene_manager.h"
#include "tests/support/play/scene_test.h"

namespace {

constexpr int32_t kBronzeSword = 4, kMageStaff = 10, kHerb = 1, kEther = 3;

class CampTest : public SceneTest {
protected:
    static CampScene* Camp() { return dynamic_cast<CampScene*>(SceneMgr.Get(SCENE_CAMP)); }
    std::vector<std::string> Sounds() const { return TraceLines("se "); }
    static std::vector<std::string> Se(std::initializer_list<int> numbers) {
        std::vector<std::string> out;
        for (int n : numbers) out.push_back("se " + std::to_string(n));
        return out;
    }
    // The menu row of a command, with every command enabled.
    static std::string ToCommand(int32_t command) {
        return command == 0 ? std::string() : "tap Down " + std::to_string(command) + "\n";
    }
};

TEST_F(CampTest, ANewGameArrivesInTheMenuWithEveryCommandAndTheWorldMusic) {
    StartInCamp();
    ASSERT_NE(Camp(), nullptr);
    EXPECT_EQ(Camp()->Commands().size(), 12u);
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_TITLE);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 0);
    EXPECT_EQ(MenuCursor.Current().m_nX, 64);
    EXPECT_EQ(MenuCursor.Current().m_nY, 192);
    // The title's new game sits in the trace already cleared; the music of
    // the camp is the world map's.
    EXPECT_EQ(::Play.m_strBgm[BGMNAME_WORLD], "bgm\\WorldMap.ogg");
}

TEST_F(CampTest, OnlyEnabledCommandsAppearAndCancelStillSorties) {
    ASSERT_TRUE(StartGame());
    for (MenuFlag& flag : SysData.m_vecCampMenu) flag.m_bEnabled = 0;
    SysData.m_vecCampMenu[CAMP_ITEMS].m_bEnabled = 1;
    SysData.m_vecCampMenu[CAMP_QUIT].m_bEnabled = 1;
    Script("wait scene 0 state 1\ntap Z\nwait scene 1 state 1");
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Camp()->Commands(), (std::vector<int32_t>{CAMP_ITEMS, CAMP_QUIT}));
    Play("tap Down\ntap Z");
    EXPECT_EQ(State(), CampScene::StateOf(CAMP_QUIT));
    Play("tap X\nwait scene 1 state 1\ntap X");
    EXPECT_TRUE(RunUntilState(SCENE_WORLDMAP, 1));
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_CAMP);

    for (MenuFlag& flag : SysData.m_vecCampMenu) flag.m_bEnabled = 0;
    CheckedVector<MenuFlag> none(12);
    for (MenuFlag& flag : none) flag.m_bEnabled = 0;
    EXPECT_EQ(CampCommands(none), std::vector<int32_t>{CAMP_STATUS});
}

TEST_F(CampTest, StatusExchangesPartySlotsAndSkills) {
    StartInCamp();
    const std::string allen = vecParty[0].m_strName, lina = vecParty[1].m_strName;
    // Two cells: the members change places, the cursor stays on the second.
    Play("tap Z\nwait scene 1 state 2 step 1\ntap Z\ntap Right\ntap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(vecParty[0].m_strName, lina);
    EXPECT_EQ(vecParty[1].m_strName, allen);
    EXPECT_EQ(MenuCursor.Current().m_nCol, 1);
    // A member onto a free cell moves it.
    Play("tap Z\ntap Down\ntap Z");
    EXPECT_EQ(vecParty[9].m_strName, allen);
    EXPECT_EQ(vecParty[1].m_nClass, 0);
    EXPECT_EQ(Sounds(), Se({1, 1, 0, 1, 1, 0, 1}));

    // The same cell twice opens its skill list; two rows change places.
    ClearTrace();
    FriendUnit& member = vecParty[9];
    ASSERT_GE(member.m_vecSkill.Size(), 2);
    const int32_t first = 1, second = 2;
    member.m_vecSkill[0].m_nSkill = first;
    member.m_vecSkill[1].m_nSkill = second;
    Play("tap Z\ntap Z\nwait scene 1 state 2 step 3\ntap Z\ntap Down\ntap Z");
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(member.m_vecSkill[0].m_nSkill, second);
    EXPECT_EQ(member.m_vecSkill[1].m_nSkill, first);
    // Cancel leaves the list for the grid, then the menu.
    Play("tap X");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(PartyGridIndex(MenuCursor.Current()), 9);
    Play("tap X");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(Sounds(), Se({1, 1, 1, 0, 1, 2, 2}));

    // An empty cell picked twice buzzes and goes back to the grid.
    ClearTrace();
    Play("tap Z\nwait scene 1 state 2 step 1\ntap Right 3\ntap Z\ntap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Sounds(), Se({1, 0, 0, 0, 1, 3}));
}

TEST_F(CampTest, EquipmentComesOffWithTheThirdButtonAndGoesOnFromTheBag) {
    StartInCamp();
    FriendUnit& allen = vecParty[0];
    ASSERT_EQ(allen.m_Weapon.m_nItem, kBronzeSword);
    const int32_t attack = allen.m_Stat[STAT_ATTACK].m_nValue;
    Play(ToCommand(CAMP_EQUIP) + "tap Z\nwait scene 1 state 3 step 1\ntap Z\nhold C 6");
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(allen.m_Weapon.m_nItem, 0);
    EXPECT_EQ(::Play.GetItemCount(kBronzeSword), 1);
    EXPECT_LT(allen.m_Stat[STAT_ATTACK].m_nValue, attack);
    // Held on the emptied slot, the button does nothing more.
    EXPECT_EQ(Sounds(), Se({0, 1, 1, 1}));

    ClearTrace();
    Play("tap Z\nwait scene 1 state 3 step 3");
    ASSERT_EQ(Camp()->ChoiceList().Size(), 2);  // the sword and the empty entry
    EXPECT_EQ(Camp()->ChoiceList()[0].m_nItem, kBronzeSword);
    Play("tap Z");
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(allen.m_Weapon.m_nItem, kBronzeSword);
    EXPECT_EQ(allen.m_Stat[STAT_ATTACK].m_nValue, attack);
    EXPECT_EQ(::Play.GetItemCount(kBronzeSword), 0);
    // The armour's list holds only the empty entry: it takes the armour off.
    Play("tap Down\ntap Z\nwait scene 1 state 3 step 3\ntap Z");
    EXPECT_EQ(allen.m_Armour.m_nItem, 0);
    EXPECT_EQ(Sounds(), Se({1, 4, 0, 1, 4}));
    // An empty party cell cannot be equipped.
    ClearTrace();
    Play("tap X\ntap Down\ntap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Sounds(), Se({2, 0, 3}));
}

TEST_F(CampTest, TheLeaderIsChosenOnTheGrid) {
    StartInCamp();
    Play(ToCommand(CAMP_LEADER) + "tap Z\nwait scene 1 state 4 step 1\ntap Right\ntap Down\ntap Z");
    EXPECT_EQ(State(), CampScene::StateOf(CAMP_LEADER));  // a free cell
    Play("tap Up\ntap Z");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(vecParty[0].m_bLeader, 0);
    EXPECT_EQ(vecParty[1].m_bLeader, 1);
    EXPECT_EQ(FindLeaderIndex(), 1);
    EXPECT_EQ(Sounds(), Se({0, 0, 1, 0, 0, 1, 3, 0, 1}));
}

TEST_F(CampTest, HiringCostsItsPriceAndRefusesWhatCannotBePaid) {
    StartInCamp();
    const int32_t listed = ::Play.m_vecHire.Size();
    const std::string garde = ::Play.m_vecHire[0].m_strName;
    // The first candidate: its skills, then hired for 200.
    Play(ToCommand(CAMP_HIRE) + "tap Z\nwait scene 1 state 6 step 1\ntap Z\ntap Z\n" +
         "wait scene 1 state 6 step 3\ntap X\ntap Down\ntap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(::Play.m_nMoney, 300);
    EXPECT_EQ(vecParty[2].m_strName, garde);
    EXPECT_EQ(CountUnitsInUse(vecParty), 3);
    EXPECT_LE(::Play.m_vecHire.Size(), listed);
    EXPECT_EQ(Sounds(), Se({0, 0, 0, 0, 1, 1, 1, 2, 0, 7}));

    // Not enough money.
    ClearTrace();
    ::Play.m_nMoney = 10;
    Play("tap Z\ntap Down\ntap Z");
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(CountUnitsInUse(vecParty), 3);
    EXPECT_EQ(::Play.m_nMoney, 10);
    EXPECT_EQ(Sounds(), Se({1, 0, 3}));

    // An empty hire list: the command buzzes in the menu.
    Play("tap X\ntap X\nwait scene 1 state 1");
    ClearTrace();
    ::Play.m_vecHire.clear();
    Play("tap Z");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(Sounds(), Se({3}));
}

TEST_F(CampTest, ReviveBringsAFallenMemberBackForItsPrice) {
    StartInCamp();
    Play(ToCommand(CAMP_REVIVE) + "tap Z");
    EXPECT_EQ(State(), CampScene::STATE_MENU);  // nobody has fallen
    FriendUnit fallen = vecParty[1];
    fallen.m_strName = "fallen";
    fallen.m_bFallen = 1;
    ::Play.m_vecFallen.push_back(fallen);
    ClearTrace();
    // Level 1: 200 + 100.
    Play("tap Z\nwait scene 1 state 7 step 1\ntap Z\ntap Down\ntap Z");
    EXPECT_EQ(::Play.m_nMoney, 200);
    EXPECT_TRUE(::Play.m_vecFallen.empty());
    EXPECT_EQ(vecParty[2].m_strName, "fallen");
    EXPECT_EQ(vecParty[2].m_bFallen, 0);
    // The emptied list: decide past its end buzzes.
    Play("tap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Sounds(), Se({1, 1, 0, 7, 3}));
}

TEST_F(CampTest, DismissalPaysAndReturnsTheEquipmentUnlessRefused) {
    StartInCamp();
    // アレン may not be released; the menu starts on "もどる".
    Play(ToCommand(CAMP_DISMISS) + "tap Z\nwait scene 1 state 8 step 1\ntap Z");
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);
    Play("tap Up\ntap Z");
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(CountUnitsInUse(vecParty), 2);
    Play("tap X\ntap Right\ntap Z\ntap Up\ntap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(vecParty[1].m_nClass, 0);
    EXPECT_EQ(::Play.m_nMoney, 500 + SysData.m_nReleaseBase + SysData.m_nReleasePerLevel);
    EXPECT_EQ(::Play.GetItemCount(kMageStaff), 1);
    EXPECT_EQ(Sounds(), Se({0, 0, 0, 0, 0, 0, 1, 1, 0, 3, 2, 0, 1, 0, 7}));
}

TEST_F(CampTest, ABagFullOfTheWornItemRefusesTheDismissal) {
    StartInCamp();
    ::Play.AddItem(kMageStaff, vecItem[kMageStaff].m_nStackMax);
    Play(ToCommand(CAMP_DISMISS) +
         "tap Z\nwait scene 1 state 8 step 1\ntap Right\ntap Z\ntap Up\n" + "tap Z");
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(vecParty[1].m_nClass, 5);
    EXPECT_EQ(vecParty[1].m_Weapon.m_nItem, kMageStaff);
    EXPECT_EQ(::Play.m_nMoney, 500);
    EXPECT_EQ(Sounds().back(), "se 3");
}

TEST_F(CampTest, TheBagIsReorderedEntryByEntry) {
    StartInCamp();
    Play(ToCommand(CAMP_ITEMS) + "tap Z\nwait scene 1 state 9 step 1\ntap Z\ntap Down\ntap Z");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(::Play.m_vecItemBag[0].m_nItem, kEther);
    EXPECT_EQ(::Play.m_vecItemBag[1].m_nItem, kHerb);
    EXPECT_EQ(::Play.m_vecItemBag[1].m_nCount, 5);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 1);
    // The same entry twice changes nothing.
    Play("tap Z\ntap Z");
    EXPECT_EQ(::Play.m_vecItemBag[1].m_nItem, kHerb);
    Play("tap X");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
}

TEST_F(CampTest, DifficultyGoesRoundAndCancelRestoresIt) {
    StartInCamp();
    ASSERT_EQ(SysData.m_nMaxDifficulty, 2);
    Play(ToCommand(CAMP_DIFFICULTY) + "tap Z\nwait scene 1 state 12\ntap Up\ntap Up");
    EXPECT_EQ(::Play.m_nDifficulty, 2);
    Play("tap Up");
    EXPECT_EQ(::Play.m_nDifficulty, 0);
    Play("tap Down\ntap Z");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(::Play.m_nDifficulty, 2);
    Play("tap Z\nwait scene 1 state 12\ntap Right\ntap X");
    EXPECT_EQ(::Play.m_nDifficulty, 2);
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(MenuCursor.Current().m_nRow, CAMP_DIFFICULTY);
}

TEST_F(CampTest, QuitStartsOnNoAndEndsTheProgramOnYes) {
    StartInCamp();
    Play(ToCommand(CAMP_QUIT) + "tap Z\nwait scene 1 state 13\ntap Z");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(CloseRequests(), 0u);
    Play("tap Z\nwait scene 1 state 13\ntap Up\ntap Z");
    EXPECT_EQ(CloseRequests(), 1u);
}

TEST_F(CampTest, TheShopBuysAndSellsAndCancelLeavesIt) {
    StartInCamp();
    ::Play.AddShopItem(kBronzeSword);
    // Buy two swords at 120, then sell three herbs at 10.
    Play(ToCommand(CAMP_SHOP) + "tap Z\nwait scene 1 state 5\ntap Z\ntap Z\ntap Up\ntap Z\n" +
         "tap X\ntap Down\ntap Z\ntap Z\ntap Up 2\ntap Z");
    EXPECT_EQ(::Play.GetItemCount(kBronzeSword), 2);
    EXPECT_EQ(::Play.GetItemCount(kHerb), 2);
    EXPECT_EQ(::Play.m_nMoney, 500 - 240 + 30);
    EXPECT_EQ(Camp()->GetShop().GetStep(), Shop::STEP_STOCK);
    Play("tap X\ntap X");
    EXPECT_EQ(State(), CampScene::STATE_MENU);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(MenuCursor.Current().m_nRow, CAMP_SHOP);
    EXPECT_EQ(Sounds(), Se({0, 0, 0, 1, 1, 1, 0, 6, 2, 0, 1, 1, 0, 0, 6, 2, 2}));
}

TEST_F(CampTest, SortieLeavesForTheWorldMap) {
    StartInCamp();
    Play(ToCommand(CAMP_SORTIE) + "tap Z");
    ASSERT_TRUE(RunUntilState(SCENE_WORLDMAP, 1));
    EXPECT_EQ(SceneMgr.m_nPrevScene, SCENE_CAMP);
    EXPECT_EQ(SceneMgr.Get(SCENE_CAMP), nullptr);
}

}  // namespace
