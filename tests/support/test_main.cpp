// Test entry: makes sure no window, audio device or message box can open,
// keeps every log and file a test writes out of the developer's folders, and
// starts every test from the program's start: the long-lived objects of
// every library the test program links are rebuilt before each test
// (engine/util/global_reset.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/util/global_reset.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

class RebuildGlobalsBeforeEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ResetGlobals(); }
};

}  // namespace

int main(int argc, char** argv) {
    platform::SetEnv("GAME_HEADLESS", "1");
    platform::SetEnv("SDL_VIDEODRIVER", "dummy");
    platform::SetEnv("SDL_AUDIODRIVER", "dummy");
    platform::UnsetEnv("GAME_BOX_ANSWER");
    platform::UnsetEnv("GAME_BOX_LOG");
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new RebuildGlobalsBeforeEachTest);
    TempFolder scratch;
    platform::SetGameRoot(scratch.Path());
    return RUN_ALL_TESTS();
}
