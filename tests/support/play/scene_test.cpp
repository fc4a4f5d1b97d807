/*
 * Takes a game from the title to the camp by script, and supplies the back-end cases for the
 * picture tests.
 */
#include "tests/support/play/scene_test.h"

namespace {

GameOptions DirectDraw(int32_t bpp, bool windowed) {
    GameOptions o;
    o.backend = Backend::DirectDraw;
    o.bpp = bpp;
    o.windowed = windowed;
    return o;
}

}  // namespace

void SceneTest::StartInCamp(const GameOptions& options) {
    // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(StartGame(options));
    Script("wait scene 0 state 1\ntap Z\nwait scene 1 state 1");
    ASSERT_TRUE(RunScript());
    ClearTrace();
}

void SceneTest::Play(const std::string& script) {
    Script(script);
    ASSERT_TRUE(RunScript());
    Frame();
}

const std::vector<BackendCase>& PictureBackends() {
    // Each suffix becomes part of golden file names, so changing one makes its goldens count as
    // missing.
    static const std::vector<BackendCase> cases = {
        {GameOptions{}, "d3d32"},
        {DirectDraw(32, true), "dd32"},
        {DirectDraw(8, false), "dd8"},
    };
    return cases;
}

std::string PictureBackendName(const ::testing::TestParamInfo<BackendCase>& info) {
    return info.param.suffix;
}
