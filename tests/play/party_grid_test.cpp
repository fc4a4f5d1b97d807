// The party grid, its lookups and the money window.
#include "play/party_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/globals.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

// Builds a party slot by slot, then checks the party grid in two ways. The lookup tests turn
// cursor cells into slots and find the leader, against tables of expected slots. The drawing tests
// run the grid and money window code and compare the picture with one assembled from reference
// frames, cells and text. The code under test reads the shared vecParty, Play and SysData, so a
// test fills those first. Slots run in rows of eight, and class 0 marks a free one.
struct Member {
    int32_t slot, cls, onMap, acted, fallen, leader;
};

// Every slot free, then the members.
void SetParty(const std::vector<Member>& members) {
    // Rebuilding the whole vector keeps members of an earlier case out of the next one. The loop
    // then writes class 0 itself, so a slot is free whatever class a fresh FriendUnit has.
    vecParty.assign(PARTY_SLOTS, FriendUnit{});
    for (FriendUnit& u : vecParty) u.m_nClass = 0;
    for (const Member& m : members) {
        // The slot is used as an index without a check, so it must lie from 0 to PARTY_SLOTS - 1;
        // of two entries for one slot, the later wins.
        FriendUnit& u = vecParty[m.slot];
        u.m_nClass = m.cls;
        u.m_bOnMap = m.onMap;
        u.m_bActed = m.acted;
        u.m_bFallen = m.fallen;
        u.m_bLeader = m.leader;
    }
}

// Slot 40 is free but still carries a leader flag; slot 30 has fallen.
void SetGridParty() {
    SetParty({{0, 1, 1, 0, 0, 0},
              {9, 2, 0, 0, 0, 1},
              {19, 1, 0, 1, 0, 0},
              {30, 2, 0, 0, 1, 0},
              {40, 0, 1, 0, 0, 1},
              {63, 2, 1, 1, 0, 0}});
}

CursorEntry At(int32_t col, int32_t row) {
    CursorEntry c;
    c.m_nCol = col;
    c.m_nRow = row;
    return c;
}

class PartyGridLookups : public ::testing::Test {
protected:
    void SetUp() override { FillGameDatabase(); }
};

TEST_F(PartyGridLookups, MemberUnderTheCursor) {
    SetGridParty();
    struct Case {
        int32_t col, row;
        int32_t slot;  // -1: no member
    };
    const Case cases[] = {
        {0, 0, 0},  {1, 1, 9},  {3, 2, 19},
        {7, 7, 63}, {6, 3, 30},  // fallen, but the slot is in use
        {0, 5, -1},              // free, whatever its leader flag
        {2, 2, -1}, {7, 0, -1},
    };
    for (const Case& c : cases) {
        // The index is checked for free cells too: column 3, row 2 gives 3 + 8 * 2 = 19 whoever is
        // there.
        EXPECT_EQ(PartyGridIndex(At(c.col, c.row)), c.col + 8 * c.row);
        FriendUnit* u = GetPartyUnitAtCursor(At(c.col, c.row));
        if (c.slot < 0)
            EXPECT_EQ(u, nullptr) << c.col << "," << c.row;
        else
            EXPECT_EQ(u, &vecParty[c.slot]) << c.col << "," << c.row;
    }
}

TEST_F(PartyGridLookups, LeaderIsTheFirstMemberInUseWithTheFlag) {
    struct Case {
        const char* name;
        std::vector<Member> party;
        int32_t leader;
    };
    // In the two-leader case slot 12 is filled before slot 5, yet 5 is expected: the slot number
    // decides, not the order of filling.
    const Case cases[] = {
        {"nobody leads", {{3, 1, 0, 0, 0, 0}, {4, 2, 0, 0, 0, 0}}, -1},
        {"one leader", {{3, 1, 0, 0, 0, 0}, {9, 2, 0, 0, 0, 1}}, 9},
        {"two leaders: the lower slot", {{12, 1, 0, 0, 0, 1}, {5, 2, 0, 0, 0, 1}}, 5},
        {"a free slot's flag is passed over", {{2, 0, 0, 0, 0, 1}, {7, 1, 0, 0, 0, 1}}, 7},
        {"only free slots carry the flag", {{0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0}}, -1},
        {"a fallen leader still leads", {{63, 2, 0, 0, 1, 1}}, 63},
        {"slot 0", {{0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}}, 0},
    };
    for (const Case& c : cases) {
        SetParty(c.party);
        EXPECT_EQ(FindLeaderIndex(), c.leader) << c.name;
    }
}

