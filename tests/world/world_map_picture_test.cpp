// The world map's pictures on the back ends: the view at the village with
// the back image beyond the island's southern shore, and the stage prompt
// over the map at the forest.
#include <gtest/gtest.h>

#include "play/scene_manager.h"
#include "play/world/world_map_scene.h"
#include "tests/support/play/golden.h"
#include "tests/support/play/scene_test.h"

namespace {

class WorldMapPicture : public PictureTest {};

TEST_P(WorldMapPicture, TheVillageAndTheForestPrompt) {
    ASSERT_TRUE(StartGame(GetParam().options));
    Play("wait scene 0 state 1\ntap Z\nwait scene 1 state 1\ntap X\nwait scene 2 state 1");
    EXPECT_TRUE(MatchesGolden(LastFrame(), Name("worldmap")));
    Play("tap Up\ntap Right 5\ntap Up 3\ntap Left 4\nwait scene 2 state 2 step 1\ntap Up");
    EXPECT_TRUE(MatchesGolden(LastFrame(), Name("worldmap-prompt")));
}

INSTANTIATE_TEST_SUITE_P(Backends, WorldMapPicture, ::testing::ValuesIn(PictureBackends()),
                         PictureBackendName);

}  // namespace
