#pragma once
// The launcher: a small modal window of the program's own, shown before the
// main window when System.ini leaves the choice of drawing mode to the user.
// It holds the group "描画モード" with the radio buttons "Direct3D" and
// "DirectDraw", the note "詳細な設定は環境設定ファイル「System.ini」で行って下さい。",
// the check box "次回からこのダイアログを表示しない" and the buttons
// "ゲーム開始" (the default) and "ゲーム中止", drawn with the game's Japanese
// face; it is operated by keyboard (launcher_logic.h: arrows or Tab move the
// focus, Space toggles, Enter presses the focused button or the default one,
// Escape does nothing) and mouse. It opens centred on the desktop with the
// pointer on the start button. Its close box counts as "ゲーム中止", and so
// does SDL's quit (SIGINT, SIGTERM), which stays queued for the main loop.
// It takes only its own window's events: the main window's stay queued.

#include <cstdint>
#include <string>

namespace platform {

enum class LauncherResult { Start, Cancel, CannotShow };

struct LauncherChoice {
    bool useDirect3D = true;
    bool noDialog = false;
};

// Window thread, before the main window is shown. CannotShow when no window
// can be opened (headless runs, no display, no Japanese face); choice is
// then unchanged, as it is on Cancel. Saving the choice is the caller's.
LauncherResult RunLauncher(const std::string& titleUtf8, LauncherChoice& choice);

}  // namespace platform
