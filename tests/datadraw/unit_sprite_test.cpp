// Map sprites of party members and enemies compared pixel for pixel with
// pictures built from the two map sheets and the accessory sheet.
#include <gtest/gtest.h>

#include "data/enemy_unit.h"
#include "data/globals.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

struct SpriteCase {
    const char* name;
    bool enemy;
    int32_t cls, onMap, acted, fallen, leader, flag;
    // Expected: nothing (sheet 0), or the cell of sheet 13 or 14.
    int32_t sheet, sx, sy;
};

// Class 1 has picture 17 (party cell (64, 64), enemy cell (96, 64)), class
// 2 picture 3 (party cell (0, 96), enemy cell (32, 96)).
const SpriteCase kSprites[] = {
    {"stage map, not acted: first sheet", false, 1, 1, 0, 0, 0, 0, 13, 64, 64},
    {"stage map, acted: second sheet", false, 1, 1, 1, 0, 0, 0, 14, 64, 64},
    {"grid, on the map: second sheet", false, 2, 1, 0, 0, 0, 1, 14, 0, 96},
    {"grid, acted but not on the map: first sheet", false, 2, 0, 1, 0, 0, 1, 13, 0, 96},
    {"a stored flag of 2 takes the second sheet, not the next one", false, 1, 2, 0, 0, 1, 1, 14, 64,
     64},
    {"leader", false, 2, 0, 0, 0, 1, 0, 13, 0, 96},
    {"fallen: nothing", false, 1, 0, 0, 1, 1, 0, 0, 0, 0},
    {"fallen 2: nothing", false, 1, 0, 0, 2, 0, 0, 0, 0, 0},
    {"class 0: nothing", false, 0, 1, 1, 0, 1, 1, 0, 0, 0},
    {"enemy, not acted, flag ignored", true, 1, 1, 0, 0, 0, 1, 13, 96, 64},
    {"enemy, acted, leader", true, 2, 0, 1, 0, 1, 0, 14, 32, 96},
    {"enemy acted 3", true, 2, 0, 3, 0, 0, 1, 14, 32, 96},
    {"enemy fallen: nothing", true, 1, 1, 0, 1, 0, 0, 0, 0, 0},
};

template <class U>
U Make(const SpriteCase& c) {
    U u;
    u.m_nClass = c.cls;
    u.m_bOnMap = c.onMap;
    u.m_bActed = c.acted;
    u.m_bFallen = c.fallen;
    u.m_bLeader = c.leader;
    return u;
}

// Each case at its own place 72 pixels from the next.
int32_t CaseX(size_t i) { return 16 + int32_t(i % 8) * 72; }
int32_t CaseY(size_t i) { return 16 + int32_t(i / 8) * 72; }

class UnitSprites : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(UnitSprites, SheetCellAndLeaderByFlags) {
    ASSERT_TRUE(StartGame(GetParam()));
    EXPECT_TRUE(Matches(
        "map-sprites",
        [] {
            for (size_t i = 0; i < std::size(kSprites); ++i) {
                const SpriteCase& c = kSprites[i];
                // Through the base class: the sprite is the unit's own.
                if (c.enemy) {
                    const EnemyUnit e = Make<EnemyUnit>(c);
                    const Unit& u = e;
                    u.DrawOnMap(BackBuffer, CaseX(i), CaseY(i), c.flag);
                } else {
                    const FriendUnit f = Make<FriendUnit>(c);
                    const Unit& u = f;
                    u.DrawOnMap(BackBuffer, CaseX(i), CaseY(i), c.flag);
                }
            }
            // The common part draws no sprite.
            Unit plain;
            plain.m_nClass = 1;
            plain.m_bLeader = 1;
            plain.DrawOnMap(BackBuffer, 300, 300, 1);
        },
        [](GameReference& ref) {
            for (size_t i = 0; i < std::size(kSprites); ++i) {
                const SpriteCase& c = kSprites[i];
                if (c.sheet == 0) continue;
                const Sheet& sheet = c.sheet == 13 ? UnitMapSheet() : MarkedUnitMapSheet();
                ref.Cell(CaseX(i), CaseY(i), sheet, c.sx, c.sy, 32, 32);
                if (c.leader) ref.Cell(CaseX(i) + 16, CaseY(i), AccessorySheet(), 64, 16, 16, 16);
            }
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, UnitSprites, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
