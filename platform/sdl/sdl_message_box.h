#pragma once
// Real message boxes over SDL, shown by the window thread only. Texts are
// CP932 and converted for SDL. A box that cannot be shown (no display)
// answers as a headless one (HeadlessBox). Headless runs never get here:
// the application installs this presenter only when boxes can be seen.

#include <string_view>

#include "platform/message_box.h"

namespace platform {

class SdlDisplay;

// parent: the main window when it exists (the box stays above it).
BoxResult ShowSdlMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons,
                            SdlDisplay* parent);

}  // namespace platform
