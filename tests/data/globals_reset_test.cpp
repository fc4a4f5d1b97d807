// The game data objects and the settings come back as the program's start
// built them: the test main rebuilds them before every test.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/settings.h"
#include "engine/util/global_reset.h"

namespace {

TEST(GameDataReset, EveryObjectIsRebuiltAsAtStart) {
    // These byte images stand for the start state, so they must be taken before the first change
    // below. Comparing whole images later also catches a difference in a stored field the test
    // never touches.
    const std::vector<uint8_t> system = SysData.SaveToBytes(), stage = Stage.SaveToBytes(),
                               world = WorldMap.SaveToBytes(), start = StartEvent.SaveToBytes(),
                               play = Play.SaveToBytes();
    ASSERT_EQ(vecParty.size(), static_cast<size_t>(PARTY_SLOTS));

    // Every object gets a visible change, so a reset that skipped one would fail its own check
    // below.
    SysData.m_strTitle = "changed";
    vecClass.resize(3);
    vecParty.clear();
    vecFriend.resize(2);
    vecSkill.resize(2);
    vecItem.resize(2);
    vecLand.resize(2);
    Stage.SetMapSize(3, 2);
    WorldMap.m_nStartX = 1;
    StartEvent.m_vecPage.clear();
    Play.m_nMoney = 500;
    vecSaveSlot.resize(99);
    IniSet[IniSettings::FrameRate] = 30;
    BootSet.m_bNoDialog = 1;
    WinPlace.Set(1, 2, 3, 4, 1);
    ResetGlobals();

    EXPECT_EQ(SysData.SaveToBytes(), system);
    EXPECT_TRUE(vecClass.empty());
    // The party pool comes back with its fixed number of slots, unlike the tables that come back
    // empty. The size is asserted first because the loop would pass without checking anything on
    // an empty pool.
    ASSERT_EQ(vecParty.size(), static_cast<size_t>(PARTY_SLOTS));
    for (const FriendUnit& slot : vecParty) EXPECT_EQ(slot.m_nClass, 0);  // free
    EXPECT_TRUE(vecFriend.empty() && vecSkill.empty() && vecItem.empty() && vecLand.empty());
    EXPECT_EQ(Stage.SaveToBytes(), stage);
    EXPECT_EQ(WorldMap.SaveToBytes(), world);
    EXPECT_EQ(StartEvent.SaveToBytes(), start);
    EXPECT_EQ(Play.SaveToBytes(), play);
    EXPECT_TRUE(vecSaveSlot.empty());
    EXPECT_EQ(IniSet[IniSettings::FrameRate], 0);
    EXPECT_EQ(BootSet.m_bNoDialog, 0);
    // Not changed above: the 1 shows that a reset restores nonzero defaults and does not merely
    // clear to zero.
    EXPECT_EQ(BootSet.m_nUseDirect3D, 1);
    EXPECT_EQ(WinPlace.m_nWidth, 0);
    EXPECT_EQ(WinPlace.m_bMaximized, 0);
}

}  // namespace
