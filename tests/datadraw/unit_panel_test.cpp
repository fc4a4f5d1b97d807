// Status panels and faces compared pixel for pixel with pictures built from
// the sheets, the frame picture and the glyph masks.
#include <gtest/gtest.h>

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "platform/sjis.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

using sjis::SJ;

void SetStat(Unit& u, int32_t stat, int32_t base, int32_t value) {
    u.m_Stat[stat].m_nBase = base;
    u.m_Stat[stat].m_nValue = value;
}

// A knight (picture 17, move 5, flat move) with a sword worn, no armour and
// a comment of two lines; こうげき 28 in effect over a base of 20.
FriendUnit Knight() {
    FriendUnit u;
    u.m_nClass = 1;
    u.m_strName = SJ("アレックス");
    u.m_nLevel = 12;
    u.m_nExp = 34;
    const int32_t stats[9][2] = {{45, 30}, {12, 5},  {20, 28}, {15, 15}, {7, 7},
                                 {9, 9},   {11, 11}, {13, 13}, {8, 8}};
    for (int32_t i = 0; i < 9; ++i) SetStat(u, i, stats[i][0], stats[i][1]);
    u.m_Weapon.m_nItem = 1;
    u.m_Weapon.m_nCount = 1;
    u.m_strComment = SJ("きしだんの\nだんちょう");
    return u;
}

class UnitPanels : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(UnitPanels, StatusPanelWithBasesEquipmentAndComment) {
    ASSERT_TRUE(StartGame(GetParam()));
    const FriendUnit knight = Knight();
    EXPECT_TRUE(Matches(
        "status-panel", [&] { knight.DrawStatus(BackBuffer, 16, 40, true); },
        [](GameReference& ref) {
            ref.Frame(16, 40, 608, 160);
            // Picture 17 on a sheet 288 wide: column 1, row 2.
            ref.Cell(16, 36, WideCharacterSheet(), 144, 96, 48, 48);
            ref.Text(18, 88, 0, U"アレックス\nナイト\nLV  12\nEX  34\nいどうりょく  5");
            ref.Text(162, 152, 0, U"F");
            ref.Text(216, 40, 0,
                     U"HP    30 /  45\nSP     5 /  12\nこうげき  28\nまもり   15\nまりょく   7\n"
                     U"ていこう   9\nわざ    11\nはんのう  13\nはやさ    8");
            ref.Text(376, 72, 0, U"( 20)\n( 15)\n(  7)\n(  9)\n( 11)\n( 13)\n(  8)");
            ref.Frame(14, 208, 610, 32);
            ref.Text(14, 208, 0, U"きしだんの\nだんちょう");
            ref.Icon(32, 168, 7);
            ref.Text(48, 168, 0, U"ロングソード");
            ref.Cell(32, 184, AccessorySheet(), 80, 96, 16, 16);
            ref.Text(48, 184, 0, U"--------");
        }));
}

TEST_P(UnitPanels, FacesFromAOneColumnSheetAndPanelsWithoutBases) {
    UseNarrowCharacterSheet();
    ASSERT_TRUE(StartGame(GetParam()));
    vecClass[1].m_bFlatMove = 0;
    FriendUnit knight = Knight();
    // A name is text, never a format.
    knight.m_strName = "%s%n";
    knight.m_strComment.clear();
    // A worn item is shown by its number, whatever the count says.
    knight.m_Weapon = ItemSlot{};
    knight.m_Armour.m_nItem = 2;
    knight.m_Armour.m_nCount = 0;
    FriendUnit none = Knight();
    none.m_nClass = 0;
    EXPECT_TRUE(Matches(
        "status-narrow",
        [&] {
            knight.DrawStatus(BackBuffer, 16, 16, false);
            knight.DrawFace(BackBuffer, 560, 300);
            // Class 0: no panel, no face.
            none.DrawStatus(BackBuffer, 16, 240, true);
            none.DrawFace(BackBuffer, 500, 300);
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 608, 160);
            // Picture 17 on a sheet 240 wide: the one column, row 17.
            ref.Cell(16, 12, NarrowCharacterSheet(), 0, 816, 48, 48);
            ref.Text(18, 64, 0, U"%s%n\nナイト\nLV  12\nEX  34\nいどうりょく  5");
            ref.Text(216, 16, 0,
                     U"HP    30 /  45\nSP     5 /  12\nこうげき  28\nまもり   15\nまりょく   7\n"
                     U"ていこう   9\nわざ    11\nはんのう  13\nはやさ    8");
            ref.Cell(32, 144, AccessorySheet(), 64, 96, 16, 16);
            ref.Text(48, 144, 0, U"--------");
            ref.Icon(32, 160, 12);
            ref.Text(48, 160, 0, U"かわのよろい");
            ref.Cell(560, 300, NarrowCharacterSheet(), 0, 816, 48, 48);
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, UnitPanels, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

// Picture numbers from data may lie anywhere: cells off the sheet, or
// positions past the int range, draw nothing.
TEST_F(GameDrawTest, PicturesOffTheSheetsDrawNothing) {
    ASSERT_TRUE(StartGame(Mode::D3D32Window));
    FriendUnit u = Knight();
    u.m_bLeader = 0;
    EnemyUnit e;
    e.m_nClass = 1;
    EXPECT_TRUE(Matches(
        "pictures-off-sheets",
        [&] {
            for (int32_t g : {-1, -16, 45, 2147483647, -2147483647 - 1}) {
                vecClass[1].m_nGraphic = g;
                u.DrawFace(BackBuffer, 100, 100);
                u.DrawOnMap(BackBuffer, 200, 100, 0);
                e.DrawOnMap(BackBuffer, 300, 100, 0);
            }
            for (int32_t icon : {-1, 52, 2147483647, -2147483647 - 1}) {
                vecItem[1].m_nCategory = 0;
                SysData.m_vecItemCategory[0].m_nIcon = icon;
                vecItem[1].Draw(BackBuffer, 100, 200, ITEM_PRICE_NONE);
            }
        },
        [](GameReference& ref) {
            for (int32_t i = 0; i < 4; ++i) ref.Text(116, 200, 0, U"ロングソード");
        }));
}

}  // namespace
