#pragma once
// The launcher: a small modal window of the program's own, shown before the
// main window when System.ini leaves the choice of drawing mode to the user.
// It holds the group "描画モード" with the radio buttons "Direct3D" and
// "DirectDraw", the note "詳細な設定は環境設定ファイル「System.ini」で行って下さい。",
// the check box "次回からこのダイアログを表示しない" and the buttons
// "ゲーム開始" (the default) and "ゲーム中止", drawn with the game's Japanese
// face; it is operated by keyboard (arrows or Tab move the focus, Space
// toggles, Enter presses the focused button or the default one) and mouse.
// Its close box counts as "ゲーム中止".

#include <cstdint>
#include <string>

namespace platform {

enum class LauncherResult { Start, Cancel, CannotShow };

struct LauncherChoice {
    bool useDirect3D = true;
    bool noDialog = false;
};

// Window thread, before the main window is shown. CannotShow when no window
// can be opened (headless runs, no display); choice is then unchanged.
LauncherResult RunLauncher(const std::string& titleUtf8, LauncherChoice& choice);

}  // namespace platform
