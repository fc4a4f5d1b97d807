#pragma once
// Real message boxes over SDL, shown by the window thread only. Texts are
// CP932 and converted for SDL. Headless runs (message_box.h) never get here:
// the application installs this presenter only when boxes can be seen.

#include <string_view>

#include "platform/message_box.h"

namespace platform {

class SdlDisplay;

// parent: the main window when it exists (the box stays above it).
BoxResult ShowSdlMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons,
                            SdlDisplay* parent);

}  // namespace platform
