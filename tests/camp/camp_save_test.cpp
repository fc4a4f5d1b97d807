// Saving in the camp and continuing from the title: the saved game comes
// back with the same progress, party and bag; a save that cannot be written
// keeps the old file and says so.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/save_file.h"
#include "engine/input/globals.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "play/camp/camp_scene.h"
#include "play/scene_manager.h"
#include "tests/support/play/scene_test.h"

namespace {

class CampSaveTest : public SceneTest {
protected:
    // From the camp's menu into the save list, on its first shown row.
    void OpenSaveList() { Play("tap Down 8\ntap Z\nwait scene 1 state 10 step 1"); }
    std::vector<uint8_t> SaveFile(int32_t slot) const {
        std::ifstream in(
            GameFolder() / "user_data" / ("SaveData0" + std::to_string(slot + 1) + ".dat"),
            std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    }
    std::string LastSound() const {
        const std::vector<std::string> sounds = TraceLines("se ");
        return sounds.empty() ? std::string() : sounds.back();
    }
};

TEST_F(CampSaveTest, ASavedGameContinuesFromTheTitleAsItWasSaved) {
    StartInCamp();
    ::Play.m_nMoney = 1234;
    ::Play.m_vecFlag[1] = 1;
    ::Play.m_vecVar[7] = -42;
    ::Play.m_nWorldX = 10;
    ::Play.m_nWorldY = 9;
    ::Play.m_nDifficulty = 2;
    ::Play.AddItem(16, 3);
    vecParty[1].m_nExp = 77;
    OpenSaveList();
    Play("tap Down 2\ntap Z\ntap Up\ntap Z");
    EXPECT_EQ(LastSound(), "se 7");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(::Play.m_nSaveCursor, 2);
    EXPECT_EQ(vecSaveSlot[2].m_bExists, 1);
    EXPECT_EQ(vecSaveSlot[2].m_nMoney, 1234);
    const std::vector<uint8_t> saved = SaveFile(2);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(SaveGameToBytes(::Play, vecParty), saved);

    // Another game in memory; then the title's continue loads the slot.
    ::Play.m_nMoney = 0;
    ::Play.m_vecFlag[1] = 0;
    ::Play.m_nWorldX = 5;
    ::Play.m_vecItemBag[0] = ItemSlot{};
    ::Play.m_nSaveCursor = 0;
    vecParty[0].m_strName = "someone else";
    vecParty[1].m_nClass = 0;
    SceneMgr.m_nScene = SCENE_TITLE;
    Play(
        "wait scene 0 state 1\ntap Down\ntap Z\nwait scene 0 state 2 step 1\ntap Down 2\ntap Z\n"
        "wait scene 1 state 1");
    EXPECT_EQ(SaveGameToBytes(::Play, vecParty), saved);
    EXPECT_EQ(::Play.m_nMoney, 1234);
    EXPECT_EQ(::Play.m_vecVar[7], -42);
    EXPECT_EQ(::Play.m_nWorldX, 10);
    EXPECT_EQ(::Play.GetItemCount(16), 3);
    EXPECT_EQ(vecParty[1].m_nExp, 77);
    EXPECT_EQ(CountUnitsInUse(vecParty), 2);

    // The camp's save list opens on the row saved last.
    OpenSaveList();
    EXPECT_EQ(MenuCursor.Current().m_nRow, 2);
}

TEST_F(CampSaveTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    TempFolder boxes;
    platform::SetEnv("GAME_BOX_LOG", (boxes.Path() / "boxes.txt").string());
    StartInCamp();
    OpenSaveList();
    Play("tap Down\ntap Z\ntap Up\ntap Z\ntap Down\ntap Z\ntap Up\ntap Z");
    ASSERT_EQ(::Play.m_nSaveCursor, 2);
    const std::vector<uint8_t> old = SaveFile(1);
    ASSERT_FALSE(old.empty());

    // The folder refuses the file, as a read-only one does.
    ::Play.m_nMoney = 999;
    ClearTrace();
    platform::InjectWriteFaultForTest(platform::WriteFault::Open);
    Play("tap Up\ntap Z\ntap Up\ntap Z");
    platform::InjectWriteFaultForTest(platform::WriteFault::None);
    platform::UnsetEnv("GAME_BOX_LOG");
    EXPECT_EQ(TraceLines("se "), (std::vector<std::string>{"se 0", "se 1", "se 0", "se 3"}));
    EXPECT_EQ(SaveFile(1), old);
    EXPECT_EQ(vecSaveSlot[1].m_nMoney, 500);
    EXPECT_EQ(::Play.m_nSaveCursor, 2);  // the row of the last save that worked
    EXPECT_NE(ReportLogText().find("SaveData02.dat のセーブに失敗！"), std::string::npos);
    EXPECT_NE(boxes.Read("boxes.txt").find("SaveData02.dat のセーブに失敗！"), std::string::npos);

    // Writing works again: the same row saves.
    Play("tap Z\ntap Up\ntap Z");
    EXPECT_EQ(LastSound(), "se 7");
    EXPECT_EQ(vecSaveSlot[1].m_nMoney, 999);
    EXPECT_NE(SaveFile(1), old);
}

TEST_F(CampSaveTest, AStoredSaveRowOutsideTheListIsHeldInIt) {
    StartInCamp();
    struct Case {
        int32_t stored, row;
    };
    for (const Case& c : {Case{500, 98}, Case{-3, 0}, Case{98, 98}}) {
        ::Play.m_nSaveCursor = c.stored;
        OpenSaveList();
        EXPECT_EQ(MenuCursor.Current().m_nRow, c.row) << c.stored;
        Play("tap Z");  // an empty slot still offers the save menu
        EXPECT_EQ(Step(), 2);
        Play("tap X\ntap X\nwait scene 1 state 1\ntap Up 8");
        ASSERT_EQ(MenuCursor.Current().m_nRow, 0);
    }
}

}  // namespace
