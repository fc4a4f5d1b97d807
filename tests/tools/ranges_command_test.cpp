// gamedata ranges: the report of a small map written as text, the stage
// file form, and the refusals of maps it cannot use.
#include <gtest/gtest.h>

#include "data/database_tables.h"
#include "data/globals.h"
#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/ranges_command.h"

namespace {

// Lands 0 grass (1), 1 forest (2), 2 water (impassable), 3 swamp (4); class
// 1 moves 3, class 2 moves 2 and flat.
class RangesCommand : public testing::Test {
protected:
    // Writes every table up to the friends, so that the command finds a full game folder. SysData
    // and vecLand are also set here, because the stage test saves a stage from this process and
    // its cells must name known lands. Class 0 stays as the prototype makes it.
    void SetUp() override {
        SystemData sys;
        game.Write("data/database/System.dat", sys.SaveToBytes());
        SysData = sys;
        CheckedVector<LandData> lands(4);
        const int32_t costs[4] = {1, 2, 1, 4};
        for (int32_t i = 0; i < 4; ++i) {
            lands[i].m_nIndex = i;
            lands[i].m_nMoveCost = costs[i];
        }
        // Water has a move cost of 1 like grass, so only this flag keeps units out.
        lands[2].m_bImpassable = 1;
        game.Write("data/database/Land.dat", SaveTableToBytes(lands));
        vecLand = lands;
        CheckedVector<SkillData> skills(2, SkillPrototype());
        game.Write("data/database/Skill.dat", SaveTableToBytes(skills));
        CheckedVector<ItemData> items(2);
        game.Write("data/database/Item.dat", SaveTableToBytes(items));
        CheckedVector<ClassData> classes(3, ClassPrototype());
        for (int32_t i = 1; i < 3; ++i) {
            classes[i].m_nIndex = i;
            classes[i].m_nMaxLevel = 10;
            for (int s = 0; s < 9; ++s) classes[i].m_nBaseStat[s] = 10;
        }
        classes[1].m_nMove = 3;
        classes[2].m_nMove = 2;
        classes[2].m_bFlatMove = 1;
        game.Write("data/database/Class.dat", SaveTableToBytes(classes));
        CheckedVector<FriendUnit> friends(1);
        game.Write("data/database/Friend.dat", SaveTableToBytes(friends));
        platform::GameFolder().ForgetAll();
    }

    // Passes the map as text together with the game folder. An empty result means that the map was
    // refused, and error then says why.
    std::optional<std::string> Run(const std::string& map, std::string& error) {
        RangesRequest r;
        r.gameDir = game.Path().string();
        r.mapText = map;
        return RunRanges(r, error);
    }

