/*
 * The window title arrives in CP932 and is converted to UTF-8 before the display gets it.
 */
#include "app/sdl_main_window.h"

#include "platform/sjis.h"

void SdlMainWindow::SetTitle(const std::string& title) { m_display.SetTitle(sjis::ToUtf8(title)); }
