// Pictures of the battle on the sample game compared with their goldens: the
// command menu, the preview and a hit on both back ends, and a colour-cycled
// effect on the three kinds of colour.

#include <gtest/gtest.h>

#include "tests/battle/battle_scene_fixture.h"
#include "tests/support/play/golden.h"

namespace battle_scene_test {
namespace {

struct PictureCase {
    Backend backend;
    const char* name;
};

class BattlePictures : public BattleSceneTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(BattlePictures, TheCommandMenuThePreviewAndAHitMatchTheirGoldens) {
    FightSetup setup;
    setup.backend = GetParam().backend;
    ASSERT_TRUE(StartBattle(setup, [](FriendUnit& ally, EnemyUnit& enemy) {
        ally.m_Stat[STAT_SKILL].m_nValue = 200;
        ally.m_Stat[STAT_ATTACK].m_nValue = 123;
        enemy.m_Stat[STAT_HP].m_nBase = enemy.m_Stat[STAT_HP].m_nValue = 999;
    }));
    const std::string name = GetParam().name;
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_COMMAND));
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), "battle-menu-" + name));
    Script("tap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_ATTACK, 2));
    Frame();
    EXPECT_TRUE(MatchesGolden(LastFrame(), "battle-preview-" + name));
    Script("tap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_POPUPS, 1));
    RunFrames(30);
    ASSERT_EQ(State(), S::STATE_POPUPS);
    EXPECT_TRUE(MatchesGolden(LastFrame(), "battle-hit-" + name));
}

INSTANTIATE_TEST_SUITE_P(Backends, BattlePictures,
                         ::testing::Values(PictureCase{Backend::Direct3D, "d3d32"},
                                           PictureCase{Backend::DirectDraw, "dd32"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EffectCase {
    GameOptions options;
    const char* name;
};

class BattleEffects : public BattleSceneTest, public ::testing::WithParamInterface<EffectCase> {};

// A skill whose effect paints all six cycled blocks with the second one and
// turns them: the picture halfway through the effect.
TEST_P(BattleEffects, ACycledEffectMatchesItsGolden) {
    const EffectCase& c = GetParam();
    FightSetup setup;
    setup.backend = c.options.backend;
    const GameOptions& options = c.options;
    ASSERT_TRUE(StartBattle(
        setup,
        [](FriendUnit& ally, EnemyUnit& enemy) {
            vecSkill[sample::kSkillFire].m_nEffectColour = 3;
            ally.m_vecSkill[0].m_nSkill = sample::kSkillFire;
            ally.m_Stat[STAT_SP].m_nBase = ally.m_Stat[STAT_SP].m_nValue = 30;
            enemy.m_Stat[STAT_HP].m_nBase = enemy.m_Stat[STAT_HP].m_nValue = 999;
        },
        options));
    Script(
        "wait scene 4 state 2\ntap Down\ntap Z\nwait scene 4 state 4 step 1\ntap Z\nwait scene 4 "
        "state 4 step 2\ntap Z\n");
    ASSERT_TRUE(RunUntilState(SCENE_BATTLE, S::STATE_EFFECT));
    RunFrames(30);
    ASSERT_EQ(State(), S::STATE_EFFECT);
    if (lpDDCon && g_nBpp == 8) {
        // The device shows the working colours: block 1 in every block, turned.
        EXPECT_NE(lpDDPalette->entries[192].peRed, PaletteTable[192].peRed);
    }
    EXPECT_TRUE(MatchesGolden(LastFrame(), std::string("battle-effect-") + c.name));
}

GameOptions EffectOptions(Backend backend, int32_t bpp, bool windowed) {
    GameOptions o;
    o.backend = backend;
    o.bpp = bpp;
    o.windowed = windowed;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BattleEffects,
    ::testing::Values(EffectCase{EffectOptions(Backend::Direct3D, 32, true), "d3d32"},
                      EffectCase{EffectOptions(Backend::DirectDraw, 32, true), "dd32"},
                      EffectCase{EffectOptions(Backend::DirectDraw, 8, false), "dd8"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battle_scene_test
