// The test-play keys as the game thread carries them out: what each changes,
// their limits, and the title that swallows them.

#include <gtest/gtest.h>

#include "data/globals.h"
#include "play/debug_keys.h"
#include "play/scene_manager.h"
#include "play/title/title_scene.h"
#include "tests/support/play/play_fixture.h"

namespace {

// Each test starts from a new game in a scene where the keys work.
class DebugKeys : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_TRUE(StartGame());
        NewGame();
        SceneMgr.m_nScene = SCENE_CAMP;  // any scene but the title
    }
    // Function key codes are consecutive, so F(3) is VK_F1 + 2, which is VK_F3.
    static constexpr int32_t F(int n) { return VK_F1 + n - 1; }
};

TEST_F(DebugKeys, MoneyAndScoutPointsWithinTheirLimits) {
    // Each pair is the value before and after one press of 100: 999950 would become 1000050 and is
    // held at 999999.
    const std::pair<int32_t, int32_t> money[] = {{0, 100}, {999950, 999999}, {999999, 999999}};
    for (auto [before, after] : money) {
        Play.m_nMoney = before;
        RunDebugKey(F(3));
        EXPECT_EQ(Play.m_nMoney, after) << before;
    }
    // One press adds 10, so 995 stops at 1000, not 1005.
    const std::pair<int32_t, int32_t> scout[] = {{1, 11}, {995, 1000}, {1000, 1000}};
    for (auto [before, after] : scout) {
        Play.m_nScout = before;
        RunDebugKey(F(4));
        EXPECT_EQ(Play.m_nScout, after) << before;
    }
}

TEST_F(DebugKeys, LevelsActedFlagsAndHealing) {
    FriendUnit& leader = vecParty.At(0);
    ASSERT_NE(leader.m_nClass, 0);
    const int32_t level = leader.m_nLevel;
    RunDebugKey(F(1));
    EXPECT_EQ(leader.m_nLevel, level + 1);
    // Only filled slots are marked as acted; the check after the key covers the empty ones as
    // well.
    for (FriendUnit& u : vecParty) u.m_bActed = u.m_nClass != 0;
    RunDebugKey(F(5));
    for (const FriendUnit& u : vecParty) EXPECT_EQ(u.m_bActed, 0);
    // Lowered first so that the healing has something to restore.
    leader.m_Stat[0].m_nValue = 1;
    RunDebugKey(F(6));
    EXPECT_EQ(leader.m_Stat[0].m_nValue, leader.m_Stat[0].m_nBase);
}

TEST_F(DebugKeys, EightGivesEveryItemAndSkill) {
    RunDebugKey(F(8));
    // Counts from 1: entry 0 is not checked.
    for (int32_t n = 1; n < vecItem.Size(); ++n) EXPECT_GE(Play.GetItemCount(n), 1) << n;
    for (const FriendUnit& u : vecParty) {
        if (u.m_nClass == 0) continue;
        EXPECT_EQ(u.m_vecSkill.Size(), vecSkill.Size());
    }
}

TEST_F(DebugKeys, TheTitleSwallowsThemAndNineDoesNothing) {
    SceneMgr.m_nScene = SCENE_TITLE;
    // Were the key not swallowed, the money would be 100, as the first test shows.
    Play.m_nMoney = 0;
    RunDebugKey(F(3));
    EXPECT_EQ(Play.m_nMoney, 0);
    SceneMgr.m_nScene = SCENE_CAMP;
    // A copy taken before the key, so that the comparison is not made against the changed progress
    // itself.
    const PlayData before = Play;
    RunDebugKey(F(9));
    EXPECT_EQ(Play.m_nMoney, before.m_nMoney);
    EXPECT_EQ(Play.m_nScout, before.m_nScout);
}

}  // namespace
