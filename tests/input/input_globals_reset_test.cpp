// The menu cursor stack, the pads and the key configuration come back as the
// program's start built them: the test main rebuilds them before every test.
#include <gtest/gtest.h>

#include "engine/input/globals.h"
#include "engine/util/global_reset.h"

namespace {

TEST(InputGlobalsReset, TheCursorThePadsAndTheKeysAreRebuilt) {
    MenuCursor.PushAt(3, 4);
    MenuCursor.Current().m_nCol = 7;
    PadList.resize(3);
    PadList[0].InitButtonMasks();
    PadList[0].SetKeyRepeat(18, 6);
    SetDefaultKeyConfig(CustomKey);
    CustomKey.m_bCustom = 1;
    ResetGlobals();

    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(MenuCursor.Current().m_nCol, 0);
    EXPECT_EQ(MenuCursor.Current().m_nRow, 0);
    ASSERT_EQ(PadList.size(), 1u);
    EXPECT_EQ(PadList[0].m_dwRepeatDelay, 0u);
    EXPECT_EQ(PadList[0].m_dwRepeatInterval, 0u);
    EXPECT_EQ(CustomKey.m_nCount, 0);
    EXPECT_EQ(CustomKey.m_bCustom, 0);
    EXPECT_EQ(CustomKey.m_aKey[0].m_wCode, 0);
}

}  // namespace
