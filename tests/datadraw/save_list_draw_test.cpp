// The save slot list compared pixel for pixel with pictures built from the
// frame picture and the glyph masks.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/save_file.h"
#include "data/save_slots.h"
#include "tests/support/datadraw/game_draw_fixture.h"

namespace {

SaveSlotInfo Saved(int32_t money, int32_t scout) {
    PlayData play;
    play.m_nMoney = money;
    play.m_nScout = scout;
    SaveSlotInfo info;
    info.SetFrom(play);
    return info;
}

class SaveListDrawing : public GameDrawTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(SaveListDrawing, RowsPastTheLastSlot) {
    ASSERT_TRUE(StartGame(GetParam()));
    CheckedVector<SaveSlotInfo> slots(SAVE_SLOTS);
    slots[0] = Saved(1500, 3);
    slots[95] = Saved(1500, 3);
    slots[97] = Saved(0, 1);
    slots[98] = Saved(999999, 1000);
    EXPECT_TRUE(Matches(
        "save-list",
        [&] {
            // From slot 95 (shown as 96), 8 rows: slots 96 to 99 fill rows
            // 0 to 3, row 4 keeps its line only.
            DrawSaveList(BackBuffer, 16, 16, slots, 95, 8);
            // Scrolled one row before the first slot.
            DrawSaveList(BackBuffer, 16, 200, slots, -1, 3);
            // A slot without a save draws no summary.
            slots[1].Draw(BackBuffer, 400, 200);
        },
        [](GameReference& ref) {
            ref.Frame(16, 16, 320, 144);
            ref.Fill(16, 31, 320, 1, 189);
            ref.Text(16, 16, 0, U"    セーブデータ");
            for (int32_t row = 0; row < 5; ++row) ref.Fill(16, 47 + 16 * row, 320, 1, 189);
            ref.Text(32, 32, 0, U"96");
            ref.Text(80, 32, 0, U"1500S 3P");
            ref.Text(32, 48, 0, U"97");
            ref.Text(32, 64, 0, U"98");
            ref.Text(80, 64, 0, U"0S 1P");
            ref.Text(32, 80, 0, U"99");
            ref.Text(80, 80, 0, U"999999S 1000P");

            ref.Frame(16, 200, 320, 64);
            ref.Fill(16, 215, 320, 1, 189);
            ref.Text(16, 200, 0, U"    セーブデータ");
            ref.Fill(16, 231, 320, 1, 189);
            ref.Fill(16, 247, 320, 1, 189);
            ref.Text(32, 232, 0, U"1");
            ref.Text(80, 232, 0, U"1500S 3P");
            ref.Text(32, 248, 0, U"2");
        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveListDrawing, ::testing::ValuesIn(kGameDrawModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return ModeName(info.param);
                         });

}  // namespace
