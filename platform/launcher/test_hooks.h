#pragma once
// Test hooks of the launcher: the real dialog under SDL's dummy or offscreen
// video driver, driven by events queued the way the desktop queues them
// (platform/sdl/test_hooks.h).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/launcher/launcher.h"
#include "platform/launcher/launcher_view.h"

namespace platform::launcher_test {

// What a test sees of the open dialog once per turn of its loop, just
// before the dialog takes its events.
struct DialogView {
    uint32_t windowId = 0;
    int turn = 0;
    launcher::Picture shown;  // read back from the window
    int32_t mouseX = 0, mouseY = 0;  // the pointer in the window, as SDL has it
    std::string title;  // UTF-8
};

// The dialog, opened even where IsHeadless() would refuse it. turn may queue
// events for the window.
LauncherResult RunForTest(const std::string& titleUtf8, LauncherChoice& choice,
                          const std::function<void(const DialogView&)>& turn);

}  // namespace platform::launcher_test
