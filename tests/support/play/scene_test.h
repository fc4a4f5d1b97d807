#pragma once
// The fixtures of the tests that play the camp and the world map from a new
// game: scripts played through and a frame more, the camp reached from the
// title, and the pictures of a scene compared on each back end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/play/play_fixture.h"

class SceneTest : public PlayTest {
protected:
    // Start-up, the title and a new game, up to the camp's menu; the trace
    // starts there.
    void StartInCamp(const GameOptions& options = {});
    // Plays the script and a frame more, so that its last key has acted.
    void Play(const std::string& script);
};

// A back end the pictures are compared on, with the suffix of its goldens.
struct BackendCase {
    GameOptions options;
    const char* suffix;
};

// Direct3D ("d3d32"), DirectDraw windowed at 32 bits ("dd32") and in full
// screen at 8 bits ("dd8"); the suffix names the test.
const std::vector<BackendCase>& PictureBackends();
std::string PictureBackendName(const ::testing::TestParamInfo<BackendCase>& info);

class PictureTest : public SceneTest, public ::testing::WithParamInterface<BackendCase> {
protected:
    // The golden of what on this back end.
    std::string Name(const std::string& what) const { return what + "-" + GetParam().suffix; }
};