    TempGameFolder game;
};

TEST_F(RangesCommand, ReportsTheGridsThePlaceAndTheChoiceOfAnEnemy) {
    std::string error;
    const auto report = Run(
        "# water at (1, 1), forest at (2, 1), swamp at (3, 2)\n"
        "lands\n"
        "0 0 0 0\n"
        "0 2 1 0\n"
        "0 0 0 3\n"
        "end\n"
        "unit party 1 1 0 0\n"
        "unit enemy 1 1 3 0 mover\n"
        "rule 1 0 1   # fight the nearest party member within reach\n"
        "place 0 0\n",
        error);
    ASSERT_TRUE(report) << error;
    // The mover has 3 points at (3, 0). Going down costs 1 and leaves 2, and the forest then takes
    // both and leaves 0. The swamp asks for 4 and stays closed. Path costs are not bound by the
    // points and pass through the party unit: (0, 0) costs 3 and (0, 1) behind it 4. The place
    // asked for is occupied, so a free cell beside it is given. The rule picks (1, 0), the only
    // reachable cell next to the target.
    EXPECT_EQ(*report,
              "map 4 x 3, mover enemy of class 1 at (3, 0), 3 move points\n"
              "move grid (points left):\n"
              ". 1 2 3\n"
              ". . 0 2\n"
              ". . . .\n"
              "attack grid:\n"
              "1 1 1 1\n"
              ". 1 1 1\n"
              ". . 1 1\n"
              "path costs from the mover:\n"
              "3 2 1 0\n"
              "4 . 3 1\n"
              "5 5 4 .\n"
              "place (0, 0): (0, 1)\n"
              "ai rule: 0\n"
              "ai destination: (1, 0)\n"
              "ai action: fight on the unit at (0, 0)\n");
}

TEST_F(RangesCommand, AFlatPartyMoverWithoutTheStepLimit) {
    std::string error;
    const auto report = Run("lands\n0 3 3\n0 2 0\nend\nunit party 2 1 0 0 mover\nsteplimit off\n", error);
    ASSERT_TRUE(report) << error;
    // With flat movement each open cell costs 1, so the two swamps leave 1 and 0 points where
    // their own cost of 4 would have stopped the unit at once. Water stays closed all the same.
    // The cell at (2, 1) has a path cost of 3, one more than the 2 points, so it is missing from
    // the move grid.
    EXPECT_EQ(*report,
              "map 3 x 2, mover party of class 2 at (0, 0), 2 move points, flat move, no step limit\n"
              "move grid (points left):\n"
              "2 1 0\n"
              "1 . .\n"
              "attack grid:\n"
              "1 1 1\n"
              "1 1 1\n"
              "path costs from the mover:\n"
              "0 1 2\n"
              "1 . 3\n");
}

TEST_F(RangesCommand, TheLandsOfAStageFile) {
    StageData stage;
    stage.SetMapSize(3, 2);
    stage.m_vecCell[stage.CellIndex(1, 0)] = 2;
    // Any groups already there are removed first, so that the one pushed below gets index 0, the
    // number the rule refers to.
    stage.m_vecPosGroup.clear();
    PosGroup g;
    g.m_vecPoint = {{2, 1}};
    stage.m_vecPosGroup.push_back(g);
    Stage = stage;
    game.Write("data/stg/T.stg_000", Stage.SaveToBytes());
    platform::GameFolder().ForgetAll();
    std::string error;
    // The stage's group 0 is the rule's.
    const auto report = Run("stage data\\stg\\T.dat\nunit enemy 1 1 0 0 mover\nrule 0 8 0 0 0\n", error);
    ASSERT_TRUE(report) << error;
    // Water at (1, 0) forces the way through the lower row: 3 points become 2, 1 and 0, and the
    // unit reaches the group's point at (2, 1) with nothing left. No party unit is on the map, so
    // it waits there.
    EXPECT_NE(report->find("move grid (points left):\n3 . .\n2 1 0\n"), std::string::npos) << *report;
    EXPECT_NE(report->find("ai rule: 0\nai destination: (2, 1)\nai action: wait\n"), std::string::npos) << *report;
}

TEST_F(RangesCommand, RefusesMapsItCannotUse) {
    struct Case {
        const char* map;
        const char* error;
    };
    const Case cases[] = {
        {"lands\n0 0\nend\n", "no unit is the mover"},
        {"lands\n0 0\nend\nunit party 1 1 0 0 mover\nunit enemy 1 1 0 0\n", "two units on (0, 0)"},
        {"lands\n0 9\nend\nunit party 1 1 0 0 mover\n", "land 9 at (1, 0) is not in Land.dat"},
        {"lands\n0 0\nend\nunit party 5 1 0 0 mover\n", "class 5 is not in Class.dat"},
        {"lands\n0 0\nend\nunit party 1 1 2 0 mover\n", "outside the map"},
        {"lands\n0 0\n0\nend\n", "line 3: a row of another width"},
        {"lands\n0 0\n", "lands without end"},
        {"unit party 1 1 0 0 mover\n", "give either lands or a stage"},
        {"lands\n0\nend\nwalk 1 2\n", "line 4: unknown directive"},
        {"lands\n0\nend\nunit party one 1 0 0\n", "unit SIDE CLASS LEVEL X Y"},
        {"stage data\\stg\\None.dat\nunit party 1 1 0 0 mover\n", "no numbered stage file loads"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps the message of an earlier refusal from satisfying a
        // later check.
        std::string error;
        EXPECT_FALSE(Run(c.map, error)) << c.map;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.map << " gave: " << error;
    }
}

}  // namespace
