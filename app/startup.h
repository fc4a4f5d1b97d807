#pragma once
// Start-up and shut-down of the game's services: InitGame reads and settles
// the settings, starts the drawing layer, the fonts, sound, music and input
// and loads the database, in a fixed order; UnInitGame releases them again
// and may run twice (every step releases only what is still held).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/launcher/launcher.h"

class MainWindow;

enum class StartupResult {
    Ready,
    Cancelled,  // the user chose not to start (the launcher's ゲーム中止)
    Failed,
};

struct StartupContext {
    MainWindow* window = nullptr;
    // The main window becomes the target of close requests (before the
    // drawing layer starts; earlier requests reach no window).
    std::function<void()> attachWindow;
    // The launcher; its absence counts as a dialog that cannot be shown.
    std::function<platform::LauncherResult(const std::string& titleUtf8,
                                           platform::LauncherChoice& choice)>
        launcher;
};

StartupResult InitGame(StartupContext& context);
void UnInitGame();

// The start-up rules for the settings as they stand in IniSet after
// System.ini was read (renderer, vsync, frame rate, sound volume); the
// desktop's depth decides an automatic colour depth. Separate from InitGame
// so that they can be tested as a table.
struct SettledSettings {
    int32_t windowed = 1;
    int32_t desktopBpp = 32;
};
void SettleSeVolume();
void SettleRenderer(SettledSettings& settled);
// FrameRate below 1 counts as 60 (with a report line); the scene manager's
// frame values and pad 0's key repeat follow from it.
void SettleFrameRate();
void ResolveColorDepth(const SettledSettings& settled);
// 0 when the depth suits the mode, else the failure text to show.
const char* CheckScreenMode(const SettledSettings& settled);
