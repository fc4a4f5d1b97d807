// The camp's pictures on the back ends: the menu, a member's status panel
// over the party grid, and the shop's buy quantity.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "play/scene_manager.h"
#include "tests/support/play/golden.h"
#include "tests/support/play/play_fixture.h"

namespace {

struct BackendCase {
    GameOptions options;
    const char* suffix;
};

GameOptions DirectDraw(int32_t bpp, bool windowed) {
    GameOptions o;
    o.backend = Backend::DirectDraw;
    o.bpp = bpp;
    o.windowed = windowed;
    return o;
}

class CampPicture : public PlayTest, public ::testing::WithParamInterface<BackendCase> {
protected:
    void Play(const std::string& script) {
        Script(script);
        ASSERT_TRUE(RunScript());
        Frame();
    }
    std::string Name(const std::string& what) const { return what + "-" + GetParam().suffix; }
};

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

INSTANTIATE_TEST_SUITE_P(Backends, CampPicture,
                         ::testing::Values(BackendCase{GameOptions{}, "d3d32"},
                                           BackendCase{DirectDraw(32, true), "dd32"},
                                           BackendCase{DirectDraw(8, false), "dd8"}),
                         [](const ::testing::TestParamInfo<BackendCase>& info) {
                             return std::string(info.param.suffix);
                         });

}  // namespace