class PartyGridDrawing : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(PartyGridDrawing, GridsOfBothFlags) {
    ASSERT_TRUE(StartGame(GetParam()));
    SetGridParty();
    EXPECT_TRUE(Matches(
        "party-grid",
        [] {
            DrawPartyGrid(BackBuffer, 32, 32, 1);
            DrawPartyGrid(BackBuffer, 336, 32, 0);
        },
        [](GameReference& ref) {
            struct Sprite {
                int32_t slot;
                int32_t sx, sy;
                // With flag 1 the marked sheet (14) goes to members on the map, with flag 0 to
                // those who have acted. Slot 0 is on the map but has not acted, hence 14 and 13;
                // slot 19 is the reverse. Fallen slot 30 and free slot 40 have no entry, as
                // neither is drawn.
                int32_t sheetWithFlag, sheetWithout;
                bool leader;
            };
            // Class 1: party cell (64, 64); class 2: (0, 96).
            const Sprite sprites[] = {
                {0, 64, 64, 14, 13, false},
                {9, 0, 96, 13, 13, true},
                {19, 64, 64, 13, 14, false},
                {63, 0, 96, 14, 14, false},
            };
            for (int32_t grid = 0; grid < 2; ++grid) {
                const int32_t x = grid == 0 ? 32 : 336, y = 32;
                ref.Frame(x, y, 256, 256);
                for (const Sprite& s : sprites) {
                    const int32_t sheet = grid == 0 ? s.sheetWithFlag : s.sheetWithout;
                    // Slot 19 is column 3, row 2, so in the left grid its cell starts at (32 + 96,
                    // 32 + 64) = (128, 96).
                    const int32_t cx = x + 32 * (s.slot % 8), cy = y + 32 * (s.slot / 8);
                    ref.Cell(cx, cy, sheet == 13 ? UnitMapSheet() : MarkedUnitMapSheet(), s.sx,
                             s.sy, 32, 32);
                    if (s.leader) ref.Cell(cx + 16, cy, AccessorySheet(), 64, 16, 16, 16);
                }
            }
        }));
}

TEST_P(PartyGridDrawing, MoneyWindowWithAndWithoutScoutPoints) {
    ASSERT_TRUE(StartGame(GetParam()));
    Play.m_nMoney = 1500;
    Play.m_nScout = 3;
    EXPECT_TRUE(Matches(
        "money",
        [] {
            SysData.m_bScout = 1;
            DrawMoney(BackBuffer, 32, 320);
            SysData.m_bScout = 0;
            DrawMoney(BackBuffer, 32, 360);
            Play.m_nMoney = 999999;
            DrawMoney(BackBuffer, 300, 400);
        },
        [](GameReference& ref) {
            // The frame is 16 pixels wide for each character, half-width ones included: 18
            // characters make 288, the 9 below make 144, and the 11 of the six-digit amount make
            // 176.
            ref.Frame(32, 320, 288, 16);
            ref.Text(32, 320, 0, U"おかね 1500S  スカウト 3P");
            ref.Frame(32, 360, 144, 16);
            ref.Text(32, 360, 0, U"おかね 1500S");
            ref.Frame(300, 400, 176, 16);
            ref.Text(300, 400, 0, U"おかね 999999S");
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, PartyGridDrawing, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
