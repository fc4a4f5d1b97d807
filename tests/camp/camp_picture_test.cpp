// The camp's pictures on the back ends: the menu, a member's status panel
// over the party grid, and the shop's buy quantity.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "play/scene_manager.h"
#include "tests/support/play/golden.h"
#include "tests/support/play/scene_test.h"

namespace {

class CampPicture : public PictureTest {};

TEST_P(CampPicture, MenuStatusPanelAndShop) {
    ASSERT_TRUE(StartGame(GetParam().options));
    Play("wait scene 0 state 1\ntap Z\nwait scene 1 state 1");
    EXPECT_TRUE(MatchesGolden(LastFrame(), Name("camp-menu")));
    // リーナ under the grid cursor.
    Play("tap Z\nwait scene 1 state 2 step 1\ntap Right");
    EXPECT_TRUE(MatchesGolden(LastFrame(), Name("camp-status")));
    // Three herbs at 20 in the camp shop.
    ::Play.AddShopItem(1);
    ::Play.AddShopItem(4);
    Play(
        "tap X\nwait scene 1 state 1\ntap Down 3\ntap Z\nwait scene 1 state 5\ntap Z\ntap Z\n"
        "tap Up 2");
    EXPECT_TRUE(MatchesGolden(LastFrame(), Name("camp-shop")));
}

INSTANTIATE_TEST_SUITE_P(Backends, CampPicture, ::testing::ValuesIn(PictureBackends()),
                         PictureBackendName);

}  // namespace
