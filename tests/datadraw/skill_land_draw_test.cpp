// Skill lines, skill lists, descriptions and the land window compared pixel
// for pixel with pictures built from the sheets and the glyph masks.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "platform/sjis.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

using sjis::SJ;

// A knight with SP 5 of 12 and the skill slots fire (cost 6), empty, heal
// (cost 3).
FriendUnit Caster() {
    FriendUnit u;
    u.m_nClass = 1;
    u.m_Stat[STAT_SP].m_nBase = 12;
    u.m_Stat[STAT_SP].m_nValue = 5;
    u.m_vecSkill.resize(3);
    u.m_vecSkill[0].m_nSkill = 1;
    u.m_vecSkill[2].m_nSkill = 2;
    return u;
}

LandData Land(const char* name, int32_t moveCost, int32_t impassable, const char* info) {
    LandData land;
    land.m_strName = SJ(name);
    land.m_nMoveCost = moveCost;
    land.m_bImpassable = impassable;
    land.m_strInfo = SJ(info);
    return land;
}

class SkillDrawing : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(SkillDrawing, SkillListsGreyWhatTheSpCannotPayFor) {
    ASSERT_TRUE(StartGame(GetParam()));
    const FriendUnit caster = Caster();
    FriendUnit empty = Caster();
    empty.m_nClass = 0;
    FriendUnit rich = Caster();
    rich.m_Stat[STAT_SP].m_nValue = 6;
    EXPECT_TRUE(Matches(
        "skill-lists",
        [&] {
            // Four rows over three slots: the last row stays empty.
            caster.DrawSkillList(BackBuffer, 16, 16, 0, 4);
            // Scrolled two rows before the list's start.
            rich.DrawSkillList(BackBuffer, 240, 16, -2, 3);
            // Class 0: the empty window only.
            empty.DrawSkillList(BackBuffer, 416, 16, 0, 2);
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 208, 80);
            ref.Fill(16, 31, 208, 1, 189);
            ref.Text(16, 16, 0, U"SP 5 / 12");
            ref.Icon(32, 32, 21);
            ref.Text(48, 32, 1, U"ファイア");
            ref.Text(192, 32, 1, U" 6");
            ref.Icon(32, 64, 20);
            ref.Text(48, 64, 0, U"ヒール");
            ref.Text(192, 64, 0, U" 3");

            ref.Frame(240, 16, 208, 64);
            ref.Fill(240, 31, 208, 1, 189);
            ref.Text(240, 16, 0, U"SP 6 / 12");
            ref.Icon(256, 64, 21);
            ref.Text(272, 64, 0, U"ファイア");
            ref.Text(416, 64, 0, U" 6");

            ref.Frame(416, 16, 208, 48);
            ref.Fill(416, 31, 208, 1, 189);
        }));
}

TEST_P(SkillDrawing, LinesInWindowsAndDescriptions) {
    ASSERT_TRUE(StartGame(GetParam()));
    // A description that holds printf directives is shown as it stands.
    vecSkill[2].m_strDescription = "%s%x%n";
    EXPECT_TRUE(Matches(
        "skill-lines",
        [] {
            vecSkill[2].DrawInWindow(BackBuffer, 16, 16);
            vecSkill[1].DrawDescription(BackBuffer, 16, 56);
            SkillSlot slot;
            slot.m_nSkill = 2;
            slot.DrawDescription(BackBuffer, 16, 96);
            vecSkill[1].Draw(BackBuffer, 16, 136, Fonts[1], false);
            vecSkill[2].Draw(BackBuffer, 16, 160, Fonts[0], true);
            // Record 0 draws nothing.
            vecSkill[0].Draw(BackBuffer, 16, 200, Fonts[0], true);
            vecSkill[0].DrawInWindow(BackBuffer, 16, 240);
            vecSkill[0].DrawDescription(BackBuffer, 16, 280);
            SkillSlot().DrawDescription(BackBuffer, 16, 320);
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 64, 16);
            ref.Icon(16, 16, 20);
            ref.Text(32, 16, 0, U"ヒール");
            ref.Frame(16, 56, 608, 16);
            ref.Text(16, 56, 0, U"ほのおでこうげき");
            ref.Frame(16, 96, 608, 16);
            ref.Text(16, 96, 0, U"%s%x%n");
            ref.Icon(16, 136, 21);
            ref.Text(32, 136, 1, U"ファイア");
            ref.Icon(16, 160, 20);
            ref.Text(32, 160, 0, U"ヒール");
            ref.Text(176, 160, 0, U" 3");
        }));
}

TEST_P(SkillDrawing, LandWindowsFitTheirText) {
    ASSERT_TRUE(StartGame(GetParam()));
    const LandData mountain = Land("やま", 3, 1, "");
    const LandData plain = Land("そうげん", 2, 0, "みはらしがよい\nABC");
    const LandData forest = Land("もり", 2, 0, "もり");
    const LandData bare = Land("あれち", 1, 0, "");
    EXPECT_TRUE(Matches(
        "land-windows",
        [&] {
            // The move line ends in a line feed, which the frame counts.
            mountain.DrawInfo(BackBuffer, 16, 16, true);
            plain.DrawInfo(BackBuffer, 16, 80, true);
            forest.DrawInfo(BackBuffer, 16, 160, false);
            // No move line and no information: nothing.
            bare.DrawInfo(BackBuffer, 16, 200, false);
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 192, 32);
            ref.Text(16, 16, 0, U"やま   いどうふかのう");
            ref.Frame(16, 80, 240, 48);
            ref.Text(16, 80, 0, U"そうげん   いどうりょく-2\nみはらしがよい\nABC");
            ref.Frame(16, 160, 32, 16);
            ref.Text(16, 160, 0, U"もり");
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, SkillDrawing, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
