// Test entry: makes sure no window, audio device or message box can open,
// and keeps every log and file a test writes out of the developer's folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/env.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"

int main(int argc, char** argv) {
    platform::SetEnv("GAME_HEADLESS", "1");
    platform::SetEnv("SDL_VIDEODRIVER", "dummy");
    platform::SetEnv("SDL_AUDIODRIVER", "dummy");
    platform::UnsetEnv("GAME_BOX_ANSWER");
    platform::UnsetEnv("GAME_BOX_LOG");
    testing::InitGoogleTest(&argc, argv);
    TempFolder scratch;
    platform::SetGameRoot(scratch.Path());
    return RUN_ALL_TESTS();
}
